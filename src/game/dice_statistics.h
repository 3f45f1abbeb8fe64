#pragma once
// Dice statistics over recorded games (a record read back, or MatchRecorder::SessionDice() for
// the games of this run, counted as each ended): for each side, how often each value and each double came up, and
// Pearson's chi-square test of both against fair dice with its p-value.
//
// The opening roll of each game is left out: it is rolled again until the two dice differ, so
// it can hold no double and would bias the test. Each remaining roll counts its two dice for the
// values test (expected a sixth each) and once for the doubles test (seven classes: the six
// doubles, expected 1/36 each, and no double, expected 30/36).

#include <array>
#include <vector>

#include "game/match_record.h"

namespace bg {

class DiceStatistics {
 public:
  struct Side {
    int rolls{0};
    std::array<int, 7> values{};   // values[v]: dice showing v (1..6); [0] unused
    std::array<int, 7> doubles{};  // doubles[v]: rolls of double v; [0] unused
    double valuesChiSquare{0}, valuesPValue{1};    // 5 degrees of freedom
    double doublesChiSquare{0}, doublesPValue{1};  // 6 degrees of freedom
  };
  std::array<Side, 2> sides{};  // [0] side one, [1] side two

  static DiceStatistics Of(const std::vector<MatchRecord::Game>& games);
  // Counts the rolls of one more game and recomputes the tests.
  void Add(const MatchRecord::Game& game);
  // Counts the rolls of one more game without recomputing the tests (for many games at once).
  void Count(const MatchRecord::Game& game);
  // Adds the counts of `other` and recomputes the tests.
  void Merge(const DiceStatistics& other);
  // Recomputes the tests of a side from its counts (for tables built by hand).
  static void Test(Side& side);
  // P(X >= x) for X chi-square distributed with `dof` degrees of freedom.
  static double ChiSquarePValue(double x, int dof);
};

}  // namespace bg
