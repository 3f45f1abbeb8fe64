#pragma once
// HitArea makes a node without a graphic pressable and is what the engine's 2D point and area
// queries look at (world or canvas space, whichever the node is in). screenPointOf says where a
// press on any node lands.

#include "platform/core/math.h"
#include "platform/input/widget.h"

namespace eng {

// A pressable area: the node's rectangle (UI) or `size` centred on the node (world). It sits on
// one layer, which the 2D queries filter by.
class HitArea : public Widget {
 public:
  HitArea() {
    traits_ |= kHitArea;
    roles_ = kHitTest;
  }
  Vec2 size{1, 1};  // used when the node has no rectangle
  int layer{0};     // 0..31
  bool containsScreenPoint(Vec2 screen) const;
  Rect screenRect() const;  // in pixels
  // The area in the node's own space.
  Rect localArea() const;
  // Axis-aligned bounds in world units (through the main camera; canvas nodes included).
  Rect worldBounds() const;

  bool hitTest(Vec2 screenPoint, const WidgetFrame& frame) const override;
};

// Centre of a node's rectangle (UI) or of the node (world) in screen pixels: where a press on it
// lands. Used by scripted players and tests.
Vec2 screenPointOf(const Node& n);

}  // namespace eng
