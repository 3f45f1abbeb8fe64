#include "game/move_planner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace bg {

namespace {

// The order of the values counts, so 3 1 and 1 3 left give different keys.
std::uint64_t hashOf(const BoardPosition& b, const MoveGenerator::Dice& d) {
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& side : b.count)
    for (std::int8_t c : side) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
  for (int i = 0; i < d.n; ++i) h = (h ^ static_cast<std::uint8_t>(d.v[static_cast<std::size_t>(i)] + 16)) * 1099511628211ull;
  return (h ^ static_cast<std::uint64_t>(d.n)) * 1099511628211ull;
}

std::uint64_t mix(std::uint64_t x);

// The key of a position and the values left, for the sets of positions already searched: the
// board's bytes taken eight at a time, each word mixed in fully so that no two boards and values
// share a key by a cancelling of bits (hashOf's byte-by-byte form is kept where its numbers
// matter, for the noise).
std::uint64_t keyOf(const BoardPosition& b, const MoveGenerator::Dice& d) {
  static_assert(sizeof b.count == 52, "two sides of 26 points, a byte each");
  std::uint64_t w[7] = {};
  std::memcpy(w, b.count.data(), sizeof b.count);
  std::uint64_t h = static_cast<std::uint64_t>(d.n);
  for (int i = 0; i < d.n; ++i) h = (h << 8) | static_cast<std::uint8_t>(d.v[static_cast<std::size_t>(i)]);
  h = mix(h + 0x9e3779b97f4a7c15ull);
  for (std::uint64_t x : w) h = mix(h ^ x) + 0x9e3779b97f4a7c15ull;
  return h;
}

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// A standard normal number drawn from `key` alone (Box-Muller on two hashed uniforms).
double normalOf(std::uint64_t key) {
  const std::uint64_t a = mix(key), b = mix(key ^ 0x9e3779b97f4a7c15ull);
  const double u = (static_cast<double>(a >> 11) + 0.5) / 9007199254740992.0;
  const double v = static_cast<double>(b >> 11) / 9007199254740992.0;
  return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

}  // namespace

std::vector<MovePlanner::Candidate> MovePlanner::Candidates(const BoardPosition& position, int side,
                                                            const MoveGenerator::Dice& dice, Rules rules) {
  side_ = side;
  rules_ = rules;
  scored_ = 0;
  seen_.clear();
  found_.clear();
  Collect(position, dice, 0);
  std::vector<Candidate> out = std::move(found_);
  found_.clear();
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  return out;
}

MovePlanner::Plan MovePlanner::Best(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
                                    Rules rules) {
  std::vector<Candidate> ends = Candidates(position, side, dice, rules);
  Plan plan;
  plan.positionsScored = scored_;
  if (ends.empty()) {
    plan.result = position;
    plan.score = eval_.Evaluate(position, side);
    return plan;
  }
  if (search_.plies >= 1 && ends.size() > 1) {
    // The ends worth a deeper look: the best few by the plain judgement.
    const double top = ends.front().score;
    std::size_t n = 1;
    while (n < ends.size() && n < static_cast<std::size_t>(std::max(1, search_.keep)) && ends[n].score >= top - search_.within) ++n;
    ends.resize(n);
    for (Candidate& c : ends) c.score = LookAhead(c.result, side);
    if (search_.plies >= 2 && ends.size() > 1) {
      std::stable_sort(ends.begin(), ends.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
      const double best1 = ends.front().score;
      std::size_t m = 1;
      while (m < ends.size() && m < static_cast<std::size_t>(std::max(1, search_.keepDeep)) && ends[m].score >= best1 - search_.withinDeep) ++m;
      if (m > 1) {
        // Best first by the first look, so that when the budget runs out the closest choices
        // have been compared: those looked at in full stay, the rest are dropped (a score of
        // one look cannot be set against one of two). When not even the first is done, the
        // first look's scores stand.
        ends.resize(m);
        deepLimit_ = scored_ + search_.deepBudget;
        std::size_t done = 0;
        std::vector<double> deep;
        for (const Candidate& c : ends) {
          const double v = LookAheadTwo(c.result, side);
          if (scored_ > deepLimit_) break;
          deep.push_back(v);
          ++done;
        }
        deepLimit_ = 0;
        if (done >= 1) {
          ends.resize(done);
          for (std::size_t i = 0; i < done; ++i) ends[i].score = deep[i];
        }
      }
    }
    plan.positionsScored = scored_;
  }
  if (search_.noise > 0) {
    const std::uint64_t base = mix(hashOf(position, dice) ^ mix(search_.seed + 0x51ed270b27a3f4c1ull));
    for (Candidate& c : ends) c.score += search_.noise * normalOf(base ^ hashOf(c.result, MoveGenerator::Dice{}));
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < ends.size(); ++i)
    if (ends[i].score > ends[best].score) best = i;
  plan.moves = std::move(ends[best].moves);
  plan.result = ends[best].result;
  plan.score = ends[best].score;
  return plan;
}

void MovePlanner::Collect(const BoardPosition& b, const MoveGenerator::Dice& dice, int depth) {
  std::vector<MoveGenerator::Move>& moves = scratch_[depth];
  if (depth < 4) MoveGenerator::LegalMoves(b, side_, dice, moves, rules_);
  if (depth == 4 || moves.empty()) {
    if (depth > 0 && !seen_.insert(keyOf(b, MoveGenerator::Dice{})).second) return;
    ++scored_;
    found_.push_back(Candidate{b, std::vector<MoveGenerator::Move>(path_, path_ + depth), eval_.Evaluate(b, side_)});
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
      if (!seen_.insert(keyOf(next, MoveGenerator::Dice{})).second) continue;
      ++scored_;
      found_.push_back(Candidate{next, std::vector<MoveGenerator::Move>(path_, path_ + depth + 1), eval_.Evaluate(next, side_)});
      continue;
    }
    if (!seen_.insert(keyOf(next, left)).second) continue;
    Collect(next, left, depth + 1);
  }
}

namespace {

// The mean of `perRoll` over the other side's 21 rolls, doubles once and two different values
// twice (or each order once, where the order matters); `perRoll` returning no value abandons
// the mean, which then is 0.
template <class PerRoll>
double OverTheOthersRolls(const BoardPosition& position, int other, PerRoll&& perRoll) {
  // The order of two different values matters only to the tray rule, which needs the roller
  // all home before its roll: only then are both orders played out.
  const bool ordered = position.homeCount(other) == 15;
  double total = 0, weight = 0;
  for (int x = 1; x <= 6; ++x)
    for (int y = ordered ? 1 : x; y <= 6; ++y) {
      const MoveGenerator::Dice dice = x == y ? MoveGenerator::Dice::Of({x, x, x, x}) : MoveGenerator::Dice::Of({x, y});
      const double w = x == y || ordered ? 1.0 : 2.0;
      const std::optional<double> value = perRoll(dice);
      if (!value) return 0.0;
      total += w * *value;
      weight += w;
    }
  return total / weight;
}

}  // namespace

double MovePlanner::LookAhead(const BoardPosition& position, int mover) {
  const int other = 1 - mover;
  if (position.at(mover, 0) == 15) return 1.0;
  if (position.at(other, 0) == 15) return 0.0;
  return OverTheOthersRolls(position, other, [&](const MoveGenerator::Dice& dice) -> std::optional<double> {
    return 1.0 - BestReply(position, other, dice);
  });
}

double MovePlanner::LookAheadTwo(const BoardPosition& position, int mover) {
  const int other = 1 - mover;
  if (position.at(mover, 0) == 15) return 1.0;
  if (position.at(other, 0) == 15) return 0.0;
  return OverTheOthersRolls(position, other, [&](const MoveGenerator::Dice& dice) -> std::optional<double> {
    if (deepLimit_ > 0 && scored_ > deepLimit_) return std::nullopt;  // over budget: the caller drops it
    BestReply(position, other, dice);
    const BoardPosition reply = replyBest_;
    return 1.0 - LookAhead(reply, other);
  });
}

double MovePlanner::BestReply(const BoardPosition& b, int side, const MoveGenerator::Dice& dice) {
  replySeen_.clear();
  double best = -1.0;
  replyBest_ = b;
  Reply(b, side, dice, 0, best);
  return best;
}

void MovePlanner::Reply(const BoardPosition& b, int side, const MoveGenerator::Dice& dice, int depth, double& best) {
  std::vector<MoveGenerator::Move>& moves = replyScratch_[depth];
  if (depth < 4) MoveGenerator::LegalMoves(b, side, dice, moves, rules_);
  if (depth == 4 || moves.empty()) {
    if (depth > 0 && !replySeen_.insert(keyOf(b, MoveGenerator::Dice{})).second) return;
    ++scored_;
    const double v = eval_.Evaluate(b, side);
    if (v > best) best = v, replyBest_ = b;
    return;
  }
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const MoveGenerator::Move m = replyScratch_[depth][i];
    BoardPosition next = b;
    MoveGenerator::Apply(next, side, m);
    const MoveGenerator::Dice left = dice.without(m.die);
    if (!MoveGenerator::TurnContinues(next, side, left, rules_)) {
      if (!replySeen_.insert(keyOf(next, MoveGenerator::Dice{})).second) continue;
      ++scored_;
      const double v = eval_.Evaluate(next, side);
      if (v > best) best = v, replyBest_ = next;
      if (best >= 1.0) return;  // a win: nothing beats it
      continue;
    }
    if (!replySeen_.insert(keyOf(next, left)).second) continue;
    Reply(next, side, left, depth + 1, best);
    if (best >= 1.0) return;
  }
}

}  // namespace bg
