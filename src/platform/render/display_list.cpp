/*
 * Records draw calls as commands, replays them into a real renderer, and finds the screen areas
 * where two recordings differ. Each draw call passes through push(), which captures the clip in
 * force, and finish(), which computes the bounds and discards a command that can't touch a pixel.
 * Those bounds carry the rest: changedRegions() builds its rectangles from them and replayRegion()
 * uses them to skip commands. If they were too small, stale pixels would remain on screen. The
 * order of commands is the painting order, so both replays keep it.
 */
#include "platform/render/display_list.h"

#include <algorithm>
#include <cmath>

namespace eng {

PixelRect PixelRect::united(const PixelRect& o) const {
  // An empty rectangle adds nothing, even if its x and y are set, so a union can be accumulated
  // from a default PixelRect.
  if (empty()) return o;
  if (o.empty()) return *this;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Rectangles that only share an edge give the default empty result, never a negative size.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
bool same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool same(const TextStyle& a, const TextStyle& b) {
  return a.pixelSize == b.pixelSize && a.bold == b.bold && a.align == b.align && a.wrapWidth == b.wrapWidth &&
         a.lineSpacing == b.lineSpacing && a.verticalAlign == b.verticalAlign;
}

// The whole-pixel rectangle covering `r`, grown by `margin` on every side.
PixelRect cover(const Rect& r, int margin) {
  // Rounds outwards: x 10.2 with width 5.5 spans 10.2 to 15.7, so it covers 10 to 16, and a margin
  // of 2 makes that 8 to 18.
  const int x0 = static_cast<int>(std::floor(r.x)) - margin, y0 = static_cast<int>(std::floor(r.y)) - margin;
  const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + margin, y1 = static_cast<int>(std::ceil(r.y + r.h)) + margin;
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The axis-aligned bounds of `r` turned by `deg` around its centre.
Rect turned(const Rect& r, float deg) {
  if (std::fabs(deg) < 0.01f) return r;
  const float a = deg * 3.14159265f / 180.0f;
  // Absolute values make the size right in every quadrant: 100x20 turned by 90 degrees becomes
  // 20x100 around the same centre.
  const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  const float w = r.w * c + r.h * s, h = r.w * s + r.h * c;
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  return {cx - w / 2, cy - h / 2, w, h};
}

// Margins, in pixels, by which a back-end may draw past a command's rectangle: positions are
// rounded to whole pixels, art within a pixel of its size is snapped to it, scaled and turned
// pictures are filtered across their edge, and a glyph may reach past its advance.
constexpr int kImageMargin = 2;
constexpr int kTextMargin = 3;
}  // namespace

bool DrawCommand::sameDrawing(const DrawCommand& o) const {
  // Cheap fields shared by every kind are compared first. Floats are compared exactly, so the
  // smallest movement counts as a change.
  if (kind != o.kind || clipped != o.clipped || !(bounds == o.bounds)) return false;
  if (clipped && !same(clip, o.clip)) return false;
  if (!same(color, o.color)) return false;
  switch (kind) {
    case Kind::Fill: return same(dst, o.dst);
    case Kind::Image:
    case Kind::AddImage:
      // A pending image differs even from itself, so its area is reported as changed in each
      // comparison until a frame records it with pixels.
      return !pending && !o.pending && imageId == o.imageId && same(dst, o.dst) && same(src, o.src) && rotation == o.rotation;
    case Kind::Text: return same(dst, o.dst) && same(style, o.style) && text == o.text;
  }
  return false;
}

void DisplayList::clear() {
  cmds_.clear();
  resetClip();
}

void DisplayList::swap(DisplayList& other) noexcept {
  cmds_.swap(other.cmds_);
  std::swap(clear_, other.clear_);
  std::swap(target_, other.target_);
}

void DisplayList::beginFrame(Color clear) {
  clear_ = clear;
  // The clear colour is forced opaque because replayRegion() paints it as an ordinary fill over
  // the previous frame's pixels.
  clear_.a = 1;
  cmds_.clear();
  resetClip();
}

// The returned reference points into cmds_ and is good only until the next push, which may move
// the commands.
DrawCommand& DisplayList::push(DrawCommand::Kind kind) {
  DrawCommand& c = cmds_.emplace_back();
  c.kind = kind;
  if (const Rect* clip = currentClip()) {
    c.clipped = true;
    c.clip = *clip;
  }
  return c;
}

// Must follow push() with no other push between, because the discard removes the last command. The
// caller must not use c afterwards.
void DisplayList::finish(DrawCommand& c, Rect bounds, int margin) {
  c.bounds = cover(bounds, margin);
  // The clip is rounded outwards too, so a partly covered edge pixel stays inside the bounds.
  if (c.clipped) c.bounds = c.bounds.intersected(cover(c.clip, 0));
  if (c.bounds.empty()) cmds_.pop_back();  // draws nothing anywhere
}

void DisplayList::pushImage(DrawCommand::Kind kind, const Image& image, const Rect& dst, float rotationDeg,
                            Color tint, const Rect& src) {
  if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0 || clippedAway()) return;
  DrawCommand& c = push(kind);
  c.image = &image;
  c.imageId = image.id;
  c.pending = image.pixelsPending;
  c.dst = dst;
  c.src = src;
  c.rotation = rotationDeg;
  c.color = tint;
  finish(c, turned(dst, rotationDeg), kImageMargin);
}

void DisplayList::drawImage(const Image& image, const Rect& dst, float rotationDeg, Color tint, const Rect& src) {
  pushImage(DrawCommand::Kind::Image, image, dst, rotationDeg, tint, src);
}

void DisplayList::addImage(const Image& image, const Rect& dst, float rotationDeg, Color tint, const Rect& src) {
  pushImage(DrawCommand::Kind::AddImage, image, dst, rotationDeg, tint, src);
}

void DisplayList::fillRect(const Rect& dst, Color color) {
  if (clippedAway() || dst.w <= 0 || dst.h <= 0) return;
  DrawCommand& c = push(DrawCommand::Kind::Fill);
  c.dst = dst;
  c.color = color;
  // A fill has no filtering, but a fractional edge may be rounded either way.
  finish(c, dst, 1);
}

void DisplayList::drawText(const std::string& text, const TextStyle& style, const Rect& box, Color color) {
  if (clippedAway() || text.empty()) return;
  DrawCommand& c = push(DrawCommand::Kind::Text);
  c.text = text;
  c.style = style;
  c.dst = box;
  c.color = color;
  // The block is placed in the box by the style's alignment, and may be larger than the box.
  const Vec2 size = measureText(text, style);
  // Centred placement is the default and the tests below override it per axis. A 140 wide text
  // centred in a 100 wide box at x 0 starts at -20, so the bounds must span -20 to 120 before the
  // margin.
  float x = box.x + (box.w - size.x) / 2, y = box.y + (box.h - size.y) / 2;
  if (style.align == TextAlign::Left) x = box.x;
  if (style.align == TextAlign::Right) x = box.x + box.w - size.x;
  if (style.verticalAlign == TextVAlign::Top) y = box.y;
  if (style.verticalAlign == TextVAlign::Bottom) y = box.y + box.h - size.y;
  const Rect block{x, y, size.x, size.y};
  const float x0 = std::min(box.x, block.x), y0 = std::min(box.y, block.y);
  const float x1 = std::max(box.x + box.w, block.x + block.w), y1 = std::max(box.y + box.h, block.y + block.h);
  // The margin grows with the glyphs: a pixel size of 32 gives 3 + 4 = 7.
  finish(c, {x0, y0, x1 - x0, y1 - y0}, kTextMargin + static_cast<int>(style.pixelSize / 8));
}

Vec2 DisplayList::measureText(const std::string& text, const TextStyle& style) {
  return target_ ? target_->measureText(text, style) : Vec2{0, 0};
}

float DisplayList::measureLine(const std::string& line, const TextStyle& style) {
  return target_ ? target_->measureLine(line, style) : 0;
}

namespace {
// Follows the image pointer, so a list may be replayed only while its recorded images are still
// alive. Comparing lists needs just the ids.
void issue(Renderer& r, const DrawCommand& c) {
  switch (c.kind) {
    case DrawCommand::Kind::Image: r.drawImage(*c.image, c.dst, c.rotation, c.color, c.src); break;
    case DrawCommand::Kind::AddImage: r.addImage(*c.image, c.dst, c.rotation, c.color, c.src); break;
    case DrawCommand::Kind::Fill: r.fillRect(c.dst, c.color); break;
    case DrawCommand::Kind::Text: r.drawText(c.text, c.style, c.dst, c.color); break;
  }
}
}  // namespace

void DisplayList::replay(Renderer& r) const {
  // Consecutive commands under the same clip share one push.
  bool open = false;
  Rect current{};
  for (const DrawCommand& c : cmds_) {
    // The old clip is closed before a new one opens, so clips never nest here. Commands clipped A,
    // A, none, B give one push for A, a pop, then a push for B.
    if (open && (!c.clipped || !same(c.clip, current))) {
      r.popClip();
      open = false;
    }
    if (c.clipped && !open) {
      r.pushClip(c.clip);
      current = c.clip;
      open = true;
    }
    issue(r, c);
  }
  if (open) r.popClip();
}

void DisplayList::replayRegion(Renderer& r, const PixelRect& region) const {
  if (region.empty()) return;
  r.pushClip(region.toRect());
  // Everything under the region is rebuilt from the clear colour up, since blending onto the old
  // pixels would apply translucent or additive commands twice.
  r.fillRect(region.toRect(), clear_);
  for (const DrawCommand& c : cmds_) {
    if (!c.bounds.intersects(region)) continue;
    if (c.clipped) r.pushClip(c.clip);
    issue(r, c);
    if (c.clipped) r.popClip();
  }
  r.popClip();
}

std::vector<PixelRect> DisplayList::changedRegions(const DisplayList& prev, const DisplayList& next, int width,
                                                   int height) {
  const auto& a = prev.cmds_;
  const auto& b = next.cmds_;
  const PixelRect screen{0, 0, width, height};
  std::vector<PixelRect> rects;
  const auto add = [&](const PixelRect& r) {
    const PixelRect c = r.intersected(screen);
    if (!c.empty()) rects.push_back(c);
  };
  // The clear colour shows wherever no command paints, so a change to it affects the whole screen.
  if (!same(prev.clear_, next.clear_)) return {screen};
  // What both frames begin and end with is the same; in between, commands are compared pair by
  // pair when as many were dropped as added, and otherwise all of them count.
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head].sameDrawing(b[head])) ++head;
  std::size_t tail = 0;
  // Limiting the tail to what the head left over stops a command being counted twice. From A, A to
  // A, A, A the head is 2 and the tail 0, which leaves one added command.
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail].sameDrawing(b[b.size() - 1 - tail]))
    ++tail;
  const std::size_t na = a.size() - head - tail, nb = b.size() - head - tail;
  if (na == nb) {
    for (std::size_t i = head; i < head + na; ++i)
      if (!a[i].sameDrawing(b[i])) {
        // The old bounds are needed to erase what was there, and the new ones to draw what
        // replaces it.
        add(a[i].bounds);
        add(b[i].bounds);
      }
  } else {
    // From A, B, C to A, B, X, C the head is 2 and the tail 1, so na is 0, nb is 1 and only the
    // bounds of X are added.
    for (std::size_t i = head; i < head + na; ++i) add(a[i].bounds);
    for (std::size_t i = head; i < head + nb; ++i) add(b[i].bounds);
  }
  // Overlapping rectangles are merged, so that no pixel is drawn twice and the set stays small.
  constexpr std::size_t kMaxRects = 8;
  bool merged = true;
  // The scan restarts after each merge because the larger rectangle may now overlap one already
  // passed. Every merge removes a rectangle, so the loop ends.
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        if (rects[i].intersects(rects[j])) {
          rects[i] = rects[i].united(rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  // Nine or more separate rectangles collapse into one that encloses them all, which redraws
  // unchanged pixels in exchange for fewer passes.
  if (rects.size() > kMaxRects) {
    PixelRect all;
    for (const PixelRect& r : rects) all = all.united(r);
    return {all};
  }
  return rects;
}

}  // namespace eng
