/*
 * Keeps the game's shared settings at their starting values on request, switches groups of nodes
 * or their hit areas, converts lengths between a 720 by 1280 reference and the real screen, and
 * spells the enums as text. The getM functions go from reference to screen and the getR functions
 * go back, so a length put through both of a pair returns to itself apart from rounding.
 */
#include "game/app_controller_back_gammon.h"

#include "platform/engine.h"
#include "platform/input/hit_area.h"

namespace bg {

using A = AppController_BackGammon;

// Each value is set by its own line, so a setting without a line here keeps what it had before the
// call.
void AppController_BackGammon::ResetStatics() {
  gamePlayMode = PlayMode::AI;
  boardDirection = BoardDirection::RIGHT;
  ShowLegal_Moves = ShowLegalMoves::ShowLegalMoves_ON;
  FlashLegal_Move = FlashLegalMove::FlashLegalMove_ON;
  ShowHep_Promoter = ShowHepPromoter::HeplPromoter_On;
  Screen_Transition = ScreenTransition::ScreenTrans_ON;
  isMusic = true;
  selectedCheckertoMove.reset();
  isDialogue = false;
  isExitDialoge = false;
  adsMainMenu = false;
}

namespace {

// Without a current engine a width of 1280, and below a height of 720, stand in, so the
// conversions still give finite results.
float screenWidth() {
  eng::Engine* e = eng::Engine::current();
  return e ? static_cast<float>(e->screen().width()) : 1280.0f;
}
float screenHeight() {
  eng::Engine* e = eng::Engine::current();
  return e ? static_cast<float>(e->screen().height()) : 720.0f;
}

}  // namespace

// The flag is the new state itself: true switches the nodes on, false off. Null entries are
// skipped.
void AppController_BackGammon::ButtonsOff(const std::vector<eng::Node*>& offButton, bool trueOrFalse) {
  for (eng::Node* n : offButton)
    if (n) n->setActive(trueOrFalse);
}

// Changes only the hit area, so the node stays active; null entries and nodes without a HitArea
// are skipped.
void AppController_BackGammon::CollidersOff(const std::vector<eng::Node*>& offCollider, bool trueOrFalse) {
  for (eng::Node* n : offCollider)
    if (auto* hit = n ? n->getComponent<eng::HitArea>() : nullptr) hit->setEnabled(trueOrFalse);
}

// The two hundreds cancel, leaving pWidth / 720 * screen width: 360 on a screen 1280 wide gives
// 640.
float AppController_BackGammon::getMWidth(float pWidth) { return pWidth * 100 / 720 / 100 * screenWidth(); }
float AppController_BackGammon::getMHeight(float pHeight) { return pHeight * 100 / 1280 / 100 * screenHeight(); }
// The inverse of getMWidth: 640 on a screen 1280 wide gives 360. The screen size is the divisor
// here and in getRHeight, so it must not be zero.
float AppController_BackGammon::getRWidth(float pWidth) { return pWidth * 100 / screenWidth() / 100 * 720; }
float AppController_BackGammon::getRHeight(float pHeight) { return pHeight * 100 / screenHeight() / 100 * 1280; }

// In this and the overloads below, a value that matches no enumerator, such as one cast from 7,
// comes back as its number, "7".
std::string ToString(A::PlayMode v) {
  switch (v) {
    case A::PlayMode::AI: return "AI";
    case A::PlayMode::MULTI_PLAYER: return "MULTI_PLAYER";
  }
  return std::to_string(static_cast<int>(v));
}

std::string ToString(A::BoardDirection v) {
  switch (v) {
    case A::BoardDirection::RIGHT: return "RIGHT";
    case A::BoardDirection::LEFT: return "LEFT";
  }
  return std::to_string(static_cast<int>(v));
}

std::string ToString(A::PlayerTurn v) {
  switch (v) {
    case A::PlayerTurn::PLAYER_1: return "PLAYER_1";
    case A::PlayerTurn::PLAYER_2: return "PLAYER_2";
    case A::PlayerTurn::AI: return "AI";
  }
  return std::to_string(static_cast<int>(v));
}

std::string ToString(A::ScreenTransition v) {
  switch (v) {
    case A::ScreenTransition::ScreenTrans_ON: return "ScreenTrans_ON";
    case A::ScreenTransition::ScreenTrans_OFF: return "ScreenTrans_OFF";
  }
  return std::to_string(static_cast<int>(v));
}

std::string ToString(A::ShowLegalMoves v) {
  switch (v) {
    case A::ShowLegalMoves::ShowLegalMoves_ON: return "ShowLegalMoves_ON";
    case A::ShowLegalMoves::ShowLegalMoves_OFF: return "ShowLegalMoves_OFF";
  }
  return std::to_string(static_cast<int>(v));
}

std::string ToString(A::FlashLegalMove v) {
  switch (v) {
    case A::FlashLegalMove::FlashLegalMove_ON: return "FlashLegalMove_ON";
    case A::FlashLegalMove::FlashLegalMove_OFF: return "FlashLegalMove_OFF";
  }
  return std::to_string(static_cast<int>(v));
}

// The texts repeat the enumerators letter for letter, "Hepl" included, so code that compares them
// needs the same spelling.
std::string ToString(A::ShowHepPromoter v) {
  switch (v) {
    case A::ShowHepPromoter::HeplPromoter_On: return "HeplPromoter_On";
    case A::ShowHepPromoter::HelpPromoter_Off: return "HelpPromoter_Off";
  }
  return std::to_string(static_cast<int>(v));
}

}  // namespace bg
