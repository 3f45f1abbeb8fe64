// The kept game's file: what is written reads back the same, anything damaged is refused with a
// reason (never trusted beyond the checks), and the file is private and never written through a
// link planted in the folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/kept_game.h"
#include "support/temp_files.h"

namespace {

using bg::KeptGame;
using Mode = KeptGame::PlayMode;
using Turn = KeptGame::PlayerTurn;
namespace fs = std::filesystem;

// Leaves the match part of the state at its default, so Text writes the plain form headed "game
// 1". A case that needs a score and a cube passes the result on through ofMatch.
KeptGame::State state(Mode mode, Turn turn, bool rolled, std::vector<int> dice, const char* position) {
  KeptGame::State s;
  s.mode = mode;
  s.turn = turn;
  s.rolled = rolled;
  s.dice = std::move(dice);
  s.position = bg::BoardPosition::FromText(position);
  return s;
}

// Each entry is side:point, with xN for a stack, and both sides count points from their own end,
// which is why the two halves read alike. Each side has 2 + 5 + 3 + 5 = 15 checkers, the total the
// parser insists on.
const char* const kOpening = "0:24x2 0:13x5 0:8x3 0:6x5 1:24x2 1:13x5 1:8x3 1:6x5";

// A game of a match: the score before it, the cube at `cube` held by `owner`.
KeptGame::State ofMatch(KeptGame::State s, int length, int score1, int score2, int cube, int owner,
                        bool crawford = false) {
  bg::MatchState m;
  m.length = length;
  m.score = {score1, score2};
  // Fixed at three so that the damaged cases can aim at a known text: it is the fourth number in
  // "match 7 2 3 3 0 0", after the length and the two scores.
  m.games = 3;
  m.crawford = crawford;
  // True as soon as either side is one point short, so it holds in the Crawford game itself as
  // well as in the games after it. At 4-2 in a match to 5 it is set together with crawford; at 2-4
  // with crawford left false it stands for a later game.
  m.crawfordPlayed = score1 == length - 1 || score2 == length - 1;
  m.cube = cube;
  m.owner = owner;
  s.match = m;
  return s;
}

struct RoundTripCase {
  const char* name;
  KeptGame::State state;
};

class KeptGameText : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(KeptGameText, ReadsBackAsWritten) {
  std::string why;
  const auto back = KeptGame::Parse(KeptGame::Text(GetParam().state), why);
  // Has to stop the test here, because the next line dereferences the result. On failure the
  // parser's own reason is printed.
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(*back, GetParam().state);
}

// The dice are the values still to be played, so a rolled turn may hold four equal values less
// those used, or none at all once the turn is played. The match cases cover the cube in the middle
// (owner -1, value 1), the cube with either side, and both the Crawford game and a game after it.
// The name generator gives gtest a unique, purely alphanumeric name for each case.
INSTANTIATE_TEST_SUITE_P(
    States, KeptGameText,
    ::testing::Values(RoundTripCase{"ToRoll", state(Mode::AI, Turn::AI, false, {}, kOpening)},
                      RoundTripCase{"ValuesLeft", state(Mode::MULTI_PLAYER, Turn::PLAYER_2, true, {5}, kOpening)},
                      RoundTripCase{"DoubleLeft", state(Mode::AI, Turn::PLAYER_1, true, {4, 4, 4}, kOpening)},
                      RoundTripCase{"TurnPlayed", state(Mode::MULTI_PLAYER, Turn::PLAYER_1, true, {}, kOpening)},
                      RoundTripCase{"BarsAndTrays",
                                    state(Mode::AI, Turn::AI, true, {2, 6}, "0:barx2 0:offx4 0:3x9 1:bar 1:offx14")},
                      RoundTripCase{"MatchCubeInTheMiddle",
                                    ofMatch(state(Mode::AI, Turn::AI, false, {}, kOpening), 7, 0, 0, 1, -1)},
                      RoundTripCase{"MatchCubeTakenBySideTwo",
                                    ofMatch(state(Mode::MULTI_PLAYER, Turn::PLAYER_1, true, {6, 1}, kOpening), 11, 4,
                                            2, 4, 1)},
                      RoundTripCase{"MatchCubeTakenBySideOne",
                                    ofMatch(state(Mode::AI, Turn::PLAYER_1, true, {}, kOpening), 3, 1, 0, 2, 0)},
                      RoundTripCase{"CrawfordGame",
                                    ofMatch(state(Mode::AI, Turn::AI, true, {5}, kOpening), 5, 4, 2, 1, -1, true)},
                      RoundTripCase{"AfterTheCrawfordGame",
                                    ofMatch(state(Mode::MULTI_PLAYER, Turn::PLAYER_2, false, {}, kOpening), 5, 2, 4,
                                            2, 0)}),
    [](const ::testing::TestParamInfo<RoundTripCase>& i) { return std::string(i.param.name); });

// The valid text that the match cases damage. It is headed "game 2" and carries "match 7 2 3 3 0
// 0" and "cube 2 side2": owner 1 is written as side2, since the file counts sides from one.
std::string goodMatch() {
  return KeptGame::Text(ofMatch(state(Mode::AI, Turn::PLAYER_1, true, {3, 5}, kOpening), 7, 2, 3, 2, 1));
}
std::string good() { return KeptGame::Text(state(Mode::AI, Turn::PLAYER_1, true, {3, 5}, kOpening)); }
// Changes the first occurrence and returns the text untouched if there is none. A pattern that no
// longer fits the format therefore leaves a valid file, which Parse accepts, and the case fails
// instead of passing for nothing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct DamagedCase {
  const char* name;
  // A std::string and not a C string, because one case carries a zero byte in the middle and the
  // parser must see what follows it.
  std::string text;
};

class KeptGameDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(KeptGameDamaged, IsRefusedWithAReason) {
  std::string why;
  EXPECT_FALSE(KeptGame::Parse(GetParam().text, why));
  // The reason starts out empty, so this shows that the refusal itself filled it in.
  EXPECT_FALSE(why.empty());
}

// Nearly every case spoils one thing in a valid text, so the refusal can be put down to that one
// rule. Adding one to side1's first count makes 16 checkers, and lowering the seventh number, the
// five on the 6 point, to four makes 14. Points are counted from each side's own end, so side 0 on
// its 1 and side 1 on its 24 share a point. The zero byte case passes an explicit length of 5, as
// a plain literal would end at "tu". The pattern "side2" with its newline can match the cube line
// but not the checker line, where numbers follow.
INSTANTIATE_TEST_SUITE_P(
    Files, KeptGameDamaged,
    ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"AnotherVersion", replaced(good(), "game 1", "game 2")},
                      DamagedCase{"Truncated", good().substr(0, good().size() - 3)},
                      DamagedCase{"NoLastNewline", good().substr(0, good().size() - 1)},
                      DamagedCase{"ALineMore", good() + "side3 1\n"},
                      DamagedCase{"UnknownMode", replaced(good(), "mode AI", "mode NETWORK")},
                      DamagedCase{"SideTwoInAComputerGame", replaced(good(), "turn PLAYER_1", "turn PLAYER_2")},
                      DamagedCase{"DieOfSeven", replaced(good(), "dice 3 5", "dice 3 7")},
                      DamagedCase{"FiveDice", replaced(good(), "dice 3 5", "dice 3 3 3 3 3")},
                      DamagedCase{"SignedNumber", replaced(good(), "dice 3 5", "dice +3 5")},
                      DamagedCase{"HugeCount", replaced(good(), "side1 0", "side1 99999999999999999999")},
                      DamagedCase{"SixteenCheckers", replaced(good(), "side1 0", "side1 1")},
                      DamagedCase{"FourteenCheckers", replaced(good(), "side1 0 0 0 0 0 0 5", "side1 0 0 0 0 0 0 4")},
                      DamagedCase{"BothSidesOnAPoint", KeptGame::Text(state(Mode::AI, Turn::AI, false, {},
                                                                            "0:1x15 1:24 1:6x14"))},
                      DamagedCase{"AnEndedGame", KeptGame::Text(state(Mode::AI, Turn::AI, false, {}, "0:offx15 1:6x15"))},
                      DamagedCase{"NulInside", replaced(good(), "turn", std::string("tu\0rn", 5))},
                      DamagedCase{"UnknownVersion", replaced(good(), "game 1", "game 3")},
                      DamagedCase{"MatchLinesInVersionOne", replaced(goodMatch(), "game 2", "game 1")},
                      DamagedCase{"VersionOneWithAMatchLine", good() + "match 7 2 3 3 0 0\n"},
                      DamagedCase{"MatchOfNoLength", replaced(goodMatch(), "match 7", "match 6")},
                      DamagedCase{"MatchAlreadyWon", replaced(goodMatch(), "match 7 2 3", "match 7 7 3")},
                      DamagedCase{"NegativeScore", replaced(goodMatch(), "match 7 2 3", "match 7 -1 3")},
                      DamagedCase{"NoGamesBegun", replaced(goodMatch(), "7 2 3 3 0 0", "7 2 3 0 0 0")},
                      DamagedCase{"CrawfordWithoutASideShort", replaced(goodMatch(), "7 2 3 3 0 0", "7 2 3 3 1 1")},
                      DamagedCase{"ASideShortWithoutCrawford", replaced(goodMatch(), "7 2 3 3 0 0", "7 6 3 3 0 0")},
                      DamagedCase{"CubeOfThree", replaced(goodMatch(), "cube 2", "cube 3")},
                      DamagedCase{"CubeBeyondTheMatch", replaced(goodMatch(), "cube 2", "cube 64")},
                      DamagedCase{"CubeOwnedAtOne", replaced(goodMatch(), "cube 2 side2", "cube 1 side2")},
                      DamagedCase{"CubeInTheMiddleAtTwo", replaced(goodMatch(), "cube 2 side2", "cube 2 middle")},
                      DamagedCase{"CubeOfAThirdSide", replaced(goodMatch(), "side2\n", "side3\n")},
                      DamagedCase{"CubeTurnedInTheCrawfordGame",
                                  replaced(goodMatch(), "7 2 3 3 0 0", "7 6 3 3 1 1")},
                      DamagedCase{"NoCubeLine", goodMatch().substr(0, goodMatch().rfind("cube"))}),
    [](const ::testing::TestParamInfo<DamagedCase>& i) { return std::string(i.param.name); });

// The folder is a static of KeptGame, so each test points it at its own temporary directory and
// resets it afterwards; otherwise a later test would inherit a path that is gone. The directory is
// a member and outlives TearDown.
struct KeptGameFile : ::testing::Test {
  testing_support::TempDir dir;
  void SetUp() override { KeptGame::directory = dir.path.string(); }
  void TearDown() override { KeptGame::ResetStatics(); }
};

TEST_F(KeptGameFile, IsPrivateReplacedWholeAndKeptPerMode) {
  const auto ai = state(Mode::AI, Turn::AI, false, {}, kOpening);
  const auto multi = state(Mode::MULTI_PLAYER, Turn::PLAYER_2, true, {1}, kOpening);
  ASSERT_TRUE(KeptGame::Save(ai));
  ASSERT_TRUE(KeptGame::Save(multi));
  struct stat st {};
  ASSERT_EQ(::stat(KeptGame::FileFor(Mode::AI).c_str(), &st), 0);
  // The mask drops the file type bits that stat returns in the same field. What remains must be
  // read and write for the owner and nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(KeptGame::Load(Mode::AI), ai);
  EXPECT_EQ(KeptGame::Load(Mode::MULTI_PLAYER), multi);
  EXPECT_FALSE(fs::exists(KeptGame::FileFor(Mode::AI) + ".tmp")) << "nothing is left aside";
  // Discarding one mode's game must leave the other's file alone, which the last check confirms.
  KeptGame::Discard(Mode::AI);
  EXPECT_FALSE(KeptGame::Exists(Mode::AI));
  EXPECT_FALSE(KeptGame::Load(Mode::AI));
  EXPECT_TRUE(KeptGame::Exists(Mode::MULTI_PLAYER));
}

TEST_F(KeptGameFile, LinksPlantedInTheFolderAreNeitherWrittenThroughNorRead) {
  const fs::path victim = dir.path / "victim";
  { std::ofstream(victim) << "untouched"; }
  // Save goes through a file of this name, so a link standing there would lead the write into the
  // victim. Save has to fail, and the victim's text has to stay as it was.
  fs::create_symlink(victim, KeptGame::FileFor(Mode::AI) + ".tmp");
  EXPECT_FALSE(KeptGame::Save(state(Mode::AI, Turn::AI, false, {}, kOpening)));
  EXPECT_EQ(testing_support::readFile(victim), "untouched");
  // Removes the link and not the file it points to, which clears the way for the second half on
  // reading.
  fs::remove(KeptGame::FileFor(Mode::AI) + ".tmp");

  const fs::path elsewhere = dir.path / "elsewhere";
  { std::ofstream(elsewhere) << KeptGame::Text(state(Mode::AI, Turn::AI, false, {}, kOpening)); }
  // The target holds a complete, valid game for this mode, so being a link is the one reason left
  // for Load to refuse it.
  fs::create_symlink(elsewhere, KeptGame::FileFor(Mode::AI));
  EXPECT_FALSE(KeptGame::Load(Mode::AI)) << "a kept game that is a link is not read";
}

TEST_F(KeptGameFile, NothingIsKeptWithoutADataFolder) {
  // An empty folder name stands for having no place to keep games. It undoes what SetUp set, and
  // Save must then report failure.
  KeptGame::directory.clear();
  EXPECT_FALSE(KeptGame::Save(state(Mode::AI, Turn::AI, false, {}, kOpening)));
  EXPECT_FALSE(KeptGame::Exists(Mode::AI));
}

}  // namespace
