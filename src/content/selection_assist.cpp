#include "content/selection_assist.h"

#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/game_play_manager_backgammon.h"
#include "game/point_pipes.h"

namespace content {

using App = bg::AppController_BackGammon;

bool SelectionAssist::computerToMove() const {
  return manager && manager->GetCurrentPlayerTurn() == App::PlayerTurn::AI;
}

void SelectionAssist::checkerPressed(bg::Checker& checker) {
  if (computerToMove() || checker.isFlying()) return;
  if (checker.isCheckerActivate) {
    checker.ClickChecker();
    return;
  }
  eng::Node* parent = checker.node().parent();
  if (!parent) return;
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

void SelectionAssist::pointPressed(bg::Point_Pipes& point) {
  if (computerToMove()) return;
  point.Clicked_Points();
}

}  // namespace content
