/*
 * Carries out the menu, mode-selection and option-switch presses. Mode choices go into the static
 * gamePlayMode, which outlives the scene and is read again when the game scene is loaded and when
 * this component starts. Switch presses are matched to their row of the options table, which
 * changes the value, and the button's image is then set from the result. Each frame the page dots
 * are refreshed and, on the mode scene, the back key returns to the main menu.
 */
#include "ui/ui_controller_back_gammon.h"

#include "game/app_controller_back_gammon.h"
#include "game/scene_index.h"
#include "platform/engine.h"
#include "platform/input/button.h"
#include "platform/input/slider.h"
#include "platform/log/log.h"
#include "platform/render/graphics.h"
#include "ui/option_switches.h"
#include "ui/rotationray.h"

namespace bg {

using App = AppController_BackGammon;

namespace {
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// A null node, or one without an image, is skipped, so a scene need not have every button.
void tint(eng::Node* n, eng::Color c) {
  if (!n) return;
  if (auto* img = n->getComponent<eng::ImageWidget>()) img->color = c;
}

void enableRing(eng::Node* n, bool on) {
  if (!n) return;
  if (auto* r = n->getComponent<rotationray>()) r->setEnabled(on);
}
}  // namespace

void UI_ControllerBackGammon::start() {
  // In MULTI_PLAYER mode the look the scene was built with stays.
  if (App::gamePlayMode == App::PlayMode::AI && ISModeSelection) ShowModeLook(true);
}

void UI_ControllerBackGammon::update(float) {
  // Polled every frame, so the dots follow the content while it is still moving.
  ModeAppearDot_PromptShow();
  if (IsModScene && engine().input().backDown) engine().loadScene(SceneIndex::MainMenu);
}

// Sets both sides on each call, so the look of the previous choice is undone without remembering
// it.
void UI_ControllerBackGammon::ShowModeLook(bool isAi) {
  tint(VsAIBtn, isAi ? kWhite : kGrey);
  tint(VsPlayerBtn, isAi ? kGrey : kWhite);
  enableRing(VSAICircleRotater, isAi);
  enableRing(VSPlayerCircleRotater, !isAi);
}

void UI_ControllerBackGammon::GamePlay() {
  App::adsMainMenu = true;
  ReportEvent("Play Button Clicked in Menu");
  engine().loadScene(SceneIndex::ModeSelection);
}

// Only records the mode and updates the look; the game scene is loaded by GamePlayStartLoadScene.
void UI_ControllerBackGammon::ModeSelection(bool IsAi) {
  App::adsMainMenu = true;
  App::gamePlayMode = IsAi ? App::PlayMode::AI : App::PlayMode::MULTI_PLAYER;
  ShowModeLook(IsAi);
}

void UI_ControllerBackGammon::GamePlayStartLoadScene() {
  // Any mode other than MULTI_PLAYER is reported as the Ai one.
  ReportEvent(App::gamePlayMode == App::PlayMode::MULTI_PLAYER ? "Play Button Clicked with Multiplayer Mode"
                                                                : "Play Button Clicked with Ai Mode");
  engine().loadScene(SceneIndex::Game);
}

void UI_ControllerBackGammon::setSwitchImage(eng::Button* button, bool on) {
  if (!button) return;
  // The image must sit on the button's own node; otherwise the look stays as it was.
  if (auto* img = button->node().getComponent<eng::ImageWidget>()) img->image = on ? OnSprite : offSprite;
}

// The four switches follow one rule, their row of the options table (ui/option_switches.h):
// an option that is off goes on and its switch shows OnSprite, any other goes off and shows
// offSprite.
void UI_ControllerBackGammon::PressSwitch(void (UI_ControllerBackGammon::*op)(eng::Button*), eng::Button* button) {
  for (const OptionSwitch& row : OptionSwitches::All()) {
    // The operation's own address is the lookup key: a named operation works only while some row
    // has it as `press`, and without a match the press does nothing.
    if (row.press != op) continue;
    // Called without a store, so these presses change memory only.
    OptionSwitches::SetValue(row, OptionSwitches::NextValue(row));
    // Read back after the change, so the image shows the value the row now holds.
    setSwitchImage(button, OptionSwitches::ShowsOn(row));
    return;
  }
}

void UI_ControllerBackGammon::ShowLegalMove_OnOff(eng::Button* CurrentButton) {
  PressSwitch(&UI_ControllerBackGammon::ShowLegalMove_OnOff, CurrentButton);
}

void UI_ControllerBackGammon::FlashLegalMove_ONOff(eng::Button* CurrentButton) {
  PressSwitch(&UI_ControllerBackGammon::FlashLegalMove_ONOff, CurrentButton);
}

void UI_ControllerBackGammon::ShowHelpPromoter_OnOff(eng::Button* CurrentButton) {
  PressSwitch(&UI_ControllerBackGammon::ShowHelpPromoter_OnOff, CurrentButton);
}

void UI_ControllerBackGammon::ScreenTrasition_OnOff(eng::Button* CurrentButton) {
  PressSwitch(&UI_ControllerBackGammon::ScreenTrasition_OnOff, CurrentButton);
}

void UI_ControllerBackGammon::OpenDialogeBox(eng::Node* Pr_DialogBox) {
  if (Pr_DialogBox) Pr_DialogBox->setActive(true);
}

void UI_ControllerBackGammon::CloseDialogeBox(eng::Node* Pr_DialogBox) {
  if (Pr_DialogBox) Pr_DialogBox->setActive(false);
}

void UI_ControllerBackGammon::LoadMyScene(const std::string& name) { engine().loadScene(name); }

void UI_ControllerBackGammon::ReportEvent(const std::string& eventString) {
  engine().analytics().logEvent(eventString);
}

void UI_ControllerBackGammon::Static_AddSCall() { App::adsMainMenu = true; }

void UI_ControllerBackGammon::CHANGER_SLIDERVALUE(eng::Slider* CURRENTSLIDER) {
  if (!CURRENTSLIDER) return;
  // Exact comparisons: a value between 0 and 1 logs nothing.
  if (CURRENTSLIDER->value() == 1)
    eng::logDebug("ON");
  else if (CURRENTSLIDER->value() == 0)
    eng::logDebug("OFF");
}

void UI_ControllerBackGammon::ModeAppearDot_PromptShow() {
  if (!IsModScene || !ScrollObj) return;
  const float x = ScrollObj->rect().anchoredPosition.x;
  // The lower bound is excluded and the upper one included: 300 is the first page, while 110 and
  // 301 both count as the second.
  const bool firstPage = x > 110 && x <= 300;
  auto show = [](eng::Node* dot, const eng::ImageRef& look) {
    if (!dot) return;
    if (auto* img = dot->getComponent<eng::ImageWidget>()) img->image = look;
  };
  // The two calls pass opposite looks, so one dot is marked as current at a time.
  show(ModCircle1, firstPage ? CurrentModAppearInScorll_SpriteCirle : CurrentModDisAppearInScorll_SpriteCirle);
  show(modCircle2, firstPage ? CurrentModDisAppearInScorll_SpriteCirle : CurrentModAppearInScorll_SpriteCirle);
}

}  // namespace bg
