// The game in a real window, started the way a user starts it, under the X server that xvfb-run
// provides, and played with clicks and key presses synthesised on that window (xdotool, through
// the X server's test extension): past the splash, through the consent prompt and the main
// menu, into a game of two players on the mode-selection screen, a roll of the dice, and back
// out with the back key (Escape) until the application quits.
//
// The test paces itself on what the game leaves behind while it runs: the log line each scene
// writes when it is built, and the analytics events of the play buttons. Afterwards the stored
// preferences must show the consent and the opening roll, and the last frame (written on the
// way out) must have the window's size and show an actual scene.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a shell command and returns its standard output.
std::string capture(const std::string& cmd) {
  std::string out;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    std::array<char, 256> buf{};
    while (fgets(buf.data(), buf.size(), f)) out += buf.data();
    pclose(f);
  }
  return out;
}

class Game {
 public:
  Game(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // A real window: whatever driver the caller's shell may have pinned, use the X display.
      unsetenv("SDL_VIDEODRIVER");
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Game() {
    if (pid_ > 0 && !finished_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  // True once the process has ended; its status is then in exitStatus / signal.
  bool poll() {
    if (finished_ || pid_ <= 0) return finished_;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      finished_ = true;
      if (WIFEXITED(status)) exitStatus = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) signal = WTERMSIG(status);
    }
    return finished_;
  }
  int exitStatus{-1};
  int signal{0};

 private:
  pid_t pid_{-1};
  bool finished_{false};
};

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
  // Waits until `done` holds (checked every 50 ms) or `limit` passes.
  bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      if (game_ && game_->poll()) return done();
      std::this_thread::sleep_for(50ms);
    }
    return done();
  }
  int logCount(const std::string& text) {
    const std::string log = readFile(dir_ / "backgammon.log");
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  bool logHas(const std::string& text) { return logCount(text) > 0; }
  // Presses (`press`) until `done` holds, waiting `each` after every try: a press that came
  // before its screen was ready (a slow frame) is simply made again.
  bool pressUntil(const std::function<void()>& press, const std::function<bool()>& done, int tries = 4,
                  std::chrono::milliseconds each = 2s) {
    for (int i = 0; i < tries; ++i) {
      press();
      if (waitFor(done, each)) return true;
    }
    return false;
  }
  bool eventRecorded(const std::string& name) {
    return readFile(dir_ / "analytics.jsonl").find("\"" + name + "\"") != std::string::npos;
  }
  // A left click at a point of the window's 1280x720 client area.
  void click(int x, int y) {
    const std::string cmd = "timeout 10 xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
                            std::to_string(y) + " sleep 0.05 mousedown 1 sleep 0.08 mouseup 1";
    std::system(cmd.c_str());
    std::this_thread::sleep_for(150ms);
  }
  void pressEscape() {
    std::system(("timeout 10 xdotool windowfocus --sync " + window_ + " key Escape").c_str());
    std::this_thread::sleep_for(200ms);
  }

  fs::path dir_;
  std::unique_ptr<Game> game_;
  std::string window_;
};

TEST_F(RealWindow, ClicksGoFromTheSplashThroughTheMenusIntoAGameAndRollTheDice) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display; ctest runs it under xvfb-run";
  ASSERT_FALSE(capture("command -v xdotool").empty()) << "needs xdotool (scripts/deps.sh --test)";

  const fs::path shot = dir_ / "shot.png";
  game_ = std::make_unique<Game>(std::vector<std::string>{BG_BINARY, "--run-for", "120", "--screenshot", shot.string(),
                                                          "--data-dir", dir_.string()});
  ASSERT_TRUE(game_->started());
  window_ = capture("timeout 30 xdotool search --sync --onlyvisible --name '^Backgammon$' | head -n 1");
  while (!window_.empty() && (window_.back() == '\n' || window_.back() == ' ')) window_.pop_back();
  ASSERT_FALSE(window_.empty()) << "no window named Backgammon";

  // The splash first; the main menu follows by itself and, on a first launch, asks for consent.
  ASSERT_TRUE(waitFor([&] { return logHas("scene built: Splash"); }, 30s));
  ASSERT_TRUE(waitFor([&] { return logHas("scene built: MainMenue"); }, 30s)) << "the splash did not move on";
  std::this_thread::sleep_for(800ms);
  click(640, 415);  // the consent toggle
  click(760, 525);  // its accept button
  std::this_thread::sleep_for(900ms);
  ASSERT_TRUE(pressUntil([&] { click(640, 472); }, [&] { return eventRecorded("Play Button Clicked in Menu"); }))
      << "Play in the main menu was not pressed (was consent given?)";
  ASSERT_TRUE(waitFor([&] { return logHas("scene built: ModeSelection"); }, 10s));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(pressUntil(
      [&] {
        click(800, 316);  // the two-player card
        click(640, 594);  // Play
      },
      [&] { return eventRecorded("Play Button Clicked with Multiplayer Mode"); }))
      << "the game was not started with two players";
  ASSERT_TRUE(waitFor([&] { return logHas("scene built: Game"); }, 10s));
  std::this_thread::sleep_for(1500ms);
  // The roll button; once the dice roll it hides, so later presses land on the board or on the
  // toss dialog and change nothing (a tied opening roll is rolled again).
  for (int i = 0; i < 3; ++i) {
    click(715, 297);
    std::this_thread::sleep_for(1200ms);
  }

  // Back out: game -> mode selection -> main menu -> quit.
  pressEscape();
  ASSERT_TRUE(waitFor([&] { return logCount("scene built: ModeSelection") == 2; }, 10s)) << "no way back from the game";
  std::this_thread::sleep_for(500ms);
  pressEscape();
  ASSERT_TRUE(waitFor([&] { return logCount("scene built: MainMenue") == 2; }, 10s)) << "no way back to the menu";
  std::this_thread::sleep_for(500ms);
  pressEscape();
  ASSERT_TRUE(waitFor([&] { return game_->poll(); }, 30s)) << "the back key in the main menu did not quit";
  ASSERT_EQ(game_->signal, 0) << "the game died of signal " << game_->signal;
  ASSERT_EQ(game_->exitStatus, 0);

  const std::string prefs = capture(std::string(BG_BINARY) + " prefs --data-dir '" + dir_.string() + "'");
  EXPECT_NE(prefs.find("\"Accepted\":1"), std::string::npos) << prefs;
  EXPECT_TRUE(prefs.find("\"PLAYER_1MULTI_PLAYERDW\":1") != std::string::npos ||
              prefs.find("\"PLAYER_2MULTI_PLAYERDW\":1") != std::string::npos)
      << "the opening roll was not made: " << prefs;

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
