#pragma once
// Keyboard play on the game screen, over the engine's keyboard focus (KeyboardFocus): the
// checkers that may move now are focus stops first, then, once one is selected, only its
// highlighted points; both take the focus when they appear (while the keyboard is in use), so
// Enter, Enter plays a move. Space rolls when the roll button shows, and so does Enter when
// nothing has the focus; H asks for the hint; D doubles in a match while the Double control
// shows. With "Confirm moves" on, Space (and Enter when nothing has the focus) presses Done when
// it shows, and U or Ctrl+Z presses Undo. Every press goes through the controls, as a player's
// press would. While the computer is to move its checkers are no stops.

#include <vector>

#include "platform/scene/component.h"

namespace eng {
class Node;
class Focusable;
}  // namespace eng
namespace bg {
class GamePlayManager_Backgammon;
class Pipe_PointsController;
}  // namespace bg

namespace content {

class MoveHint;

class KeyboardPlay : public eng::Component {
 public:
  bg::GamePlayManager_Backgammon* manager{nullptr};
  bg::Pipe_PointsController* pipes{nullptr};
  eng::Node* board{nullptr};
  eng::Node* rollButton{nullptr};
  eng::Node* doneButton{nullptr};
  eng::Node* undoButton{nullptr};
  eng::Node* doubleButton{nullptr};  // in a match: D presses it while it is shown
  MoveHint* hint{nullptr};

 protected:
  void update(float dt) override;
};

}  // namespace content
