#pragma once
// The drawing back-end. The engine walks the scene in tree order and issues these calls in
// pixel coordinates (origin top-left, y down). Images are uploaded to textures on first use
// and cached by image identity; text is rasterised by the back-end in the DejaVu family.
//
// Clipping: pushClip limits every later draw to a rectangle, intersected with the clips already
// pushed (so nested clips narrow); popClip undoes the last push. A clip's edges are rounded to
// whole pixels, so a clipped picture is cut exactly at them. The stack is empty at the start of
// every frame.
//
// Text: drawText lays out one or more lines (split at '\n'; with style.wrapWidth > 0 also
// wrapped between words to that width, a word wider than it broken between characters) and
// places the block in `box` by the style's horizontal and vertical alignment. measureText gives
// the size of that same block, so callers can check that a text fits its box.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/core/math.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  float pixelSize{24};
  bool bold{false};
  TextAlign align{TextAlign::Center};
  float wrapWidth{0};    // pixels; 0: no wrapping, each '\n'-separated line is drawn whole
  float lineSpacing{1};  // line advance as a multiple of the font's own line height
  TextVAlign verticalAlign{TextVAlign::Middle};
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
  virtual void drawText(const std::string& text, const TextStyle& style, const Rect& box, Color color) = 0;
  virtual Vec2 measureText(const std::string& text, const TextStyle& style) = 0;
  virtual void present() = 0;
  // Like drawImage, but adds the image's colour (times tint and alpha) to what is below instead
  // of covering it: a highlight that brightens a picture within its own shape. A back-end that
  // cannot blend so draws nothing.
  virtual void addImage(const Image& /*image*/, const Rect& /*dst*/, float /*rotationDeg*/, Color /*tint*/,
                        const Rect& /*src*/ = {}) {}

  // --- partial frames ---
  // Whether the target keeps the last presented frame's pixels, so that a frame may redraw only
  // some regions over it (a software frame does; swapped GPU buffers do not).
  virtual bool keepsFrame() const { return false; }
  // Begins a frame that redraws only some regions (no clear: the caller clears each region).
  virtual void beginPartialFrame() { resetClip(); }
  // Shows the frame where only `regions` (whole pixels) changed; a back-end that cannot update
  // parts of its target presents it all.
  virtual void presentRegions(const std::vector<Rect>& /*regions*/) { present(); }
  // Reads back the last frame; false if the back-end cannot.
  virtual bool readPixels(Bitmap& out) = 0;
  // Drops cached textures of images that are no longer alive.
  virtual void collectGarbage() {}

  // --- clipping ---
  virtual void pushClip(const Rect& clip);
  virtual void popClip();
  // The current clip (whole pixels), or null when nothing is clipped.
  const Rect* currentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }
  // True while the current clip leaves nothing to draw into.
  bool clippedAway() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }
  void resetClip();

  // --- text layout ---
  // Width in pixels of one line of text, unwrapped.
  virtual float measureLine(const std::string& line, const TextStyle& style);
  // The lines `text` is drawn as with this style.
  std::vector<std::string> layoutLines(const std::string& text, const TextStyle& style);

 protected:
  // Tells the back-end the clip to use from now on (null: none).
  virtual void applyClip(const Rect* /*clip*/) {}

 private:
  std::vector<Rect> clips_;
};

// Records nothing and draws nothing (tests that do not look at pixels). Text is measured as
// 0.55 of the pixel size per byte, one line 1.2 pixel sizes high.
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
  Vec2 measureText(const std::string& t, const TextStyle& s) override;
  float measureLine(const std::string& line, const TextStyle& s) override {
    return static_cast<float>(line.size()) * s.pixelSize * 0.55f;
  }
  void present() override { ++frames; }
  void presentRegions(const std::vector<Rect>&) override { ++frames; }
  bool readPixels(Bitmap&) override { return false; }
  int draws{0};
  int frames{0};

 private:
  int w_, h_;
};

}  // namespace eng
