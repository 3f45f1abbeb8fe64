// The single-die move generator and the turn planner against hand-made positions of this
// game's rules: bar entry first, bearing off with a higher value (the later value when several
// reach the tray), values that cannot be used, doubles as four moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/move_generator.h"
#include "game/move_planner.h"

namespace {

using bg::BoardPosition;
using bg::MoveGenerator;
using Move = MoveGenerator::Move;
using Dice = MoveGenerator::Dice;

std::string text(const std::vector<Move>& moves) {
  std::string s;
  for (const Move& m : moves) {
    if (!s.empty()) s += ' ';
    s += (m.from == 25 ? std::string("bar") : std::to_string(m.from)) + "/" +
         (m.to == 0 ? std::string("off") : std::to_string(m.to)) + "(" + std::to_string(m.die) + ")" + (m.hit ? "*" : "");
  }
  return s;
}

struct GenCase {
  const char* name;
  const char* position;  // side 0 moves
  std::vector<int> dice;
  const char* moves;     // every legal single move, in the generator's order
};

class LegalMoves : public ::testing::TestWithParam<GenCase> {};

TEST_P(LegalMoves, AreExactlyThoseTheRulesAllow) {
  const GenCase& c = GetParam();
  const BoardPosition b = BoardPosition::FromText(c.position);
  ASSERT_TRUE(b.Valid());
  EXPECT_EQ(text(MoveGenerator::LegalMoves(b, 0, Dice::Of(c.dice))), c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LegalMoves,
    ::testing::Values(
        // A checker on the bar must enter first; 6 enters on 19, which two opposing checkers
        // (their point 6) block, and the 3 on 22 hits a lone one.
        GenCase{"BarEntryComesFirstAndABlockedPointIsSkipped", "0:bar 0:13x14 1:6x2 1:3 1:1x12", {6, 3}, "bar/22(3)*"},
        GenCase{"BarCheckerThatCannotEnterLeavesNoMove", "0:bar 0:13x14 1:6x2 1:4x2 1:1x11", {6, 4}, ""},
        // All home: any value that reaches or passes the end bears off, from any point; when two
        // do, the later one in the dice order is the value used.
        GenCase{"HigherValueBearsOffTheLaterOneUsed", "0:2 0:5x14", {6, 3}, "2/off(3) 5/2(3) 5/off(6)"},
        GenCase{"HigherValueBearsOffInTheOtherOrder", "0:2 0:5x14", {3, 6}, "2/off(6) 5/2(3) 5/off(6)"},
        GenCase{"HigherValueBearsOffFromALowerPointWhileHigherOnesAreHeld", "0:6x3 0:1x12", {6}, "1/off(6) 6/off(6)"},
        // Not all home: nothing bears off, even with a value that would reach the end.
        GenCase{"NoBearOffWhileACheckerIsOutside", "0:7 0:2x14", {2}, "7/5(2)"},
        GenCase{"AValueThatNoCheckerCanUseGivesNoMove", "0:8 0:off 0:3x13 1:23x2 1:1x13", {6}, ""},
        GenCase{"ADoubleOffersOneMovePerChecker", "0:13x2 0:6x13", {3, 3, 3, 3}, "6/3(3) 13/10(3)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveGenerator, AHitSendsTheLoneCheckerToItsBar) {
  BoardPosition b = BoardPosition::FromText("0:13x15 1:15 1:6x14");  // their 15 is our 10
  MoveGenerator::Apply(b, 0, Move{13, 10, 3, true});
  EXPECT_EQ(b.at(0, 10), 1);
  EXPECT_EQ(b.at(1, 15), 0);
  EXPECT_EQ(b.at(1, BoardPosition::kBar), 1);
}

TEST(MoveGenerator, UsingAValueKeepsTheOrderOfTheOthers) {
  EXPECT_EQ(Dice::Of({5, 2}).without(2), Dice::Of({5}));
  EXPECT_EQ(Dice::Of({4, 4, 4, 4}).without(4), Dice::Of({4, 4, 4}));
}

TEST(MoveGenerator, TheTurnEndsWithoutValuesOrWithNothingHomeOrWhenAllAreOff) {
  const BoardPosition home = BoardPosition::FromText("0:13x10 0:6x5");
  EXPECT_TRUE(MoveGenerator::TurnContinues(home, 0, Dice::Of({3})));
  EXPECT_FALSE(MoveGenerator::TurnContinues(home, 0, Dice{}));
  EXPECT_FALSE(MoveGenerator::TurnContinues(BoardPosition::FromText("0:13x15"), 0, Dice::Of({3})))
      << "a side with nothing at home ends its turn after every move";
  EXPECT_FALSE(MoveGenerator::TurnContinues(BoardPosition::FromText("0:offx15"), 0, Dice::Of({3})));
}

TEST(MovePlanner, PlaysADoubleAsFourMovesAndEntersFromTheBarFirst) {
  bg::MovePlanner planner;
  const auto dbl = planner.Best(BoardPosition::Opening(), 0, Dice::Of({3, 3, 3, 3}));
  EXPECT_EQ(dbl.moves.size(), 4u) << text(dbl.moves);
  const auto bar = planner.Best(BoardPosition::FromText("0:bar 0:13x4 0:8x3 0:6x5 0:24x2 1:24x2 1:13x5 1:8x3 1:6x5"), 0,
                                Dice::Of({4, 2}));
  ASSERT_FALSE(bar.moves.empty());
  EXPECT_EQ(bar.moves.front().from, BoardPosition::kBar);
}

TEST(MovePlanner, MayLeaveAValueUnusedWhenPlayingTheOtherFirstIsBetter) {
  // 6-1 with one checker on the 7: the 1 first (7/6) leaves no checker that can use the 6; the
  // plan is still a legal turn under this game's rules, whichever it prefers, and with no move
  // at all it plays nothing.
  bg::MovePlanner planner;
  const auto none = planner.Best(BoardPosition::FromText("0:8 0:off 0:3x13 1:23x2 1:1x13"), 0, Dice::Of({6}));
  EXPECT_TRUE(none.moves.empty());
  BoardPosition b = BoardPosition::FromText("0:7 0:6x14 1:24x15");
  const auto plan = planner.Best(b, 0, Dice::Of({6, 1}));
  ASSERT_FALSE(plan.moves.empty());
  Dice d = Dice::Of({6, 1});
  for (const Move& m : plan.moves) {
    const auto legal = MoveGenerator::LegalMoves(b, 0, d);
    ASSERT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << text(plan.moves);
    MoveGenerator::Apply(b, 0, m);
    d = d.without(m.die);
  }
  EXPECT_EQ(b, plan.result);
}

}  // namespace
