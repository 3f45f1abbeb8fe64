#pragma once
// A backgammon position as this game's rules see it, with no scene nodes: pure data that the
// move generator, the evaluator and the planner work on, and that tests and benchmarks build
// by hand.
//
// Each side counts the board from its own end: point 1 is the last point before bearing off,
// point 24 the farthest, 25 is the bar and 0 the tray (borne off). A checker of one side on its
// point p stands on the other side's point 25 - p. Side 0 is side one ("PLAYER_1"), side 1 is
// side two (PLAYER_2 or the computer).

#include <array>
#include <cstdint>
#include <string>

namespace bg {

struct BoardPosition {
  static constexpr int kBar = 25;
  static constexpr int kOff = 0;

  // count[side][point]: checkers of the side on its own point 0 (off) .. 25 (bar).
  std::array<std::array<std::int8_t, 26>, 2> count{};

  int at(int side, int point) const { return count[side][point]; }
  // Checkers of the other side on this side's point p (1..24).
  int opponentAt(int side, int point) const { return count[1 - side][25 - point]; }
  // A side's checkers on its six home points plus its tray: 15 means it may bear off.
  int homeCount(int side) const;
  int checkers(int side) const;
  // No point holds both sides, no count is negative, no side has more than fifteen.
  bool Valid() const;
  bool operator==(const BoardPosition&) const = default;

  // The standard opening layout of this game: two on point 24, five on 13, three on 8 and five
  // on 6, for both sides.
  static BoardPosition Opening();
  // "0:24x2 0:13x5 1:6 ..." tokens <side>:<point|bar|off>[x<n>] in the side's own numbering.
  static BoardPosition FromText(const std::string& text);
  std::string ToText() const;
};

}  // namespace bg
