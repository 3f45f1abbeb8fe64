#pragma once
// Reads the live board of a game scene into a BoardPosition: the points' stacks, the bar lists
// of the checker controller and the trays. The adapter between the scene and the pure rule book
// (MoveGenerator) and planner; also maps a planned move back to the scene nodes a click needs.


#include "game/board_position.h"

namespace eng {
class Node;
}

namespace bg {

class Pipe_PointsController;
class CheckerController;

class BoardReader {
 public:
  // Every checker where it stands (a stack holding both sides counts for both).
  static BoardPosition Read(const Pipe_PointsController& rules, const CheckerController& checkers);
  // The board as the rules see it, for the rule book and the planner: a stack belongs to the side
  // of its top checker, the only side that may move from it, with all its checkers. In play no
  // stack holds both sides when the rules are asked (a hit is resolved on arrival, before the
  // next marking); only a checker still flying onto a blot or a hand-built board makes one.
  // Without a checker controller both bars read as empty.
  static BoardPosition ReadForRules(const Pipe_PointsController& rules, const CheckerController* checkers);
  // Board id (0..23) of a side's own point (1..24), by the board direction in force.
  static int BoardId(int side, int ownPoint);
  // A side's own point of a board id.
  static int OwnPoint(int side, int boardId);
};

}  // namespace bg
