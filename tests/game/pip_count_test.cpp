// Pip counts: a checker on its own point p counts p, on the bar 25, borne off 0.

#include <gtest/gtest.h>

#include <string>

#include "game/board_reader.h"
#include "game/pip_count.h"
#include "game/test_board.h"

namespace {

struct PipCase {
  const char* name;
  const char* position;
  int side0, side1;
};

class PipCount : public ::testing::TestWithParam<PipCase> {};

TEST_P(PipCount, AddsEveryCheckersDistance) {
  const PipCase& c = GetParam();
  const bg::BoardPosition b = bg::BoardPosition::FromText(c.position);
  EXPECT_EQ(bg::PipCount(b, 0), c.side0);
  EXPECT_EQ(bg::PipCount(b, 1), c.side1);
}

INSTANTIATE_TEST_SUITE_P(Positions, PipCount,
                         ::testing::Values(PipCase{"OpeningIs167EachSide", "0:24x2 0:13x5 0:8x3 0:6x5 1:24x2 1:13x5 1:8x3 1:6x5", 167, 167},
                                           PipCase{"BarCounts25AndOffCountsNothing", "0:bar 0:offx14 1:1x2 1:offx13", 25, 2},
                                           PipCase{"EmptyBoardIsZero", "", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PipCount, OfTheLiveBoardReadsPointsBarsAndTrays) {
  bgtest::TestBoard board;
  // Side one (ids rising) on id 0 is its 24-point; side two on id 0 is its 1-point.
  board.setPosition("1:0x2 1:bar 1:offx3 2:0 2:23x2");
  const bg::BoardPosition b = bg::BoardReader::Read(*board.rules, *board.checkers);
  EXPECT_EQ(bg::PipCount(b, 0), 2 * 24 + 25);
  EXPECT_EQ(bg::PipCount(b, 1), 1 + 2 * 24);
  EXPECT_EQ(b.at(0, bg::BoardPosition::kOff), 3);
}

}  // namespace
