#include "game/play_ranking.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/strong_player.h"

namespace bg {

namespace {

// The planner's evaluator, so that the hint's first move and the board's mark agree.
const PositionEvaluator& judge() { return StrongPlayer::Planner().evaluator(); }

double chanceOf(double score) {
  const PositionEvaluator& e = judge();
  if (e.net() && e.weights().netShare >= 1.0) return std::clamp(score, 0.0, 1.0);
  // The hand-weighted sum is in pips of race: about 8 pips of lead make two games in three.
  return 1.0 / (1.0 + std::exp(-score / 11.5));
}

struct Search {
  int side;
  Rules rules;
  std::vector<RankedPlay> plays;
  std::set<std::pair<decltype(BoardPosition::count), std::array<std::int8_t, 5>>> seen;
  std::vector<MoveGenerator::Move> path;

  static std::array<std::int8_t, 5> key(const MoveGenerator::Dice& d) {
    std::array<std::int8_t, 5> k{};
    for (int i = 0; i < d.n; ++i) k[static_cast<std::size_t>(i)] = d.v[static_cast<std::size_t>(i)];
    k[4] = static_cast<std::int8_t>(d.n);
    return k;
  }

  void finish(const BoardPosition& b) {
    if (!seen.insert({b.count, key(MoveGenerator::Dice{})}).second) return;
    RankedPlay p;
    p.moves = path;
    p.result = b;
    plays.push_back(std::move(p));
  }

  void run(const BoardPosition& b, const MoveGenerator::Dice& dice) {
    const std::vector<MoveGenerator::Move> moves =
        path.size() < 4 ? MoveGenerator::LegalMoves(b, side, dice, rules) : std::vector<MoveGenerator::Move>{};
    if (moves.empty()) {
      finish(b);
      return;
    }
    for (const MoveGenerator::Move& m : moves) {
      BoardPosition next = b;
      MoveGenerator::Apply(next, side, m);
      const MoveGenerator::Dice left = dice.without(m.die);
      path.push_back(m);
      if (!MoveGenerator::TurnContinues(next, side, left, rules))
        finish(next);
      else if (seen.insert({next.count, key(left)}).second)
        run(next, left);
      path.pop_back();
    }
  }
};

}  // namespace

std::vector<MatchRecord::Move> PlayMoves(const BoardPosition& before, int side,
                                         const std::vector<MoveGenerator::Move>& moves) {
  std::vector<MoveGenerator::Move> order = moves;
  std::stable_sort(order.begin(), order.end(),
                   [](const MoveGenerator::Move& a, const MoveGenerator::Move& b) { return a.from > b.from; });
  std::vector<MatchRecord::Move> out;
  out.reserve(order.size());
  BoardPosition b = before;
  for (MoveGenerator::Move m : order) {
    m.hit = m.to >= 1 && m.to <= 24 && b.opponentAt(side, m.to) == 1;
    MoveGenerator::Apply(b, side, m);
    out.push_back({m.from, m.to, m.hit});
  }
  return out;
}

double WinChanceAfterMove(const BoardPosition& position, int side) {
  if (position.at(side, BoardPosition::kOff) >= 15) return 1.0;
  if (position.at(1 - side, BoardPosition::kOff) >= 15) return 0.0;
  return chanceOf(judge().Evaluate(position, side));
}

std::vector<RankedPlay> RankPlays(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
                                  Rules rules) {
  Search s{side, rules, {}, {}, {}};
  s.run(position, dice);
  for (RankedPlay& p : s.plays) {
    p.winChance = WinChanceAfterMove(p.result, side);
    p.equity = 2.0 * p.winChance - 1.0;
  }
  std::stable_sort(s.plays.begin(), s.plays.end(),
                   [](const RankedPlay& a, const RankedPlay& b) { return a.winChance > b.winChance; });
  return s.plays;
}

}  // namespace bg
