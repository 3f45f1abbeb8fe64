#include "game/bearoff_database.h"

#include <algorithm>
#include <numeric>

#include "game/move_generator.h"

namespace bg {

namespace {

// ways[k][n]: the ways of putting at most n checkers on k points, C(n + k, k).
struct Ways {
  int w[7][16];
  Ways() {
    for (int n = 0; n <= 15; ++n) w[0][n] = 1;
    for (int k = 1; k <= 6; ++k)
      for (int n = 0; n <= 15; ++n) {
        // at most n on k points: v on the first, at most n - v on the rest
        int s = 0;
        for (int v = 0; v <= n; ++v) s += w[k - 1][n - v];
        w[k][n] = s;
      }
  }
};
const Ways kWays;

int indexOf(const int c[7]) {
  // Lexicographic rank with point 1 most significant.
  int r = 0, left = 15;
  for (int i = 1; i <= 6; ++i) {
    for (int v = 0; v < c[i]; ++v) r += kWays.w[6 - i][left - v];
    left -= c[i];
  }
  return r;
}

using Dice = MoveGenerator::Dice;
using Move = MoveGenerator::Move;

// The index of side 0's checkers, known to be all home.
int homeIndex(const BoardPosition& b) {
  int r = 0, left = 15;
  for (int i = 1; i <= 6; ++i) {
    const int c = b.count[0][static_cast<std::size_t>(i)];
    const int* w = kWays.w[6 - i];
    for (int v = 0; v < c; ++v) r += w[left - v];
    left -= c;
  }
  return r;
}

// The values left, as one of 60 states: an ordered pair of different values (0..35), one value
// (36..41), or two to four of a double (42..59).
int diceState(const Dice& d) {
  if (d.n == 1) return 36 + d.v[0] - 1;
  if (d.v[0] == d.v[1]) return 42 + (d.v[0] - 1) * 3 + (d.n - 2);
  return (d.v[0] - 1) * 6 + (d.v[1] - 1);
}

// The best end of the turn from a position with values left: the reachable end position with
// the fewest turns to go (`mean`), found once per position and values left (`memo`) and shared
// by every roll that passes through it. The ends always have fewer pips than the position the
// turn started from, so their means are known.
struct Search {
  Search(const std::vector<float>& m, const std::vector<BoardPosition>& p) : mean(m), positions(p) {}
  const std::vector<float>& mean;
  const std::vector<BoardPosition>& positions;
  std::vector<int> memo = std::vector<int>(static_cast<std::size_t>(BearoffDatabase::kPositions) * 60, -1);
  std::vector<Move> scratch[4];

  int bestEnd(int idx, const Dice& dice, int depth) {
    int& slot = memo[static_cast<std::size_t>(idx) * 60 + static_cast<std::size_t>(diceState(dice))];
    if (slot >= 0) return slot;
    const BoardPosition& b = positions[static_cast<std::size_t>(idx)];
    MoveGenerator::LegalMoves(b, 0, dice, scratch[depth]);
    int best = scratch[depth].empty() ? idx : -1;
    for (std::size_t i = 0; i < scratch[depth].size(); ++i) {
      const Move m = scratch[depth][i];
      BoardPosition next = b;
      MoveGenerator::Apply(next, 0, m);
      const Dice left = dice.without(m.die);
      const int at = homeIndex(next);
      const int end = MoveGenerator::TurnContinues(next, 0, left) && depth < 3 ? bestEnd(at, left, depth + 1) : at;
      if (best < 0 || mean[static_cast<std::size_t>(end)] < mean[static_cast<std::size_t>(best)]) best = end;
    }
    slot = best;
    return best;
  }
};

}  // namespace

int BearoffDatabase::Index(const BoardPosition& b, int side) {
  if (b.at(side, BoardPosition::kBar)) return -1;
  for (int p = 7; p <= 24; ++p)
    if (b.at(side, p)) return -1;
  int c[7] = {0};
  int n = 0;
  for (int p = 1; p <= 6; ++p) n += c[p] = b.at(side, p);
  if (n > 15) return -1;
  return indexOf(c);
}

BoardPosition BearoffDatabase::Position(int index, int side) {
  BoardPosition b;
  int left = 15;
  for (int i = 1; i <= 6; ++i) {
    int v = 0;
    while (index >= kWays.w[6 - i][left - v]) index -= kWays.w[6 - i][left - v], ++v;
    b.count[static_cast<std::size_t>(side)][static_cast<std::size_t>(i)] = static_cast<std::int8_t>(v);
    left -= v;
  }
  b.count[static_cast<std::size_t>(side)][0] = static_cast<std::int8_t>(left);
  return b;
}

bool BearoffDatabase::Covers(const BoardPosition& b) { return Index(b, 0) >= 0 && Index(b, 1) >= 0; }

BearoffDatabase::BearoffDatabase()
    : turns_(static_cast<std::size_t>(kPositions) * kTurns), mean_(static_cast<std::size_t>(kPositions)) {
  // Every move lowers the pips, so a position's successors have fewer pips: fill by pips.
  std::vector<int> order(kPositions);
  std::vector<int> pips(kPositions);
  std::vector<BoardPosition> positions(kPositions);
  for (int i = 0; i < kPositions; ++i) {
    const BoardPosition& b = positions[static_cast<std::size_t>(i)] = Position(i, 0);
    int p = 0;
    for (int q = 1; q <= 6; ++q) p += q * b.at(0, q);
    pips[static_cast<std::size_t>(i)] = p;
  }
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return pips[static_cast<std::size_t>(a)] < pips[static_cast<std::size_t>(b)]; });
  std::vector<double> dist(static_cast<std::size_t>(kPositions) * kTurns, 0.0);
  Search search(mean_, positions);
  for (int idx : order) {
    double* d = &dist[static_cast<std::size_t>(idx) * kTurns];
    const BoardPosition& b = positions[static_cast<std::size_t>(idx)];
    if (b.at(0, 0) == 15) {
      d[0] = 1.0;
      mean_[static_cast<std::size_t>(idx)] = 0;
      continue;
    }
    double mean = 0;
    for (int x = 1; x <= 6; ++x)
      for (int y = 1; y <= 6; ++y) {
        const Dice dice = x == y ? Dice::Of({x, x, x, x}) : Dice::Of({x, y});
        const int best = search.bestEnd(idx, dice, 0);
        const double* s = &dist[static_cast<std::size_t>(best) * kTurns];
        for (int n = 0; n < kTurns; ++n) d[std::min(n + 1, kTurns - 1)] += s[n] / 36.0;
        mean += (1.0 + mean_[static_cast<std::size_t>(best)]) / 36.0;
      }
    mean_[static_cast<std::size_t>(idx)] = static_cast<float>(mean);
  }
  for (std::size_t i = 0; i < dist.size(); ++i) turns_[i] = static_cast<std::uint16_t>(std::clamp(dist[i], 0.0, 1.0) * 65535.0 + 0.5);
}

const BearoffDatabase& BearoffDatabase::Get() {
  static const BearoffDatabase db;
  return db;
}

double BearoffDatabase::WinChance(const BoardPosition& b, int side) const {
  const int mine = Index(b, side), theirs = Index(b, 1 - side);
  if (b.at(side, 0) == 15) return 1.0;
  if (b.at(1 - side, 0) == 15) return 0.0;
  // The other side rolls first: it wins when it needs n turns and this side needs n or more.
  double atLeast = 1.0;  // chance that this side needs at least n turns
  double theyWin = 0;
  for (int n = 0; n < kTurns; ++n) {
    theyWin += TurnChance(theirs, n) * atLeast;
    atLeast -= TurnChance(mine, n);
    if (atLeast < 0) atLeast = 0;
  }
  return std::clamp(1.0 - theyWin, 0.0, 1.0);
}

}  // namespace bg
