#include <gtest/gtest.h>

#include "game/test_board.h"

namespace bgtest {
namespace {

TEST(TestBoardFixture, OpeningLayoutPlacesThirtyCheckers) {
  TestBoard b;
  EXPECT_EQ(b.allCheckers().size(), 30u);
  int placed = 0;
  for (int id = 0; id < 24; ++id) placed += b.count(id);
  EXPECT_EQ(placed, 30);
  EXPECT_TRUE(b.rollButton->activeSelf());
}

}  // namespace
}  // namespace bgtest

namespace bgtest {
namespace {

// Presses go through the same controls a person uses: the checker's button, then the point's.
TEST(TestBoardFixture, PressesReachTheCheckerAndThePoint) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:0 1:20x14 2:12x15", {3});
  eng::Node* mover = b.top(0);
  b.h.tapNode(*mover);
  EXPECT_EQ(bg::AppController_BackGammon::selectedCheckertoMove.get(), mover);
  ASSERT_EQ(b.highlighted(), std::vector<eng::Node*>{b.pointNode(3)});
  b.h.tapNode(*b.pointNode(3));
  b.settle();
  EXPECT_EQ(mover->parent(), b.pointNode(3));
}

// The direct tray flight exists only for content that sets CanBearOff: it uses no value.
TEST(TestBoardFixture, DirectTrayFlightUsesNoValue) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:0 1:20x14 2:12x15", {3});
  eng::Node* mover = b.top(0);
  bg::Checker* ch = TestBoard::checker(mover);
  ch->CanBearOff = true;
  ch->ClickChecker();
  EXPECT_FALSE(ch->CanBearOff);
  EXPECT_TRUE(ch->Flage_isBearOff);
  b.settle();
  EXPECT_EQ(mover->parent(), b.tray1);
  EXPECT_EQ(mover->localPosition(), (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(b.gm->GetCurrentDiceNumbers(), std::vector<int>{3});
  EXPECT_FALSE(b.marked().empty());  // the turn goes on with the value left
}

}  // namespace
}  // namespace bgtest
