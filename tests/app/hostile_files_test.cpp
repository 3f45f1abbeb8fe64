// The game's folders and files as someone else on the machine (or a broken tool) may leave them:
// links and loops where the game is about to create a file, a folder or a FIFO where its lock
// belongs, a disk with no room, a hang-up of the terminal, and `--record` pointed at the game's
// own files. Whatever is found, the game neither crashes, nor hangs, nor writes through a link,
// nor loses a finished game's statistics, and says what it could not do. Each runs
// build/backgammon.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/process.h"
#include "support/temp_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// The folder is made before the run so that a test can plant things in it first. Replacing the
// permissions gives 0700 whatever the umask of the test run is.
std::string makeDataDir(const TempDir& dir) {
  const std::string data = dir.sub("data");
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
  return data;
}

// The names a match file begun in the next minute or so can take: a record is named after the
// UTC second of its run's first finished game.
std::vector<std::string> recordNamesAroundNow() {
  std::vector<std::string> names;
  const std::time_t now = std::time(nullptr);
  // Covers 93 seconds, both ends included: at 12:00:00 the stamps run from 115958 to 120130. The
  // span must stay longer than the 60 seconds the game is given in the records test, or a slow run
  // could reach a name that nobody planted.
  for (std::time_t t = now - 2; t <= now + 90; ++t) {
    std::tm tm{};
    // Must be UTC like the game's own names; local time would plant the obstacles at names the
    // game does not use.
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    names.push_back(std::string(stamp) + ".mat");
  }
  return names;
}

// The type is read without following links, so a planted link whose name ends in .mat does not
// count as a record. If the folder cannot be opened the list is empty, and no exception is thrown.
std::vector<fs::path> regularMatFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.symlink_status().type() == fs::file_type::regular && e.path().extension() == ".mat") out.push_back(e.path());
  return out;
}

// The games won, summed over every mode's counters, as `backgammon prefs` prints them.
long winsStored(const std::string& data) {
  const auto r = testproc::run({"prefs", "--data-dir", data});
  long wins = 0;
  // Matches a quoted name of capitals, digits and underscores that ends in PW, with a number
  // straight after the colon. With "A_PW":2 and "B_PW":1 in the output the sum is 3; output
  // without such a name gives 0.
  const std::regex won(R"re("[A-Z_0-9]+PW":(\d+))re");
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), won); it != std::sregex_iterator(); ++it)
    wins += std::stol((*it)[1]);
  return wins;
}

// Turns a hang into a timedOut result the test can report, where it would otherwise wait for the
// game.
testproc::Options within(std::chrono::seconds limit) {
  testproc::Options o;
  o.timeout = limit;
  return o;
}

// The seed and step are fixed so that the same game is played on each run. Changing them may
// change the result, and with it the one stored win and the "Wins 1 point" that the records tests
// look for.
const std::vector<std::string> kOneGame = {"--headless", "--fast", "--autoplay", "1", "--step", "0.25", "--seed", "3"};

// Takes the first list by value, so the shared kOneGame is not changed.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// ---- the records folder ----------------------------------------------------------------

struct RecordsCase {
  const char* name;
  // Prepares <data>/records (or what stands in its place); `outside` is a folder beside the data
  // folder that must stay as it was.
  std::function<void(const fs::path& records, const fs::path& outside)> plant;
  // True where only the file names are taken and the folder itself can be used; false where the
  // folder cannot be used.
  bool recorded;  // a match file is still written (under another name)
};
class RecordsFolderHolds : public testing::TestWithParam<RecordsCase> {};

// The obstacle is in place before the game starts. Whatever it is, the run must end with status 0
// and the win must be stored; only the match file may be lost.
TEST_P(RecordsFolderHolds, TheGameEndsNormallyCountsTheWinAndWritesNothingThroughALink) {
  TempDir dir;
  const std::string data = makeDataDir(dir);
  const fs::path records = fs::path(data) / "records", outside = dir.path / "outside";
  // Must exist before planting, so that a folder link to it really leads somewhere and a file
  // written through the link would show up here.
  fs::create_directories(outside);
  GetParam().plant(records, outside);
  const auto r = testproc::run(with(kOneGame, {"--data-dir", data}), within(60s));
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"game\":1"), std::string::npos) << r.out << r.err;
  // Read by a second process after the game has ended, so it shows that the win reached the store
  // and was not just held in memory.
  EXPECT_EQ(winsStored(data), 1) << "the finished game was not counted";
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(outside)) left.push_back(e.path().filename().string());
  EXPECT_TRUE(left.empty()) << "written through a link: " << (left.empty() ? "" : left[0]);
  if (GetParam().recorded) {
    // The planted links are not regular files, so the one file found must be the record the game
    // wrote under a name that was free.
    const auto files = regularMatFiles(records);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(readFile(files[0]).find("Wins 1 point"), std::string::npos);
  } else {
    // The exit status is 0 in these cases too, so the line on the error output is what tells the
    // player that the record is missing.
    EXPECT_NE(r.err.find("records"), std::string::npos) << "nothing says the game was not recorded: " << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plants, RecordsFolderHolds,
    testing::Values(
        RecordsCase{"ALinkLoopAtTheNextRecordsName",
                    [](const fs::path& records, const fs::path&) {
                      fs::create_directory(records);
                      // Each link's target is its own relative name, so it leads back to itself
                      // and resolving it reaches no file.
                      for (const std::string& n : recordNamesAroundNow()) fs::create_symlink(n, records / n);
                    },
                    true},
        RecordsCase{"ADanglingLinkAtTheNextRecordsName",
                    [](const fs::path& records, const fs::path& outside) {
                      fs::create_directory(records);
                      // The targets do not exist: a game that followed the link while creating its
                      // record would make the file in the outside folder, where the test finds it.
                      for (const std::string& n : recordNamesAroundNow()) fs::create_symlink(outside / n, records / n);
                    },
                    true},
        RecordsCase{"ARecordsFolderThatIsALink",
                    [](const fs::path& records, const fs::path& outside) { fs::create_directory_symlink(outside, records); },
                    false},
        RecordsCase{"ARecordsFolderThatIsALoop",
                    [](const fs::path& records, const fs::path&) { fs::create_directory_symlink("records", records); },
                    false},
        RecordsCase{"ARecordsFolderThatIsAFile",
                    [](const fs::path& records, const fs::path&) { writeFile(records, "x"); }, false}),
    [](const testing::TestParamInfo<RecordsCase>& i) { return std::string(i.param.name); });

// Does not call makeDataDir, so no permissions set by the test stand in for the game's own.
TEST(RecordsFolder, FilesAndFoldersTheGameCreatesArePrivate) {
  TempDir dir;
  const std::string data = dir.sub("data");
  const auto r = testproc::run(with(kOneGame, {"--data-dir", data}));
  ASSERT_EQ(r.status, 0) << r.err;
  auto mode = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    // Drops the file type and keeps the permission bits: a regular file with mode 0100600 gives
    // 0600. If lstat fails, the zeroed struct gives 0, which matches none of the expected modes.
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode(fs::path(data) / "prefs.sqlite3"), 0600u);
  EXPECT_EQ(mode(fs::path(data) / "records"), 0700u);
  const auto files = regularMatFiles(fs::path(data) / "records");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(mode(files[0]), 0600u);
}

// Unlike a records folder that cannot be used, which leaves the status at 0, a record that fails
// while being written makes the run exit with 1. The game itself must still be played to its end.
TEST(RecordsFolder, ADiskWithNoRoomCostsTheRecordWithALineAndAFailingStatus) {
  TempDir dir;
  const std::string data = makeDataDir(dir);
  testproc::Options full;
  full.fileSizeLimit = 0;  // nothing at all can be written, as on a full disk
  const auto r = testproc::run(with(kOneGame, {"--data-dir", data}), full);
  EXPECT_NE(r.out.find("\"game\":1"), std::string::npos) << "the game was not played to its end: " << r.err;
  EXPECT_NE(r.err.find("records: cannot write"), std::string::npos) << r.err;
  EXPECT_EQ(r.status, 1) << "a game that could not be recorded was reported as success: " << r.err;
}

// ---- `backgammon records` ---------------------------------------------------------------

struct ListingCase {
  const char* name;
  std::function<void(const fs::path& records)> plant;
  const char* line;  // what the listing says of the planted file
};
class RecordsListing : public testing::TestWithParam<ListingCase> {};

// A file whose name, player and seed hold terminal control sequences.
void plantEscapes(const fs::path& records) {
  // The file name holds the sequence that clears the screen, the seed one that sets the window
  // title, and the player's name one that turns text red. A terminal would act on them if the
  // listing printed them raw.
  writeFile(records / "e\x1b[2Jx.mat",
            "; [Seed \"\x1b]0;owned\x07\"]\n\n 0 point match\n\n Game 1\n \x1b[31mRed : 0"
            "                      Computer : 0\n  1) 31: 8/5 6/5\n      Wins 1 point\n");
}

// 3 GiB that take no room: a header, then a hole.
void plantHugeSparseRecord(const fs::path& records) {
  std::ofstream f(records / "huge.mat", std::ios::binary);
  f << "; [Seed \"1\"]\n\n 0 point match\n";
  // Seeks to one byte before 3 GiB, so the single byte written next makes the length exactly
  // 3221225472. The cast makes the multiplication run in a wide type; a 32-bit int would overflow.
  f.seekp(std::streamoff{3} * 1024 * 1024 * 1024 - 1);
  f.put('\n');
}

// An ordinary record lies beside the planted file, to show that one odd entry neither stops the
// listing nor changes its status. The time limit matters for the FIFO, since opening one to read
// waits until a writer appears.
TEST_P(RecordsListing, ListsEveryOtherFileAndSaysWhatItCouldNotRead) {
  TempDir dir;
  const std::string data = makeDataDir(dir);
  const fs::path records = fs::path(data) / "records";
  fs::create_directory(records);
  writeFile(records / "20260101-000000.mat",
            "; [Seed \"5\"]\n\n 0 point match\n\n Game 1\n Player : 0                      Computer : 0\n"
            "  1) 31: 8/5 6/5\n      Wins 1 point\n");
  GetParam().plant(records);
  const auto r = testproc::run({"records", "--data-dir", data}, within(30s));
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
  // The 1 - 0 comes from the single "Wins 1 point" line under the first player's name, and the
  // mode is a question mark because the file holds only a seed comment.
  EXPECT_NE(r.out.find("20260101-000000.mat: 1 game, Player 1 - 0 Computer, mode ?, seed 5"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(GetParam().line), std::string::npos) << r.out;
  // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes without
  // the cast.
  for (char c : r.out) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << "a raw control byte: " << r.out;
}

// The doubled backslashes stand for visible text: the escape byte must be listed as the four
// characters \x1b. The huge file must still show the seed from its header, followed by a remark
// that only its first part was read.
INSTANTIATE_TEST_SUITE_P(
    Plants, RecordsListing,
    testing::Values(
        ListingCase{"ALinkLoop", [](const fs::path& r) { fs::create_symlink("loop.mat", r / "loop.mat"); },
                    "loop.mat: not read: it is a symbolic link"},
        ListingCase{"AFifo", [](const fs::path& r) { ASSERT_EQ(mkfifo((r / "pipe.mat").c_str(), 0600), 0); },
                    "pipe.mat: not read: it is not a regular file"},
        ListingCase{"TerminalEscapesInANameAndAComment", plantEscapes,
                    "e\\x1b[2Jx.mat: 1 game, \\x1b[31mRed 1 - 0 Computer, mode ?, seed \\x1b]0;owned\\x07"},
        ListingCase{"AHugeSparseFile", plantHugeSparseRecord,
                    "huge.mat: 0 games, Player1 0 - 0 Player2, mode ?, seed 1 (only its first"}),
    [](const testing::TestParamInfo<ListingCase>& i) { return std::string(i.param.name); });

// ---- the lock -----------------------------------------------------------------------------

struct LockCase {
  const char* name;
  std::function<void(const fs::path& lock, const fs::path& outside)> plant;
};
class LockThatCannotBeTaken : public testing::TestWithParam<LockCase> {};

// A lock that cannot be taken has to stop the run before the store is created, so the test looks
// for a missing prefs.sqlite3 as well as for the status and the message.
TEST_P(LockThatCannotBeTaken, RefusesTheStartWithStatusOne) {
  TempDir dir;
  const std::string data = makeDataDir(dir);
  // The outside path is only named here, not created, so the link planted to it dangles. If it
  // exists after the run, the lock was created through the link.
  GetParam().plant(fs::path(data) / "backgammon.lock", dir.path / "outside");
  const auto r = testproc::run(with(kOneGame, {"--data-dir", data}), within(30s));
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot lock the data folder '" + data + "'"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("\"game\":1"), std::string::npos) << "it played on a folder it could not lock";
  EXPECT_FALSE(fs::exists(fs::path(data) / "prefs.sqlite3"));
  EXPECT_FALSE(fs::exists(dir.path / "outside"));
}

// None of these is a regular file that could be locked. The FIFO is also why the run has a time
// limit, as opening one can block.
INSTANTIATE_TEST_SUITE_P(
    Plants, LockThatCannotBeTaken,
    testing::Values(LockCase{"AFolder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }},
                    LockCase{"ADanglingLink", [](const fs::path& l, const fs::path& o) { fs::create_symlink(o, l); }},
                    LockCase{"ALinkLoop", [](const fs::path& l, const fs::path&) { fs::create_symlink(l, l); }},
                    LockCase{"AFifo", [](const fs::path& l, const fs::path&) { ASSERT_EQ(mkfifo(l.c_str(), 0600), 0); }}),
    [](const testing::TestParamInfo<LockCase>& i) { return std::string(i.param.name); });

// ---- --record ----------------------------------------------------------------------------

struct TargetCase {
  const char* name;
  // Returns the target to record into, after planting what it needs.
  std::function<std::string(const std::string& data, const fs::path& dir)> plant;
  // Set in the cases that must be refused even with --force.
  bool force;
  // What follows the target's path in the error line.
  const char* message;
};
class RecordTargetRefused : public testing::TestWithParam<TargetCase> {};

// The target is checked before the run begins: status 2, a reason, and no store in the data
// folder. Running for 0 seconds keeps the test short even if the target were accepted.
TEST_P(RecordTargetRefused, BeforeAnythingStartsWithStatusTwoAndTouchesNothing) {
  TempDir dir;
  const std::string data = makeDataDir(dir);
  // Stands for a file of the user's own. Some cases aim at it directly or through a link, and its
  // content must be the same afterwards.
  writeFile(dir.path / "mine.txt", "mine");
  const std::string target = GetParam().plant(data, dir.path);
  std::vector<std::string> args = {"--headless", "--run-for", "0", "--data-dir", data, "--record", target};
  if (GetParam().force) args.push_back("--force");
  const auto r = testproc::run(args, within(20s));
  EXPECT_FALSE(r.timedOut) << "hung on the target";
  EXPECT_EQ(r.status, 2) << r.err;
  // The message repeats the target as it was given, so for the alias case it shows the alias and
  // not the folder behind it.
  EXPECT_NE(r.err.find("--record: " + target + ": " + GetParam().message), std::string::npos) << r.err;
  EXPECT_EQ(readFile(dir.path / "mine.txt"), "mine");
  EXPECT_FALSE(fs::exists(fs::path(data) / "prefs.sqlite3")) << "the run started";
}

// Together with the forced replacement test further down, these show that --force lifts only the
// refusal of an existing regular file; links, FIFOs and paths in the data folder are refused with
// it as well.
INSTANTIATE_TEST_SUITE_P(
    Targets, RecordTargetRefused,
    testing::Values(
        TargetCase{"TheGamesOwnStore", [](const std::string& d, const fs::path&) { return d + "/prefs.sqlite3"; }, true,
                   "it is inside the data folder"},
        TargetCase{"AFileDeeperInTheDataFolder",
                   [](const std::string& d, const fs::path&) { return d + "/records/x.bgrec"; }, false,
                   "it is inside the data folder"},
        TargetCase{"TheDataFolderByAnotherPath",
                   [](const std::string& d, const fs::path& dir) {
                     // The target's text does not begin with the data folder's path, so comparing
                     // the two strings would not be enough; the link has to be resolved.
                     fs::create_directory_symlink(d, dir / "alias");
                     return (dir / "alias" / "backgammon.log").string();
                   },
                   true, "it is inside the data folder"},
        TargetCase{"AFifo",
                   [](const std::string&, const fs::path& dir) {
                     // An ASSERT cannot be used here, because it returns without a value and this
                     // function returns a string.
                     EXPECT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
                     return (dir / "pipe").string();
                   },
                   true, "it is not a regular file"},
        TargetCase{"AnExistingFile", [](const std::string&, const fs::path& dir) { return (dir / "mine.txt").string(); },
                   false, "it exists (--force replaces it)"},
        TargetCase{"ALinkEvenWhenForced",
                   [](const std::string&, const fs::path& dir) {
                     // Following this link with --force would replace the content of mine.txt.
                     fs::create_symlink(dir / "mine.txt", dir / "link.bgrec");
                     return (dir / "link.bgrec").string();
                   },
                   true, "it is a symbolic link"},
        TargetCase{"ADanglingLink",
                   [](const std::string&, const fs::path& dir) {
                     // An existence check that follows links finds nothing here, so the link
                     // itself has to be looked at.
                     fs::create_symlink(dir / "new.txt", dir / "link.bgrec");
                     return (dir / "link.bgrec").string();
                   },
                   false, "it is a symbolic link"}),
    [](const testing::TestParamInfo<TargetCase>& i) { return std::string(i.param.name); });

// Without --data-dir the log and the art cache have folders of their own: they are the game's
// too.
TEST(RecordTarget, TheGamesStateAndCacheFoldersAreRefusedToo) {
  TempDir dir;
  testproc::Options o = within(20s);
  // Points the three base folders into the temporary one, so the run does not touch the real
  // folders of whoever runs the tests.
  o.setEnv["XDG_DATA_HOME"] = dir.sub("data");
  o.setEnv["XDG_STATE_HOME"] = dir.sub("state");
  o.setEnv["XDG_CACHE_HOME"] = dir.sub("cache");
  for (const char* folder : {"state", "cache"}) {
    // The part after the base folder must match the path the game builds for itself, or the target
    // would lie outside its folders and be accepted.
    const std::string target = dir.sub(std::string(folder) + "/backgammon-desktop/Backgammon/run.bgrec");
    const auto r = testproc::run({"--headless", "--run-for", "0", "--record", target, "--force"}, o);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("it is inside the " + std::string(folder) + " folder"), std::string::npos) << r.err;
  }
}

// The counterpart to the refusals: a regular file outside the data folder may be replaced. The old
// text must be gone, and the header must stand at the very start even though the run lasts 0
// seconds.
TEST(RecordTarget, AnExistingRecordingIsReplacedWhenForced) {
  TempDir dir;
  const std::string data = makeDataDir(dir);
  const std::string target = dir.sub("old.bgrec");
  writeFile(target, "old");
  const auto r = testproc::run({"--headless", "--run-for", "0", "--data-dir", data, "--record", target, "--force"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(target).rfind("backgammon-recording 1\n", 0), 0u);
}

// ---- --replay ------------------------------------------------------------------------------

struct RecordedOption {
  const char* name;
  const char* from;  // a line of the stored recording
  const char* to;
  const char* message;
};
class ReplayOption : public testing::TestWithParam<RecordedOption> {};

// A recording is outside input: what it says of its run keeps to what the command line allows.
TEST_P(ReplayOption, BeyondTheCommandLinesLimitsIsRefused) {
  TempDir dir;
  std::string text = readFile(std::string(BG_SOURCE_DIR) + "/tests/app/recordings/two-player-game.bgrec");
  const auto at = text.find(GetParam().from);
  // If the stored recording no longer holds the line, the test stops here and does not go on to
  // replay an unedited copy.
  ASSERT_NE(at, std::string::npos);
  // Changes only the first occurrence, and only in the copy that is written to the temporary
  // folder.
  text.replace(at, std::string(GetParam().from).size(), GetParam().to);
  writeFile(dir.path / "edited.bgrec", text);
  const auto r = testproc::run({"--replay", dir.sub("edited.bgrec"), "--fast"}, within(30s));
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// The leading line break ties each pattern to the start of a line. The first edit raises the
// autoplay count from 1 to 100000001. The second puts a line "s 32768 32768" ahead of the first
// line that begins with "s ", and 32768 is above the limit of 8192 named in the message.
INSTANTIATE_TEST_SUITE_P(
    Edits, ReplayOption,
    testing::Values(RecordedOption{"MoreGamesThanAutoplayPlays", "\no autoplay 1\n", "\no autoplay 100000001\n",
                                   "autoplay count"},
                    RecordedOption{"AWindowOfAHugeSide", "\ns ", "\ns 32768 32768\ns ", "from 64 to 8192"}),
    [](const testing::TestParamInfo<RecordedOption>& i) { return std::string(i.param.name); });

// ---- signals -----------------------------------------------------------------------------

TEST(HangUp, EndsTheRunAsTerminationDoesSavingItAndLeavingARecordingThatReplays) {
  TempDir dir;
  const std::string data = makeDataDir(dir);
  const std::string recording = dir.sub("hup.bgrec");
  // Would run for 600 seconds if left alone, so an end within the 20 seconds allowed below comes
  // from the signal.
  testproc::Background game({"--headless", "--run-for", "600", "--scene", "3", "--data-dir", data, "--record", recording});
  // Waits up to 200 times 25 ms, 5 seconds in all, for the store to appear as a sign that the game
  // has started. The half second after it gives the run time to get under way, so that there is
  // something to record.
  for (int i = 0; i < 200 && !fs::exists(fs::path(data) / "prefs.sqlite3"); ++i) std::this_thread::sleep_for(25ms);
  std::this_thread::sleep_for(500ms);
  const auto status = game.signalAndWait(SIGHUP, 20s);
  // An empty result means that the game did not end in time; the test must stop here, since the
  // next line reads the value.
  ASSERT_TRUE(status) << "still running after the hang-up";
  EXPECT_EQ(*status, 0) << "the hang-up killed the game";
  // Replays into a data folder of its own, apart from the one the first run saved. Status 0 shows
  // that the recording was finished properly although a signal ended the run.
  const auto replay = testproc::run({"--replay", recording, "--fast", "--data-dir", dir.sub("replayed")});
  EXPECT_EQ(replay.status, 0) << replay.err;
}

}  // namespace
