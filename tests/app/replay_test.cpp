// --record and --replay as a player (or a bug report's reader) uses them: a run recorded by the
// game binary plays back in another process, with no network, to the same stored preferences and
// the same last frame, byte for byte. The regression recordings kept beside this file replay to
// what was stored with them (tests/app/recordings/make.sh makes them again). A file that is not a
// whole recording is refused with one clear message and status 2; a replay that leaves its
// recording says so and fails.

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_files.h"
#include "app/process.h"
#include "platform/render/sdl_renderer.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TempDir;
using testing_support::readFile;
using testing_support::writeFile;

// Lets a test write fixed arguments + its own. The left side is taken by value, so the caller's
// vector stays as it was.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Asks the program itself to print the stored preferences, in a further process, so both sides of
// a comparison are printed the same way. EXPECT is used because gtest's ASSERT cannot return from
// a function with a result.
std::string prefsOf(const fs::path& dataDir) {
  const testproc::Result r = testproc::run({"prefs", "--data-dir", dataDir.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// Records a run with `args` into `dir`, replays it into a second folder, and checks that both
// left the same preferences and the same last frame. Returns the recording's bytes.
std::string recordAndReplay(const TempDir& dir, const std::vector<std::string>& args) {
  const fs::path rec = dir.path / "run.bgrec";
  const testproc::Result recorded = testproc::run(
      std::vector<std::string>{"--fast", "--data-dir", (dir.path / "recorded").string(), "--record", rec.string(),
                               "--screenshot", (dir.path / "recorded.png").string()} +
      args);
  EXPECT_EQ(recorded.status, 0) << recorded.err;
  // The replay gets none of `args`: whatever steered the first run, such as its seed or window,
  // has to come out of the recording.
  const testproc::Result replayed =
      testproc::run({"--fast", "--replay", rec.string(), "--data-dir", (dir.path / "replayed").string(), "--screenshot",
                     (dir.path / "replayed.png").string()});
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.err, "") << "a faithful replay says nothing";
  const std::string before = prefsOf(dir.path / "recorded"), after = prefsOf(dir.path / "replayed");
  EXPECT_EQ(after, before);
  const std::string shotBefore = readFile(dir.path / "recorded.png"), shotAfter = readFile(dir.path / "replayed.png");
  // Two empty pictures would compare equal too, so the first must have a plausible size before the
  // comparison means anything.
  EXPECT_GT(shotBefore.size(), 1000u) << "a drawn frame";
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print the pictures' bytes on a failure.
  EXPECT_TRUE(shotAfter == shotBefore) << "the replay's last frame differs from the recorded run's";
  return readFile(rec);
}

// `name` becomes the end of the test's name, so it must be unique and hold just letters, digits
// and underscores. `args` are added to the options recordAndReplay() gives the recorded run.
struct RecordedRun {
  const char* name;
  std::vector<std::string> args;
};

class ARecordedRun : public ::testing::TestWithParam<RecordedRun> {};

TEST_P(ARecordedRun, ReplaysToTheSamePreferencesAndTheSameLastFrame) {
  TempDir dir;
  const std::string rec = recordAndReplay(dir, GetParam().args);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // file begins with its format line.
  EXPECT_EQ(rec.rfind("backgammon-recording 1\n", 0), 0u);
}

// The first two cases fix a seed and let autoplay drive the game; the last two give no seed, so
// their replays depend on what the recorded run stored.
INSTANTIATE_TEST_SUITE_P(
    Runs, ARecordedRun,
    ::testing::Values(
        RecordedRun{"AGameOfTwoPlayersThroughTheControls",
                    {"--autoplay", "1", "--mode", "multi", "--seed", "4", "--step", "0.25", "--window", "480x270"}},
        RecordedRun{"TheMenusThenAGameAgainstTheStrongComputer",
                    {"--autoplay", "1", "--scene", "0", "--mode", "ai", "--seed", "11", "--step", "0.1", "--opponent",
                     "strong", "--window", "400x300"}},
        RecordedRun{"ASplashAndMenuWithoutInputOrAGivenSeed", {"--run-for", "7", "--window", "320x240"}},
        RecordedRun{"OnlyTheFirstFrame", {"--run-for", "0", "--scene", "3"}}),
    [](const ::testing::TestParamInfo<RecordedRun>& i) { return std::string(i.param.name); });

TEST(Record, ChoosesAndKeepsASeedWhenNoneIsGiven) {
  TempDir dir;
  const fs::path rec = dir.path / "run.bgrec";
  ASSERT_EQ(testproc::run({"--fast", "--run-for", "0", "--data-dir", dir.sub("data"), "--record", rec.string()}).status, 0);
  const std::string text = readFile(rec);
  // The newline in front ties the match to the start of a line, so the same words inside another
  // record do not count.
  const auto at = text.find("\no seed ");
  ASSERT_NE(at, std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.substr(at, 12), "\no seed -\n") << "a seed, not an empty one";
}

// The file's folder is never created, so it cannot be opened. Status 1 marks a run that failed,
// while the refused options and recordings below end with 2.
TEST(Record, AFileThatCannotBeWrittenFailsTheRunWithAMessage) {
  TempDir dir;
  const testproc::Result r = testproc::run({"--fast", "--run-for", "0", "--data-dir", dir.sub("data"), "--record",
                                            (dir.path / "no-such-folder" / "run.bgrec").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--record: cannot write"), std::string::npos) << r.err;
}

// The demo feed, written for and served from a free port on 127.0.0.1, until stop().
class DemoFeedServer {
 public:
  // The order matters: the port is bound first because the feed is written with base() in it, and
  // the feed is written before its folder is mounted, since httplib refuses to mount a folder that
  // does not exist. The constructor returns once the listener runs, so the first request finds a
  // server.
  DemoFeedServer() {
    // An array and not a pointer to the literal, because mkdtemp writes the chosen name over the X
    // characters.
    char tmpl[] = "/tmp/bg-feed-XXXXXX";
    dir_ = mkdtemp(tmpl);
    port_ = server_.bind_to_any_port("127.0.0.1");
    const std::string cmd = std::string(BG_MAKE_FEED) + " " + (dir_ / "feed").string() + " " + base() + " > /dev/null";
    // A constructor cannot return a failure, so the result is kept for the test to assert through
    // made().
    made_ = std::system(cmd.c_str()) == 0;
    server_.set_mount_point("/", (dir_ / "feed").string());
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~DemoFeedServer() {
    stop();
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void stop() {
    // The test stops the server itself and the destructor calls this again; joining a thread a
    // second time would throw.
    if (!listener_.joinable()) return;
    server_.stop();
    listener_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool made() const { return made_; }

 private:
  fs::path dir_;
  httplib::Server server_;
  std::thread listener_;
  int port_{0};
  bool made_{false};
};

TEST(Replay, ARunWithAFeedOnLoopbackReplaysWithTheServerGone) {
  DemoFeedServer feed;
  ASSERT_TRUE(feed.made());
  TempDir dir;
  const fs::path rec = dir.path / "run.bgrec";
  const testproc::Result recorded =
      testproc::run({"--fast", "--feed", feed.base() + "/main.plist", "--autoplay", "1", "--mode", "multi", "--seed", "2",
                     "--step", "0.1", "--window", "480x270", "--data-dir", (dir.path / "recorded").string(), "--record",
                     rec.string(), "--screenshot", (dir.path / "recorded.png").string()});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  // Nothing listens on the port from here on, so every reply the replay uses must come from the
  // file.
  feed.stop();
  const std::string text = readFile(rec);
  // The number after 200 is the length of the address. With a five-digit port base() has 22
  // characters and "/main.plist" 11, so the text sought is " 1 200 33 0 ".
  EXPECT_NE(text.find(" 1 200 " + std::to_string((feed.base() + "/main.plist").size()) + " 0 "), std::string::npos)
      << "the main feed's reply is in the recording";

  const testproc::Result replayed =
      testproc::run({"--fast", "--replay", rec.string(), "--data-dir", (dir.path / "replayed").string(), "--screenshot",
                     (dir.path / "replayed.png").string()});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const std::string prefs = prefsOf(dir.path / "replayed");
  // The link holds the port of this very run, so finding it shows that the recorded feed was
  // really applied and not merely skipped in both runs.
  EXPECT_NE(prefs.find("\"BannerLink\":\"" + feed.base() + "/banner.plist\""), std::string::npos) << prefs;
  EXPECT_EQ(prefs, prefsOf(dir.path / "recorded"));
  EXPECT_TRUE(readFile(dir.path / "replayed.png") == readFile(dir.path / "recorded.png"));
}

// The regression recordings: each replays to the preferences and the picture stored with it.
class AStoredRecording : public ::testing::TestWithParam<const char*> {};

TEST_P(AStoredRecording, ReplaysToWhatWasStoredWithIt) {
  const fs::path base = fs::path(BG_SOURCE_DIR) / "tests/app/recordings" / GetParam();
  // The stored names have no extension; the recording, the preferences and the picture share one
  // name and differ in what is appended.
  const fs::path rec = base.string() + ".bgrec";
  ASSERT_TRUE(fs::exists(rec)) << rec;
  TempDir dir;
  const testproc::Result r = testproc::run({"--fast", "--replay", rec.string(), "--data-dir", (dir.path / "data").string(),
                                            "--screenshot", (dir.path / "shot.png").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(prefsOf(dir.path / "data"), readFile(base.string() + ".prefs.json"))
      << "if the game changed on purpose, run tests/app/recordings/make.sh";
  // Both pictures are decoded and compared as pixels, so a PNG file that is merely packed
  // differently still matches. The sizes are checked first to give a clearer failure.
  const eng::Bitmap got = eng::loadImageFile((dir.path / "shot.png").string());
  const eng::Bitmap want = eng::loadImageFile(base.string() + ".png");
  ASSERT_FALSE(want.empty());
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  EXPECT_TRUE(got.rgba == want.rgba) << "the last frame differs from " << base.string() << ".png";
}

INSTANTIATE_TEST_SUITE_P(Files, AStoredRecording,
                         ::testing::Values("two-player-game", "menus-and-a-game-against-the-computer", "promotion-feed"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           // gtest allows no hyphens in test names, so "two-player-game" becomes
                           // "two_player_game".
                           std::string n = i.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

// A recording as a bug report may bring it: cut, edited, of another version, or something else.
struct BadRecording {
  // `make` turns the bytes of a good recording into the bad file's. It is a plain function
  // pointer, so the lambdas given for it cannot capture anything. `message` is a part of the
  // expected error, not the whole of it.
  const char* name;
  std::string (*make)(const std::string& good);
  const char* message;
};

class AReplayOf : public ::testing::TestWithParam<BadRecording> {};

TEST_P(AReplayOf, IsRefusedWithOneMessageAndStatusTwo) {
  // Static, so the stored recording is read once and shared by the cases that run in this process.
  static const std::string good =
      readFile(fs::path(BG_SOURCE_DIR) / "tests/app/recordings/two-player-game.bgrec");
  ASSERT_FALSE(good.empty());
  TempDir dir;
  const fs::path file = dir.path / "bad.bgrec";
  writeFile(file, GetParam().make(good));
  const testproc::Result r = testproc::run({"--fast", "--replay", file.string(), "--data-dir", (dir.path / "data").string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("backgammon: --replay: " + file.string() + ": "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.path / "data")) << "nothing was started";
}

// Most cases start from a good recording and spoil one thing. AnotherVersion replaces just the
// first line and keeps everything from its newline on, so the version alone can be the reason for
// the refusal.
INSTANTIATE_TEST_SUITE_P(
    Files, AReplayOf,
    ::testing::Values(
        BadRecording{"APicture", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n", 8); }, "not a recording"},
        BadRecording{"AnEmptyFile", [](const std::string&) { return std::string(); }, "not a recording"},
        BadRecording{"AnotherVersion",
                     [](const std::string& g) { return "backgammon-recording 99" + g.substr(g.find('\n')); },
                     "version 99"},
        BadRecording{"AHalfWrittenFile", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "truncated"},
        BadRecording{"AFileWithoutItsOptions",
                     [](const std::string& g) {
                       std::string s = g;
                       const auto at = s.find("o seed ");
                       // Removes the whole line with its newline: were "o seed 4" at position 30,
                       // its newline would be at 38 and 9 characters would go. The records around
                       // it stay intact.
                       return s.erase(at, s.find('\n', at) + 1 - at);
                     },
                     "no option 'seed'"}),
    [](const ::testing::TestParamInfo<BadRecording>& i) { return std::string(i.param.name); });

TEST(Replay, AMissingFileIsRefused) {
  const testproc::Result r = testproc::run({"--replay", "/nonexistent/run.bgrec"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot open it"), std::string::npos) << r.err;
}

struct Conflict {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};
class ReplayOptions : public ::testing::TestWithParam<Conflict> {};

// No test creates x.bgrec, so getting these messages instead of "cannot open it" shows that the
// options are checked before the file is opened.
TEST_P(ReplayOptions, ThatTheRecordingDecidesAreRefused) {
  const testproc::Result r = testproc::run(GetParam().args);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayOptions,
    ::testing::Values(Conflict{"Seed", {"--replay", "x.bgrec", "--seed", "3"}, "--seed: a replay takes it from the recording"},
                      Conflict{"Window", {"--replay", "x.bgrec", "--window", "640x480"}, "--window: a replay takes it"},
                      Conflict{"Autoplay", {"--replay", "x.bgrec", "--autoplay", "2"}, "--autoplay: a replay takes it"},
                      Conflict{"RecordToo", {"--replay", "x.bgrec", "--record", "y.bgrec"}, "--record: expected no --replay"},
                      Conflict{"AnEmptyReplayFile", {"--replay", ""}, "--replay: expected a recording"},
                      Conflict{"AnEmptyRecordFile", {"--record", ""}, "--record: expected a file"}),
    [](const ::testing::TestParamInfo<Conflict>& i) { return std::string(i.param.name); });

TEST(Replay, NeverMixesWithPreferencesAlreadyInItsDataFolder) {
  TempDir dir;
  const fs::path rec = fs::path(BG_SOURCE_DIR) / "tests/app/recordings/two-player-game.bgrec";
  // An ordinary run of one frame fills the folder with preferences, so the replay below meets a
  // folder already in use.
  ASSERT_EQ(testproc::run({"--fast", "--run-for", "0", "--data-dir", dir.path.string()}).status, 0);
  const std::string before = prefsOf(dir.path);
  const testproc::Result r = testproc::run({"--fast", "--replay", rec.string(), "--data-dir", dir.path.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("already holds preferences"), std::string::npos) << r.err;
  // A refusal alone is not enough: the preferences must also read the same as before the attempt.
  EXPECT_EQ(prefsOf(dir.path), before);
}

TEST(Replay, WithoutADataFolderWritesNothingToThePlayersOwn) {
  TempDir home;
  testproc::Options o;
  // Both variables point into the temporary folder, so a data folder made by mistake would appear
  // there, where the test can look for it, and not in the home of whoever runs the tests.
  o.setEnv = {{"HOME", home.path.string()}, {"XDG_DATA_HOME", (home.path / "data").string()}};
  const fs::path rec = fs::path(BG_SOURCE_DIR) / "tests/app/recordings/two-player-game.bgrec";
  const testproc::Result r = testproc::run({"--fast", "--replay", rec.string()}, o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(home.path / "data")) << "the player's data folder is left alone";
}

// Recordings edited so that this program cannot follow them, in their tenth frame.
struct Departure {
  // `record` is put into the file as it stands, so it must be made of whole lines, each ending in
  // a newline.
  const char* name;
  const char* record;
  const char* message;
};
class AReplayThatLeavesItsRecording : public ::testing::TestWithParam<Departure> {};

TEST_P(AReplayThatLeavesItsRecording, FailsAndSaysWhere) {
  std::string text = readFile(fs::path(BG_SOURCE_DIR) / "tests/app/recordings/two-player-game.bgrec");
  std::size_t at = 0;
  // Each pass finds the next line starting with "f ", so after ten passes `at` is the newline
  // before the tenth. The recording must hold at least ten such lines.
  for (int i = 0; i < 10; ++i) at = text.find("\nf ", at + 1);
  // One past that newline, so the new record gets a line of its own just ahead of the tenth "f "
  // line.
  text.insert(at + 1, GetParam().record);
  TempDir dir;
  writeFile(dir.path / "edited.bgrec", text);
  const testproc::Result r =
      testproc::run({"--fast", "--replay", (dir.path / "edited.bgrec").string(), "--data-dir", (dir.path / "d").string()});
  // Status 1 and not 2: the file was accepted as a recording and the replay had begun before it
  // went astray.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("did not keep to the recording"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// The edits are well formed, so it is the replay that fails and not the reading of the file. In
// the reply, 14 is the length of the address and 2 that of "ok", which follows it directly.
INSTANTIATE_TEST_SUITE_P(
    Edits, AReplayThatLeavesItsRecording,
    ::testing::Values(Departure{"AReplyToARequestNeverMade", "r 99 1 200 14 0 2\nhttp://h/neverok\n", "request 99"},
                      Departure{"AResizeThatAHeadlessFrameCannotFollow", "s 500 300\n", "resized its window to 500x300"}),
    [](const ::testing::TestParamInfo<Departure>& i) { return std::string(i.param.name); });

}  // namespace
