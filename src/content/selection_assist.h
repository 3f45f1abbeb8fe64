#pragma once
// Makes the board forgiving to a person's presses (on the "Board" node):
//  - a press on a checker that sits on a highlighted destination point goes to that point, so
//    a full point is as easy to hit as an empty one;
//  - a press anywhere on a stack or a bar selects its movable checker, even one lying under
//    others (the bar's first-hit checker can end up covered by a later one);
//  - while a person's checker is selected, a press on the empty board, on the selected checker
//    or on another checker takes the selection back (the movable checkers are marked again) and,
//    when the pressed checker is movable, selects it instead.
// The computer's turns and flights are left alone.

#include "platform/scene/component.h"

namespace bg {
class Checker;
class Pipe_PointsController;
class GamePlayManager_Backgammon;
}  // namespace bg

namespace content {

class SelectionAssist : public eng::Component {
 public:
  bg::Pipe_PointsController* pipes{nullptr};
  bg::GamePlayManager_Backgammon* manager{nullptr};

  // The control of every checker calls this.
  void checkerPressed(bg::Checker& checker);
  // The board's own control (a press that hit no point or checker).
  void boardPressed();

 private:
  bool selectionPending() const;
};

}  // namespace content
