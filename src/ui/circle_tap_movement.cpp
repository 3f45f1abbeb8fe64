/*
 * Each step starts from the panel's current position, so the eased path depends on the frame
 * times, and only the closing branch lands exactly on the target and rearms the timer.
 */
#include "ui/circle_tap_movement.h"

#include <algorithm>

namespace bg {

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void CircleTapMovement::ClickOnButton(eng::Node*) {
  isClcikPres = true;
  reachedpos = Pos;
}

void CircleTapMovement::update(float dt) {
  if (!isClcikPres || !modeSelectionPanal) return;
  eng::RectTransform& r = modeSelectionPanal->rect();
  if (timerMove < 1) {
    timerMove += dt;
    const eng::Vec2 p = r.anchoredPosition;
    // At timerMove 0.25 a panel 100 units short of the target moves 25.
    r.anchoredPosition = {lerp(p.x, reachedpos.x, timerMove), lerp(p.y, reachedpos.y, timerMove)};
  } else {
    isClcikPres = false;
    timerMove = 0;
    r.anchoredPosition = {Pos.x, Pos.y};
  }
}

}  // namespace bg
