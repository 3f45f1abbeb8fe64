/*
 * Lists and plays single-die moves on a plain BoardPosition, with each side's points in its own
 * numbering. A caller takes a move from LegalMoves, plays it with Apply, drops its value with
 * Dice::without and asks TurnContinues whether to go on. Nothing is stored between calls.
 */
#include "game/move_generator.h"

namespace bg {

// Values beyond the fourth are ignored, which keeps n within the array.
MoveGenerator::Dice MoveGenerator::Dice::Of(std::initializer_list<int> values) {
  Dice d;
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

// Removes one copy only: 4 4 4 4 without 4 leaves 4 4 4. A value that is not present gives back an
// equal set.
MoveGenerator::Dice MoveGenerator::Dice::without(int value) const {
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

// Distinct values in dice order, zeros skipped (a zero never leads anywhere).
int distinctValues(const MoveGenerator::Dice& dice, int out[4]) {
  int k = 0;
  for (int i = 0; i < dice.n; ++i) {
    const int x = dice.v[static_cast<std::size_t>(i)];
    if (x < 1 || x > 6) continue;
    bool seen = false;
    for (int j = 0; j < k; ++j) seen = seen || out[j] == x;
    if (!seen) out[k++] = x;
  }
  return k;
}

}  // namespace

void MoveGenerator::LegalMoves(const BoardPosition& b, int side, const Dice& dice, std::vector<Move>& out) {
  out.clear();
  int values[4];
  const int k = distinctValues(dice, values);
  if (k == 0) return;
  auto open = [&](int to) { return b.opponentAt(side, to) <= 1; };
  auto push = [&](int from, int to, int die) {
    // The test on `to` comes first, so bearing off is never marked as a hit.
    out.push_back(Move{static_cast<std::int8_t>(from), static_cast<std::int8_t>(to), static_cast<std::int8_t>(die),
                       to >= 1 && b.opponentAt(side, to) == 1});
  };
  // A checker on the bar ends the listing here even if no entry point is open; the list is then
  // empty and the other checkers may not move. A 3 enters on point 22.
  if (b.at(side, BoardPosition::kBar) > 0) {
    for (int i = 0; i < k; ++i)
      if (open(25 - values[i])) push(BoardPosition::kBar, 25 - values[i], values[i]);
    return;
  }
  const bool allHome = b.homeCount(side) == 15;
  for (int from = 1; from <= 24; ++from) {
    if (b.at(side, from) == 0) continue;
    for (int i = 0; i < k; ++i) {
      const int to = from - values[i];
      if (to >= 1 && open(to)) push(from, to, values[i]);
    }
    // Gives at most one bear-off per point. From point 3 with 5 and 4 left, both reach the end and
    // the 4 is used; with 5 and 2 left, the 5 bears off and the 2 can still play to point 1.
    if (allHome) {
      // A click on the tray uses the value written on it last: the later one in dice order.
      int bearDie = 0;
      for (int i = 0; i < dice.n; ++i)
        if (dice.v[static_cast<std::size_t>(i)] >= from && dice.v[static_cast<std::size_t>(i)] <= 6)
          bearDie = dice.v[static_cast<std::size_t>(i)];
      if (bearDie) push(from, BoardPosition::kOff, bearDie);
    }
  }
}

std::vector<MoveGenerator::Move> MoveGenerator::LegalMoves(const BoardPosition& position, int side, const Dice& dice) {
  std::vector<Move> out;
  LegalMoves(position, side, dice, out);
  return out;
}

// Does no legality check, so the move should come from LegalMoves for this same position. The
// mover's point 20 is the opponent's point 5, hence 25 - m.to.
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

// Looks only at counts, not at whether a move exists; an empty LegalMoves list tells the caller
// that.
bool MoveGenerator::TurnContinues(const BoardPosition& b, int side, const Dice& left) {
  return left.n > 0 && b.homeCount(side) >= 1 && b.at(side, BoardPosition::kOff) < 15;
}

}  // namespace bg
