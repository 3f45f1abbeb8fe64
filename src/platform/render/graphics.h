#pragma once
// Drawable widgets (input/widget.h).
//   SpriteRenderer — a 2D sprite in world space (under the main camera).
//   ImageWidget    — a UI image filling its node's rectangle (under a Canvas).
//   TextLabel      — UI text inside its node's rectangle: one line per '\n' by default, or
//                    wrapped to the rectangle's width (`wrap`), with line spacing and alignment.
// All three have a colour that multiplies the image; a disabled component draws nothing.
// UI graphics with raycastTarget catch presses (see input/button.h). An ImageWidget on the node
// of a hovered control (input/widget.h) draws a little brighter: its hover look.

#include <string>

#include "platform/core/bitmap.h"
#include "platform/core/math.h"
#include "platform/input/widget.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"

namespace eng {

class SpriteRenderer : public Widget {
 public:
  SpriteRenderer() { roles_ = kDraws; }
  ImageRef sprite;
  Color color{};
  // Size in world units; (0,0) means the image's native size / pixelsPerUnit.
  Vec2 size{0, 0};
  float pixelsPerUnit{100};
  Vec2 drawSize() const;

  void draw(Renderer& renderer, const WidgetFrame& frame) override;
};

class ImageWidget : public Widget {
 public:
  ImageWidget() {
    traits_ |= kImageWidget;
    roles_ = kDraws | kHitTest;
  }
  ImageRef image;
  ImageRef overrideImage;  // shown instead of `image` while set
  Color color{};
  bool preserveAspect{false};
  bool raycastTarget{true};
  // Whether a hovered control on the same node lights this image up (the hover look).
  bool hoverLook{true};
  // How much of its own colour a hovered face adds to itself.
  static constexpr float kHoverGlow = 0.14f;
  const ImageRef& shownImage() const { return overrideImage ? overrideImage : image; }
  // Sizes the node's rectangle to the shown image's native size.
  void setNativeSize();

  void draw(Renderer& renderer, const WidgetFrame& frame) override;
  bool hitTest(Vec2 screenPoint, const WidgetFrame& frame) const override;
};

class TextLabel : public Widget {
 public:
  TextLabel() { roles_ = kDraws | kHitTest; }
  std::string text;
  Color color{0, 0, 0, 1};
  float fontSize{24};  // canvas units
  bool bold{false};
  TextAlign align{TextAlign::Center};
  bool raycastTarget{false};
  bool wrap{false};        // break lines to fit the rectangle's width
  // Unwrapped text wider than the rectangle is drawn (and measured) at the smaller size that
  // fits its width, never larger than fontSize: for texts made of outside data (names, moves)
  // whose length no layout can know.
  bool shrinkToFit{false};
  float lineSpacing{1};    // line advance as a multiple of the font's line height
  TextVAlign verticalAlign{TextVAlign::Middle};

  // The size of the text as drawn at canvas scale `scale`, in canvas units (wrapped to the
  // rectangle's width when `wrap` is set), and whether it fits the rectangle.
  Vec2 measure(Renderer& renderer, float scale = 1) const;
  bool fitsRect(Renderer& renderer, float scale = 1) const;
  // The style the text is drawn with at canvas scale `scale` and node scale `nodeScale` (before
  // shrinkToFit, which needs the renderer: see fittedStyle).
  TextStyle styleAt(float scale, Vec2 nodeScale = {1, 1}) const;
  // styleAt, made smaller where shrinkToFit asks for it.
  TextStyle fittedStyle(Renderer& renderer, float scale, Vec2 nodeScale = {1, 1}) const;

  void draw(Renderer& renderer, const WidgetFrame& frame) override;
  bool hitTest(Vec2 screenPoint, const WidgetFrame& frame) const override;
};

}  // namespace eng
