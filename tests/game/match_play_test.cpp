// Match play's rules on plain data: what a game won is worth (single, gammon, backgammon, times
// the cube, a pass), when a side may double (the cube's owner, the Crawford game, a dead cube),
// the Crawford rule over a match, the match's end, and the option's choices.

#include <gtest/gtest.h>

#include <string>

#include "game/board_position.h"
#include "game/cube_decider.h"
#include "game/match_play.h"
#include "game/match_record.h"
#include "game/statics.h"

namespace {

using bg::BoardPosition;
using bg::MatchPlay;
using bg::MatchState;

// Every board is a finished game won by side 0, so the kind of win depends on where side 1's
// checkers stand, and the points on that kind times the cube.
struct ScoreCase {
  const char* name;
  const char* board;  // side 0 has borne off all fifteen
  int cube;
  MatchPlay::Win kind;
  int points;
};

class GameScoring : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(GameScoring, CountsTheWinTimesTheCube) {
  const ScoreCase& c = GetParam();
  const BoardPosition board = BoardPosition::FromText(c.board);
  // Guards the table itself: a mistyped board with too few or too many checkers stops here.
  // Checkers borne off count towards the fifteen.
  ASSERT_EQ(board.checkers(1), 15) << c.board;
  EXPECT_EQ(MatchPlay::KindOf(board, 0), c.kind);
  EXPECT_EQ(MatchPlay::Points(MatchPlay::KindOf(board, 0), c.cube), c.points);
}

// The rows sit on the borders between the kinds. A loser's point n is the winner's 25 - n, so 19
// is the winner's 6, inside its home board, while 18 is its 7, just outside. One checker borne off
// makes it a single game even with another on the bar. A backgammon at cube 2 gives 3 x 2 = 6.
INSTANTIATE_TEST_SUITE_P(
    Table, GameScoring,
    ::testing::Values(
        ScoreCase{"LoserBoreOffOne", "0:offx15 1:offx1 1:6x14", 1, MatchPlay::Win::kSingle, 1},
        ScoreCase{"LoserBoreOffOneCubeFour", "0:offx15 1:offx1 1:6x14", 4, MatchPlay::Win::kSingle, 4},
        ScoreCase{"LoserBoreOffNoneAllHome", "0:offx15 1:6x15", 1, MatchPlay::Win::kGammon, 2},
        ScoreCase{"LoserBoreOffNoneOutsideTheWinnersHome", "0:offx15 1:6x14 1:18", 2, MatchPlay::Win::kGammon, 4},
        ScoreCase{"LoserInTheWinnersHomeBoard", "0:offx15 1:6x14 1:19", 1, MatchPlay::Win::kBackgammon, 3},
        ScoreCase{"LoserOnTheWinnersAcePoint", "0:offx15 1:6x14 1:24", 2, MatchPlay::Win::kBackgammon, 6},
        ScoreCase{"LoserOnTheBar", "0:offx15 1:6x14 1:bar", 1, MatchPlay::Win::kBackgammon, 3},
        ScoreCase{"LoserBoreOffOneButStillBack", "0:offx15 1:offx1 1:6x13 1:bar", 1, MatchPlay::Win::kSingle, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The same borders with the sides exchanged: side 0's 20 is side 1's 5, at home, and its 18 is
// side 1's 7, outside.
TEST(GameScoring, AWinOfSideTwoLooksAtSideOnesCheckers) {
  EXPECT_EQ(MatchPlay::KindOf(BoardPosition::FromText("1:offx15 0:20x15"), 1), MatchPlay::Win::kBackgammon);
  EXPECT_EQ(MatchPlay::KindOf(BoardPosition::FromText("1:offx15 0:18x15"), 1), MatchPlay::Win::kGammon);
  EXPECT_EQ(MatchPlay::KindOf(BoardPosition::FromText("1:offx15 0:offx3 0:20x12"), 1), MatchPlay::Win::kSingle);
}

// The score is set before StartGame because StartGame derives the Crawford flag from it: match(7,
// 6, 2) comes back as a Crawford game. Length 0 stands for a single game outside any match.
MatchState match(int length, int a, int b) {
  MatchState s;
  s.length = length;
  s.score = {a, b};
  MatchPlay::StartGame(s);
  return s;
}

struct DoubleCase {
  const char* name;
  MatchState state;
  int side;
  bool may;
};

// Applied after match(), since StartGame puts the cube back in the middle at 1 and would wipe out
// a value set earlier. It works on its own copy of the state.
MatchState with(MatchState s, int cube, int owner) {
  s.cube = cube;
  s.owner = owner;
  return s;
}

class Doubling : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(Doubling, FollowsTheCubeAndTheScore) {
  const DoubleCase& c = GetParam();
  EXPECT_EQ(MatchPlay::MayDouble(c.state, c.side), c.may);
}

// A cube is dead for its owner when its present value already wins the match. At 5 of 7 the side
// needs 2 and the cube stands at 2, so doubling gains nothing and is refused; at 2 of 7 it needs 5
// and may double.
INSTANTIATE_TEST_SUITE_P(
    Table, Doubling,
    ::testing::Values(DoubleCase{"CubeInTheMiddle", match(7, 0, 0), 0, true},
                      DoubleCase{"CubeInTheMiddleForTheOtherSide", match(7, 0, 0), 1, true},
                      DoubleCase{"OwnCube", with(match(7, 0, 0), 2, 1), 1, true},
                      DoubleCase{"TheOthersCube", with(match(7, 0, 0), 2, 1), 0, false},
                      DoubleCase{"CrawfordGame", match(7, 6, 2), 1, false},
                      DoubleCase{"CrawfordGameForTheLeader", match(7, 6, 2), 0, false},
                      DoubleCase{"DeadCubeWinsTheMatchAlready", with(match(7, 5, 3), 2, 0), 0, false},
                      DoubleCase{"CubeShortOfWhatIsNeeded", with(match(7, 2, 3), 2, 0), 0, true},
                      DoubleCase{"SingleGame", match(0, 0, 0), 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// EndGame books the points and StartGame then decides on the Crawford flag, so the two are called
// in pairs. Once the Crawford game has been played, a later score of one short doesn't bring it
// back, not even when the other side gets there too.
TEST(Crawford, OnlyTheFirstGameAfterASideReachesOneShortHasNoCube) {
  MatchState s = match(5, 0, 0);
  EXPECT_FALSE(s.crawford);
  MatchPlay::EndGame(s, 0, 4);  // 4-0 to 5: the next game is the Crawford game
  MatchPlay::StartGame(s);
  EXPECT_TRUE(s.crawford);
  EXPECT_FALSE(MatchPlay::MayDouble(s, 1));
  MatchPlay::EndGame(s, 1, 1);  // 4-1: after the Crawford game the trailer may double again
  MatchPlay::StartGame(s);
  EXPECT_FALSE(s.crawford);
  EXPECT_TRUE(MatchPlay::MayDouble(s, 1));
  EXPECT_FALSE(MatchPlay::MayDouble(s, 0)) << "the leader needs one point: its cube is dead";
  MatchPlay::EndGame(s, 1, 3);  // 4-4: no second Crawford game
  MatchPlay::StartGame(s);
  EXPECT_FALSE(s.crawford);
}

TEST(Crawford, AGameThatJumpsPastOneShortLeavesNoCrawfordGame) {
  MatchState s = match(5, 3, 0);
  // 3 + 2 reaches 5 without stopping at 4, so the match ends and no Crawford game comes up.
  MatchPlay::EndGame(s, 0, 2);
  EXPECT_TRUE(s.over);
  EXPECT_EQ(s.winner, 0);
  MatchState t = match(5, 2, 0);
  MatchPlay::EndGame(t, 0, 1);  // 3-0: two short, no Crawford yet
  MatchPlay::StartGame(t);
  EXPECT_FALSE(t.crawford);
}

TEST(MatchEnd, TheFirstSideToReachTheLengthWinsAndNothingCountsAfter) {
  MatchState s = match(3, 0, 0);
  MatchPlay::EndGame(s, 1, 2);
  EXPECT_FALSE(s.over);
  MatchPlay::StartGame(s);
  // The side passed in is the one that owns the cube afterwards, as the checks below show.
  MatchPlay::Doubled(s, 0);
  EXPECT_EQ(s.cube, 2);
  EXPECT_EQ(s.owner, 0);
  // A gammon counts 2 and the cube stands at 2, so side 0 gets 4 points. The score is kept at 4
  // and not cut down to the match length of 3.
  MatchPlay::EndGame(s, 0, MatchPlay::Points(MatchPlay::Win::kGammon, s.cube));  // 4-2 to 3
  EXPECT_TRUE(s.over);
  EXPECT_EQ(s.winner, 0);
  EXPECT_EQ(s.score[0], 4);
  MatchPlay::EndGame(s, 1, 5);
  EXPECT_EQ(s.score[1], 2) << "a match over takes no more points";
  EXPECT_FALSE(MatchPlay::MayDouble(s, 1));
}

// With length 0 there is nothing to reach, so the win is neither added to the score nor able to
// end a match.
TEST(MatchEnd, ASingleGameKeepsNoScore) {
  MatchState s = match(0, 0, 0);
  MatchPlay::EndGame(s, 0, 1);
  EXPECT_FALSE(s.over);
  EXPECT_EQ(s.score[0], 0);
}

// These checks run on the static state that the menus and the game share, hence the reset at both
// ends.
TEST(MatchOption, GoesOnWithTheMatchOnlyWhenAskedAndNotOver) {
  bg::resetAllStatics();
  MatchPlay::length = 5;
  MatchPlay::BeginGame();
  MatchPlay::EndGame(MatchPlay::state, 1, 2);
  // The request to go on serves for one BeginGame. The next call without it starts afresh, which
  // is why it is set again further down before trying a match that is over.
  MatchPlay::continueMatch = true;
  MatchPlay::BeginGame();
  EXPECT_EQ(MatchPlay::state.score[1], 2);
  EXPECT_EQ(MatchPlay::state.games, 2);
  EXPECT_EQ(MatchPlay::state.cube, 1) << "every game starts with the cube in the middle";
  MatchPlay::BeginGame();  // not asked to go on: a new match
  EXPECT_EQ(MatchPlay::state.score[1], 0);
  MatchPlay::EndGame(MatchPlay::state, 0, 5);
  MatchPlay::continueMatch = true;
  MatchPlay::BeginGame();
  EXPECT_FALSE(MatchPlay::state.over) << "a match over is followed by a new one";
  EXPECT_EQ(MatchPlay::state.score[0], 0);
  bg::resetAllStatics();
  EXPECT_EQ(MatchPlay::length, 0);
}

TEST(MatchOption, ChoicesMapToTheLengthsAndAnythingElseIsASingleGame) {
  // Runs over the table's own size, so a length added later is covered without touching the test.
  for (int choice = 0; choice < static_cast<int>(MatchPlay::kLengths.size()); ++choice)
    EXPECT_EQ(MatchPlay::ChoiceOf(MatchPlay::LengthOf(choice)), choice);
  EXPECT_EQ(MatchPlay::LengthOf(3), 7);
  // Choices outside the table on either side fall back to 0, a single game, and so does a length
  // that isn't offered, such as 4.
  EXPECT_EQ(MatchPlay::LengthOf(-1), 0);
  EXPECT_EQ(MatchPlay::LengthOf(6), 0);
  EXPECT_EQ(MatchPlay::ChoiceOf(4), 0);
  EXPECT_TRUE(MatchPlay::IsLength(11));
  EXPECT_FALSE(MatchPlay::IsLength(1));
}

TEST(CubeDecisions, DoubleWhenFarAheadAndPassWhenFarBehind) {
  const MatchState s = match(7, 0, 0);
  // Side 0 has ten checkers borne off against side 1's fourteen on its six point: a race won.
  // (Side 1 has borne one off: with a gammon still to be won the strong player would rather
  // play on than double.)
  const BoardPosition ahead = BoardPosition::FromText("0:offx10 0:1x5 1:offx1 1:6x14");
  // Neither side is ahead here, so both deciders should keep the cube where it is and take it if
  // it is offered.
  const BoardPosition even = BoardPosition::Opening();
  // Both deciders must agree on these clear positions. In the race, side 0 needs at most three
  // rolls for its five checkers on the ace point, while side 1 can bear off at most four a roll
  // and so needs at least four for its fourteen.
  for (bool strong : {false, true}) {
    const bg::CubeDecider& d = bg::CubeDecider::ForPlayer(strong);
    EXPECT_TRUE(d.ShouldDouble(ahead, 0, s)) << strong;
    EXPECT_FALSE(d.ShouldTake(ahead, 1, s)) << strong;
    EXPECT_FALSE(d.ShouldDouble(even, 0, s)) << strong;
    EXPECT_TRUE(d.ShouldTake(even, 1, s)) << strong;
    EXPECT_FALSE(d.ShouldDouble(ahead, 0, match(7, 6, 0))) << "no double in the Crawford game";
  }
  // A pass that would lose the match anyway is never right.
  EXPECT_TRUE(bg::CubeDecider::ForPlayer(false).ShouldTake(ahead, 1, match(7, 6, 5)));
}

// What a win over the loser is worth, by the simple gammon estimate.
TEST(CubeDecisions, AWinIsWorthMoreTheFurtherTheLoserIsFromHome) {
  // The loser has borne off: a single game whatever else.
  EXPECT_EQ(bg::CubeDecider::WinValue(BoardPosition::FromText("0:offx1 0:13x14 1:1x3 1:offx12"), 0), 1.0);
  // All fifteen on the midpoint against three checkers left: a gammon, no backgammon.
  EXPECT_EQ(bg::CubeDecider::WinValue(BoardPosition::FromText("0:13x15 1:1x3 1:offx12"), 0), 2.0);
  // One still on the bar as well: a backgammon.
  EXPECT_EQ(bg::CubeDecider::WinValue(BoardPosition::FromText("0:bar 0:13x14 1:1x3 1:offx12"), 0), 3.0);
  // At the opening a gammon is possible, far from sure.
  const double opening = bg::CubeDecider::WinValue(BoardPosition::Opening(), 0);
  // The value is in points per win, from 1 for a sure single game up to 3 for a sure backgammon.
  // The band lets the estimate be tuned while still ruling out a gammon that is ignored or taken
  // as likely.
  EXPECT_GT(opening, 1.05);
  EXPECT_LT(opening, 1.5);
}

struct ResignCase {
  const char* name;
  const char* position;  // side 0 resigns, to roll; side 1 answers
  MatchState state;
  // In the same units as a win: 1 for a single game, 2 for a gammon, 3 for a backgammon, and 0
  // when nothing is offered.
  int offered;
  bool accepted;
};

// Found by gtest through the argument's namespace. It makes a failure print the case's name in
// place of the raw bytes of the struct.
void PrintTo(const ResignCase& c, std::ostream* os) { *os << c.name; }

class ResignationAnswers : public ::testing::TestWithParam<ResignCase> {};

TEST_P(ResignationAnswers, AreAcceptedWhenWorthAtLeastWhatPlayingOnIsExpectedToWin) {
  const ResignCase& c = GetParam();
  for (bool strong : {false, true})
    EXPECT_EQ(bg::CubeDecider::ForPlayer(strong).ShouldAcceptResignation(BoardPosition::FromText(c.position), 1,
                                                                          c.offered, c.state),
              c.accepted)
        << (strong ? "the strong player" : "the casual player");
}

// Side 1 clears three checkers from its ace point in two rolls at most. By then side 0 has rolled
// twice, at most 48 pips, and it needs 15 x 7 = 105 just to bring everyone home, so it can't bear
// one off in time.
constexpr const char* kGammonSure = "0:13x15 1:1x3 1:offx12";
// As above with one checker on the bar, which the estimate counts as a full backgammon, 3 points.
constexpr const char* kBackgammonSure = "0:bar 0:13x14 1:1x3 1:offx12";
// Side 0 is off in three rolls at most and side 1 has all fifteen left, so any resignation is a
// gift to side 1.
constexpr const char* kResignerAhead = "0:offx10 0:1x5 1:6x15";

// Offers are tried on both sides of what the position is worth: where a gammon is sure, 1 is
// refused while 2 and 3 are accepted. The score can override this: at 0-6 in a match to 7 side 1
// needs a single point, so even 1 is enough. An offer of 0 is refused even though side 1 stands to
// lose.
INSTANTIATE_TEST_SUITE_P(
    Positions, ResignationAnswers,
    ::testing::Values(ResignCase{"ASingleGameWhereAGammonIsSure", kGammonSure, match(7, 0, 0), 1, false},
                      ResignCase{"AGammonWhereAGammonIsSure", kGammonSure, match(7, 0, 0), 2, true},
                      ResignCase{"ABackgammonWhereAGammonIsSure", kGammonSure, match(7, 0, 0), 3, true},
                      ResignCase{"AGammonWhereABackgammonIsSure", kBackgammonSure, match(7, 0, 0), 2, false},
                      ResignCase{"ABackgammonWhereABackgammonIsSure", kBackgammonSure, match(7, 0, 0), 3, true},
                      ResignCase{"ASingleGameByTheSideAhead", kResignerAhead, match(7, 0, 0), 1, true},
                      ResignCase{"ASingleGameThatWinsTheMatch", kGammonSure, match(7, 0, 6), 1, true},
                      ResignCase{"NothingOffered", kResignerAhead, match(7, 0, 0), 0, false}),
    [](const ::testing::TestParamInfo<ResignCase>& i) { return std::string(i.param.name); });

TEST(MatchRecordText, HoldsTheLengthTheScoreTheCubeAndThePointsAndReadsThemBack) {
  bg::MatchRecord r;
  r.players[0] = "Player";
  r.players[1] = "Computer";
  r.matchLength = 7;
  bg::MatchRecord::Game g;
  g.score[0] = 2;
  g.score[1] = 4;
  using Cube = bg::MatchRecord::Cube;
  g.turns.push_back({1, 3, 1, {{8, 5, false}, {6, 5, false}}});
  // Cube turns have no dice and no moves, only the action and, for a double, the new value.
  g.turns.push_back({0, 0, 0, {}, Cube::kDouble, 2});
  g.turns.push_back({1, 0, 0, {}, Cube::kTake, 0});
  g.turns.push_back({0, 6, 4, {{24, 18, false}, {13, 9, false}}});
  g.turns.push_back({1, 0, 0, {}, Cube::kDouble, 4});
  g.turns.push_back({0, 0, 0, {}, Cube::kDrop, 0});
  g.winner = 1;
  // The drop refuses the cube at 4, so the winner gets 2, the value before that double.
  g.points = 2;
  r.games.push_back(g);
  const std::string text = r.ToText();
  EXPECT_NE(text.find("\n 7 point match\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" Player : 2                      Computer : 4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  2) Doubles => 2                 Takes\n"), std::string::npos) << text;
  // A pass in the left column has the win on the same line, in the right column.
  EXPECT_NE(text.find("  4)  Drops                      Wins 2 points\n"), std::string::npos) << text;
  const auto back = bg::MatchRecord::Parse(text);
  // Stops the test before the parsed record is dereferenced below.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->matchLength, 7);
  ASSERT_EQ(back->games.size(), 1u);
  EXPECT_EQ(back->games[0], g);
}

// No length, names or points are set, so the text shows the defaults: a 0 point match between
// Player1 and Player2, won for 1 point. The win has a line of its own in the left column because
// side 0 both moved last and won.
TEST(MatchRecordText, ASingleGameIsWrittenAsItAlwaysWas) {
  bg::MatchRecord r;
  bg::MatchRecord::Game g;
  g.turns.push_back({0, 3, 1, {{8, 5, false}, {6, 5, false}}});
  g.winner = 0;
  r.games.push_back(g);
  EXPECT_EQ(r.ToText(),
            "\n 0 point match\n"
            "\n Game 1\n"
            " Player1 : 0                     Player2 : 0\n"
            "  1) 31: 8/5 6/5\n"
            "      Wins 1 point\n");
}

}  // namespace
