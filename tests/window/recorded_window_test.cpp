// A run recorded in a real window, under the X server that xvfb-run provides, with clicks
// synthesised on it (xdotool): the frames take the real time between them, as a player's do.
// The recording replays headless, as fast as it can, to the same stored preferences.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#include "support/process.h"
#include "support/temp_files.h"

namespace {

using testing_support::readFile;

// Runs a shell command and returns its standard output.
std::string run(const std::string& cmd) { return testing_support::runCommand(cmd).out; }

TEST(RecordedWindow, ARunWithRealFrameTimesReplaysHeadlessToTheSamePreferences) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display; ctest runs it under xvfb-run";
  ASSERT_FALSE(run("command -v xdotool").empty()) << "needs xdotool (scripts/deps.sh --test)";
  std::string tmpl = (fs::temp_directory_path() / "bg_recwin.XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const fs::path rec = dir / "window.bgrec";

  // A two-player game for a few seconds: the opening roll is pressed, the rest is waiting.
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("SDL_VIDEODRIVER");
    const std::string data = (dir / "recorded").string(), file = rec.string();
    execl(BG_BINARY, BG_BINARY, "--scene", "3", "--mode", "multi", "--seed", "3", "--run-for", "7", "--data-dir",
          data.c_str(), "--record", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  std::string window = run("timeout 30 xdotool search --sync --onlyvisible --name '^Backgammon$' | head -n 1");
  while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
  EXPECT_FALSE(window.empty()) << "no window named Backgammon";
  std::this_thread::sleep_for(1500ms);
  for (int i = 0; i < 3 && !window.empty(); ++i) {
    [[maybe_unused]] const int xdotool = std::system(("timeout 10 xdotool mousemove --window " + window +
                 " 715 297 sleep 0.05 mousedown 1 sleep 0.08 mouseup 1")
                    .c_str());
    std::this_thread::sleep_for(1000ms);
  }
  int status = -1;
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the recorded run did not end";
    }
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the recorded run failed";

  const std::string text = readFile(rec);
  ASSERT_EQ(text.rfind("backgammon-recording 1\n", 0), 0u);
  EXPECT_NE(text.find("\no headless 0\n"), std::string::npos) << "recorded in a window";
  EXPECT_NE(text.find("\nd 715 297\n"), std::string::npos) << "the clicks are in the recording";
  // Real frame times vary from frame to frame; a fixed step would give one value.
  std::set<std::string> durations;
  for (std::size_t at = text.find("\nf "); at != std::string::npos; at = text.find("\nf ", at + 1)) {
    const std::size_t dt = text.find(' ', at + 3) + 1;  // after "f N "
    durations.insert(text.substr(dt, text.find('\n', dt) - dt));
  }
  EXPECT_GT(durations.size(), 2u) << "the frames' real durations were recorded";

  const std::string game = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + BG_BINARY + "'";
  const std::string replay =
      run(game + " --fast --replay '" + rec.string() + "' --data-dir '" + (dir / "replayed").string() + "' 2>&1; echo status $?");
  EXPECT_NE(replay.find("status 0"), std::string::npos) << replay;
  const std::string before = run(game + " prefs --data-dir '" + (dir / "recorded").string() + "'");
  const std::string after = run(game + " prefs --data-dir '" + (dir / "replayed").string() + "'");
  EXPECT_NE(before.find("MULTI_PLAYERDW\":1"), std::string::npos) << "the opening roll was made: " << before;
  EXPECT_EQ(after, before);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
