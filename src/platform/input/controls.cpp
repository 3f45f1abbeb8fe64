/*
 * Turns the pointer phases a widget receives into clicks, flips and slider values, and computes
 * the rectangles used for hit tests and world queries. User input and direct calls share one
 * setter in both the toggle and the slider, so state, visuals and callback stay in step. Screen
 * geometry comes from the node's rectangle and its canvas.
 */
#include "platform/input/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"

namespace eng {

void Button::onPointer(const PointerInput& in) {
  switch (in.phase) {
    case PointerPhase::Down: pressed_ = true; break;
    case PointerPhase::Move: break;
    case PointerPhase::Cancel: pressed_ = false; break;
    case PointerPhase::Up:
      // Cleared before the handler runs, since nothing may touch this object afterwards.
      pressed_ = false;
      if (in.over && interactable && isActiveAndEnabled() && onClick) {
        auto fn = onClick;  // the handler may destroy the button
        fn();
      }
      break;
  }
}

void Toggle::setIsOn(bool on, bool notify) {
  const bool changed = on != on_;
  on_ = on;
  // Runs even when the value is unchanged, so a repeated set still brings the checkmark into line.
  if (Node* m = checkmark.get()) m->setActive(on);
  if (changed && notify && onValueChanged) onValueChanged(on);
}

void Toggle::onPointer(const PointerInput& in) {
  if (in.phase == PointerPhase::Up && in.over && interactable && isActiveAndEnabled()) setIsOn(!isOn());
}

void Slider::setValue(float v, bool notify) {
  // Ordering the bounds lets a slider run backwards: with minValue 10 and maxValue 0, a value of
  // 2.5 gives t = 0.75. Equal bounds give t = 0 instead of dividing by zero.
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
  // Local x counts from the centre: width 200 and t 0.75 put the handle at 50.
  if (Node* h = handle.get()) h->setLocalPosition({-sz.x / 2 + t * sz.x, h->localPosition().y, 0});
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

Rect HitArea::localArea() const {
  const Node& n = node();
  return n.hasRect() ? n.localRect() : Rect{-size.x / 2, -size.y / 2, size.x, size.y};
}

Rect HitArea::screenRect() const { return screenBounds(node(), localArea(), canvasOf(node())); }

Rect HitArea::worldBounds() const {
  const Rect s = screenRect();
  const Vec2 a = worldPointFromScreen({s.x, s.y});
  const Vec2 b = worldPointFromScreen({s.x + s.w, s.y + s.h});
  // The mapping may flip an axis, so the corners are sorted to keep width and height non-negative.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool HitArea::containsScreenPoint(Vec2 s) const { return screenRect().contains(s); }

bool HitArea::hitTest(Vec2 p, const WidgetFrame& f) const { return f.screenRect(localArea()).contains(p); }

Vec2 screenPointOf(const Node& n) {
  const Rect r = screenBounds(n, n.localRect(), canvasOf(n));
  return r.center();
}

}  // namespace eng
