#include "game/position_evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/bearoff_database.h"

namespace bg {

namespace {

// Worth of holding (two or more on) one's own point p, in pips, while there is contact: the
// points in front of the home board and the golden points block and build primes, the deep
// home points take checkers out of play, and the anchors in the opponent's home board (points
// 19 to 24, the 20 and 21 best) give the back checkers a safe landing.
constexpr std::array<double, 25> kPointValue = {
    0,    // off
    -1.0, 0.0, 1.0, 3.0, 5.0, 4.0,  // 1..6, the home board
    3.5,  2.5, 2.0, 1.5, 1.0, 0.5,  // 7..12
    0.5,  0.3, 0.3, 0.3, 0.3, 1.0,  // 13..18
    2.5,  4.0, 3.5, 2.0, 1.0, 0.5,  // 19..24, anchors
};

// The costs of a hit (Weights::hitLossBase, hitLossPerHomePoint) in the exposure inputs of the
// compiled-in net: the values it was trained with.
constexpr double kNetHitLossBase = 5.0;
constexpr double kNetHitLossPerHomePoint = 3.0;

// Bonus for a run of L consecutive held points, in pips.
constexpr std::array<double, 7> kPrime = {0, 0, 1, 3, 6, 10, 16};

// The farthest point of `side` that holds a checker (25 for the bar), 0 when all are off.
int rearmost(const BoardPosition& b, int side) {
  for (int p = 25; p >= 1; --p)
    if (b.at(side, p)) return p;
  return 0;
}

}  // namespace

bool PositionEvaluator::IsRace(const BoardPosition& b) {
  // A checker of side 0 on its point p meets side 1's checkers on side 1's points above 25 - p.
  const int r0 = rearmost(b, 0), r1 = rearmost(b, 1);
  return r0 == 0 || r1 == 0 || r0 + r1 <= 25;
}

double PositionEvaluator::Evaluate(const BoardPosition& b, int side) const {
  // (EvaluateAll gives a finished game's result too, a gammon as a gammon.)
  if (values_ && net_ && w_.netShare > 0.0) {
    const OutcomeValues& v = (*values_)[static_cast<std::size_t>(side)];
    const EvaluatorNet::Outputs o = v.gammonOdds < 1.0 ? HeldGammons(EvaluateAll(b, side), v.gammonOdds) : EvaluateAll(b, side);
    double worth = v.base;
    for (std::size_t k = 0; k < o.size(); ++k) worth += v.weight[k] * o[k];
    return worth;
  }
  if (b.at(side, 0) == 15) return 1.0;
  if (b.at(1 - side, 0) == 15) return 0.0;
  if (!net_ || w_.netShare <= 0.0) return IsRace(b) ? Race(b, side) : Contact(b, side);
  if (bearoff_ && BearoffDatabase::Covers(b)) return BearoffDatabase::Get().WinChance(b, side);
  EvaluatorNet::Inputs in;
  Inputs(b, side, in);
  const bool race = IsRace(b);
  const EvaluatorNet* net = race && raceNet_ ? raceNet_ : net_;
  double chance = net->Evaluate(in);
  if (w_.netBarShotCost > 0 && b.at(1 - side, BoardPosition::kBar)) chance -= w_.netBarShotCost * 20.0 * in[198];
  if (w_.netShare >= 1.0) return chance;
  const double hand = race ? Race(b, side) : Contact(b, side);
  return w_.netShare * chance + (1.0 - w_.netShare) * hand;
}

EvaluatorNet::Outputs PositionEvaluator::HeldGammons(const EvaluatorNet::Outputs& c, double odds) {
  auto scaled = [odds](double share) {
    if (share <= 0) return 0.0;
    if (share >= 1) return 1.0;
    return odds * share / (1.0 - share + odds * share);
  };
  EvaluatorNet::Outputs out = c;
  const double win = c[EvaluatorNet::kWin], lose = 1.0 - win;
  auto hold = [&](EvaluatorNet::Output gammon, EvaluatorNet::Output backgammon, double of) {
    const double g = of * scaled(c[gammon] / std::max(of, 1e-9));
    out[gammon] = static_cast<float>(g);
    out[backgammon] = static_cast<float>(g * scaled(c[backgammon] / std::max(static_cast<double>(c[gammon]), 1e-9)));
  };
  hold(EvaluatorNet::kWinGammon, EvaluatorNet::kWinBackgammon, win);
  hold(EvaluatorNet::kLoseGammon, EvaluatorNet::kLoseBackgammon, lose);
  return out;
}

EvaluatorNet::Outputs PositionEvaluator::EvaluateAll(const BoardPosition& b, int side) const {
  EvaluatorNet::Outputs out{};
  const int other = 1 - side;
  if (b.at(side, 0) == 15 || b.at(other, 0) == 15) {
    // The game is over: a gammon when the loser has borne off none, a backgammon when it also
    // still has a checker on the bar or in the winner's home board.
    const int winner = b.at(side, 0) == 15 ? side : other, loser = 1 - winner;
    bool gammon = b.at(loser, 0) == 0, backgammon = false;
    for (int p = 19; p <= 25; ++p) backgammon = backgammon || (gammon && b.at(loser, p) > 0);
    const bool mine = winner == side;
    out[EvaluatorNet::kWin] = mine ? 1.0f : 0.0f;
    out[mine ? EvaluatorNet::kWinGammon : EvaluatorNet::kLoseGammon] = gammon ? 1.0f : 0.0f;
    out[mine ? EvaluatorNet::kWinBackgammon : EvaluatorNet::kLoseBackgammon] = backgammon ? 1.0f : 0.0f;
    return out;
  }
  if (!net_) {
    out[EvaluatorNet::kWin] = static_cast<float>(Evaluate(b, side));
    return out;
  }
  EvaluatorNet::Inputs in;
  Inputs(b, side, in);
  const EvaluatorNet* net = IsRace(b) && raceNet_ ? raceNet_ : net_;
  out = net->EvaluateAll(in);
  if (bearoff_ && BearoffDatabase::Covers(b)) {
    out[EvaluatorNet::kWin] = static_cast<float>(BearoffDatabase::Get().WinChance(b, side));
    // A side that has borne off a checker can no longer lose a gammon.
    if (b.at(other, 0) > 0) out[EvaluatorNet::kWinGammon] = out[EvaluatorNet::kWinBackgammon] = 0;
    if (b.at(side, 0) > 0) out[EvaluatorNet::kLoseGammon] = out[EvaluatorNet::kLoseBackgammon] = 0;
    out[EvaluatorNet::kWinGammon] = std::min(out[EvaluatorNet::kWinGammon], out[EvaluatorNet::kWin]);
    out[EvaluatorNet::kLoseGammon] = std::min(out[EvaluatorNet::kLoseGammon], 1.0f - out[EvaluatorNet::kWin]);
    out[EvaluatorNet::kWinBackgammon] = std::min(out[EvaluatorNet::kWinBackgammon], out[EvaluatorNet::kWinGammon]);
    out[EvaluatorNet::kLoseBackgammon] = std::min(out[EvaluatorNet::kLoseBackgammon], out[EvaluatorNet::kLoseGammon]);
  }
  return out;
}

namespace {
int longestPrime(const BoardPosition& b, int side) {
  int best = 0;
  for (int p = 1, run = 0; p <= 24; ++p) {
    run = b.at(side, p) >= 2 ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The points of `side`'s own numbering (bit p for point p, 1..24) that the other side holds
// with two or more checkers.
std::uint32_t blockedMask(const BoardPosition& b, int side) {
  std::uint32_t mask = 0;
  for (int p = 1; p <= 24; ++p)
    if (b.opponentAt(side, p) >= 2) mask |= 1u << p;
  return mask;
}

// Of the 36 rolls, how many take a checker on `from` (25: the bar) past every point from 7 up
// to it that the other side holds (`blocked`), by one die or by the dice in turn, each landing
// open: the classic count of a back checker's escapes. All 36 when nothing blocks its way out.
int escapeRolls(std::uint32_t blocked, int from) {
  const std::uint32_t inWay = blocked & ((1u << from) - 1) & ~((1u << 7) - 1);
  if (!inWay) return 36;
  const int wall = __builtin_ctz(inWay);  // the lowest such point; a checker below it is out
  auto open = [blocked](int at) { return at >= 1 && !(blocked >> at & 1u); };
  int count = 0;
  // out(x, y) is the same as out(y, x) (both orders are tried), so each pair counts twice.
  for (int x = 1; x <= 6; ++x)
    for (int y = x; y <= 6; ++y) {
      bool out = false;
      if (x == y) {
        for (int n = 1, at = from; n <= 4 && !out; ++n) {
          at -= x;
          if (!open(at)) break;
          out = at < wall;
        }
      } else {
        out = (from - x < wall && open(from - x)) || (from - y < wall && open(from - y)) ||
              (from - x - y < wall && open(from - x - y) && (open(from - x) || open(from - y)));
      }
      count += out ? (x == y ? 1 : 2) : 0;
    }
  return count;
}
}  // namespace

void PositionEvaluator::Inputs(const BoardPosition& b, int side, EvaluatorNet::Inputs& in) const {
  in.fill(0.0f);
  const int sides[2] = {side, 1 - side};
  for (int k = 0; k < 2; ++k) {
    const int s = sides[k];
    float* units = &in[static_cast<std::size_t>(k * 96)];
    for (int p = 1; p <= 24; ++p) {
      const int n = b.at(s, p);
      if (n <= 0) continue;
      float* u = units + (p - 1) * 4;
      u[0] = 1;
      if (n >= 2) u[1] = 1;
      if (n >= 3) u[2] = 1;
      if (n > 3) u[3] = (n - 3) / 2.0f;
    }
    in[static_cast<std::size_t>(192 + k)] = b.at(s, 25) / 2.0f;
    in[static_cast<std::size_t>(194 + k)] = b.at(s, 0) / 15.0f;
    int pipsOf = 0, home = 0, back = 0;
    for (int p = 1; p <= 25; ++p) pipsOf += p * b.at(s, p);
    for (int p = 1; p <= 6; ++p) home += b.at(s, p) >= 2;
    for (int p = 19; p <= 25; ++p) back += b.at(s, p);
    in[static_cast<std::size_t>(196 + k)] = pipsOf / 100.0f;
    in[static_cast<std::size_t>(201 + k)] = longestPrime(b, s) / 6.0f;
    in[static_cast<std::size_t>(203 + k)] = home / 6.0f;
    in[static_cast<std::size_t>(205 + k)] = back / 5.0f;
  }
  // The net learnt its judgement with these exposure inputs, so they keep the costs of a hit it
  // was trained with whatever the hand-weighted sum's weights are.
  in[198] = static_cast<float>(ExposureLoss(b, side, kNetHitLossBase, kNetHitLossPerHomePoint) / 20.0);
  in[199] = ShotsOn(b, side) / 36.0f;
  in[200] = IsRace(b) ? 1.0f : 0.0f;
  in[207] = static_cast<float>(ExposureLoss(b, 1 - side, kNetHitLossBase, kNetHitLossPerHomePoint) / 20.0);
  // What a priming and holding game turns on, which the point-by-point inputs leave the net to
  // work out: how free the rearmost checker is to escape, how many pips are still to go before
  // the checkers have all passed each other, how hard entering from the bar is, and how much of
  // a wall stands in the six points in front of the rearmost checker.
  for (int k = 0; k < 2; ++k) {
    const int s = sides[k], o = 1 - s;
    int rear = 0;
    for (int p = 25; p >= 1 && !rear; --p)
      if (b.at(s, p) > 0) rear = p;
    int theirRear = 0;  // the other side's rearmost checker, in this side's numbering
    for (int p = 25; p >= 1 && !theirRear; --p)
      if (b.at(o, p) > 0) theirRear = 25 - p;
    int contactPips = 0;
    for (int p = theirRear + 1; p <= 25; ++p) contactPips += (p - theirRear) * b.at(s, p);
    const std::uint32_t blocked = blockedMask(b, s);
    const int closed = __builtin_popcount(blocked >> 19 & 0x3fu);
    const int wall = rear > 1 ? __builtin_popcount(blocked & ((1u << rear) - 1) & ~((1u << std::max(1, rear - 6)) - 1)) : 0;
    in[static_cast<std::size_t>(208 + k)] = rear > 7 ? escapeRolls(blocked, rear) / 36.0f : 1.0f;
    in[static_cast<std::size_t>(210 + k)] = contactPips / 100.0f;
    in[static_cast<std::size_t>(212 + k)] = b.at(s, 25) > 0 ? closed * closed / 36.0f : 0.0f;
    in[static_cast<std::size_t>(214 + k)] = wall / 6.0f;
  }
}

namespace {
int pips(const BoardPosition& b, int side) {
  int n = 0;
  for (int p = 1; p <= 25; ++p) n += p * b.at(side, p);
  return n;
}
// Turns a lead in pips into a winning chance; a lead counts for more the shorter the game left.
double chance(double lead, double avgPips) { return 1.0 / (1.0 + std::exp(-lead / (0.06 * avgPips + 2.0))); }
}  // namespace

double PositionEvaluator::Race(const BoardPosition& b, int side) const {
  const int other = 1 - side;
  // Under this game's bear-off rule every checker still needs a die of its own, so a checker
  // borne off is worth more than the pips it saves.
  // Pips outside the home board hold up the bear-off; inside it a checker needs one die
  // whatever its point, so those pips count for less.
  auto effective = [&](int s) {
    double e = w_.raceCheckerLeft * (15 - b.at(s, 0));
    for (int p = 1; p <= 25; ++p) e += (p <= 6 ? w_.raceHomePip : 1.0) * p * b.at(s, p);
    return e;
  };
  const double mine = effective(side), theirs = effective(other);
  const double lead = theirs - mine - w_.onRollTempo;
  return chance(lead, 0.5 * (pips(b, side) + pips(b, other)));
}

namespace {

// The 21 distinct rolls in the order d1 = 1..6, d2 = d1..6, and the weight of each (a double
// comes one way of the 36, two different values two ways).
struct RollTable {
  int d1[21], d2[21], weight[21];
  // Rolls with a die of that value (1..6).
  std::uint32_t withDie[7]{};
  constexpr RollTable() : d1{}, d2{}, weight{} {
    int r = 0;
    for (int a = 1; a <= 6; ++a)
      for (int c = a; c <= 6; ++c, ++r) {
        d1[r] = a, d2[r] = c, weight[r] = a == c ? 1 : 2;
        withDie[a] |= 1u << r;
        withDie[c] |= 1u << r;
      }
  }
};
constexpr RollTable kRolls;

// The rolls (bit r for the r-th of kRolls) with which a checker on `from` (the roller's
// numbering) reaches the point `dist` pips ahead: one die of that value, two different values
// adding up to it through an intermediate point that `blocked` leaves open (unless `single`),
// or a double's steps up to four, none landing on a blocked point on the way.
template <class Blocked>
std::uint32_t rollsReaching(int from, int dist, bool single, const Blocked& blocked) {
  std::uint32_t mask = dist <= 6 ? kRolls.withDie[dist] : 0u;
  for (int r = 0; r < 21; ++r) {
    const int a = kRolls.d1[r], c = kRolls.d2[r];
    if (a == c) {
      if (dist % a != 0 || dist / a > 4 || dist == a) continue;
      bool open = true;
      for (int k = 1; k * a < dist && open; ++k) open = !blocked(from - k * a);
      if (open) mask |= 1u << r;
    } else if (!single && a + c == dist && (!blocked(from - a) || !blocked(from - c))) {
      mask |= 1u << r;
    }
  }
  return mask;
}

int shotsOf(std::uint32_t mask) {
  int n = 0;
  for (int r = 0; r < 21; ++r)
    if (mask >> r & 1u) n += kRolls.weight[r];
  return n;
}

}  // namespace

int PositionEvaluator::ShotsOn(const BoardPosition& b, int roller) {
  const int target = 1 - roller;
  // Blots of the target, in the roller's numbering (the target's point p is the roller's 25 - p).
  int blots[15], nb = 0;
  for (int p = 1; p <= 24; ++p)
    if (b.at(target, p) == 1) blots[nb++] = 25 - p;
  if (nb == 0) return 0;
  auto blocked = [&](int x) { return x >= 1 && x <= 24 && b.at(target, 25 - x) >= 2; };
  // A roller on the bar hits only from the bar (entering, then a double's further steps).
  const bool onBar = b.at(roller, 25) > 0;
  std::uint32_t hits = 0;
  for (int q = onBar ? 25 : 24; q >= 1; --q) {
    if (!b.at(roller, q)) continue;
    for (int i = 0; i < nb; ++i)
      if (q > blots[i]) hits |= rollsReaching(q, q - blots[i], onBar, blocked);
    if (onBar) break;
  }
  return shotsOf(hits);
}

double PositionEvaluator::ExposureLoss(const BoardPosition& b, int side, double* hitChance) const {
  return ExposureLoss(b, side, w_.hitLossBase, w_.hitLossPerHomePoint, hitChance);
}

double PositionEvaluator::ExposureLoss(const BoardPosition& b, int side, double lossBase, double lossPerHomePoint,
                                       double* hitChance) {
  if (hitChance) *hitChance = 0;
  const int roller = 1 - side;
  struct Blot {
    int at;  // in the roller's numbering
    double loss;
  };
  Blot blots[15];
  int nb = 0;
  int rollerHome = 0;
  for (int q = 1; q <= 6; ++q) rollerHome += b.at(roller, q) >= 2;
  for (int p = 1; p <= 24; ++p)
    if (b.at(side, p) == 1) {
      const double lost = 25 - p;
      blots[nb++] = {25 - p, lost + (lossBase + lossPerHomePoint * rollerHome) * std::min(1.0, lost / 12.0)};
    }
  if (nb == 0) return 0;
  int sources[25], ns = 0;
  const int onBar = b.at(roller, 25);
  for (int q = 25; q >= 1; --q)
    if (b.at(roller, q)) sources[ns++] = q;
  auto blocked = [&](int x) { return x >= 1 && x <= 24 && b.at(side, 25 - x) >= 2; };
  double total = 0;
  if (!onBar) {
    // Per blot the rolls that hit it from any source; per roll the costliest blot hit counts.
    std::uint32_t hitBy[15];
    for (int i = 0; i < nb; ++i) {
      hitBy[i] = 0;
      for (int s = 0; s < ns && sources[s] > blots[i].at; ++s)
        hitBy[i] |= rollsReaching(sources[s], sources[s] - blots[i].at, false, blocked);
    }
    for (int r = 0; r < 21; ++r) {
      double worst = 0;
      for (int i = 0; i < nb; ++i)
        if (hitBy[i] >> r & 1u) worst = std::max(worst, blots[i].loss);
      total += worst * kRolls.weight[r];
      if (hitChance && worst > 0) *hitChance += kRolls.weight[r] / 36.0;
    }
    return total / 36.0;
  }
  for (int d1 = 1; d1 <= 6; ++d1)
    for (int d2 = d1; d2 <= 6; ++d2) {
      double worst = 0;
      const bool dbl = d1 == d2;
      // With a checker on the bar the roller must enter first; a lone bar checker leaves the
      // other die (or the rest of a double) free for single-die shots from anywhere.
      const bool enter1 = onBar && !blocked(25 - d1), enter2 = onBar && !blocked(25 - d2);
      for (int i = 0; i < nb; ++i) {
        const Blot& bl = blots[i];
        if (bl.loss <= worst) continue;
        bool hit = false;
        if (onBar) {
          hit = (enter1 && 25 - d1 == bl.at) || (enter2 && 25 - d2 == bl.at);
          const bool freeDie = dbl ? (enter1 && onBar < 4) : (onBar == 1 && (enter1 || enter2));
          for (int s = 0; s < ns && !hit && freeDie; ++s) {
            const int q = sources[s] == 25 ? 25 - d1 : sources[s];
            const int dist = q - bl.at;
            if (dbl) hit = dist == d1;
            else hit = (enter1 && dist == d2) || (enter2 && dist == d1);
          }
        } else {
          for (int s = 0; s < ns && !hit; ++s) {
            const int dist = sources[s] - bl.at;
            if (dist <= 0) break;  // sources run from the farthest down
            if (dbl) {
              for (int k = 1; k <= 4; ++k) {
                if (k * d1 == dist) {
                  hit = true;
                  break;
                }
                if (k * d1 > dist || blocked(sources[s] - k * d1)) break;
              }
            } else if (dist == d1 || dist == d2) {
              hit = true;
            } else if (dist == d1 + d2) {
              hit = !blocked(sources[s] - d1) || !blocked(sources[s] - d2);
            }
          }
        }
        if (hit) worst = bl.loss;
      }
      total += worst * (dbl ? 1 : 2);
      if (hitChance && worst > 0) *hitChance += (dbl ? 1 : 2) / 36.0;
    }
  return total / 36.0;
}

double PositionEvaluator::Placement(const BoardPosition& b, int side, double lead) const {
  const int other = 1 - side;
  double score = 0;
  // Where the opponent's checkers stand, in our numbering: its checker on its point q is on our
  // 25 - q; its bar checkers have all of our points still ahead of them (our point 0).
  int theirBack = 0;  // opponent checkers in our half (our points 1..12) or on the bar
  int theirLowest = 25;  // our lowest point with an opponent checker still to pass our points
  for (int q = 13; q <= 25; ++q)
    if (b.at(other, q)) {
      theirBack += b.at(other, q);
      theirLowest = std::min(theirLowest, q == 25 ? 0 : 25 - q);
    }

  // Made points, weighted; the home board counts for less once the opponent has left it.
  const double homeFactor = theirBack >= 2 ? 1.0 : theirBack == 1 ? 0.7 : 0.3;
  int homePoints = 0;
  double points = 0;
  for (int p = 1; p <= 24; ++p) {
    if (b.at(side, p) < 2) continue;
    if (p <= 6) ++homePoints;
    // A point blocks only opponent checkers that still have to pass it.
    const double region = p <= 6 ? w_.homePointScale * homeFactor : p <= 18 ? w_.outfieldPointScale : w_.anchorScale;
    if (theirLowest < p) points += kPointValue[static_cast<std::size_t>(p)] * region;
  }
  score += w_.pointScale * points;

  // The longest prime with opponent checkers behind it.
  int best = 0, bestLow = 0;
  for (int p = 1, run = 0; p <= 24; ++p) {
    run = b.at(side, p) >= 2 ? run + 1 : 0;
    if (run > best) best = run, bestLow = p - run + 1;
  }
  if (best >= 2) {
    const bool trapped = theirLowest < bestLow;
    score += w_.primeScale * kPrime[static_cast<std::size_t>(std::min(best, 6))] * (trapped ? 1.0 : 0.3);
  }

  // Opponent on the bar, against our home board.
  if (const int bar = b.at(other, 25))
    score += bar * (w_.barBase + w_.barPerHomePoint * homePoints + (homePoints == 6 ? 8.0 : 0.0));

  // Stacks.
  for (int p = 1; p <= 24; ++p)
    if (b.at(side, p) > 3) score -= w_.stackPenalty * (b.at(side, p) - 3);
  // Checkers played deep while there is still contact are out of play: they no longer build or
  // hold a point the opponent has to pass, and the play is lost to the side's timing.
  for (int p = 1; p <= 3; ++p) score -= w_.deepChecker * (4 - p) * b.at(side, p);

  // Our checkers back in the opponent's home board (or on the bar): they weigh more the
  // further we lead the race, when they should run rather than stay in contact.
  int back = 0;
  for (int p = 19; p <= 25; ++p) back += b.at(side, p);
  score -= back * (w_.backChecker + w_.backPerLeadPip * std::max(0.0, lead));
  return score;
}

double PositionEvaluator::Contact(const BoardPosition& b, int side) const {
  const int other = 1 - side;
  const double myPips = pips(b, side), theirPips = pips(b, other);
  const double lead = theirPips - myPips - w_.onRollTempo;
  double score = w_.contactPip * lead + Placement(b, side, lead);
  if (w_.opponentPlacement > 0) score -= w_.opponentPlacement * Placement(b, other, -lead);

  // Shots: ours taken by their next roll; theirs left in reach of ours.
  score += w_.opponentBlot * ShotsOn(b, side) / 36.0 * 8.0;

  // Contact leaves more to chance than a race of the same lead: a wider curve.
  const double avg = 0.5 * (myPips + theirPips);
  double hitChance = 0;
  const double expected = ExposureLoss(b, side, &hitChance);
  if (w_.riskInChances <= 0 || hitChance <= 0)
    return chance((score - w_.blotWeight * expected) / w_.contactSpread, avg);
  // Being hit weighed in chances rather than pips: the rolls that hit lead to a position with
  // the average loss of those rolls. A side far ahead has much to lose from a shot and a side
  // far behind little, which a loss averaged into the pips does not show.
  const double lossIfHit = w_.blotWeight * expected / hitChance;
  return (1 - hitChance) * chance(score / w_.contactSpread, avg) +
         hitChance * chance((score - lossIfHit) / w_.contactSpread, avg);
}

}  // namespace bg
