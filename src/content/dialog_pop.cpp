/*
 * Runs the opening animation from one clock: enabling the node rewinds it and applies the first
 * pose, then each update advances it until `duration`.
 */
#include "content/dialog_pop.h"

#include <algorithm>

#include "game/app_controller_back_gammon.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"

namespace content {

namespace {
// Ease-out with a small overshoot (about 4 %), then settling at 1.
float easeOutBack(float p) {
  // q runs from -1 to 0, so the curve starts at 1 - 2.2 + 1.2 = 0 and ends at exactly 1.
  const float c1 = 1.2f, c3 = c1 + 1;
  const float q = p - 1;
  return 1 + c3 * q * q * q + c1 * q * q;
}
}  // namespace

void DialogPop::awake() {
  // Read before applyAt(0) overwrites the alpha with 0.
  if (dim) dimAlpha_ = dim->color.a;
}

void DialogPop::onEnable() {
  if (onOpen) onOpen();
  t_ = 0;
  applyAt(0);
  if (chime && bg::AppController_BackGammon::isMusic)
    if (eng::Node* n = engine().findNode("MySounds"))
      if (auto* src = n->getComponent<eng::AudioSource>()) {
        src->clip = chime;
        src->play();
      }
}

void DialogPop::update(float dt) {
  if (t_ >= duration) return;
  t_ = std::min(duration, t_ + dt);
  applyAt(t_);
}

void DialogPop::applyAt(float t) {
  // A zero duration goes straight to the final pose, as update() then never advances.
  const float p = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
  if (panel) {
    const float s = fromScale + (1 - fromScale) * easeOutBack(p);
    panel->setLocalScale({s, s, 1});
  }
  // Reaches full dim at p = 2/3, before the panel settles.
  if (dim) dim->color.a = dimAlpha_ * std::min(1.0f, p * 1.5f);
}

}  // namespace content
