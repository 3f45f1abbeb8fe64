#pragma once
// The drawing back-end. The engine walks the scene in tree order and issues these calls in
// pixel coordinates (origin top-left, y down). Images are uploaded to textures on first use
// and cached by image identity; text is rasterised by the back-end in the DejaVu family.

#include <memory>
#include <string>

#include "platform/core/bitmap.h"
#include "platform/core/math.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float pixelSize{24};
  bool bold{false};
  TextAlign align{TextAlign::Center};
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void beginFrame(Color clear) = 0;
  // Draws `image` into `dst` (pixels), rotated by `rotationDeg` clockwise on screen around the
  // centre of dst, multiplied by `tint` (alpha included). `src` selects a sub-rectangle in
  // image pixels (empty = whole image).
  virtual void drawImage(const Image& image, const Rect& dst, float rotationDeg, Color tint,
                         const Rect& src = {}) = 0;
  virtual void fillRect(const Rect& dst, Color color) = 0;
  // Draws one or more lines of text inside `box`, vertically centred.
  virtual void drawText(const std::string& text, const TextStyle& style, const Rect& box, Color color) = 0;
  virtual Vec2 measureText(const std::string& text, const TextStyle& style) = 0;
  virtual void present() = 0;
  // Reads back the last frame; false if the back-end cannot.
  virtual bool readPixels(Bitmap& out) = 0;
  // Drops cached textures of images that are no longer alive.
  virtual void collectGarbage() {}
};

// Records nothing and draws nothing (tests that do not look at pixels).
class NullRenderer : public Renderer {
 public:
  NullRenderer(int w = 1280, int h = 720) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  void setSize(int w, int h) { w_ = w; h_ = h; }
  void beginFrame(Color) override { draws = 0; }
  void drawImage(const Image&, const Rect&, float, Color, const Rect&) override { ++draws; }
  void fillRect(const Rect&, Color) override { ++draws; }
  void drawText(const std::string&, const TextStyle&, const Rect&, Color) override { ++draws; }
  Vec2 measureText(const std::string& t, const TextStyle& s) override {
    return {static_cast<float>(t.size()) * s.pixelSize * 0.55f, s.pixelSize * 1.2f};
  }
  void present() override { ++frames; }
  bool readPixels(Bitmap&) override { return false; }
  int draws{0};
  int frames{0};

 private:
  int w_, h_;
};

}  // namespace eng
