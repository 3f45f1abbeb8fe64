#include "platform/input/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"

namespace eng {

void Toggle::setIsOn(bool on, bool notify) {
  const bool changed = on != on_;
  on_ = on;
  if (Node* m = checkmark.get()) m->setActive(on);
  if (changed && notify && onValueChanged) onValueChanged(on);
}

void Slider::setValue(float v, bool notify) {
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
  if (changed && notify && onValueChanged) onValueChanged(v);
}

Rect HitArea::screenRect() const {
  const Node& n = node();
  const Rect lr = n.hasRect() ? n.localRect() : Rect{-size.x / 2, -size.y / 2, size.x, size.y};
  return screenBounds(n, lr, canvasOf(n));
}

Vec2 screenPointOf(const Node& n) {
  const Rect r = screenBounds(n, n.localRect(), canvasOf(n));
  return r.center();
}

bool HitArea::containsScreenPoint(Vec2 s) const { return screenRect().contains(s); }

}  // namespace eng
