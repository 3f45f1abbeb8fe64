// The game in a real window, started the way a user starts it, under the X server that xvfb-run
// provides. It runs for one second of game time, writes its last frame to a PNG and quits; the
// picture must have the window's size and show an actual scene rather than one flat colour.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  bool finished{false};
  int exitStatus{-1};  // -1 unless it exited normally
  int signal{0};
};

// Starts `args` (args[0] is the program) and waits for it at most `limit`; kills it past that.
Outcome runWithTimeout(const std::vector<std::string>& args, std::chrono::seconds limit) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    // A real window: whatever driver the caller's shell may have pinned, use the X display.
    unsetenv("SDL_VIDEODRIVER");
    execv(argv[0], argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (true) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0) return {};
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Outcome o;
  o.finished = true;
  if (WIFEXITED(status)) o.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  return o;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "bg_window.XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(RealWindow, ScreenshotOfTheFirstSecondShowsAScene) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display; ctest runs it under xvfb-run";

  const fs::path shot = dir_ / "shot.png";
  const Outcome run = runWithTimeout({BG_BINARY, "--run-for", "1", "--screenshot", shot.string(),
                                      "--data-dir", dir_.string()},
                                     std::chrono::seconds(60));
  ASSERT_TRUE(run.finished) << "the game did not quit within 60 s";
  ASSERT_EQ(run.signal, 0) << "the game died of signal " << run.signal;
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_TRUE(fs::exists(shot)) << "no screenshot at " << shot;

  ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr) << SDL_GetError();

  EXPECT_EQ(rgba->w, 1280);
  EXPECT_EQ(rgba->h, 720);

  // Sample a fine grid: any drawn scene (shapes, edges, text) yields many distinct colours, while
  // a blank or cleared-only frame yields one or two.
  std::set<std::uint32_t> colours;
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 2; y < rgba->h; y += 8) {
    for (int x = 3; x < rgba->w; x += 8) {
      const auto* p = pixels + y * rgba->pitch + x * 4;
      colours.insert(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  }
  SDL_FreeSurface(rgba);
  IMG_Quit();
  EXPECT_GE(colours.size(), 20u) << "the screenshot is nearly a single flat colour";
}

}  // namespace
