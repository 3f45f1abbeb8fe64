/*
 * Grows the node's local rectangle by the padding, then maps it to screen.
 */
#include "platform/render/rect_mask.h"

namespace eng {

Rect RectMask::clipRect(const WidgetFrame& f) const {
  Rect r = f.node.localRect();
  r = {r.x - padding.x, r.y - padding.y, r.w + 2 * padding.x, r.h + 2 * padding.y};
  return f.screenRect(r);
}

}  // namespace eng
