#pragma once
// Plans a whole turn for one roll: every sequence of single-die moves the rule book allows
// (every order of the values, a double as four moves, entering from the bar first, bearing off
// with a higher value, values that cannot be used lost; under the standard rules only maximal
// plays), each final position scored by the
// PositionEvaluator (the mover's winning chance), the best sequence kept. Positions reached
// twice with the same values left are searched once. Deterministic: ties keep the sequence
// found first.
//
// The Search settings make it look further or play worse on purpose:
//  - plies 1: the ends that score best (up to `keep`, within `within` of the best) are scored
//    again as the average, over the opponent's 36 rolls, of what its best reply (by the plain
//    judgement) leaves; the best of those is played;
//  - noise: each end's score gets a pseudo-random error of that standard deviation, drawn from
//    the position, the roll, the end and `seed` alone, so the same game is played the same way
//    every time whatever else happens.

#include <array>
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

  struct Search {
    int plies{0};
    int keep{8};
    double within{0.12};
    // plies 2: the best few after the first look (up to keepDeep, within withinDeep of the
    // best) are scored once more, a roll of each side further on.
    int keepDeep{2};
    double withinDeep{0.03};
    // The deeper look gives up (the first look's scores stand) once it has judged this many
    // positions: a count, not a time, so the plan never depends on the machine's speed.
    int deepBudget{50000};
    double noise{0};
    std::uint64_t seed{0};
  };

  MovePlanner() = default;
  explicit MovePlanner(const PositionEvaluator& evaluator) : eval_(evaluator) {}
  MovePlanner(const PositionEvaluator& evaluator, const Search& search) : eval_(evaluator), search_(search) {}

  // The best turn of `side` for the remaining values `dice`, from `position`, under `rules`
  // (which the look ahead plays too).
  Plan Best(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
            Rules rules = Rules::kSimplified);

  // Every distinct end of the turn with its moves and plain score, best first (the order Best
  // chooses from before any look further or noise).
  struct Candidate {
    BoardPosition result;
    std::vector<MoveGenerator::Move> moves;
    double score{0};
  };
  std::vector<Candidate> Candidates(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
                                    Rules rules = Rules::kSimplified);

  // The mover's winning chance after `position` (the mover just moved), looking one roll of the
  // opponent ahead: the average over its rolls of what its best reply leaves (under the rules
  // of the last Best or Candidates).
  double LookAhead(const BoardPosition& position, int mover);
  // The same two rolls ahead: the opponent's roll and best reply (by the plain judgement),
  // then this side's roll scored as LookAhead scores it.
  double LookAheadTwo(const BoardPosition& position, int mover);

  const PositionEvaluator& evaluator() const { return eval_; }
  PositionEvaluator& evaluator() { return eval_; }
  const Search& search() const { return search_; }
  Search& search() { return search_; }

 private:
  void Collect(const BoardPosition& b, const MoveGenerator::Dice& dice, int depth);
  // The best plain score `side` can reach with `dice` from `b`.
  double BestReply(const BoardPosition& b, int side, const MoveGenerator::Dice& dice);
  void Reply(const BoardPosition& b, int side, const MoveGenerator::Dice& dice, int depth, double& best);
  BoardPosition replyBest_;

  PositionEvaluator eval_;
  Search search_;
  int side_{0};
  Rules rules_{Rules::kSimplified};
  int scored_{0};
  int deepLimit_{0};  // LookAheadTwo stops when scored_ passes it (0: no limit)
  MoveGenerator::Move path_[4];
  std::vector<MoveGenerator::Move> scratch_[5];
  std::vector<MoveGenerator::Move> replyScratch_[5];
  std::unordered_set<std::uint64_t> seen_;
  std::unordered_set<std::uint64_t> replySeen_;
  std::vector<Candidate> found_;
};

}  // namespace bg
