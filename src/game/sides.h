#pragma once
// Which side a checker belongs to. Side one is the "PLAYER_1" side everywhere; every other
// checker is side two (played by PLAYER_2 or by the computer).

#include "game/app_controller_back_gammon.h"
#include "platform/scene/node.h"

namespace bg {

inline constexpr const char* kSideOneTag = "PLAYER_1";

// True for a checker whose node carries the tag "PLAYER_1".
bool IsSideOne(const eng::Node& checker);

// True when the turn value plays side one (PLAYER_1); PLAYER_2 and AI both play side two.
bool IsSideOneTurn(AppController_BackGammon::PlayerTurn turn);

}  // namespace bg
