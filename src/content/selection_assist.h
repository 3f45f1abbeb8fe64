#pragma once
// Turns a person's presses on the board into the rules' clicks (on the "Board" node):
//  - a press on a checker that sits on a highlighted destination point is a press on that
//    point, so a full point (or a lone checker about to be hit) is as easy to hit as an empty
//    one;
//  - a press anywhere on a stack or a bar reaches its movable checker, even one lying under
//    others (the bar's first-hit checker can end up covered by a later one);
//  - everything else goes to the checker's own click, which ignores it unless the checker is
//    marked: once a checker is selected, other checkers, the selected checker itself and the
//    empty board do nothing; only one of its highlighted points moves it. The first-hit bar
//    checker stays marked, so pressing it again selects it again.
//  - while the computer is to move, a person's presses on checkers and points do nothing: the
//    computer's marked checkers are its own.

#include "platform/scene/component.h"

namespace bg {
class Checker;
class Point_Pipes;
class GamePlayManager_Backgammon;
}  // namespace bg

namespace content {

class SelectionAssist : public eng::Component {
 public:
  bg::GamePlayManager_Backgammon* manager{nullptr};

  // The control of every checker calls this.
  void checkerPressed(bg::Checker& checker);
  // The control of every point and tray calls this.
  void pointPressed(bg::Point_Pipes& point);

 private:
  bool computerToMove() const;
};

}  // namespace content
