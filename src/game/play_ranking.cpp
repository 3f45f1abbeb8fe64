#include "game/play_ranking.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/computer_level.h"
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

// The planner World class plans with (StrongPlayer::PlanTurn's evaluator): the bear-off database
// holds this game's own bear-off, so under the standard rules the race net judges it.
MovePlanner plannerFor(Rules rules, const MovePlanner::Search& search) {
  const PositionEvaluator evaluator(PositionEvaluator::Weights{}, EvaluatorNet::Trained(),
                                    EvaluatorNet::Trained(EvaluatorNet::Kind::Race), rules == Rules::kSimplified);
  return MovePlanner(evaluator, search);
}

bool won(const BoardPosition& b, int side) { return b.at(side, BoardPosition::kOff) >= 15; }

// A position's worth to `side`, who has just moved into it: its chance of winning and its
// cubeless money equity, a gammon counting two and a backgammon three (the net's five chances
// are shares of all games, a backgammon within a gammon within a win).
struct Worth {
  double win{0}, equity{0};
};
Worth worthOf(const PositionEvaluator& e, const BoardPosition& b, int side) {
  const EvaluatorNet::Outputs o = e.EvaluateAll(b, side);
  const double win = std::clamp(static_cast<double>(o[EvaluatorNet::kWin]), 0.0, 1.0);
  return {win, 2.0 * win - 1.0 + o[EvaluatorNet::kWinGammon] + o[EvaluatorNet::kWinBackgammon] -
                   o[EvaluatorNet::kLoseGammon] - o[EvaluatorNet::kLoseBackgammon]};
}

// The same a roll of the other side ahead: the mean over its rolls of what its best reply (by the
// plain judgement, as MovePlanner::LookAhead replies) leaves, both orders of two values played
// out where the order matters (the roller all home, for the tray rule), else each roll twice.
Worth worthAhead(MovePlanner& planner, const BoardPosition& b, int side, Rules rules) {
  const int other = 1 - side;
  if (won(b, side) || won(b, other)) return worthOf(planner.evaluator(), b, side);
  const bool ordered = b.homeCount(other) == 15;
  Worth total;
  double weight = 0;
  for (int x = 1; x <= 6; ++x)
    for (int y = ordered ? 1 : x; y <= 6; ++y) {
      const MoveGenerator::Dice dice = x == y ? MoveGenerator::Dice::Of({x, x, x, x}) : MoveGenerator::Dice::Of({x, y});
      const double w = x == y || ordered ? 1.0 : 2.0;
      const std::vector<MovePlanner::Candidate> replies = planner.Candidates(b, other, dice, rules);
      const Worth reply = worthOf(planner.evaluator(), replies.empty() ? b : replies.front().result, other);
      total.win += w * (1.0 - reply.win);
      total.equity -= w * reply.equity;
      weight += w;
    }
  return {total.win / weight, total.equity / weight};
}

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

namespace {

// RankPlaysAhead with gammons: by money equity, plainly and then a roll ahead.
std::vector<RankedPlay> RankWithGammons(MovePlanner& planner, const BoardPosition& position, int side,
                                        const MoveGenerator::Dice& dice, Rules rules, int keep,
                                        const BoardPosition* also) {
  const std::vector<MovePlanner::Candidate> ends = planner.Candidates(position, side, dice, rules);
  std::vector<RankedPlay> plays;
  for (const MovePlanner::Candidate& c : ends) {
    RankedPlay p;
    p.moves = c.moves;
    p.result = c.result;
    const Worth w = worthOf(planner.evaluator(), c.result, side);
    p.winChance = w.win;
    p.equity = w.equity;
    plays.push_back(std::move(p));
  }
  const auto better = [](const RankedPlay& a, const RankedPlay& b) { return a.equity > b.equity; };
  std::stable_sort(plays.begin(), plays.end(), better);
  std::vector<RankedPlay> ahead, rest;
  for (std::size_t i = 0; i < plays.size(); ++i) {
    const bool look = static_cast<int>(i) < keep || (also && plays[i].result == *also);
    if (look) {
      const Worth w = worthAhead(planner, plays[i].result, side, rules);
      plays[i].winChance = w.win;
      plays[i].equity = w.equity;
    }
    (look ? ahead : rest).push_back(std::move(plays[i]));
  }
  std::stable_sort(ahead.begin(), ahead.end(), better);
  ahead.insert(ahead.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return ahead;
}

}  // namespace

std::vector<RankedPlay> RankPlaysAhead(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
                                       Rules rules, int keep, const BoardPosition* also, int deep, bool gammons) {
  MovePlanner planner = plannerFor(rules, SearchFor(ComputerLevel::WorldClass));
  if (gammons && planner.evaluator().net()) return RankWithGammons(planner, position, side, dice, rules, keep, also);
  const std::vector<MovePlanner::Candidate> ends = planner.Candidates(position, side, dice, rules);
  // Without a net the plain score is in pips, not a chance: nothing to look ahead with.
  const bool chances = planner.evaluator().net() && planner.evaluator().weights().netShare >= 1.0;
  std::vector<RankedPlay> ahead, rest;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    RankedPlay p;
    p.moves = ends[i].moves;
    p.result = ends[i].result;
    const bool look = static_cast<int>(i) < keep || (also && ends[i].result == *also);
    if (won(p.result, side))
      p.winChance = 1.0;
    else if (look && chances)
      p.winChance = std::clamp(planner.LookAhead(p.result, side), 0.0, 1.0);
    else
      p.winChance = chances ? std::clamp(ends[i].score, 0.0, 1.0) : chanceOf(ends[i].score);
    p.equity = 2.0 * p.winChance - 1.0;
    (look ? ahead : rest).push_back(std::move(p));
  }
  const auto better = [](const RankedPlay& a, const RankedPlay& b) { return a.winChance > b.winChance; };
  std::stable_sort(ahead.begin(), ahead.end(), better);
  if (deep > 0 && chances) {
    // The plays looked at twice rank first among themselves: a score two rolls ahead is never
    // weighed against one a roll ahead.
    std::vector<RankedPlay> twice, once;
    for (std::size_t i = 0; i < ahead.size(); ++i) {
      if (static_cast<int>(i) >= deep && !(also && ahead[i].result == *also)) {
        once.push_back(std::move(ahead[i]));
        continue;
      }
      if (!won(ahead[i].result, side)) {
        ahead[i].winChance = std::clamp(planner.LookAheadTwo(ahead[i].result, side), 0.0, 1.0);
        ahead[i].equity = 2.0 * ahead[i].winChance - 1.0;
      }
      twice.push_back(std::move(ahead[i]));
    }
    std::stable_sort(twice.begin(), twice.end(), better);
    twice.insert(twice.end(), std::make_move_iterator(once.begin()), std::make_move_iterator(once.end()));
    ahead = std::move(twice);
  }
  std::stable_sort(rest.begin(), rest.end(), better);
  ahead.insert(ahead.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  if (ahead.empty()) {
    RankedPlay none;
    none.result = position;
    none.winChance = WinChanceAfterMove(position, side);
    none.equity = 2.0 * none.winChance - 1.0;
    ahead.push_back(std::move(none));
  }
  return ahead;
}

std::vector<RankedPlay> RankPlaysAsWorldClass(const BoardPosition& position, int side,
                                              const MoveGenerator::Dice& dice, Rules rules,
                                              const std::optional<PositionEvaluator::SideValues>& values) {
  const MovePlanner::Plan plan = StrongPlayer::PlanTurn(position, side, dice, ComputerLevel::WorldClass, rules, values);
  std::vector<RankedPlay> plays = RankPlaysAhead(position, side, dice, rules, SearchFor(ComputerLevel::WorldClass).keep);
  const auto it = std::find_if(plays.begin(), plays.end(), [&](const RankedPlay& p) { return p.result == plan.result; });
  if (it == plays.end()) return plays;  // cannot be: the plan is one of the plays
  RankedPlay first = std::move(*it);
  plays.erase(it);
  first.moves = plan.moves;
  if (!values && !won(first.result, side) && plays.size() > 0) first.winChance = std::clamp(plan.score, 0.0, 1.0);
  first.equity = 2.0 * first.winChance - 1.0;
  plays.insert(plays.begin(), std::move(first));
  return plays;
}

}  // namespace bg
