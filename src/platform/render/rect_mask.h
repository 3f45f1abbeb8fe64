#pragma once
// Clips the node's descendants to the node's rectangle on screen: they are drawn, and can be
// pressed, only inside it. Masks nest: a masked node inside another is clipped to both. The
// node's own graphics are not clipped by its own mask.

#include "platform/input/widget.h"

namespace eng {

class RectMask : public Widget {
 public:
  RectMask() { roles_ = kClips; }
  // Extra room around the rectangle, in the node's own units (negative shrinks).
  Vec2 padding{0, 0};

  Rect clipRect(const WidgetFrame& frame) const override;
};

}  // namespace eng
