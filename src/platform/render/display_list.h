#pragma once
// A frame's drawing as a list of commands, and what changed between two frames.
//
// The engine walks the scene into a DisplayList each frame instead of drawing straight away.
// Recording is cheap (the widgets only compute rectangles); rasterising is what costs. Comparing
// the list with the last frame's tells the engine whether the picture changed at all and, if it
// did, which screen regions: those covered by a command that appeared, disappeared or differs,
// before or after. Because every draw goes through this list, nothing that alters the picture
// (a transform, an image, a colour, a text, an activation, a canvas's layout, the window's size)
// can escape it, whichever way the state was written.
//
// Each command keeps the clip it was issued under and conservative screen bounds (whole pixels,
// grown by the filtering and rounding margins of the back-ends, cut by its clip): outside them
// it leaves no pixel. Replaying a command under a further clip therefore gives, inside that
// clip, exactly the pixels of the full frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace eng {

// A rectangle in whole pixels.
struct PixelRect {
  int x{0}, y{0}, w{0}, h{0};
  bool empty() const { return w <= 0 || h <= 0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  bool intersects(const PixelRect& o) const {
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  PixelRect united(const PixelRect& o) const;
  PixelRect intersected(const PixelRect& o) const;
  Rect toRect() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)}; }
  bool operator==(const PixelRect&) const = default;
};

struct DrawCommand {
  enum class Kind : std::uint8_t { Image, AddImage, Fill, Text };
  Kind kind{Kind::Fill};
  const Image* image{nullptr};  // valid during the frame that recorded it only
  std::uint64_t imageId{0};     // what comparisons look at: ids are never reused
  bool pending{false};          // the image had no pixels yet: never the same drawing as another
  Rect dst{}, src{};
  float rotation{0};
  Color color{};
  std::string text;
  TextStyle style{};
  bool clipped{false};
  Rect clip{};
  PixelRect bounds{};

  bool sameDrawing(const DrawCommand& o) const;
};

class DisplayList : public Renderer {
 public:
  // `target` answers the size and text measurements (and is what the list is replayed into).
  explicit DisplayList(Renderer* target = nullptr) : target_(target) {}
  void setTarget(Renderer* target) { target_ = target; }

  void clear();
  const std::vector<DrawCommand>& commands() const { return cmds_; }
  Color clearColor() const { return clear_; }
  void swap(DisplayList& other) noexcept;

  // Replays every command into `r` (all of them: the caller has begun the frame).
  void replay(Renderer& r) const;
  // Replays into `r`, limited to `region`: only commands whose bounds reach it, each under its
  // own clip narrowed to the region. The region is first cleared to the frame's colour.
  void replayRegion(Renderer& r, const PixelRect& region) const;

  // The regions where `next` differs from `prev`, as a few non-overlapping rectangles inside a
  // `width` x `height` screen.
  static std::vector<PixelRect> changedRegions(const DisplayList& prev, const DisplayList& next, int width,
                                               int height);

  // --- Renderer ---
  int width() const override { return target_ ? target_->width() : 0; }
  int height() const override { return target_ ? target_->height() : 0; }
  void beginFrame(Color clear) override;
  void drawImage(const Image& image, const Rect& dst, float rotationDeg, Color tint, const Rect& src = {}) override;
  void addImage(const Image& image, const Rect& dst, float rotationDeg, Color tint, const Rect& src = {}) override;
  void fillRect(const Rect& dst, Color color) override;
  void drawText(const std::string& text, const TextStyle& style, const Rect& box, Color color) override;
  Vec2 measureText(const std::string& text, const TextStyle& style) override;
  float measureLine(const std::string& line, const TextStyle& style) override;
  void present() override {}
  bool readPixels(Bitmap&) override { return false; }

 private:
  DrawCommand& push(DrawCommand::Kind kind);
  void finish(DrawCommand& c, Rect bounds, int margin);
  void pushImage(DrawCommand::Kind kind, const Image& image, const Rect& dst, float rotationDeg, Color tint,
                 const Rect& src);
  Renderer* target_;
  std::vector<DrawCommand> cmds_;
  Color clear_{0, 0, 0, 1};
};

}  // namespace eng
