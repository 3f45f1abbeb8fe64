/*
 * Decides side one by tag or turn; whatever does not match is side two.
 */
#include "game/sides.h"

namespace bg {

bool IsSideOne(const eng::Node& checker) { return checker.tag == kSideOneTag; }

bool IsSideOneTurn(AppController_BackGammon::PlayerTurn turn) {
  return turn == AppController_BackGammon::PlayerTurn::PLAYER_1;
}

}  // namespace bg
