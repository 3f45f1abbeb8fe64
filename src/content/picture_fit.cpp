/*
 * Recomputes the node's rectangle only when the shown image or the parent's size differs from the
 * last fit.
 */
#include "content/picture_fit.h"

#include <algorithm>

namespace content {

void PictureFit::fit() {
  auto* w = node().getComponent<eng::ImageWidget>();
  eng::Node* parent = node().parent();
  if (!w || !parent) return;
  const eng::ImageRef& shown = w->shownImage();
  const eng::Vec2 ps = parent->size();
  if (shown.get() == fitted_ && ps.x == parentSize_.x && ps.y == parentSize_.y) return;
  fitted_ = shown.get();
  parentSize_ = ps;
  eng::Vec2 size{ps.x * area.x, ps.y * area.y};
  if (shown && shown->nativeWidth > 0 && shown->nativeHeight > 0) {
    const float ar = shown->nativeWidth / shown->nativeHeight;
    // An area of 920 by 460 and a square picture give 2 > 1, so the width shrinks to 460.
    if (size.x / std::max(size.y, 1.0f) > ar) {
      size.x = size.y * ar;
    } else {
      size.y = size.x / ar;
    }
  }
  node().setRect(eng::RectTransform::centered({0, 0}, size));
}

}  // namespace content
