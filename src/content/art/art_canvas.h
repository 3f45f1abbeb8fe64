#pragma once
// A bitmap being painted for one art image, with the unit <-> pixel conversion the art
// functions share: callers think in canvas units measured from the image's top-left corner
// (y down, as in the bitmap), the canvas multiplies by pxPerUnit.

#include <string>
#include <utility>

#include "platform/core/bitmap.h"
#include "platform/render/painter.h"

namespace content {

class ArtCanvas {
 public:
  ArtCanvas(float widthUnits, float heightUnits, float pxPerUnit)
      : s_(pxPerUnit > 0 ? pxPerUnit : 1.0f),
        bmp_(std::max(1, static_cast<int>(std::lround(widthUnits * s_))),
             std::max(1, static_cast<int>(std::lround(heightUnits * s_)))),
        painter_(bmp_) {}
  ArtCanvas(const ArtCanvas&) = delete;
  ArtCanvas& operator=(const ArtCanvas&) = delete;

  float scale() const { return s_; }
  eng::Bitmap& bitmap() { return bmp_; }
  eng::Painter& painter() { return painter_; }
  float widthUnits() const { return bmp_.width / s_; }
  float heightUnits() const { return bmp_.height / s_; }

  float px(float units) const { return units * s_; }
  eng::Vec2 pt(float x, float y) const { return {x * s_, y * s_}; }
  eng::Vec2 pt(eng::Vec2 u) const { return {u.x * s_, u.y * s_}; }
  eng::Rect rect(float x, float y, float w, float h) const { return {x * s_, y * s_, w * s_, h * s_}; }
  eng::Rect rect(eng::Rect u) const { return rect(u.x, u.y, u.w, u.h); }

  // A blank bitmap of the same size, for shapes whose shadow is wanted.
  eng::Bitmap blank() const { return eng::Bitmap(bmp_.width, bmp_.height); }
  // Paints `shape(Painter&)` into a scratch layer and composites its blurred shadow, offset by
  // `offsetUnits`, under whatever is painted next.
  template <class Shape>
  void castShadow(Shape&& shape, eng::Vec2 offsetUnits, float sigmaUnits, eng::Color color) {
    eng::Bitmap layer = blank();
    eng::Painter p(layer);
    shape(p);
    eng::Bitmap sh = eng::shadowOf(layer, sigmaUnits * s_, color);
    eng::composite(bmp_, sh, static_cast<int>(std::lround(offsetUnits.x * s_)),
                   static_cast<int>(std::lround(offsetUnits.y * s_)));
  }

  eng::ImageRef finish(std::string name) { return eng::makeImage(std::move(name), std::move(bmp_), s_); }

 private:
  float s_;
  eng::Bitmap bmp_;
  eng::Painter painter_;
};

}  // namespace content
