// The standard rules of the rule book against positions whose answer is known, next to what the
// game's own simplified rules allow there: both dice forced by a block, only the larger die
// playable, a double partly playable, bearing off with a larger die from the highest point only,
// and a checker on the bar that enters with one die but not with the other. Every move the
// standard rules offer begins a play that uses as many values as any play can.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/move_generator.h"
#include "game/move_planner.h"

namespace {

using bg::BoardPosition;
using bg::MoveGenerator;
using bg::Rules;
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

// How many values a play takes when each move is the first one the rules offer.
int playLength(BoardPosition b, Dice dice, Rules rules) {
  int n = 0;
  for (;;) {
    const auto moves = MoveGenerator::LegalMoves(b, 0, dice, rules);
    if (moves.empty()) return n;
    MoveGenerator::Apply(b, 0, moves.front());
    dice = dice.without(moves.front().die);
    ++n;
    if (!MoveGenerator::TurnContinues(b, 0, dice, rules)) return n;
  }
}

// The longest play over every order of moves the rules offer.
int longestPlay(const BoardPosition& b, const Dice& dice, Rules rules) {
  int best = 0;
  for (const Move& m : MoveGenerator::LegalMoves(b, 0, dice, rules)) {
    BoardPosition next = b;
    MoveGenerator::Apply(next, 0, m);
    const Dice left = dice.without(m.die);
    const int rest = MoveGenerator::TurnContinues(next, 0, left, rules) ? longestPlay(next, left, rules) : 0;
    best = std::max(best, 1 + rest);
  }
  return best;
}

struct StandardCase {
  const char* name;
  const char* position;  // side 0 moves
  std::vector<int> dice;
  const char* simplified;  // the single moves the game's own rules offer
  const char* standard;    // the single moves the standard rules offer
  int standardLength;      // how many values a standard play uses
};

class StandardRules : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardRules, OfferOnlyTheMovesOfAMaximalPlay) {
  const StandardCase& c = GetParam();
  const BoardPosition b = BoardPosition::FromText(c.position);
  ASSERT_TRUE(b.Valid());
  const Dice dice = Dice::Of(c.dice);
  EXPECT_EQ(text(MoveGenerator::LegalMoves(b, 0, dice)), c.simplified);
  EXPECT_EQ(text(MoveGenerator::LegalMoves(b, 0, dice, Rules::kStandard)), c.standard);
  // Whichever offered move comes first, the play goes on to the full length.
  EXPECT_EQ(playLength(b, dice, Rules::kStandard), c.standardLength);
  for (const Move& m : MoveGenerator::LegalMoves(b, 0, dice, Rules::kStandard)) {
    BoardPosition next = b;
    MoveGenerator::Apply(next, 0, m);
    EXPECT_EQ(1 + longestPlay(next, dice.without(m.die), Rules::kStandard), c.standardLength) << text({m});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StandardRules,
    ::testing::Values(
        // 13/9 would leave the 5 nothing (10, 4 and 16 are blocked): both dice must be played,
        // so only 13/8 and 15/11 begin a play.
        StandardCase{"BothDiceForcedByABlock", "0:15 0:13 0:2 0:1x12 1:21x2 1:15x2 1:9x2 1:3x2 1:2x2", {5, 4},
                     "13/8(5) 13/9(4) 15/11(4)", "13/8(5) 15/11(4)", 2},
        // Either die alone can be played, never both: the larger, in either order of the dice.
        StandardCase{"OnlyTheLargerDie", "0:16 0:15 0:12 0:1x12 1:20x2 1:17x2 1:14x2 1:11x2 1:2x2", {4, 1},
                     "16/12(4) 16/15(1)", "16/12(4)", 1},
        StandardCase{"OnlyTheLargerDieInTheOtherOrder", "0:16 0:15 0:12 0:1x12 1:20x2 1:17x2 1:14x2 1:11x2 1:2x2",
                     {1, 4}, "16/15(1) 16/12(4)", "16/12(4)", 1},
        // Three of the four fives can be played (14, 12, 10 and 8 are blocked); the game's own
        // rules end the turn after the first, with no checker home.
        StandardCase{"ADoublePartlyPlayable", "0:24 0:22 0:20 0:13x12 1:17x2 1:15x2 1:13x2 1:11x2", {5, 5, 5, 5},
                     "20/15(5) 22/17(5) 24/19(5)", "20/15(5) 22/17(5) 24/19(5)", 3},
        // A 6 bears off only from the 5, the highest point; the 1 may be played first anywhere.
        StandardCase{"LargerDieBearsOffFromTheHighestPointOnly", "0:5 0:3 0:2x13", {6, 1},
                     "2/1(1) 2/off(6) 3/2(1) 3/off(6) 5/4(1) 5/off(6)", "2/1(1) 3/2(1) 5/4(1) 5/off(6)", 2},
        // The 6 cannot enter (19 is blocked), the 3 can: the checker enters with the 3 first,
        // then the 6 is played.
        StandardCase{"BarCheckerEntersWithTheOtherDie", "0:bar 0:13x14 1:6x2 1:1x13", {6, 3}, "bar/22(3)", "bar/22(3)",
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardRulesTurn, GoesOnWithValuesLeftWhateverIsHome) {
  const BoardPosition nothingHome = BoardPosition::FromText("0:13x15");
  EXPECT_FALSE(MoveGenerator::TurnContinues(nothingHome, 0, Dice::Of({3})));
  EXPECT_TRUE(MoveGenerator::TurnContinues(nothingHome, 0, Dice::Of({3}), Rules::kStandard));
  EXPECT_FALSE(MoveGenerator::TurnContinues(nothingHome, 0, Dice{}, Rules::kStandard));
  EXPECT_FALSE(MoveGenerator::TurnContinues(BoardPosition::FromText("0:offx15"), 0, Dice::Of({3}), Rules::kStandard));
}

// The marking and the highlighting ask for these: the checkers that may move and, for one of
// them, its destinations in dice order.
TEST(StandardRulesMarks, AreTheCheckersAndDestinationsOfMaximalPlays) {
  const BoardPosition b = BoardPosition::FromText("0:15 0:13 0:2 0:1x12 1:21x2 1:15x2 1:9x2 1:3x2 1:2x2");
  const Dice dice = Dice::Of({5, 4});
  EXPECT_EQ(MoveGenerator::Movable(b, 0, dice, Rules::kStandard), (std::vector<int>{13, 15}));
  EXPECT_EQ(text(MoveGenerator::Destinations(b, 0, dice, 13, Rules::kStandard)), "13/8(5)");
  EXPECT_EQ(text(MoveGenerator::Destinations(b, 0, dice, 13, Rules::kSimplified)), "13/8(5) 13/9(4)");
  // Bearing off: with [3, 5] from the 2 (the highest point) the tray is reached by both values,
  // in dice order, as the tray is listed twice on the board.
  const BoardPosition home = BoardPosition::FromText("0:2 0:1x14");
  EXPECT_EQ(text(MoveGenerator::Destinations(home, 0, Dice::Of({3, 5}), 2, Rules::kStandard)), "2/off(3) 2/off(5)");
  EXPECT_EQ(text(MoveGenerator::Destinations(home, 0, Dice::Of({3, 5}), 1, Rules::kStandard)), "");
}

TEST(StandardRulesPlanner, PlaysOnlyMaximalPlays) {
  bg::MovePlanner planner;
  const auto forced = planner.Best(BoardPosition::FromText("0:15 0:13 0:2 0:1x12 1:21x2 1:15x2 1:9x2 1:3x2 1:2x2"), 0,
                                   Dice::Of({5, 4}), Rules::kStandard);
  EXPECT_EQ(forced.moves.size(), 2u) << text(forced.moves);
  const auto larger = planner.Best(BoardPosition::FromText("0:16 0:15 0:12 0:1x12 1:20x2 1:17x2 1:14x2 1:11x2 1:2x2"),
                                   0, Dice::Of({1, 4}), Rules::kStandard);
  EXPECT_EQ(text(larger.moves), "16/12(4)");
  const auto dbl = planner.Best(BoardPosition::FromText("0:24 0:22 0:20 0:13x12 1:17x2 1:15x2 1:13x2 1:11x2"), 0,
                                Dice::Of({5, 5, 5, 5}), Rules::kStandard);
  EXPECT_EQ(dbl.moves.size(), 3u) << text(dbl.moves);
}

}  // namespace
