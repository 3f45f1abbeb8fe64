// The game under the conditions a real machine produces: counters at the end of their range, a
// second copy on the same folder, files planted by someone else, no home folder, a screenshot
// that cannot be written, and a process killed at any moment while it plays and reads a feed.
// Each runs build/backgammon.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "game/kept_game.h"
#include "platform/runtime/private_files.h"
#include "support/temp_files.h"
#include "app/demo_feed_server.h"
#include "app/process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using testing_support::TempDir;
using testing_support::readFile;

constexpr uid_t kNobody = 65534;

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> keysOfAllCounters() {
  std::vector<std::string> keys;
  for (const char* who : {"PLAYER_1AI", "AIAI", "PLAYER_1MULTI_PLAYER", "PLAYER_2MULTI_PLAYER"})
    for (const char* what : {"PW", "KC", "DW", "DR"}) keys.push_back(std::string(who) + what);
  return keys;
}

// A store as the game writes it, with every counter set to `value` (64-bit, as SQLite keeps it),
// or every other one to `other` when that is given.
void writeCounters(const std::string& dataDir, sqlite3_int64 value, std::optional<sqlite3_int64> other = {}) {
  fs::create_directories(dataDir);
  fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::replace);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN (0, 1)),"
                         " int_value INTEGER, text_value TEXT)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  bool alternate = false;
  for (const std::string& key : keysOfAllCounters()) {
    const sqlite3_int64 v = other && (alternate = !alternate) ? *other : value;
    const std::string sql =
        "INSERT INTO prefs VALUES ('" + key + "', 0, " + std::to_string(v) + ", NULL)";  // fixed test keys
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
}

// Every integer entry of the store, read as another program would.
std::map<std::string, sqlite3_int64> storedInts(const std::string& dataDir) {
  std::map<std::string, sqlite3_int64> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dataDir + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open the store";
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, int_value FROM prefs WHERE type = 0", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

std::string integrityCheck(const std::string& dataDir) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2((dataDir + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    answer = st && sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "no answer";
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return answer;
}

int countLines(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

// ---- statistics ------------------------------------------------------------------------

class CountersAtTheTop : public testing::TestWithParam<const char*> {};

// A counter already at the largest int (or a larger 64-bit value, cut to it on load) stays at
// the largest int: the increments of every game neither overflow nor wrap.
TEST_P(CountersAtTheTop, StayAtTheirMaximumThroughWholeGames) {
  TempDir dir;
  const std::string data = dir.sub("data");
  writeCounters(data, INT_MAX, sqlite3_int64{1} << 40);
  const auto r = testproc::run({"--headless", "--fast", "--autoplay", "3", "--mode", GetParam(), "--seed", "5",
                                "--step", "0.25", "--data-dir", data});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto prefs = testproc::run({"prefs", "--data-dir", data});
  ASSERT_EQ(prefs.status, 0) << prefs.err;
  for (const std::string& key : keysOfAllCounters())
    EXPECT_NE(prefs.out.find("\"" + key + "\":2147483647"), std::string::npos) << key << " in " << prefs.out;
  const auto stored = storedInts(data);
  for (const std::string& key : keysOfAllCounters()) EXPECT_GT(stored.at(key), 0) << key << " wrapped";
}

INSTANTIATE_TEST_SUITE_P(Modes, CountersAtTheTop, testing::Values("ai", "multi"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           return std::string(i.param) == "ai" ? std::string("AgainstTheComputer")
                                                               : std::string("TwoPlayers");
                         });

TEST(SecondCopy, OnTheSameDataFolderSaysSoAndExitsWithStatusOne) {
  TempDir dir;
  const std::string data = dir.sub("data");
  testproc::Background first({"--headless", "--run-for", "60", "--data-dir", data});
  // The first copy holds the folder once its lock file is there.
  for (int i = 0; i < 200 && !fs::exists(data + "/backgammon.lock"); ++i) std::this_thread::sleep_for(25ms);
  std::this_thread::sleep_for(300ms);

  const auto second = testproc::run({"--headless", "--fast", "--autoplay", "1", "--data-dir", data});
  EXPECT_EQ(second.status, 1) << second.out << second.err;
  EXPECT_NE(second.err.find("already running with the data folder '" + data + "'"), std::string::npos) << second.err;
  EXPECT_EQ(second.out.find("\"game\":1"), std::string::npos) << "the second copy played";

  first.kill();
  const auto after = testproc::run({"--headless", "--fast", "--autoplay", "1", "--step", "0.25", "--data-dir", data});
  EXPECT_EQ(after.status, 0) << "a killed first copy leaves no stale lock: " << after.err;
}

// Every text entry of the store, read as another program would.
std::map<std::string, std::string> storedTexts(const std::string& dataDir) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dataDir + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, text_value FROM prefs WHERE type = 1", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(st, 1);
      out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// A child plays games and reports each set of counters once that frame has committed them; it is
// killed at random moments, again and again on one folder, with the strong and the casual player
// on either side and the promotion feed being read (whose settings the game stores as it reads
// them). The store must stay intact, hold at least every counter reported, and keep every
// setting it once held.
TEST(KilledAtAnyMoment, TheStoreStaysIntactAndKeepsEveryCommittedCounter) {
  TempDir dir;
  DemoFeedServer feed;
  ASSERT_TRUE(feed.made());
  const std::string data = dir.sub("data");
  std::mt19937 rng(20261224);
  std::map<std::string, long long> reported;
  std::map<std::string, std::string> settings;  // text entries seen in the store so far
  int games = 0;
  const std::regex counter(R"re("([A-Z_0-9]+)":(\d+))re");
  constexpr int kKills = 50;
  for (int round = 0; round < kKills; ++round) {
    const char* mode = round % 2 ? "multi" : "ai";
    // Every pairing of the two players comes up in each mode.
    const char* player = (round / 2) % 2 ? "strong" : "casual";
    const char* opponent = (round / 4) % 2 ? "strong" : "casual";
    testproc::Background child({"--headless", "--fast", "--autoplay", "100000", "--mode", mode, "--player", player,
                                "--opponent", opponent, "--seed", std::to_string(round), "--step", "0.25", "--feed",
                                feed.mainFeed(), "--data-dir", data});
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(150 + rng() % 1200);
    while (std::chrono::steady_clock::now() < killAt) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
      const auto line = child.readLine(std::max(left, 1ms));
      if (!line) continue;
      const auto at = line->find("\"counters\":{");
      if (at == std::string::npos) continue;
      ++games;
      const std::string counters = line->substr(at);
      for (auto it = std::sregex_iterator(counters.begin(), counters.end(), counter); it != std::sregex_iterator(); ++it)
        reported[(*it)[1]] = std::stoll((*it)[2]);
    }
    child.kill();

    const std::string after = std::string("after kill ") + std::to_string(round) + " (" + mode + ", " + player +
                              " against " + opponent + ")";
    ASSERT_EQ(integrityCheck(data), "ok") << after;
    const auto stored = storedInts(data);
    for (const auto& [key, value] : reported) {
      ASSERT_TRUE(stored.count(key)) << key << " lost " << after;
      ASSERT_GE(stored.at(key), value) << key << " went back " << after;
    }
    // The same feed is read every time, so a setting once stored keeps its value.
    const auto texts = storedTexts(data);
    for (const auto& [key, value] : settings) {
      ASSERT_TRUE(texts.count(key)) << key << " lost " << after;
      ASSERT_EQ(texts.at(key), value) << key << " changed " << after;
    }
    settings.insert(texts.begin(), texts.end());
    for (const std::string& name : listing(data))
      ASSERT_EQ(name.find(".corrupt-"), std::string::npos) << "the store was moved aside " << after;
  }
  EXPECT_GT(games, 30) << "too few games finished between kills to prove anything";
  EXPECT_TRUE(settings.count("BannerLink") && settings.count("InterstitialLink"))
      << "the feed was never read before a kill";
}

// A kept game is replaced while the writer is killed at random moments, again and again: the
// file then reads back whole as either the game kept before or the one being kept, never a mix
// and never damaged (a leftover aside file is only ever the unfinished new one).
TEST(KilledAtAnyMoment, AKeptGameIsEitherTheOldOrTheNewOne) {
  TempDir dir;
  bg::KeptGame::directory = dir.path.string();
  using S = bg::KeptGame::State;
  S a;
  a.mode = S{}.mode;
  a.turn = bg::KeptGame::PlayerTurn::PLAYER_1;
  a.rolled = true;
  a.dice = {6, 5};
  a.position = bg::BoardPosition::Opening();
  S b = a;
  b.turn = bg::KeptGame::PlayerTurn::AI;
  b.rolled = false;
  b.dice.clear();
  b.position = bg::BoardPosition::FromText("0:barx3 0:6x12 1:offx7 1:1x8");
  ASSERT_TRUE(bg::KeptGame::Save(a));
  std::mt19937 rng(20270103);
  int sawA = 0, sawB = 0;
  for (int round = 0; round < 60; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Nothing but the writes: each one replaces the file with the other game.
      for (unsigned i = 0;; ++i) {
        const std::string why = eng::replacePrivateFile(bg::KeptGame::FileFor(a.mode), bg::KeptGame::Text(i % 2 ? a : b));
        if (!why.empty()) _exit(3);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (status " << status << ") in round " << round;
    const auto kept = bg::KeptGame::Load(a.mode);
    ASSERT_TRUE(kept) << "damaged after kill " << round << ": " << readFile(bg::KeptGame::FileFor(a.mode));
    ASSERT_TRUE(*kept == a || *kept == b) << "a mix after kill " << round;
    (*kept == a ? sawA : sawB)++;
  }
  bg::KeptGame::ResetStatics();
  EXPECT_GT(sawA, 0);
  EXPECT_GT(sawB, 0);
}

// ---- files and folders -------------------------------------------------------------------

TEST(DataFolder, ALogThatIsAFifoDoesNotHangTheGame) {
  TempDir dir;
  const std::string data = dir.sub("data");
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
  ASSERT_EQ(mkfifo((data + "/backgammon.log").c_str(), 0600), 0);
  testproc::Options o;
  o.timeout = 20s;
  const auto r = testproc::run({"--headless", "--run-for", "0", "--data-dir", data}, o);
  EXPECT_FALSE(r.timedOut) << "the game hung on the FIFO";
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(countLines(r.err, "not writing the log to '" + data + "/backgammon.log'"), 1) << r.err;
}

TEST(DataFolder, LinksPlantedInItAreNotFollowed) {
  TempDir dir;
  const std::string data = dir.sub("data");
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
  const fs::path victim = dir.path / "victim";
  { std::ofstream(victim) << "untouched"; }
  for (const char* name : {"backgammon.log", "analytics.jsonl"}) fs::create_symlink(victim, fs::path(data) / name);
  const auto r = testproc::run({"--headless", "--fast", "--autoplay", "1", "--step", "0.25", "--data-dir", data});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(victim), "untouched");
  EXPECT_EQ(countLines(r.err, "symbolic link"), 2) << r.err;
}

TEST(DataFolder, ACreatedFolderIsPrivateToTheUser) {
  TempDir dir;
  const std::string data = dir.sub("new/deeper");
  ASSERT_EQ(testproc::run({"--headless", "--run-for", "0", "--data-dir", data}).status, 0);
  struct stat st {};
  ASSERT_EQ(stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// With a home that cannot be used, nothing is written where the game happened to be started
// (a shared folder such as /tmp, where someone else may have prepared files).
TEST(DataFolder, WithoutAUsableHomeNothingIsWrittenInTheWorkingFolder) {
  TempDir dir;
  const fs::path home = dir.path / "home-is-a-file";
  { std::ofstream(home) << "x"; }
  const fs::path cwd = dir.path / "cwd";
  fs::create_directories(cwd / "backgammon-data");  // as another user could have prepared it
  testproc::Options o;
  o.setEnv["HOME"] = home.string();
  o.unsetEnv = {"XDG_DATA_HOME"};
  o.cwd = cwd.string();
  const auto r = testproc::run({"--headless", "--fast", "--autoplay", "1", "--step", "0.25"}, o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(countLines(r.err, "preferences will not be saved this run"), 1) << r.err;
  EXPECT_EQ(listing(cwd), std::vector<std::string>{"backgammon-data"});
  EXPECT_TRUE(listing(cwd / "backgammon-data").empty());
}

TEST(DataFolder, AScreenshotThatCannotBeWrittenFailsTheRun) {
  TempDir dir;
  const auto r = testproc::run({"--headless", "--run-for", "0", "--screenshot", "/dev/full", "--data-dir", dir.sub("d")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
}

TEST(PrefsCommand, OnlyReadsWhateverStateTheFolderIsIn) {
  TempDir dir;
  const auto missing = testproc::run({"prefs", "--data-dir", dir.sub("missing")});
  EXPECT_EQ(missing.status, 0) << missing.err;
  EXPECT_EQ(missing.out, "{}\n");
  EXPECT_FALSE(fs::exists(dir.sub("missing"))) << "prefs created the folder";

  const std::string data = dir.sub("data");
  writeCounters(data, 12);
  const auto before = listing(data);
  const auto read = testproc::run({"prefs", "--data-dir", data});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\"AIAIPW\":12"), std::string::npos) << read.out;
  EXPECT_EQ(listing(data), before) << "prefs created a file beside the store";

  // A folder that is there but cannot be read: a clear message and status 1.
  const std::string locked = dir.sub("locked");
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::none, fs::perm_options::replace);
  testproc::Options o;
  if (geteuid() == 0) o.uid = kNobody;  // root reads through permissions
  fs::permissions(dir.path, fs::perms::all, fs::perm_options::add);
  const auto denied = testproc::run({"prefs", "--data-dir", locked}, o);
  EXPECT_EQ(denied.status, 1) << denied.out << denied.err;
  EXPECT_NE(denied.err.find("cannot read the data directory '" + locked + "'"), std::string::npos) << denied.err;
  EXPECT_EQ(denied.out, "");
}

TEST(Terminal, DebugLinesGoToTheLogUnlessVerbose) {
  TempDir dir;
  const auto quiet = testproc::run({"--headless", "--run-for", "0.5", "--data-dir", dir.sub("d")});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err.find("INFO"), std::string::npos) << quiet.err;
  EXPECT_GT(fs::file_size(dir.sub("d/backgammon.log")), 0u) << "the debug lines went nowhere";
  const auto verbose = testproc::run({"--headless", "--run-for", "0.5", "--verbose", "--data-dir", dir.sub("e")});
  EXPECT_NE(verbose.err.find("INFO"), std::string::npos) << verbose.err;
}

// Soaks compare the resident memory of chosen games: reported on standard error after each game
// asked for and after the last, never among the game lines, and not at all unless asked.
TEST(Terminal, ResidentMemoryIsReportedOnStandardErrorOnlyWhenAsked) {
  TempDir dir;
  const std::vector<std::string> args = {"--headless", "--fast", "--autoplay", "3", "--step", "0.25", "--seed", "2"};
  auto with = args;
  with.insert(with.end(), {"--data-dir", dir.sub("a")});
  testproc::Options asked;
  asked.setEnv["BG_AUTOPLAY_RSS"] = "1,x,7";
  const auto r = testproc::run(with, asked);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::regex line(R"(autoplay: resident memory after game (\d+): (\d+) KiB \(peak (\d+) KiB[;)])");
  std::vector<int> reported;
  for (auto it = std::sregex_iterator(r.err.begin(), r.err.end(), line); it != std::sregex_iterator(); ++it) {
    reported.push_back(std::stoi((*it)[1]));
    EXPECT_GT(std::stol((*it)[2]), 1024) << it->str();
    EXPECT_GE(std::stol((*it)[3]), std::stol((*it)[2])) << it->str();
  }
  EXPECT_EQ(reported, (std::vector<int>{1, 3})) << "game 1 as asked and the last one: " << r.err;
  EXPECT_EQ(r.out.find("resident"), std::string::npos) << r.out;

  auto without = args;
  without.insert(without.end(), {"--data-dir", dir.sub("b")});
  const auto quiet = testproc::run(without);
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("resident"), std::string::npos) << quiet.err;
}

// ---- command-line values -----------------------------------------------------------------

struct BadValue {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // the valid range, in words
};
class CommandLineRejects : public testing::TestWithParam<BadValue> {};

TEST_P(CommandLineRejects, WithTheValidRangeInWordsAndStatusTwo) {
  TempDir dir;
  std::vector<std::string> args = GetParam().args;
  testproc::Options o;
  o.timeout = 10s;
  const auto r = testproc::run(args, o);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_EQ(countLines(r.err, "\n"), 2) << "one message and the pointer to --help: " << r.err;
  EXPECT_EQ(r.out, "") << "nothing else happens";
}

INSTANTIATE_TEST_SUITE_P(
    Values, CommandLineRejects,
    testing::Values(
        BadValue{"StepNotANumber", {"--step", "nan"}, "--step: expected a number of seconds from 0.001 to 0.5, got 'nan'"},
        BadValue{"StepInfinite", {"--step", "inf"}, "from 0.001 to 0.5"},
        BadValue{"RunForNotANumber", {"--run-for", "nan"}, "--run-for: expected a number of seconds from 0 to 1000000000"},
        BadValue{"RunForInfinite", {"--run-for", "-inf"}, "from 0 to 1000000000"},
        BadValue{"RunForNegative", {"--run-for", "-1"}, "from 0 to 1000000000, got '-1'"},
        BadValue{"SeedNegative", {"--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615"},
        BadValue{"SeedEmpty", {"--seed", ""}, "from 0 to 18446744073709551615, got ''"},
        BadValue{"SeedTooLarge", {"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
        BadValue{"SeedNotDecimal", {"--seed", "0x10"}, "from 0 to 18446744073709551615"},
        BadValue{"WindowTooLarge", {"--window", "16384x16384"}, "each side a whole number from 64 to 8192"},
        BadValue{"WindowEmpty", {"--window", ""}, "--window: expected WIDTHxHEIGHT"},
        BadValue{"WindowTooSmall", {"--window", "63x720"}, "from 64 to 8192"},
        BadValue{"DataDirEmpty", {"--data-dir", ""}, "--data-dir: expected a folder, got ''"},
        BadValue{"PrefsDataDirEmpty", {"prefs", "--data-dir", ""}, "--data-dir: expected a folder, got ''"},
        BadValue{"AutoplayZero", {"--autoplay", "0"}, "--autoplay: expected a whole number of games from 1 to 100000000"},
        BadValue{"SceneOutOfRange", {"--scene", "4"}, "--scene: expected a build index from 0 to 3"},
        BadValue{"ModeUnknown", {"--mode", "solo"}, "--mode: expected ai or multi, got 'solo'"},
        BadValue{"RulesUnknown", {"--rules", "strict"}, "--rules: expected simplified or standard, got 'strict'"},
        BadValue{"MatchLengthNotOffered", {"--match", "4"}, "--match: expected 0 (single games), 3, 5, 7, 9 or 11, got '4'"},
        BadValue{"MatchLengthTooLong", {"--match", "13"}, "--match: expected 0 (single games), 3, 5, 7, 9 or 11, got '13'"},
        BadValue{"FeedCheckKindUnknown", {"feed-check", "feed.plist", "--kind", "popup"},
                 "--kind: expected main, banner or interstitial, got 'popup'"}),
    [](const testing::TestParamInfo<BadValue>& i) { return std::string(i.param.name); });

TEST(CommandLineAccepts, TheWholeRangeOfSeeds) {
  TempDir dir;
  for (const char* seed : {"0", "18446744073709551615"}) {
    const auto r = testproc::run({"--headless", "--run-for", "0", "--seed", seed, "--data-dir", dir.sub("d")});
    EXPECT_EQ(r.status, 0) << seed << ": " << r.err;
  }
}

}  // namespace
