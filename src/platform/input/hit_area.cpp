/*
 * Turns the node's rectangle, or `size` around its origin, into a local area that HitArea's
 * screen, world and hit tests start from.
 */
#include "platform/input/hit_area.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"

namespace eng {

Rect HitArea::localArea() const {
  const Node& n = node();
  return n.hasRect() ? n.localRect() : Rect{-size.x / 2, -size.y / 2, size.x, size.y};
}

Rect HitArea::screenRect() const { return screenBounds(node(), localArea(), canvasOf(node())); }

Rect HitArea::worldBounds() const {
  const Rect s = screenRect();
  // Screen y runs down and world y up, so the corners can come back swapped; min and fabs keep the
  // result a proper rectangle.
  const Vec2 a = worldPointFromScreen({s.x, s.y});
  const Vec2 b = worldPointFromScreen({s.x + s.w, s.y + s.h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool HitArea::containsScreenPoint(Vec2 s) const { return screenRect().contains(s); }

bool HitArea::hitTest(Vec2 p, const WidgetFrame& f) const { return f.screenRect(localArea()).contains(p); }

Vec2 screenPointOf(const Node& n) {
  const Rect r = screenBounds(n, n.localRect(), canvasOf(n));
  return r.center();
}

}  // namespace eng
