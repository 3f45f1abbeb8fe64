#include "ui/scene_fader.h"

#include <algorithm>

#include "game/app_controller_back_gammon.h"
#include "platform/render/graphics.h"

namespace bg {

using App = AppController_BackGammon;

void SceneFader::awake() {
  node().markSurvivesSceneChange();
  apply();
}

void SceneFader::sceneBuilt() {
  t_ = App::Screen_Transition == App::ScreenTransition::ScreenTrans_ON ? 0.0f : kFadeSeconds;
  if (t_ < kFadeSeconds) node().setActive(true);
  apply();
}

float SceneFader::opacity() const { return std::clamp(1.0f - t_ / kFadeSeconds, 0.0f, 1.0f); }

void SceneFader::update(float dt) {
  t_ = std::min(kFadeSeconds, t_ + dt);
  apply();
  // Idle, the overlay's node rests inactive: the frame loop then does not visit it at all.
  if (t_ >= kFadeSeconds) node().setActive(false);
}

void SceneFader::apply() {
  if (overlay) overlay->color = {0, 0, 0, opacity()};
}

}  // namespace bg
