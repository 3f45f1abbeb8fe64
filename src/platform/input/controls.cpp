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
  const Canvas* canvas = nullptr;
  for (const Node* p = &n; p && !canvas; p = p->parent()) canvas = p->getComponent<Canvas>();
  const Affine2 m = n.localToWorld();
  Rect lr = n.localRect();
  if (!n.hasRect()) lr = {-size.x / 2, -size.y / 2, size.x, size.y};
  const Vec2 pts[4] = {m.apply({lr.x, lr.y}), m.apply({lr.x + lr.w, lr.y}), m.apply({lr.x, lr.y + lr.h}),
                       m.apply({lr.x + lr.w, lr.y + lr.h})};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  const Camera* cam = canvas ? nullptr : Camera::main();
  for (Vec2 p : pts) {
    const Vec2 s = canvas ? canvas->toScreen(p) : cam ? cam->worldToScreen(p) : p;
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 screenPointOf(const Node& n) {
  const Canvas* canvas = nullptr;
  for (const Node* p = &n; p && !canvas; p = p->parent()) canvas = p->getComponent<Canvas>();
  const Affine2 m = n.localToWorld();
  const Vec2 c = m.apply(n.localRect().center());
  if (canvas) return canvas->toScreen(c);
  if (const Camera* cam = Camera::main()) return cam->worldToScreen(c);
  return c;
}

bool HitArea::containsScreenPoint(Vec2 s) const { return screenRect().contains(s); }

}  // namespace eng
