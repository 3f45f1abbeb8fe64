/*
 * Keeps each clip already intersected with those around it, and breaks text into lines using
 * widths the back-end measures.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text_wrap.h"

namespace eng {

void Renderer::pushClip(const Rect& c) {
  // Edges are rounded, not sizes, so neighbours still meet: x 0.4, w 10.4 spans 0 to 11.
  float x0 = std::round(c.x), y0 = std::round(c.y);
  float x1 = std::round(c.x + c.w), y1 = std::round(c.y + c.h);
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    x0 = std::max(x0, o.x);
    y0 = std::max(y0, o.y);
    x1 = std::min(x1, o.x + o.w);
    y1 = std::min(y1, o.y + o.h);
  }
  // Disjoint clips are still pushed, at zero size, so pops stay matched.
  clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
  applyClip(&clips_.back());
}

void Renderer::popClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  applyClip(currentClip());
}

void Renderer::resetClip() {
  if (clips_.empty()) return;
  clips_.clear();
  applyClip(nullptr);
}

// A measureText that calls this needs its own measureLine override, or the two recurse.
float Renderer::measureLine(const std::string& line, const TextStyle& style) {
  TextStyle one = style;
  one.wrapWidth = 0;
  return measureText(line, one).x;
}

std::vector<std::string> Renderer::layoutLines(const std::string& text, const TextStyle& style) {
  return wrapText(text, style.wrapWidth, [&](const std::string& s) { return measureLine(s, style); });
}

Vec2 NullRenderer::measureText(const std::string& t, const TextStyle& s) {
  float w = 0;
  const auto lines = layoutLines(t, s);
  for (const auto& l : lines) w = std::max(w, measureLine(l, s));
  const float lineH = s.pixelSize * 1.2f;
  // Two lines at 20 pixels, spacing 1.5: 24 + 36 = 60.
  return {w, lineH + lineH * s.lineSpacing * static_cast<float>(lines.size() - 1)};
}

}  // namespace eng
