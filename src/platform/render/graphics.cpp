/*
 * Turns a widget's properties and its per-frame WidgetFrame into renderer calls for world sprites,
 * UI images and UI text. Each draw takes the node's centre through the world transform to the
 * screen, scales the extents to pixels, and passes a rectangle built around that centre. Text goes
 * through styleAt and then fittedStyle, for drawing as well as measuring, so layout checks and the
 * drawn result share the same sizing rules. Nothing is cached between frames.
 */
#include "platform/render/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"

namespace eng {

Vec2 SpriteRenderer::drawSize() const {
  // One positive component is enough to override the native size, so {3, 0} is returned as it is,
  // with zero height. Otherwise a 200 pixel wide sprite at 100 pixels per unit is 2 units wide.
  if (size.x > 0 || size.y > 0) return size;
  if (!sprite) return {0, 0};
  return {sprite->nativeWidth / pixelsPerUnit, sprite->nativeHeight / pixelsPerUnit};
}

void SpriteRenderer::draw(Renderer& r, const WidgetFrame& f) {
  if (!sprite || (!f.camera && !f.canvas)) return;
  const Affine2& m = f.world;
  const Vec2 sz = drawSize();
  const Vec2 sc = m.scale();
  // Under a canvas its units are the canvas's (the camera's scale matches it only where the
  // canvas follows the window's height); in the world they are the camera's.
  const float ppu = f.canvas ? f.canvas->scaleFactor() : f.camera->pixelsPerUnit();
  const Vec2 centre = f.canvas ? f.canvas->toScreen({m.tx, m.ty}) : f.camera->worldToScreen({m.tx, m.ty});
  // The absolute values keep the extents positive when a scale component is negative.
  const float w = sz.x * std::fabs(sc.x) * ppu, h = sz.y * std::fabs(sc.y) * ppu;
  r.drawImage(*sprite, {centre.x - w / 2, centre.y - h / 2, w, h}, -m.rotationDegrees(), color);
}

void ImageWidget::setNativeSize() {
  const ImageRef& img = shownImage();
  if (!img) return;
  node().setSize({img->nativeWidth, img->nativeHeight});
}

void ImageWidget::draw(Renderer& r, const WidgetFrame& f) {
  const ImageRef& shown = shownImage();
  if (!f.canvas || color.a <= 0) return;
  const Affine2& m = f.world;
  const Rect lr = f.localRect();
  const Vec2 centre = f.canvas->toScreen(m.apply(lr.center()));
  const Vec2 sc = m.scale();
  float w = lr.w * std::fabs(sc.x) * f.canvas->scaleFactor();
  float h = lr.h * std::fabs(sc.y) * f.canvas->scaleFactor();
  const bool hover = hoverLook && hoveredControlOn(f.node);
  if (!shown) {
    Color c = color;
    if (hover)
      c = {c.r + (1 - c.r) * kHoverGlow, c.g + (1 - c.g) * kHoverGlow, c.b + (1 - c.b) * kHoverGlow, c.a};
    // With no image the widget is a plain colour block, and the node's rotation is not applied to
    // it.
    r.fillRect({centre.x - w / 2, centre.y - h / 2, w, h}, c);
    return;
  }
  if (preserveAspect && shown->nativeWidth > 0 && shown->nativeHeight > 0) {
    const float ar = shown->nativeWidth / shown->nativeHeight;
    // Only the side that is too long shrinks: a 100 by 100 box with a 2:1 image becomes 100 by 50,
    // still centred.
    if (w / h > ar) w = h * ar; else h = w / ar;
  }
  const Rect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  r.drawImage(*shown, dst, -m.rotationDegrees(), color);
  // The hover look: the face lit a little within its own shape.
  if (hover) r.addImage(*shown, dst, -m.rotationDegrees(), {color.r, color.g, color.b, color.a * kHoverGlow});
}

bool ImageWidget::hitTest(Vec2 p, const WidgetFrame& f) const {
  // The whole node rectangle catches presses, including the margins that preserveAspect leaves
  // empty.
  return raycastTarget && f.canvas && f.screenRect().contains(p);
}

TextStyle TextLabel::styleAt(float scale, Vec2 nodeScale) const {
  TextStyle st{fontSize * std::fabs(nodeScale.y) * scale, bold, align};
  st.lineSpacing = lineSpacing;
  st.verticalAlign = verticalAlign;
  if (wrap) st.wrapWidth = std::max(1.0f, node().size().x * std::fabs(nodeScale.x) * scale);
  return st;
}

TextStyle TextLabel::fittedStyle(Renderer& r, float scale, Vec2 nodeScale) const {
  TextStyle st = styleAt(scale, nodeScale);
  if (!shrinkToFit || wrap || text.empty()) return st;
  const float room = node().size().x * std::fabs(nodeScale.x) * scale;
  const float need = r.measureText(text, st).x;
  // Past this line need > room > 0, so the division below is defined and the size can only go
  // down: 36 pixels with need 300 and room 200 gives 24.
  if (room <= 0 || need <= room) return st;
  st.pixelSize = std::max(1.0f, std::floor(st.pixelSize * room / need));
  // Fonts come in whole pixel sizes, whose widths are not quite in proportion: a size or two less.
  for (int i = 0; i < 4 && st.pixelSize > 1 && r.measureText(text, st).x > room; ++i) st.pixelSize -= 1;
  return st;
}

Vec2 TextLabel::measure(Renderer& r, float scale) const {
  // Guards the divisions that turn pixels back into canvas units.
  if (scale <= 0) return {0, 0};
  const Vec2 px = r.measureText(text, fittedStyle(r, scale));
  return {px.x / scale, px.y / scale};
}

bool TextLabel::fitsRect(Renderer& r, float scale) const {
  const Vec2 need = measure(r, scale);
  const Vec2 have = node().size();
  // Half a canvas unit of slack absorbs rounding in the measured size.
  return need.x <= have.x + 0.5f && need.y <= have.y + 0.5f;
}

void TextLabel::draw(Renderer& r, const WidgetFrame& f) {
  if (!f.canvas || text.empty() || color.a <= 0) return;
  const Affine2& m = f.world;
  const Rect lr = f.localRect();
  const Vec2 sc = m.scale();
  const float k = f.canvas->scaleFactor();
  const Vec2 centre = f.canvas->toScreen(m.apply(lr.center()));
  const float w = lr.w * std::fabs(sc.x) * k, h = lr.h * std::fabs(sc.y) * k;
  r.drawText(text, fittedStyle(r, k, sc), {centre.x - w / 2, centre.y - h / 2, w, h}, color);
}

bool TextLabel::hitTest(Vec2 p, const WidgetFrame& f) const {
  return raycastTarget && f.canvas && f.screenRect().contains(p);
}

}  // namespace eng
