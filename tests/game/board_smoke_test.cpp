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
