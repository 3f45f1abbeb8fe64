/*
 * Turns a position and the dice left into moves, with Step as the one test of where a die can take
 * a checker. Under the simplified rules a die is judged on its own; under the standard rules
 * maximalFirstMoves plays the candidates out on copies of the board and keeps those that begin a
 * longest play. LegalMoves, Movable and Destinations present these results differently. Nothing is
 * remembered between calls: Apply changes the board but not the dice, so the caller removes the
 * used value with Dice::without before asking again.
 */
#include "game/move_generator.h"

#include <algorithm>

namespace bg {

MoveGenerator::Dice MoveGenerator::Dice::Of(std::initializer_list<int> values) {
  Dice d;
  // Values past the fourth are dropped silently. Unfilled slots stay zero, which the defaulted
  // comparison relies on, since it compares the whole array and not just the first n entries.
  for (int x : values)
    if (d.n < 4) d.v[static_cast<std::size_t>(d.n++)] = static_cast<std::int8_t>(x);
  return d;
}

MoveGenerator::Dice MoveGenerator::Dice::Of(const std::vector<int>& values) {
  Dice d;
  for (int x : values)
    if (d.n < 4) d.v[static_cast<std::size_t>(d.n++)] = static_cast<std::int8_t>(x);
  return d;
}

MoveGenerator::Dice MoveGenerator::Dice::without(int value) const {
  // Builds a fresh list instead of shifting in place, so the slots after n are zero again. 3, 5, 3
  // without 3 gives 5, 3; a value that is not present gives an unchanged copy.
  Dice d;
  bool removed = false;
  for (int i = 0; i < n; ++i) {
    if (!removed && v[static_cast<std::size_t>(i)] == value) {
      removed = true;
      continue;
    }
    d.v[static_cast<std::size_t>(d.n++)] = v[static_cast<std::size_t>(i)];
  }
  return d;
}

namespace {

using Dice = MoveGenerator::Dice;
using Move = MoveGenerator::Move;

int valueAt(const Dice& dice, int i) { return dice.v[static_cast<std::size_t>(i)]; }

// Distinct values in dice order, zeros skipped (a zero never leads anywhere).
int distinctValues(const Dice& dice, int out[4]) {
  int k = 0;
  for (int i = 0; i < dice.n; ++i) {
    const int x = valueAt(dice, i);
    if (x < 1 || x > 6) continue;
    bool seen = false;
    // A double of 4s yields a single 4, so the search tries it once per checker instead of four
    // times with the same result.
    for (int j = 0; j < k; ++j) seen = seen || out[j] == x;
    if (!seen) out[k++] = x;
  }
  return k;
}

// How many of the values could be rolled and played at all.
int playableValues(const Dice& dice) {
  // Repetitions count here, unlike in distinctValues: a fresh double gives 4, the number of moves
  // a full play needs.
  int n = 0;
  for (int i = 0; i < dice.n; ++i) n += valueAt(dice, i) >= 1 && valueAt(dice, i) <= 6 ? 1 : 0;
  return n;
}

Move makeMove(const BoardPosition& b, int side, int from, int to, int die) {
  // The hit is read from the board as it stands, so the move must be made before Apply runs. Off
  // is excluded because 25 - 0 is the other side's bar, and a lone checker waiting there would be
  // reported as hit.
  return Move{static_cast<std::int8_t>(from), static_cast<std::int8_t>(to), static_cast<std::int8_t>(die),
              to >= 1 && b.opponentAt(side, to) == 1};
}

// Every single move the values allow before any choice between whole plays: the bar first,
// each distinct value once per checker, a bear-off listed for every value that bears off.
void singleMoves(const BoardPosition& b, int side, const Dice& dice, Rules rules, std::vector<Move>& out) {
  out.clear();
  int values[4];
  const int k = distinctValues(dice, values);
  if (k == 0) return;
  if (b.at(side, BoardPosition::kBar) > 0) {
    for (int i = 0; i < k; ++i) {
      const int to = MoveGenerator::Step(b, side, BoardPosition::kBar, values[i], rules);
      if (to >= 1) out.push_back(makeMove(b, side, BoardPosition::kBar, to, values[i]));
    }
    // Returns even when no entry was found: a side shut out on the bar has no moves, whatever its
    // other checkers could do.
    return;
  }
  for (int from = 1; from <= 24; ++from) {
    if (b.at(side, from) == 0) continue;
    for (int i = 0; i < k; ++i) {
      const int to = MoveGenerator::Step(b, side, from, values[i], rules);
      if (to >= 0) out.push_back(makeMove(b, side, from, to, values[i]));
    }
  }
}

// The most values any sequence of moves from here can play, at most `need`.
int mostPlayable(const BoardPosition& b, int side, const Dice& dice, Rules rules, int need) {
  // Each level plays one move on a copy and passes on one value fewer, so the depth never exceeds
  // `need`.
  if (need <= 0) return 0;
  std::vector<Move> moves;
  singleMoves(b, side, dice, rules, moves);
  int best = 0;
  for (const Move& m : moves) {
    BoardPosition next = b;
    MoveGenerator::Apply(next, side, m);
    best = std::max(best, 1 + mostPlayable(next, side, dice.without(m.die), rules, need - 1));
    // Nothing can beat `need`, so the remaining branches are skipped.
    if (best == need) break;
  }
  return best;
}

// The single moves that begin a maximal play under the standard rules: as many values as can
// be played, and with two different dice of which only one can be played, the larger when it
// can be.
void maximalFirstMoves(const BoardPosition& b, int side, const Dice& dice, std::vector<Move>& out) {
  std::vector<Move> single;
  singleMoves(b, side, dice, Rules::kStandard, single);
  out.clear();
  if (single.empty()) return;
  const int need = playableValues(dice);
  // Runs parallel to `single`: reach[i] is the length of the longest play that starts with
  // single[i].
  std::vector<int> reach(single.size());
  int best = 0;
  for (std::size_t i = 0; i < single.size(); ++i) {
    BoardPosition next = b;
    MoveGenerator::Apply(next, side, single[i]);
    reach[i] = 1 + mostPlayable(next, side, dice.without(single[i].die), Rules::kStandard, need - 1);
    best = std::max(best, reach[i]);
  }
  int onlyDie = 0;
  // Applies only while both values are unused. With 6 and 3 where either can be played but not
  // both, moves with 6 remain; if no checker can play the 6, onlyDie stays 0 and the moves with 3
  // are kept.
  if (best == 1 && need == 2 && valueAt(dice, 0) != valueAt(dice, 1)) {
    const int larger = std::max(valueAt(dice, 0), valueAt(dice, 1));
    for (const Move& m : single)
      if (m.die == larger) onlyDie = larger;
  }
  for (std::size_t i = 0; i < single.size(); ++i)
    if (reach[i] == best && (onlyDie == 0 || single[i].die == onlyDie)) out.push_back(single[i]);
}

}  // namespace

int MoveGenerator::Reach(const BoardPosition& b, int side, int from, int die, Rules rules) {
  if (die < 1 || die > 6) return -1;
  const int to = from - die;
  if (to >= 1) return to;
  // With all fifteen home nothing stands above point 6, so the scan below meets only home points.
  // Under the standard rules a 5 cannot bear off from point 3 while point 4 is occupied.
  if (b.homeCount(side) != 15) return -1;
  if (rules == Rules::kSimplified || to == 0) return BoardPosition::kOff;
  // A higher value than needed bears off only the checker on the highest occupied point.
  for (int p = from + 1; p <= 24; ++p)
    if (b.at(side, p) > 0) return -1;
  return BoardPosition::kOff;
}

int MoveGenerator::Step(const BoardPosition& b, int side, int from, int die, Rules rules) {
  const int to = Reach(b, side, from, die, rules);
  // Off and "nowhere" leave here, before a point is looked up that does not exist on the board.
  if (to <= 0) return to;
  return b.opponentAt(side, to) <= 1 ? to : -1;
}

void MoveGenerator::LegalMoves(const BoardPosition& b, int side, const Dice& dice, std::vector<Move>& out,
                               Rules rules) {
  out.clear();
  int values[4];
  const int k = distinctValues(dice, values);
  if (k == 0) return;
  if (rules == Rules::kStandard) {
    std::vector<Move> first;
    maximalFirstMoves(b, side, dice, first);
    // Handles one checker's moves at a time. This relies on singleMoves listing points in
    // ascending order, so that equal `from` values are adjacent.
    for (std::size_t i = 0; i < first.size();) {
      const int from = first[i].from;
      std::size_t end = i;
      while (end < first.size() && first[end].from == from) ++end;
      for (std::size_t j = i; j < end; ++j)
        if (first[j].to != BoardPosition::kOff) out.push_back(first[j]);
      // A click on the tray uses the value written on it last: the later one in dice order.
      int bearDie = 0;
      // Looping over the dice outside lets the later value overwrite the earlier: if 5 and then 6
      // both bear the checker off, one move with die 6 is listed.
      for (int d = 0; d < dice.n; ++d)
        for (std::size_t j = i; j < end; ++j)
          if (first[j].to == BoardPosition::kOff && first[j].die == valueAt(dice, d)) bearDie = first[j].die;
      if (bearDie) out.push_back(makeMove(b, side, from, BoardPosition::kOff, bearDie));
      i = end;
    }
    return;
  }
  if (b.at(side, BoardPosition::kBar) > 0) {
    for (int i = 0; i < k; ++i) {
      const int to = Step(b, side, BoardPosition::kBar, values[i], rules);
      if (to >= 1) out.push_back(makeMove(b, side, BoardPosition::kBar, to, values[i]));
    }
    return;
  }
  for (int from = 1; from <= 24; ++from) {
    if (b.at(side, from) == 0) continue;
    for (int i = 0; i < k; ++i) {
      const int to = Step(b, side, from, values[i], rules);
      if (to >= 1) out.push_back(makeMove(b, side, from, to, values[i]));
    }
    // A click on the tray uses the value written on it last: the later one in dice order.
    int bearDie = 0;
    // Goes through the dice themselves, not the distinct values, because a repeated value counts
    // at its last place: 5, 6, 5 ends with 5.
    for (int i = 0; i < dice.n; ++i)
      if (Step(b, side, from, valueAt(dice, i), rules) == BoardPosition::kOff) bearDie = valueAt(dice, i);
    if (bearDie) out.push_back(makeMove(b, side, from, BoardPosition::kOff, bearDie));
  }
}

std::vector<Move> MoveGenerator::LegalMoves(const BoardPosition& position, int side, const Dice& dice, Rules rules) {
  std::vector<Move> out;
  LegalMoves(position, side, dice, out, rules);
  return out;
}

std::vector<int> MoveGenerator::Movable(const BoardPosition& b, int side, const Dice& dice, Rules rules) {
  std::vector<Move> moves;
  if (rules == Rules::kStandard)
    maximalFirstMoves(b, side, dice, moves);
  else
    singleMoves(b, side, dice, rules, moves);
  std::vector<int> from;
  for (const Move& m : moves) from.push_back(m.from);
  if (rules == Rules::kSimplified && b.at(side, BoardPosition::kBar) == 0)
    for (int i = 0; i < dice.n; ++i)
      if (valueAt(dice, i) == 0)
        for (int p = 1; p <= 24; ++p)
          if (b.at(side, p) > 0) from.push_back(p);
  // A checker that can use both dice was added twice; the sort also brings duplicates together for
  // unique.
  std::sort(from.begin(), from.end());
  from.erase(std::unique(from.begin(), from.end()), from.end());
  return from;
}

std::vector<Move> MoveGenerator::Destinations(const BoardPosition& b, int side, const Dice& dice, int from,
                                              Rules rules) {
  std::vector<Move> out;
  std::vector<Move> allowed;
  if (rules == Rules::kStandard) maximalFirstMoves(b, side, dice, allowed);
  for (int i = 0; i < dice.n; ++i) {
    const int v = valueAt(dice, i);
    if (v == 0) continue;
    if (rules == Rules::kStandard) {
      // A double repeats its move once per remaining value, keeping the result in step with the
      // dice.
      for (const Move& m : allowed)
        if (m.from == from && m.die == v) out.push_back(m);
      continue;
    }
    const int to = Step(b, side, from, v, rules);
    // Bear-offs are not merged as in LegalMoves: each value that reaches the tray gets its own
    // entry.
    if (to >= 0) out.push_back(makeMove(b, side, from, to, v));
  }
  return out;
}

// Checks no legality and ignores m.hit and m.die; the hit is decided from the board. Point 5 of
// the mover is point 20 of the other side, so one checker there goes to its bar.
void MoveGenerator::Apply(BoardPosition& b, int side, const Move& m) {
  b.count[side][m.from]--;
  b.count[side][m.to]++;
  if (m.to >= 1) {
    auto& theirs = b.count[1 - side][25 - m.to];
    if (theirs == 1) {
      theirs = 0;
      b.count[1 - side][BoardPosition::kBar]++;
    }
  }
}

// Does not look for a legal move, so true can still mean the side is blocked. `left` must already
// lack the value just used.
bool MoveGenerator::TurnContinues(const BoardPosition& b, int side, const Dice& left, Rules rules) {
  if (rules == Rules::kStandard) return left.n > 0 && b.at(side, BoardPosition::kOff) < 15;
  return left.n > 0 && b.homeCount(side) >= 1 && b.at(side, BoardPosition::kOff) < 15;
}

}  // namespace bg
