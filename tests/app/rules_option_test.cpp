// The rules option from the command line: --rules chooses the rules for one run (autoplay
// included) without storing them, and with the option off, or set to the game's own rules, the
// seeded games are exactly the ones the game played before the standard rules existed. The same
// holds for every player option added since: stored as off, each plays those same games.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/process.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "support/temp_files.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;

// The first three games of `--autoplay 3 --seed 1`, as the game played them before the rules
// could be chosen (its timing field left out). Against the computer each game takes a second
// longer than it did then: the computer's first move waits for the opening roll's announcement
// (1.5 s) to close instead of playing 0.5 s into it; the moves are the same.
const char* const kTodaysAiGames =
    "{\"game\":1,\"winner\":\"PLAYER_1\",\"turns\":144,\"moves\":321,\"hits\":56,\"seconds\":569.267,\"counters\":{"
    "\"PLAYER_1AIPW\":1,\"PLAYER_1AIKC\":33,\"AIAIKC\":23,\"AIAIDW\":1,\"PLAYER_1AIDR\":144,\"AIAIDR\":144}}\n"
    "{\"game\":2,\"winner\":\"AI\",\"turns\":51,\"moves\":110,\"hits\":13,\"seconds\":197.65,\"counters\":{"
    "\"PLAYER_1AIPW\":1,\"AIAIPW\":1,\"PLAYER_1AIKC\":37,\"AIAIKC\":32,\"AIAIDW\":2,\"PLAYER_1AIDR\":194,\"AIAIDR\":196}}\n"
    "{\"game\":3,\"winner\":\"AI\",\"turns\":75,\"moves\":163,\"hits\":25,\"seconds\":292.167,\"counters\":{"
    "\"PLAYER_1AIPW\":1,\"AIAIPW\":2,\"PLAYER_1AIKC\":45,\"AIAIKC\":49,\"AIAIDW\":3,\"PLAYER_1AIDR\":268,\"AIAIDR\":272}}\n";
const char* const kTodaysMultiGames =
    "{\"game\":1,\"winner\":\"PLAYER_1\",\"turns\":56,\"moves\":131,\"hits\":9,\"seconds\":190.633,\"counters\":{"
    "\"PLAYER_1MULTI_PLAYERPW\":1,\"PLAYER_1MULTI_PLAYERKC\":6,\"PLAYER_2MULTI_PLAYERKC\":3,\"PLAYER_2MULTI_PLAYERDW\":1,"
    "\"PLAYER_1MULTI_PLAYERDR\":56,\"PLAYER_2MULTI_PLAYERDR\":56}}\n"
    "{\"game\":2,\"winner\":\"PLAYER_1\",\"turns\":102,\"moves\":230,\"hits\":33,\"seconds\":346.983,\"counters\":{"
    "\"PLAYER_1MULTI_PLAYERPW\":2,\"PLAYER_1MULTI_PLAYERKC\":21,\"PLAYER_2MULTI_PLAYERKC\":21,\"PLAYER_2MULTI_PLAYERDW\":2,"
    "\"PLAYER_1MULTI_PLAYERDR\":158,\"PLAYER_2MULTI_PLAYERDR\":158}}\n"
    "{\"game\":3,\"winner\":\"PLAYER_1\",\"turns\":69,\"moves\":151,\"hits\":19,\"seconds\":240.3,\"counters\":{"
    "\"PLAYER_1MULTI_PLAYERPW\":3,\"PLAYER_1MULTI_PLAYERKC\":33,\"PLAYER_2MULTI_PLAYERKC\":28,\"PLAYER_1MULTI_PLAYERDW\":1,"
    "\"PLAYER_2MULTI_PLAYERDW\":2,\"PLAYER_1MULTI_PLAYERDR\":227,\"PLAYER_2MULTI_PLAYERDR\":226}}\n";

struct Outcome {
  std::string games;   // the per-game lines
  std::string record;  // the match file
  std::string prefs;   // `backgammon prefs` afterwards
};

Outcome autoplay(const std::string& dataDir, const std::string& mode, const std::vector<std::string>& extra) {
  std::vector<std::string> args{"--headless", "--fast", "--autoplay", "3", "--seed", "1", "--mode", mode, "--data-dir", dataDir};
  args.insert(args.end(), extra.begin(), extra.end());
  testproc::Options slow;
  slow.timeout = 120s;
  const auto r = testproc::run(args, slow);
  EXPECT_EQ(r.status, 0) << r.err;
  Outcome out;
  std::size_t from = 0;
  for (std::size_t nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1) {
    const std::string line = r.out.substr(from, nl - from);
    if (line.rfind("{\"game\":", 0) == 0) out.games += line + "\n";
  }
  for (const auto& f : std::filesystem::directory_iterator(dataDir + "/records")) out.record += testing_support::readFile(f.path());
  out.prefs = testproc::run({"prefs", "--data-dir", dataDir}).out;
  return out;
}

struct OffCase {
  const char* name;
  const char* mode;
  const char* todaysGames;
};

class RulesOff : public ::testing::TestWithParam<OffCase> {};

TEST_P(RulesOff, PlaysTheSameGamesAsBeforeTheOptionExisted) {
  const OffCase& c = GetParam();
  TempDir dir;
  const Outcome plain = autoplay(dir.sub("plain"), c.mode, {});
  const Outcome simplified = autoplay(dir.sub("simplified"), c.mode, {"--rules", "simplified"});
  EXPECT_EQ(plain.games, c.todaysGames);
  EXPECT_EQ(simplified.games, c.todaysGames);
  EXPECT_EQ(simplified.record, plain.record) << "the same moves, recorded the same way";
  EXPECT_NE(plain.record.find("[Rules \"one die per move;"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes, RulesOff,
                         ::testing::Values(OffCase{"AgainstTheComputer", "ai", kTodaysAiGames},
                                           OffCase{"TwoPlayers", "multi", kTodaysMultiGames}),
                         [](const auto& info) { return std::string(info.param.name); });

// A player option stored as off, as a person who switched it on and off again leaves it.
struct StoredOffCase {
  const char* name;
  const char* key;
  const char* mode;
  const char* todaysGames;
};

class OptionStoredOff : public ::testing::TestWithParam<StoredOffCase> {};

TEST_P(OptionStoredOff, PlaysTheSameGamesAsBeforeTheOptionExisted) {
  const StoredOffCase& c = GetParam();
  TempDir dir;
  const std::string data = dir.sub("data");
  std::filesystem::create_directories(data);
  {
    auto opened = eng::SqlitePrefsStore::open(data + "/prefs.sqlite3");
    ASSERT_TRUE(opened.store) << opened.message;
    opened.store->setInt(c.key, 0);
    opened.store->save();
  }
  const Outcome off = autoplay(data, c.mode, {});
  EXPECT_EQ(off.games, c.todaysGames);
  EXPECT_NE(off.prefs.find(std::string("\"") + c.key + "\":0"), std::string::npos) << off.prefs;
}

#define BG_OFF_CASES(Name, key)                                            \
  StoredOffCase{Name "AgainstTheComputer", key, "ai", kTodaysAiGames}, \
      StoredOffCase { Name "WithTwoPlayers", key, "multi", kTodaysMultiGames }

INSTANTIATE_TEST_SUITE_P(Options, OptionStoredOff,
                         ::testing::Values(BG_OFF_CASES("Rules", "RulesStandard"), BG_OFF_CASES("Match", "Match"),
                                           BG_OFF_CASES("ConfirmMoves", "ConfirmMoves"),
                                           BG_OFF_CASES("ComputerSpeed", "ComputerSpeedFast"),
                                           BG_OFF_CASES("ComputerLevel", "ComputerLevel"),
                                           BG_OFF_CASES("PointNumbers", "BoardAidPointNumbers"),
                                           BG_OFF_CASES("DieValues", "BoardAidDieValues")),
                         [](const auto& info) { return std::string(info.param.name); });
#undef BG_OFF_CASES

TEST(RulesOnTheCommandLine, StandardPlaysByTheStandardRulesForTheRunWithoutStoringThem) {
  TempDir dir;
  const Outcome standard = autoplay(dir.sub("standard"), "ai", {"--rules", "standard"});
  EXPECT_NE(standard.games, kTodaysAiGames);
  EXPECT_NE(standard.record.find("[Rules \"standard:"), std::string::npos) << standard.record.substr(0, 300);
  EXPECT_EQ(standard.prefs.find("RulesStandard"), std::string::npos) << standard.prefs;
}

}  // namespace
