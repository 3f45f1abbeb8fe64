#pragma once
// The rectangle of a UI node, as in common UI toolkits: anchors in the parent's rectangle
// (0..1 on each axis), a pivot (0..1 of the node's own size), the anchored position (offset of
// the pivot from the anchor reference point) and the size delta (size beyond the anchors'
// span). With both anchors at one point, sizeDelta is simply the size.

#include "platform/core/math.h"

namespace eng {

struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  static RectTransform centered(Vec2 pos, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size}; }
  static RectTransform stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
  static RectTransform anchored(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    return {anchor, anchor, pivot, pos, size};
  }
};

}  // namespace eng
