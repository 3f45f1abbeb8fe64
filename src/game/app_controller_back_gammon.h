#pragma once
// Global game state shared by every scene: the play mode, the board direction, the four display
// options, the sound switch and the checker picked by the last effective click. Everything is
// static and lives for the whole run; nothing here is persisted, so every launch starts from the
// values below.

#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/weak.h"

namespace bg {

class AppController_BackGammon {
 public:
  enum class PlayMode : int { AI = 0, MULTI_PLAYER = 1 };
  enum class BoardDirection : int { RIGHT = 0, LEFT = 1 };
  enum class PlayerTurn : int { PLAYER_1 = 0, PLAYER_2 = 1, AI = 2 };
  enum class ScreenTransition : int { ScreenTrans_ON = 0, ScreenTrans_OFF = 1 };
  enum class ShowLegalMoves : int { ShowLegalMoves_ON = 0, ShowLegalMoves_OFF = 1 };
  enum class FlashLegalMove : int { FlashLegalMove_ON = 0, FlashLegalMove_OFF = 1 };
  enum class ShowHepPromoter : int { HeplPromoter_On = 0, HelpPromoter_Off = 1 };

  inline static PlayMode gamePlayMode{PlayMode::AI};
  inline static BoardDirection boardDirection{BoardDirection::RIGHT};
  inline static ShowLegalMoves ShowLegal_Moves{ShowLegalMoves::ShowLegalMoves_ON};
  inline static FlashLegalMove FlashLegal_Move{FlashLegalMove::FlashLegalMove_ON};
  inline static ShowHepPromoter ShowHep_Promoter{ShowHepPromoter::HeplPromoter_On};
  inline static ScreenTransition Screen_Transition{ScreenTransition::ScreenTrans_ON};
  inline static bool isMusic{true};
  // Weak: the selected checker belongs to the game scene and may be freed with it.
  inline static eng::Weak<eng::Node> selectedCheckertoMove{};
  inline static bool isDialogue{false};
  inline static bool isExitDialoge{false};
  inline static bool adsMainMenu{false};

  // Restores every field above to its start value (used by tests and a fresh process).
  static void ResetStatics();

  // Node and scaling utilities against a 720 x 1280 reference screen; the game itself does not
  // use them. The scaling reads the current engine's screen (1280 x 720 without an engine).
  static void ButtonsOff(const std::vector<eng::Node*>& offButton, bool trueOrFalse);
  // Switches the hit area (HitArea) of every node on or off.
  static void CollidersOff(const std::vector<eng::Node*>& offCollider, bool trueOrFalse);
  static float getMWidth(float pWidth);    // reference width -> screen width
  static float getMHeight(float pHeight);  // reference height -> screen height
  static float getRWidth(float pWidth);    // screen width -> reference width
  static float getRHeight(float pHeight);  // screen height -> reference height
};

// Text forms: each value's own name.
std::string ToString(AppController_BackGammon::PlayMode v);
std::string ToString(AppController_BackGammon::BoardDirection v);
std::string ToString(AppController_BackGammon::PlayerTurn v);
std::string ToString(AppController_BackGammon::ScreenTransition v);
std::string ToString(AppController_BackGammon::ShowLegalMoves v);
std::string ToString(AppController_BackGammon::FlashLegalMove v);
std::string ToString(AppController_BackGammon::ShowHepPromoter v);

}  // namespace bg
