#include "game/cube_decider.h"

#include <algorithm>
#include <cmath>

#include "game/position_evaluator.h"

namespace bg {

namespace {

int pips(const BoardPosition& b, int side) {
  int sum = 0;
  for (int p = 1; p <= BoardPosition::kBar; ++p) sum += p * b.at(side, p);
  return sum;
}

const PositionEvaluator& evaluator() {
  static const PositionEvaluator e;
  return e;
}

}  // namespace

const CubeDecider& CubeDecider::ForPlayer(bool strong) {
  static const ChanceCubeDecider casual(false), strongOne(true);
  return strong ? static_cast<const CubeDecider&>(strongOne) : casual;
}

double ChanceCubeDecider::ChanceOnRoll(const BoardPosition& board, int side) const {
  if (strong_) {
    // The evaluator judges for the side that has just moved, the other to roll.
    return std::clamp(1.0 - evaluator().Evaluate(board, 1 - side), 0.0, 1.0);
  }
  // A race formula: the lead (with the roll worth some 4 pips) against the length of the race
  // left, which makes the same lead count for more near the end.
  const double mine = pips(board, side), theirs = pips(board, 1 - side);
  const double lead = theirs - mine + 4.0;
  const double spread = 0.06 * 0.5 * (mine + theirs) + 2.0;
  return 1.0 / (1.0 + std::exp(-lead / std::max(spread, 1.0)));
}

bool ChanceCubeDecider::ShouldDouble(const BoardPosition& board, int side, const MatchPlay::State& match) const {
  if (!MatchPlay::MayDouble(match, side)) return false;
  return ChanceOnRoll(board, side) >= kDoubleAt;
}

bool ChanceCubeDecider::ShouldTake(const BoardPosition& board, int side, const MatchPlay::State& match) const {
  // When a pass would give the doubler the match, the take cannot cost more: always take.
  if (match.length > 0 && match.cube >= MatchPlay::Needed(match, 1 - side)) return true;
  return 1.0 - ChanceOnRoll(board, 1 - side) >= kTakeAt;
}

}  // namespace bg
