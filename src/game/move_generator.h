#pragma once
// The rule book: which single-die moves a side may make, on a BoardPosition (no scene nodes).
// The person's marks and highlights, the casual and the strong computer, the hint and the
// records all ask these functions, so one place decides what is legal.
//
// The game's own (simplified) rules:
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
//
// The standard rules (an option) change three things: a side must play as many of its values
// as any sequence of moves can (both dice, or as many of a double's four as possible), and when
// only one of two different dice can be played it must be the larger one if that one can; a
// value higher than needed bears off only from the highest occupied point; and the turn goes on
// while values remain whatever the home count. Only moves that begin such a maximal play are
// offered.

#include <array>
#include <cstdint>
#include <vector>

#include "game/board_position.h"

namespace bg {

enum class Rules : std::uint8_t { kSimplified = 0, kStandard = 1 };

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
  // order and, for each, the values in dice order (distinct values only), a bear-off last with
  // the value a click on the tray uses.
  static void LegalMoves(const BoardPosition& position, int side, const Dice& dice, std::vector<Move>& out,
                         Rules rules = Rules::kSimplified);
  static std::vector<Move> LegalMoves(const BoardPosition& position, int side, const Dice& dice,
                                      Rules rules = Rules::kSimplified);

  // Where one die takes a checker of `side` from its own point `from` (25: the bar), whatever
  // stands there: the own point reached, 0 for off, -1 when the die leads nowhere (past the end
  // while the side may not bear off, or a value outside 1..6). No check of the point reached.
  static int Reach(const BoardPosition& position, int side, int from, int die, Rules rules = Rules::kSimplified);
  // Reach, and the point reached is open (empty, own, or one opposing checker; off is open).
  static int Step(const BoardPosition& position, int side, int from, int die, Rules rules = Rules::kSimplified);

  // The own points (25: the bar) whose top checker may move now, ascending. A value 0 (never
  // rolled; a hand-made dice list only) steps a board checker onto its own point, which is
  // open, so under the simplified rules it counts a checker as movable even though it leads
  // to no destination.
  static std::vector<int> Movable(const BoardPosition& position, int side, const Dice& dice, Rules rules);
  // The destinations of the checker on `from` for each value of the dice in their order
  // (repetitions kept, zeros skipped), the value each one uses in `die`. Under the simplified
  // rules this is where each value leads, the bar rule aside (only marked checkers can be
  // selected); under the standard rules only the moves that begin a maximal play.
  static std::vector<Move> Destinations(const BoardPosition& position, int side, const Dice& dice, int from,
                                        Rules rules);

  // Plays a move: the checker moves, a hit checker goes to its bar.
  static void Apply(BoardPosition& position, int side, const Move& move);
  // Whether the side goes on after a move, given the values it has left.
  static bool TurnContinues(const BoardPosition& position, int side, const Dice& left,
                            Rules rules = Rules::kSimplified);
};

}  // namespace bg
