// Dice statistics: counts per value and per double, and the chi-square test against fair dice,
// checked against tables whose statistics are known.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/dice_statistics.h"

namespace {

struct PValueCase {
  const char* name;
  double x;
  int dof;
  double p;
};

class ChiSquare : public ::testing::TestWithParam<PValueCase> {};

TEST_P(ChiSquare, PValueMatchesTheTable) {
  const PValueCase& c = GetParam();
  EXPECT_NEAR(bg::DiceStatistics::ChiSquarePValue(c.x, c.dof), c.p, 5e-4);
}

INSTANTIATE_TEST_SUITE_P(Table, ChiSquare,
                         ::testing::Values(PValueCase{"FiveDegreesAtFivePercent", 11.0705, 5, 0.05},
                                           PValueCase{"FiveDegreesAtOnePercent", 15.0863, 5, 0.01},
                                           PValueCase{"SixDegreesAtFivePercent", 12.5916, 6, 0.05},
                                           PValueCase{"SixDegreesAtNinetyPercent", 2.2041, 6, 0.90},
                                           PValueCase{"ZeroIsCertain", 0.0, 5, 1.0},
                                           PValueCase{"FarOutIsAlmostImpossible", 60.0, 5, 1.2e-11}),
                         [](const auto& info) { return std::string(info.param.name); });

bg::MatchRecord::Turn turn(int side, int a, int b) { return bg::MatchRecord::Turn{side, a, b, {}}; }

TEST(DiceStatistics, CountsValuesAndDoublesPerSideAndLeavesOutTheOpeningRoll) {
  bg::MatchRecord::Game g;
  g.turns = {turn(0, 6, 1), turn(1, 3, 3), turn(0, 2, 5), turn(1, 3, 3), turn(0, 6, 6)};
  const auto st = bg::DiceStatistics::Of({g});
  EXPECT_EQ(st.sides[0].rolls, 2);
  EXPECT_EQ(st.sides[0].values[6], 2);
  EXPECT_EQ(st.sides[0].values[1], 0) << "the opening roll is not counted";
  EXPECT_EQ(st.sides[0].doubles[6], 1);
  EXPECT_EQ(st.sides[1].rolls, 2);
  EXPECT_EQ(st.sides[1].values[3], 4);
  EXPECT_EQ(st.sides[1].doubles[3], 2);
}

TEST(DiceStatistics, AFairTableScoresZeroAndAOneSidedTableIsRejected) {
  bg::DiceStatistics::Side fair;
  fair.rolls = 36;  // every roll once: each value 12 times, each double once
  for (int v = 1; v <= 6; ++v) fair.values[v] = 12, fair.doubles[v] = 1;
  bg::DiceStatistics::Test(fair);
  EXPECT_NEAR(fair.valuesChiSquare, 0.0, 1e-12);
  EXPECT_NEAR(fair.doublesChiSquare, 0.0, 1e-12);
  EXPECT_NEAR(fair.valuesPValue, 1.0, 1e-9);

  // 60 dice: 20 sixes and 8 of each other value: chi-square = (10² + 5·2²)/10 = 12.
  bg::DiceStatistics::Side loaded;
  loaded.rolls = 30;
  for (int v = 1; v <= 5; ++v) loaded.values[v] = 8;
  loaded.values[6] = 20;
  bg::DiceStatistics::Test(loaded);
  EXPECT_NEAR(loaded.valuesChiSquare, 12.0, 1e-9);
  EXPECT_NEAR(loaded.valuesPValue, 0.0348, 5e-4);
  // No double in 30 rolls: each double expected 30/36, no-double 25 against 30 observed.
  EXPECT_NEAR(loaded.doublesChiSquare, 6 * (30.0 / 36) + 25.0 / 25, 1e-9);
}

}  // namespace
