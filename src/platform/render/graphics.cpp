#include "platform/render/graphics.h"

namespace eng {

Vec2 SpriteRenderer::drawSize() const {
  if (size.x > 0 || size.y > 0) return size;
  if (!sprite) return {0, 0};
  return {sprite->nativeWidth / pixelsPerUnit, sprite->nativeHeight / pixelsPerUnit};
}

void ImageWidget::setNativeSize() {
  const ImageRef& img = shownImage();
  if (!img) return;
  node().setSize({img->nativeWidth, img->nativeHeight});
}

}  // namespace eng
