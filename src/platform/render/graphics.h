#pragma once
// Drawable components.
//   SpriteRenderer — a 2D sprite in world space (under the main camera).
//   ImageWidget    — a UI image filling its node's rectangle (under a Canvas).
//   TextLabel      — UI text inside its node's rectangle.
// All three have a colour that multiplies the image; a disabled component draws nothing.
// UI graphics with raycastTarget catch presses (see input/).

#include <string>

#include "platform/core/bitmap.h"
#include "platform/core/math.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"

namespace eng {

class SpriteRenderer : public Component {
 public:
  ImageRef sprite;
  Color color{};
  // Size in world units; (0,0) means the image's native size / pixelsPerUnit.
  Vec2 size{0, 0};
  float pixelsPerUnit{100};
  Vec2 drawSize() const;
};

class ImageWidget : public Component {
 public:
  ImageWidget() { traits_ |= kImageWidget; }
  ImageRef image;
  ImageRef overrideImage;  // shown instead of `image` while set
  Color color{};
  bool preserveAspect{false};
  bool raycastTarget{true};
  const ImageRef& shownImage() const { return overrideImage ? overrideImage : image; }
  // Sizes the node's rectangle to the shown image's native size.
  void setNativeSize();
};

class TextLabel : public Component {
 public:
  TextLabel() { traits_ |= kTextLabel; }
  std::string text;
  Color color{0, 0, 0, 1};
  float fontSize{24};  // canvas units
  bool bold{false};
  TextAlign align{TextAlign::Center};
  bool raycastTarget{false};
};

}  // namespace eng
