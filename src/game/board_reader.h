#pragma once
// Reads the live board of a game scene into a BoardPosition: the points' stacks, the bar lists
// of the checker controller and the trays. The adapter between the scene and the pure planner;
// also maps a planned move back to the scene nodes a click needs.

#include "game/board_position.h"

namespace eng {
class Node;
}

namespace bg {

class Pipe_PointsController;
class CheckerController;

class BoardReader {
 public:
  static BoardPosition Read(const Pipe_PointsController& rules, const CheckerController& checkers);
  // Board id (0..23) of a side's own point (1..24), by the board direction in force.
  static int BoardId(int side, int ownPoint);
  // A side's own point of a board id.
  static int OwnPoint(int side, int boardId);
};

}  // namespace bg
