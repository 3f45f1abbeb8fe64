#pragma once
// The strong computer player on the live board: reads the position, plans the rest of the turn
// for the remaining values with the move planner and names the first move as the two scene
// nodes a player would press: the checker (its ClickChecker) and then the point or tray (its
// Clicked_Points). Planning again at every move of the turn gives the same sequence, since the
// planner is deterministic, and it stays right if anything else changed the board.

#include <optional>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/move_planner.h"

namespace eng {
class Node;
}

namespace bg {

class Pipe_PointsController;
class CheckerController;

class StrongPlayer {
 public:
  struct Choice {
    eng::Node* checker{nullptr};
    eng::Node* destination{nullptr};
    int die{0};
  };

  // The next move of `turn` for the remaining values, or none when the plan has no move.
  static std::optional<Choice> NextMove(const Pipe_PointsController& rules, const CheckerController& checkers,
                                        AppController_BackGammon::PlayerTurn turn, const std::vector<int>& dice);
  // The planner every strong decision uses (one per process; it keeps only scratch space).
  static MovePlanner& Planner();
};

}  // namespace bg
