#pragma once
// Plans a whole turn for one roll: every sequence of single-die moves the rule book allows
// (every order of the values, a double as four moves, entering from the bar first, bearing off
// with a higher value, values that cannot be used lost; under the standard rules only maximal
// plays), each final position scored by the
// PositionEvaluator, the best sequence kept. Positions reached twice with the same values left
// are searched once. Deterministic: ties keep the sequence found first.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "game/move_generator.h"
#include "game/position_evaluator.h"

namespace bg {

class MovePlanner {
 public:
  struct Plan {
    std::vector<MoveGenerator::Move> moves;  // in playing order; empty when nothing can move
    double score{0};
    BoardPosition result;
    int positionsScored{0};
  };

  MovePlanner() = default;
  explicit MovePlanner(const PositionEvaluator& evaluator) : eval_(evaluator) {}

  // The best turn of `side` for the remaining values `dice`, from `position`.
  Plan Best(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
            Rules rules = Rules::kSimplified);

  const PositionEvaluator& evaluator() const { return eval_; }
  PositionEvaluator& evaluator() { return eval_; }

 private:
  void Search(const BoardPosition& b, const MoveGenerator::Dice& dice, int depth);

  PositionEvaluator eval_;
  int side_{0};
  Rules rules_{Rules::kSimplified};
  Plan best_;
  bool haveBest_{false};
  MoveGenerator::Move path_[4];
  std::vector<MoveGenerator::Move> scratch_[5];
  std::unordered_set<std::uint64_t> seen_;
};

}  // namespace bg
