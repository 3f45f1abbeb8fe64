/*
 * Maps the pointer's horizontal fraction of the node's screen bounds to a value, and moves fill
 * and handle through the same setter that code uses.
 */
#include "platform/input/slider.h"

#include <algorithm>

#include "platform/render/canvas.h"

namespace eng {

void Slider::setValue(float v, bool notify) {
  // The limits may be reversed: with minValue 10 and maxValue 0, 4 stays 4 and t is 0.6.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  const bool changed = v != value_;
  value_ = v;
  const float t = maxValue != minValue ? (v - minValue) / (maxValue - minValue) : 0;
  const Vec2 sz = node().size();
  if (Node* f = fill.get()) {
    RectTransform& r = f->rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {t, 1};
    r.sizeDelta = {0, 0};
  }
  if (Node* h = handle.get()) h->setLocalPosition({-sz.x / 2 + t * sz.x, h->localPosition().y, 0});
  // Comes last, so the callback sees value, fill and handle already updated.
  if (changed && notify && onValueChanged) onValueChanged(v);
}

void Slider::slideTo(Vec2 p) {
  const Rect r = screenBounds(node(), node().localRect(), canvasOf(node()));
  if (r.w <= 0) return;
  const float t = std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f);
  setValue(minValue + (maxValue - minValue) * t);
}

void Slider::onPointer(const PointerInput& in) {
  if (in.phase == PointerPhase::Down || in.phase == PointerPhase::Move) slideTo(in.position);
}

}  // namespace eng
