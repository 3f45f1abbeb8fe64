// The computer opponent: half a second after its checkers are marked it picks one at random
// and a destination at random, except that it always bears off when it can.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/test_board.h"

namespace bgtest {
namespace {

struct BearOffCase {
  const char* name;
  std::vector<int> dice;
  std::vector<int> left;  // the values left once the computer has made its move
};

class ComputerBearOff : public ::testing::TestWithParam<BearOffCase> {};

TEST_P(ComputerBearOff, TakesTheTrayWithTheLaterValue) {
  const BearOffCase& c = GetParam();
  TestBoard b;
  b.begin(PlayerTurn::AI, "2:1 2:offx14 1:20x15", c.dice);
  eng::Node* mover = b.top(1);
  b.h.advance(0.45f);
  EXPECT_FALSE(b.anyFlying());  // it waits half a second
  b.h.advance(0.05f);
  EXPECT_EQ(b.gm->GetCurrentDiceNumbers(), c.left);
  EXPECT_EQ(mover->parent(), b.tray2);
}

INSTANTIATE_TEST_SUITE_P(Computer, ComputerBearOff,
                         ::testing::Values(BearOffCase{"TwoThenFive", {2, 5}, {2}}, BearOffCase{"FiveThenTwo", {5, 2}, {5}}),
                         [](const ::testing::TestParamInfo<BearOffCase>& i) { return std::string(i.param.name); });

TEST(Computer, BearsOffEvenWhenAnOrdinaryMoveIsPossible) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    TestBoard b;
    b.h.random.seed(seed);
    b.begin(PlayerTurn::AI, "2:3 2:offx14 1:20x15", {2, 5});
    eng::Node* mover = b.top(3);
    b.h.advance(0.5f);
    EXPECT_EQ(mover->parent(), b.tray2) << "seed " << seed;
  }
}

TEST(Computer, ChoosesAmongCandidatesAndDestinationsWithoutPreferringHits) {
  std::set<std::string> moves;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    TestBoard b;
    b.h.random.seed(seed);
    // Two candidates (points 10 and 14); point 8 holds a lone side-one checker.
    b.begin(PlayerTurn::AI, "2:10 2:14 2:offx13 1:8 1:20x14", {2, 4});
    eng::Node* from10 = b.top(10);
    b.h.advance(0.5f);
    for (int id : {6, 8, 10, 12})
      if (b.count(id) > 0 && b.top(id)->tag != "PLAYER_1" && !(id == 10 && b.top(id) == from10))
        moves.insert(std::string(b.top(id) == from10 ? "10->" : "14->") + std::to_string(id));
  }
  EXPECT_EQ(moves, (std::set<std::string>{"10->6", "10->8", "14->10", "14->12"}));
}

TEST(Computer, SingleCandidateIsAlwaysTheOneMoved) {
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    TestBoard b;
    b.h.random.seed(seed);
    b.begin(PlayerTurn::AI, "2:bar 2:10 2:offx13 1:20x15", {3, 5});
    eng::Node* entering = b.checkers->KILLEDCHECKER_OFPLAYER2[0];
    b.h.advance(0.5f);
    EXPECT_TRUE(entering->parent() == b.pointNode(21) || entering->parent() == b.pointNode(19)) << "seed " << seed;
  }
}

TEST(Computer, DoubleGivesFourMovesThenTheTurnPasses) {
  TestBoard b;
  b.begin(PlayerTurn::AI, "2:20x2 2:offx13 1:0x15", {3, 3, 3, 3});
  b.h.advance(8.0f);
  int pips = 0;
  for (eng::Node* c : b.allCheckers())
    if (c->tag != "PLAYER_1" && c->parent() != b.tray2) pips += b.point(0)->NodeNameNumber(c->parent()->name);
  EXPECT_EQ(pips, 2 * 20 - 12);
  const auto sounds = b.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "CheckerClick"), 4);
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_1);
}

// A selected checker can come out without any destination (the movable-checker search accepts
// a 0 value that the destination search skips). The computer must not pick from the empty
// list; it passes the rest of its turn through the no-move message.
TEST(Computer, EmptyDestinationListPassesTheTurnLikeTheNoMoveMessage) {
  TestBoard b;
  b.begin(PlayerTurn::AI, "2:10 2:offx14 1:20x15", {0});
  eng::Node* selected = b.top(10);
  ASSERT_EQ(b.marked(), std::vector<eng::Node*>{selected});
  b.h.advance(0.5f);
  EXPECT_TRUE(b.rules->GetDestinationPipesList().empty());
  EXPECT_FALSE(b.anyFlying());
  EXPECT_EQ(selected->parent(), b.pointNode(10));
  EXPECT_FALSE(TestBoard::checker(selected)->isCheckerActivate);
  EXPECT_FALSE(TestBoard::checker(selected)->highligter->activeSelf());

  b.h.advance(1.5f);
  EXPECT_TRUE(b.noMoves->activeSelf());
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::AI);
  b.h.advance(1.5f);
  EXPECT_FALSE(b.noMoves->activeSelf());
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_1);
  EXPECT_TRUE(b.rollButton->activeSelf());
}

}  // namespace
}  // namespace bgtest
