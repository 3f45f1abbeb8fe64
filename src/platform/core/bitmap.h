#pragma once
// An image in memory: 8-bit RGBA, straight alpha, rows top to bottom, no padding.
// Procedural art is painted into bitmaps and decoded downloads arrive as bitmaps; the
// renderer turns them into textures when they are first drawn.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Bitmap {
  int width{0};
  int height{0};
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const std::uint8_t* pixel(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

// An image as the scene uses it: a bitmap plus the size it is shown at by default
// ("native size", in canvas units). Shared, immutable once made; the renderer keeps the
// texture it uploads keyed by the image's address.
// Images are also made on the picture decoder's worker thread, hence the atomic counter.
inline std::uint64_t nextImageId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

struct Image {
  std::uint64_t id{nextImageId()};  // unique per image; the renderer keys its textures by it
  std::string name;
  // The pixels. A deferred image (makeDeferredImage) has none until pixels() is first asked.
  mutable Bitmap bitmap;
  float nativeWidth{0};
  float nativeHeight{0};
  // Paints a deferred image; cleared once used. A painter whose pixels are not ready yet (a
  // kept picture still decoding on the worker) puts itself back and returns none: the image
  // then has no pixels this time and is asked again the next.
  mutable std::function<Bitmap()> painter;
  // Set while its pixels were asked for and are not ready yet: a frame that drew it drew
  // nothing of it, so the next frame must draw it again.
  mutable bool pixelsPending{false};

  const Bitmap& pixels() const {
    if (painter) {
      const std::function<Bitmap()> paint = std::move(painter);
      painter = nullptr;
      bitmap = paint();
    }
    return bitmap;
  }
};
using ImageRef = std::shared_ptr<const Image>;

// Builds an image whose native size equals its pixel size divided by `pixelsPerUnit`.
inline ImageRef makeImage(std::string name, Bitmap bmp, float pixelsPerUnit = 1.0f) {
  auto img = std::make_shared<Image>();
  img->name = std::move(name);
  img->nativeWidth = bmp.width / pixelsPerUnit;
  img->nativeHeight = bmp.height / pixelsPerUnit;
  img->bitmap = std::move(bmp);
  return img;
}

// An image painted only when its pixels are first needed (when it is first drawn): for art
// that may never be shown, such as the board themes a game did not draw. Its native size is
// known at once: `widthUnits` x `heightUnits`, rounded to whole pixels at `pixelsPerUnit` the
// way the painter will round them.
inline ImageRef makeDeferredImage(std::string name, float widthUnits, float heightUnits, float pixelsPerUnit,
                                  std::function<Bitmap()> paint) {
  auto img = std::make_shared<Image>();
  img->name = std::move(name);
  const float s = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  img->nativeWidth = std::max(1L, std::lround(widthUnits * s)) / s;
  img->nativeHeight = std::max(1L, std::lround(heightUnits * s)) / s;
  img->painter = std::move(paint);
  return img;
}

}  // namespace eng
