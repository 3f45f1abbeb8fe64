// The game as a desktop program: with no display and no --headless it says so in one line and
// stops instead of running unseen, and it keeps its files where the XDG base directory rules
// put them (the preferences and records in the data folder, the art cache in the cache folder,
// the log in the state folder), all of them in the one folder --data-dir names. Each runs
// build/backgammon in a home folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/process.h"
#include "support/temp_files.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TempDir;

bool nonEmptyFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec) && !fs::is_empty(p, ec);
}

TEST(Desktop, WithoutADisplayOrHeadlessItSaysSoInOneLineAndStops) {
  TempDir home;
  testproc::Options o;
  o.setEnv = {{"HOME", home.path.string()}};
  o.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
  o.timeout = std::chrono::milliseconds(20000);
  const auto r = testproc::run({"--run-for", "2"}, o);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "backgammon: no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless\n");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(fs::is_empty(home.path)) << "it wrote into the home folder before stopping";

  // --headless needs no display, and neither does a driver chosen on purpose.
  const auto headless = testproc::run({"--headless", "--run-for", "0", "--data-dir", home.sub("h")}, o);
  EXPECT_EQ(headless.status, 0) << headless.err;
  testproc::Options dummy;
  dummy.setEnv = {{"HOME", home.path.string()}, {"SDL_VIDEODRIVER", "dummy"}};
  dummy.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
  const auto chosen = testproc::run({"--run-for", "0", "--data-dir", home.sub("d")}, dummy);
  EXPECT_EQ(chosen.status, 0) << chosen.err;
}

// A state folder that cannot be made costs the log alone: one line says so, the game plays and
// keeps its preferences.
TEST(Desktop, ALogFolderThatCannotBeMadeCostsOnlyTheLog) {
  TempDir home;
  testing_support::writeFile(home.path / "state-is-a-file", "x");
  testproc::Options o;
  o.setEnv = {{"HOME", home.path.string()}, {"SDL_VIDEODRIVER", "dummy"},
              {"XDG_DATA_HOME", home.sub("data")}, {"XDG_CACHE_HOME", home.sub("cache")},
              {"XDG_STATE_HOME", home.sub("state-is-a-file")}};
  const auto r = testproc::run({"--fast", "--autoplay", "1", "--step", "0.25"}, o);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string line = "backgammon: not writing the log to '" + home.sub("state-is-a-file") + "/backgammon-desktop/Backgammon'";
  EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_regular_file(home.path / "data/backgammon-desktop/Backgammon/prefs.sqlite3"));
}

struct Placement {
  const char* name;
  bool xdgVariables;  // XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME set
  bool dataDirGiven;  // --data-dir D
  const char* data;   // where prefs.sqlite3 and records/ go, under the home
  const char* cache;  // where art-cache/ goes
  const char* state;  // where backgammon.log goes
};

class WhereFilesGo : public ::testing::TestWithParam<Placement> {};

TEST_P(WhereFilesGo, PreferencesCacheAndLogEachInTheirFolder) {
  const Placement& c = GetParam();
  TempDir home;
  testproc::Options o;
  o.setEnv = {{"HOME", home.path.string()}, {"SDL_VIDEODRIVER", "dummy"}};
  if (c.xdgVariables) {
    o.setEnv["XDG_DATA_HOME"] = home.sub("xdata");
    o.setEnv["XDG_CACHE_HOME"] = home.sub("xcache");
    o.setEnv["XDG_STATE_HOME"] = home.sub("xstate");
  } else {
    o.unsetEnv = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
  }
  // A screenshot makes autoplay draw, and so paint (and cache) its pictures.
  TempDir elsewhere;
  std::vector<std::string> args = {"--fast", "--autoplay", "1", "--step", "0.25", "--screenshot", elsewhere.sub("s.png")};
  if (c.dataDirGiven) {
    args.push_back("--data-dir");
    args.push_back(home.sub("D"));
  }
  const auto r = testproc::run(args, o);
  ASSERT_EQ(r.status, 0) << r.err;

  const fs::path data = home.path / c.data, cache = home.path / c.cache, state = home.path / c.state;
  EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite3")) << data;
  EXPECT_TRUE(nonEmptyFolder(data / "records")) << data;
  EXPECT_TRUE(nonEmptyFolder(cache / "art-cache")) << cache;
  std::error_code ec;
  EXPECT_GT(fs::file_size(state / "backgammon.log", ec), 0u) << state;
  if (cache != data) {
    EXPECT_FALSE(fs::exists(data / "art-cache")) << "the cache is also in the data folder";
  }
  if (state != data) {
    EXPECT_FALSE(fs::exists(data / "backgammon.log")) << "the log is also in the data folder";
  }
  if (c.dataDirGiven) {
    std::vector<std::string> inHome;
    for (const auto& e : fs::directory_iterator(home.path)) inHome.push_back(e.path().filename().string());
    EXPECT_EQ(inHome, std::vector<std::string>{"D"}) << "--data-dir keeps everything in its folder";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, WhereFilesGo,
    ::testing::Values(
        Placement{"UnderTheHomeByDefault", false, false, ".local/share/backgammon-desktop/Backgammon",
                  ".cache/backgammon-desktop/Backgammon", ".local/state/backgammon-desktop/Backgammon"},
        Placement{"UnderTheXdgFolders", true, false, "xdata/backgammon-desktop/Backgammon",
                  "xcache/backgammon-desktop/Backgammon", "xstate/backgammon-desktop/Backgammon"},
        Placement{"AllInTheDataDirGiven", true, true, "D", "D", "D"}),
    [](const ::testing::TestParamInfo<Placement>& i) { return std::string(i.param.name); });

}  // namespace
