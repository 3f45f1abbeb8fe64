/*
 * Computes a widget rectangle's bounds on screen and tells whether a node holds a hovered control
 * that would take a press.
 */
#include "platform/input/widget.h"

#include <algorithm>

#include "platform/render/canvas.h"

namespace eng {

Rect WidgetFrame::screenRect(const Rect& lr) const {
  // All four corners are needed once the transform rotates: turned 45 degrees, a square's opposite
  // corners line up and would give zero width or height.
  const Vec2 pts[4] = {world.apply({lr.x, lr.y}), world.apply({lr.x + lr.w, lr.y}), world.apply({lr.x, lr.y + lr.h}),
                       world.apply({lr.x + lr.w, lr.y + lr.h})};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 p : pts) {
    // The canvas wins over the camera; with neither, world coordinates count as pixels.
    const Vec2 s = canvas ? canvas->toScreen(p) : camera ? camera->worldToScreen(p) : p;
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng

namespace eng {

bool hoveredControlOn(const Node& node) {
  for (const auto& c : node.components())
    if (c->hasTrait(Component::kWidget) && c->enabled()) {
      const auto* w = static_cast<const Widget*>(c.get());
      if (w->hovered() && w->showsHover() && w->acceptsPress()) return true;
    }
  return false;
}

}  // namespace eng
