/*
 * Counts the dice of recorded turns per side and turns the counts into chi-square statistics and
 * p-values. Of, Count and Add share one counting helper; Merge sums two tables. The test figures
 * derive from the counts alone, so Test can be run again at any time, and must be run after Count
 * before they are read.
 */
#include "game/dice_statistics.h"

#include <cmath>

namespace bg {

namespace {

// Regularised upper incomplete gamma Q(a, x): the series for x < a + 1, else Lentz's continued
// fraction (both converge fast there).
double upperGammaQ(double a, double x) {
  if (x <= 0) return 1.0;
  // x^a e^-x / Gamma(a), formed in logarithms so that no factor overflows alone; the return above
  // keeps log(x) defined.
  const double lead = std::exp(-x + a * std::log(x) - std::lgamma(a));
  if (x < a + 1) {
    double sum = 1.0 / a, term = sum;
    for (int n = 1; n < 500; ++n) {
      term *= x / (a + n);
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
    }
    // The series sums the lower tail, hence the complement.
    return 1.0 - sum * lead;
  }
  const double tiny = 1e-300;
  double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < 500; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < 1e-15) break;
  }
  return lead * h;
}

}  // namespace

double DiceStatistics::ChiSquarePValue(double x, int dof) {
  if (dof <= 0) return 1.0;
  // With x = 2 and dof = 2 this is Q(1, 1) = e^-1, about 0.368.
  return upperGammaQ(dof / 2.0, x / 2.0);
}

void DiceStatistics::Test(Side& s) {
  const int dice = 2 * s.rolls;
  s.valuesChiSquare = s.doublesChiSquare = 0;
  // Set before the early return, so a side without rolls reads as p = 1 and nothing is divided by
  // zero.
  s.valuesPValue = s.doublesPValue = 1;
  if (s.rolls == 0) return;
  const double perValue = dice / 6.0;
  for (int v = 1; v <= 6; ++v) s.valuesChiSquare += (s.values[v] - perValue) * (s.values[v] - perValue) / perValue;
  s.valuesPValue = ChiSquarePValue(s.valuesChiSquare, 5);
  // For 36 rolls: 12 dice expected per value, 1 roll per double and 30 without one.
  const double perDouble = s.rolls / 36.0;
  int doubles = 0;
  for (int v = 1; v <= 6; ++v) {
    doubles += s.doubles[v];
    s.doublesChiSquare += (s.doubles[v] - perDouble) * (s.doubles[v] - perDouble) / perDouble;
  }
  const double noDouble = s.rolls * 30.0 / 36.0;
  s.doublesChiSquare += (s.rolls - doubles - noDouble) * (s.rolls - doubles - noDouble) / noDouble;
  s.doublesPValue = ChiSquarePValue(s.doublesChiSquare, 6);
}

namespace {

void count(DiceStatistics& st, const MatchRecord::Game& g) {
  // Turn 0 holds the opening roll; an empty game adds nothing.
  for (std::size_t i = 1; i < g.turns.size(); ++i) {
    const MatchRecord::Turn& t = g.turns[i];
    // Keeps the indices below within their arrays.
    if (t.side < 0 || t.side > 1 || t.die1 < 1 || t.die1 > 6 || t.die2 < 1 || t.die2 > 6) continue;
    DiceStatistics::Side& s = st.sides[static_cast<std::size_t>(t.side)];
    ++s.rolls;
    ++s.values[static_cast<std::size_t>(t.die1)];
    ++s.values[static_cast<std::size_t>(t.die2)];
    if (t.die1 == t.die2) ++s.doubles[static_cast<std::size_t>(t.die1)];
  }
}

}  // namespace

DiceStatistics DiceStatistics::Of(const std::vector<MatchRecord::Game>& games) {
  DiceStatistics st;
  for (const MatchRecord::Game& g : games) count(st, g);
  for (Side& s : st.sides) Test(s);
  return st;
}

void DiceStatistics::Count(const MatchRecord::Game& game) { count(*this, game); }

void DiceStatistics::Merge(const DiceStatistics& other) {
  for (std::size_t i = 0; i < sides.size(); ++i) {
    Side& s = sides[i];
    const Side& o = other.sides[i];
    s.rolls += o.rolls;
    for (std::size_t v = 0; v < s.values.size(); ++v) {
      s.values[v] += o.values[v];
      s.doubles[v] += o.doubles[v];
    }
    Test(s);
  }
}

void DiceStatistics::Add(const MatchRecord::Game& game) {
  count(*this, game);
  for (Side& s : sides) Test(s);
}

}  // namespace bg
