#include "game/move_planner.h"

namespace bg {

namespace {

std::uint64_t hashOf(const BoardPosition& b, const MoveGenerator::Dice& d) {
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& side : b.count)
    for (std::int8_t c : side) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
  for (int i = 0; i < d.n; ++i) h = (h ^ static_cast<std::uint8_t>(d.v[static_cast<std::size_t>(i)] + 16)) * 1099511628211ull;
  return (h ^ static_cast<std::uint64_t>(d.n)) * 1099511628211ull;
}

}  // namespace

MovePlanner::Plan MovePlanner::Best(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
                                    Rules rules) {
  side_ = side;
  rules_ = rules;
  best_ = Plan{};
  haveBest_ = false;
  seen_.clear();
  Search(position, dice, 0);
  return best_;
}

void MovePlanner::Search(const BoardPosition& b, const MoveGenerator::Dice& dice, int depth) {
  std::vector<MoveGenerator::Move>& moves = scratch_[depth];
  if (depth < 4) MoveGenerator::LegalMoves(b, side_, dice, moves, rules_);
  if (depth == 4 || moves.empty()) {
    const double score = eval_.Evaluate(b, side_);
    ++best_.positionsScored;
    if (!haveBest_ || score > best_.score) {
      haveBest_ = true;
      best_.score = score;
      best_.result = b;
      best_.moves.assign(path_, path_ + depth);
    }
    return;
  }
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const MoveGenerator::Move m = scratch_[depth][i];
    BoardPosition next = b;
    MoveGenerator::Apply(next, side_, m);
    const MoveGenerator::Dice left = dice.without(m.die);
    path_[depth] = m;
    if (!MoveGenerator::TurnContinues(next, side_, left, rules_)) {
      // The turn ends here (no values left, or the game is won): score it as it stands.
      const std::uint64_t h = hashOf(next, MoveGenerator::Dice{});
      if (!seen_.insert(h).second) continue;
      const double score = eval_.Evaluate(next, side_);
      ++best_.positionsScored;
      if (!haveBest_ || score > best_.score) {
        haveBest_ = true;
        best_.score = score;
        best_.result = next;
        best_.moves.assign(path_, path_ + depth + 1);
      }
      continue;
    }
    if (!seen_.insert(hashOf(next, left)).second) continue;
    Search(next, left, depth + 1);
  }
}

}  // namespace bg
