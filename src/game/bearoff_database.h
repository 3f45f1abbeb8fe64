#pragma once
// The one-sided bear-off database: for every way of having up to fifteen checkers on the six
// home points (the rest borne off), the chances of needing exactly 0, 1, 2, ... turns to bear
// them all off under this game's rules (MoveGenerator), each roll played to take the fewest
// turns on average. It is computed by this code itself, once per process on first use (about a
// second on one core), from the positions with the fewest pips up: a position's turns are one
// plus the turns of the best position each of the 36 rolls (both orders of a non-double, which
// matter to this game's tray rule) can reach.
//
// Two such distributions give a race with both sides home exactly: the side on roll wins if it
// needs no more turns than the other.

#include <array>
#include <cstdint>
#include <vector>

#include "game/board_position.h"

namespace bg {

class BearoffDatabase {
 public:
  static constexpr int kPositions = 54264;  // C(21, 6): 0..15 checkers on six points
  static constexpr int kTurns = 24;         // turns 0..23; the last also holds any longer tail

  // The database, computed on first use (thread-safe).
  static const BearoffDatabase& Get();
  // Computes it afresh (for tests and tools); Get() shares one copy.
  BearoffDatabase();

  // The index of `side`'s checkers, or -1 when one of them is still outside its home board.
  static int Index(const BoardPosition& position, int side);
  // The side's checkers for an index, as a position of that side alone.
  static BoardPosition Position(int index, int side);
  // Both sides have all their checkers home (or off): the database decides the race.
  static bool Covers(const BoardPosition& position);

  // Chance of needing exactly n turns (n < kTurns).
  double TurnChance(int index, int n) const { return turns_[static_cast<std::size_t>(index * kTurns + n)] / 65535.0; }
  double ExpectedTurns(int index) const { return mean_[static_cast<std::size_t>(index)]; }
  // The chance that `side`, which has just moved, wins; the other side rolls next. Both sides
  // must be covered.
  double WinChance(const BoardPosition& position, int side) const;

 private:
  std::vector<std::uint16_t> turns_;  // kPositions x kTurns, chances in 1/65535
  std::vector<float> mean_;
};

}  // namespace bg
