#pragma once
// Single-die moves under this game's own rules, on a BoardPosition (no scene nodes):
//  - every move uses exactly one die value; a double is four values, used one at a time;
//  - a side with checkers on its bar may only enter (die d enters on its point 25 - d);
//  - a side with all fifteen checkers home (points 1..6 or off) may bear off from any home
//    point with any value that reaches or passes the end; when several remaining values do,
//    the one used is the LAST of them in the dice order (the value a click on the tray uses);
//  - otherwise ordinary moves only; a point holding two or more opposing checkers is blocked,
//    a lone opposing checker is hit and goes to its bar;
//  - a value that no checker can use is simply lost, and a move is never optional while one
//    exists (the side keeps moving until its values are used or none can be).
// After a move the side moves on only while values remain, its home count (home points plus
// tray) is at least one and it has not borne off all fifteen.

#include <array>
#include <cstdint>
#include <vector>

#include "game/board_position.h"

namespace bg {

class MoveGenerator {
 public:
  // The remaining dice values in their order; using one keeps the order of the others.
  struct Dice {
    std::array<std::int8_t, 4> v{};
    int n{0};
    static Dice Of(std::initializer_list<int> values);
    static Dice Of(const std::vector<int>& values);
    Dice without(int value) const;  // the first element equal to value removed
    bool operator==(const Dice&) const = default;
  };

  struct Move {
    std::int8_t from{0};  // the mover's own point, 25 for the bar
    std::int8_t to{0};    // the mover's own point, 0 for off
    std::int8_t die{0};   // the value the move uses
    bool hit{false};
    bool operator==(const Move&) const = default;
  };

  // Every legal single move of `side` with the remaining values, checkers in ascending point
  // order and, for each, the values in dice order (distinct values only).
  static void LegalMoves(const BoardPosition& position, int side, const Dice& dice, std::vector<Move>& out);
  static std::vector<Move> LegalMoves(const BoardPosition& position, int side, const Dice& dice);
  // Plays a move: the checker moves, a hit checker goes to its bar.
  static void Apply(BoardPosition& position, int side, const Move& move);
  // Whether the side goes on after a move, given the values it has left.
  static bool TurnContinues(const BoardPosition& position, int side, const Dice& left);
};

}  // namespace bg
