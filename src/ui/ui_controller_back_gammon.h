#pragma once
// The controller of the two screens before a game, configured per scene:
//   main menu (IsModScene clear): GamePlay leads to mode selection (build index 2);
//   mode selection (IsModScene set): the mode buttons, the four option switches (their rows in
//   ui/option_switches.h say which option each one flips), the page dots
//   that follow the scrolled content, the play button (build index 3) and the back key (back
//   to the main menu, build index 1).
// The choices go into the global state (AppController_BackGammon), which the game scene reads
// when it starts; none of them is stored.
//
// Looks: a chosen mode button is white (1, 1, 1, 1), the other grey (0.5, 0.5, 0.5, 1), and only
// the chosen one's ring turns. An option switch shows OnSprite while its option is on.
// Page dots: with x the anchored x of ScrollObj, 110 < x <= 300 is the first page (ModCircle1
// shows the "in view" dot), any other x the second.

#include <string>

#include "platform/core/bitmap.h"
#include "platform/scene/component.h"

namespace eng {
class Button;
class Slider;
}  // namespace eng

namespace bg {

class UI_ControllerBackGammon : public eng::Component {
 public:
  bool IsModScene{false};
  bool ISModeSelection{false};
  eng::Node* VsAIBtn{nullptr};
  eng::Node* VsPlayerBtn{nullptr};
  eng::Node* VSAICircleRotater{nullptr};      // carries rotationray
  eng::Node* VSPlayerCircleRotater{nullptr};  // carries rotationray
  eng::Node* ScrollObj{nullptr};
  eng::Node* ModCircle1{nullptr};
  eng::Node* modCircle2{nullptr};
  eng::ImageRef CurrentModAppearInScorll_SpriteCirle;
  eng::ImageRef CurrentModDisAppearInScorll_SpriteCirle;
  eng::ImageRef OnSprite, offSprite;

  void GamePlay();
  void ModeSelection(bool IsAi);
  void GamePlayStartLoadScene();
  void ShowLegalMove_OnOff(eng::Button* CurrentButton);
  void FlashLegalMove_ONOff(eng::Button* CurrentButton);
  void ShowHelpPromoter_OnOff(eng::Button* CurrentButton);
  void ScreenTrasition_OnOff(eng::Button* CurrentButton);
  void OpenDialogeBox(eng::Node* Pr_DialogBox);
  void CloseDialogeBox(eng::Node* Pr_DialogBox);
  void LoadMyScene(const std::string& name);
  void ReportEvent(const std::string& eventString);
  void Static_AddSCall();
  void CHANGER_SLIDERVALUE(eng::Slider* CURRENTSLIDER);
  void ModeAppearDot_PromptShow();

  // The look of the two mode buttons and their rings for a mode (used by the scene builder to
  // show the current mode when the screen opens).
  void ShowModeLook(bool isAi);

 protected:
  void start() override;
  void update(float dt) override;

 private:
  void PressSwitch(void (UI_ControllerBackGammon::*op)(eng::Button*), eng::Button* button);
  void setSwitchImage(eng::Button* button, bool on);
};

}  // namespace bg
