#include "content/selection_assist.h"

#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/game_play_manager_backgammon.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"

namespace content {

using App = bg::AppController_BackGammon;

bool SelectionAssist::selectionPending() const {
  if (!pipes || !manager) return false;
  if (manager->GetCurrentPlayerTurn() == App::PlayerTurn::AI) return false;
  for (eng::Node* p : pipes->highlight_Activated_PipePointsList)
    if (auto* pp = p ? p->getComponent<bg::Point_Pipes>() : nullptr; pp && pp->isPointActivate) return true;
  return false;
}

void SelectionAssist::checkerPressed(bg::Checker& checker) {
  if (checker.isFlying()) return;
  if (checker.isCheckerActivate) {
    checker.ClickChecker();
    return;
  }
  if (eng::Node* parent = checker.node().parent()) {
    if (auto* point = parent->getComponent<bg::Point_Pipes>(); point && point->isPointActivate) {
      point->Clicked_Points();
      return;
    }
    // Checkers of one stack or bar overlap: a press anywhere on it means its movable checker
    // (the top of a point, the first-hit checker of a bar, wherever that one lies).
    for (std::size_t i = 0; i < parent->childCount(); ++i)
      if (auto* other = parent->child(i)->getComponent<bg::Checker>();
          other && other->isCheckerActivate && !other->isFlying()) {
        other->ClickChecker();
        return;
      }
  }
  if (!selectionPending()) return;
  manager->checkerHilightAfterClickAnyWhereWhenClickLeftOnChcker();
  if (checker.isCheckerActivate && &checker.node() != App::selectedCheckertoMove.get()) checker.ClickChecker();
}

void SelectionAssist::boardPressed() {
  if (selectionPending()) manager->checkerHilightAfterClickAnyWhereWhenClickLeftOnChcker();
}

}  // namespace content
