/*
 * Checks picture addresses by their scheme and settles which image an entry shows. fromJob passes
 * on a decoded image, or logs the reason and falls back to placeholder, which paints its card
 * pixel by pixel on first use and shares it afterwards.
 */
#include "promo/promo_picture.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdint>

#include "platform/log/log.h"

namespace bg {

bool PromoPicture::isWebAddress(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWithNoCase("http://") || startsWithNoCase("https://");
}

namespace {

// A quiet slate card with a soft vignette and a faint picture glyph: reads as "no picture"
// without looking broken.
eng::Bitmap paintPlaceholder(int w, int h) {
  eng::Bitmap b(w, h);
  const float cx = w * 0.5f, cy = h * 0.5f;
  const float glyph = std::min(w, h) * 0.18f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
      const float vignette = 1.0f - 0.25f * std::min(1.0f, dx * dx * 0.6f + dy * dy * 0.6f);
      const float t = float(y) / h;
      float r = (74 - 14 * t) * vignette, g = (82 - 14 * t) * vignette, bl = (96 - 12 * t) * vignette;
      // The glyph: a rounded frame with a small hill inside, anti-aliased by distance.
      const float gx = std::fabs(x + 0.5f - cx), gy = std::fabs(y + 0.5f - cy);
      // Negative inside the glyph's box and 0 on its outline. At 480 x 320 glyph is 57.6, so the
      // box reaches about 75 pixels sideways and 58 up and down.
      const float edge = std::max(gx - glyph * 1.3f, gy - glyph);
      const float frame = std::clamp(1.5f - std::fabs(edge + 3.0f), 0.0f, 1.0f);
      // y grows downward: the peak lies 0.3 glyph above the centre and the slopes meet the base
      // 0.6 below it.
      const float hillY = cy + glyph * 0.6f - std::max(0.0f, glyph * 0.9f - gx * 0.9f);
      const float hill = (edge < -3.5f) ? std::clamp((y + 0.5f - hillY) + 0.5f, 0.0f, 1.0f) : 0.0f;
      const float ink = std::max(frame, hill) * 0.35f;
      r += (200 - r) * ink;
      g += (206 - g) * ink;
      bl += (214 - bl) * ink;
      std::uint8_t* p = b.pixel(x, y);
      p[0] = std::uint8_t(std::clamp(r, 0.0f, 255.0f));
      p[1] = std::uint8_t(std::clamp(g, 0.0f, 255.0f));
      p[2] = std::uint8_t(std::clamp(bl, 0.0f, 255.0f));
      p[3] = 255;
    }
  return b;
}

}  // namespace

eng::ImageRef PromoPicture::placeholder() {
  static const eng::ImageRef img = eng::makeImage("promotion placeholder", paintPlaceholder(480, 320));
  return img;
}

eng::ImageRef PromoPicture::fromJob(const eng::ImageDecoder::Job& job) {
  if (job.image) return job.image;
  eng::logInfo("promotion picture replaced by a placeholder: " + job.why);
  return placeholder();
}

}  // namespace bg
