#pragma once
// A small anti-aliased software painter over eng::Bitmap, used to draw all procedural art at
// start-up.
//
// Coordinates are bitmap pixels with float precision: x right, y DOWN, pixel (i, j) covers
// [i, i+1) x [j, j+1) and its centre is (i + 0.5, j + 0.5). Every shape is described by a
// signed distance (negative inside, in pixels) and its edge coverage is clamp(0.5 - d, 0, 1),
// which gives a one-pixel analytic anti-aliased edge without supersampling. Colours are
// straight alpha; drawing composites source-over onto the bitmap.
//
// Paint is a function of position: a solid colour, a linear or radial gradient, or any
// callable. Helpers around it: deterministic value noise / fbm for grain, a three-pass box blur
// (a close gaussian) for soft shadows, compositing one bitmap onto another, tinting, scaled
// drawing and a directional (motion) blur.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/core/math.h"

namespace eng {

struct GradientStop {
  float t{0};
  Color color{};
};

// What a shape is filled with, evaluated at each pixel centre.
class Paint {
 public:
  Paint() = default;
  Paint(Color c) : kind_(Kind::Solid), color_(c) {}  // NOLINT: a colour is a paint
  static Paint solid(Color c) { return Paint(c); }
  // Colour along p0 -> p1, clamped before p0 and after p1.
  static Paint linear(Vec2 p0, Vec2 p1, std::vector<GradientStop> stops);
  // Colour by distance from `centre`, t = distance / radius (radii may differ per axis).
  static Paint radial(Vec2 centre, float radius, std::vector<GradientStop> stops);
  static Paint radial(Vec2 centre, Vec2 radii, std::vector<GradientStop> stops);
  static Paint custom(std::function<Color(float x, float y)> fn);

  Color at(float x, float y) const;
  bool isSolid() const { return kind_ == Kind::Solid; }

 private:
  enum class Kind { Solid, Linear, Radial, Custom };
  Color sample(float t) const;
  Kind kind_{Kind::Solid};
  Color color_{};
  Vec2 p0_{}, d_{};  // linear: start and (p1 - p0) / |p1 - p0|^2; radial: centre and 1 / radii
  std::vector<GradientStop> stops_;
  std::function<Color(float, float)> fn_;
};

// Samples a gradient's stops at t (stops sorted by t; clamped at both ends).
Color sampleStops(const std::vector<GradientStop>& stops, float t);
inline Color mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// Multiplies the colour channels (not alpha) by k and clamps.
inline Color shade(Color c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// Composites straight-alpha colour `c` with coverage `cov` onto one RGBA8 pixel (source-over).
[[gnu::always_inline]] inline void blendPixel(std::uint8_t* p, Color c, float cov) {
  float a = c.a * cov;
  if (a <= 0.0f) return;
  float r = std::clamp(c.r, 0.0f, 1.0f) * 255.0f, g = std::clamp(c.g, 0.0f, 1.0f) * 255.0f,
        b = std::clamp(c.b, 0.0f, 1.0f) * 255.0f;
  if (a >= 0.999f || p[3] == 0) {
    p[0] = static_cast<std::uint8_t>(r + 0.5f);
    p[1] = static_cast<std::uint8_t>(g + 0.5f);
    p[2] = static_cast<std::uint8_t>(b + 0.5f);
    p[3] = static_cast<std::uint8_t>(std::min(a, 1.0f) * 255.0f + 0.5f);
    return;
  }
  if (p[3] == 255) {  // opaque destination: plain lerp, stays opaque
    p[0] = static_cast<std::uint8_t>(p[0] + (r - p[0]) * a + 0.5f);
    p[1] = static_cast<std::uint8_t>(p[1] + (g - p[1]) * a + 0.5f);
    p[2] = static_cast<std::uint8_t>(p[2] + (b - p[2]) * a + 0.5f);
    return;
  }
  float da = p[3] * (1.0f / 255.0f);
  float k = da * (1.0f - a);
  float oa = a + k;
  float inv = 1.0f / oa;
  p[0] = static_cast<std::uint8_t>((r * a + p[0] * k) * inv + 0.5f);
  p[1] = static_cast<std::uint8_t>((g * a + p[1] * k) * inv + 0.5f);
  p[2] = static_cast<std::uint8_t>((b * a + p[2] * k) * inv + 0.5f);
  p[3] = static_cast<std::uint8_t>(std::min(oa * 255.0f + 0.5f, 255.0f));
}

// Signed distances (pixels, negative inside) of the basic shapes, usable in custom fills.
namespace sdf {
float circle(Vec2 p, Vec2 c, float r);
float ellipse(Vec2 p, Vec2 c, Vec2 radii);
inline float roundedRect(Vec2 p, Rect r, float radius) {
  radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
  float hx = r.w * 0.5f, hy = r.h * 0.5f;
  float qx = std::fabs(p.x - (r.x + hx)) - hx + radius;
  float qy = std::fabs(p.y - (r.y + hy)) - hy + radius;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
float segment(Vec2 p, Vec2 a, Vec2 b);  // unsigned distance to the segment
float polygon(Vec2 p, std::span<const Vec2> pts);
}  // namespace sdf

class Painter {
 public:
  explicit Painter(Bitmap& target) : bmp_(target) {}
  Bitmap& target() { return bmp_; }
  int width() const { return bmp_.width; }
  int height() const { return bmp_.height; }

  // Overall opacity multiplied into everything drawn afterwards (1 = as painted).
  void setOpacity(float o) { opacity_ = std::clamp(o, 0.0f, 1.0f); }
  // Limits everything drawn afterwards to the pixel rows [y0, y1) (all rows by default). Each
  // shape is worked out as without the window, so a picture made of these drawing calls alone
  // can be painted a band of rows at a time, by the same calls under each band's window, into
  // exactly the pixels of painting it whole (sliced_paint.h).
  void setRowWindow(int y0, int y1) {
    rowLo_ = std::max(0, y0);
    rowHi_ = std::max(rowLo_, y1);
  }

  void clear(Color c);  // replaces every pixel (no blending)
  void fillRect(Rect r, const Paint& paint);
  // Soft shadow of a rounded rect: `color` fading out over `softness` pixels across the edge.
  // Pixels deeper inside than `hollow` are left alone (they end up under the shape anyway).
  void softRoundedRect(Rect r, float radius, float softness, Color color, float hollow = 1e9f);
  void softCircle(Vec2 c, float r, float softness, Color color);
  void fillRoundedRect(Rect r, float radius, const Paint& paint);
  void strokeRoundedRect(Rect r, float radius, float width, const Paint& paint);  // centred on the edge
  // A soft band just inside the rounded rect's edge: `color` at the edge fading to nothing
  // `depth` pixels inwards (an inner shadow / recess).
  void innerShadowRoundedRect(Rect r, float radius, float depth, Color color);
  void fillCircle(Vec2 c, float r, const Paint& paint);
  void fillEllipse(Vec2 c, Vec2 radii, const Paint& paint);
  void fillRing(Vec2 c, float innerR, float outerR, const Paint& paint);
  void fillPolygon(std::span<const Vec2> pts, const Paint& paint);
  void fillTriangle(Vec2 a, Vec2 b, Vec2 c, const Paint& paint);
  void line(Vec2 a, Vec2 b, float width, const Paint& paint);  // round caps
  void polyline(std::span<const Vec2> pts, float width, const Paint& paint);  // round joins
  // An arc of a circle (angles in radians, 0 = +x, growing clockwise on screen), round caps.
  void arc(Vec2 c, float r, float a0, float a1, float width, const Paint& paint);

  // Generic fill: `dist(Vec2 p) -> float` is a signed distance in pixels (close to exact:
  // |gradient| <= ~1.5), evaluated over `bounds` (pixels outside are left alone). The edge
  // ramps over `feather` pixels: 1 gives a crisp anti-aliased edge, more gives a soft one
  // (smoothstep), which is how analytic soft shadows are drawn. Work is done in 4x4 tiles: a
  // tile whose centre is far outside is skipped, one far inside is filled without evaluating
  // the distance per pixel.
  template <class Dist>
  void fillShape(Rect bounds, Dist&& dist, const Paint& paint, float feather = 1.0f) {
    int x0, y0, x1, y1;
    if (!clipBounds(Rect{bounds.x - feather, bounds.y - feather, bounds.w + 2 * feather, bounds.h + 2 * feather}, x0,
                    y0, x1, y1))
      return;
    const bool solid = paint.isSolid();
    const Color sc = solid ? paint.at(0, 0) : Color{};
    const float f = std::max(feather, 1.0f), invF = 1.0f / f;
    const bool soft = f > 1.0f;
    constexpr int kTile = 4;
    const float reach = kTile * 0.7072f * 1.5f + f * 0.5f + 1.0f;
    // Tiles start where they would without a row window, so that each decides as it would.
    for (int ty = y0; ty < y1; ty += kTile) {
      int tyEnd = std::min(ty + kTile, y1);
      if (tyEnd <= rowLo_) continue;
      if (ty >= rowHi_) break;
      const int rowFrom = std::max(ty, rowLo_), rowTo = std::min(tyEnd, rowHi_);
      for (int tx = x0; tx < x1; tx += kTile) {
        int txEnd = std::min(tx + kTile, x1);
        float dc = dist(Vec2{(tx + txEnd) * 0.5f, (ty + tyEnd) * 0.5f});
        if (dc > reach) continue;
        const bool inside = dc < -reach;
        for (int y = rowFrom; y < rowTo; ++y) {
          std::uint8_t* row = bmp_.pixel(0, y);
          float py = y + 0.5f;
          for (int x = tx; x < txEnd; ++x) {
            float px = x + 0.5f;
            float cov = 1.0f;
            if (!inside) {
              float t = std::clamp(0.5f - dist(Vec2{px, py}) * invF, 0.0f, 1.0f);
              if (t <= 0.0f) continue;
              cov = soft ? t * t * (3.0f - 2.0f * t) : t;
            }
            blendPixel(row + x * 4, solid ? sc : paint.at(px, py), cov * opacity_);
          }
        }
      }
    }
  }

  // Like fillShape, but the colour comes from `shader(float x, float y, float d) -> Color`,
  // which also sees the signed distance d (for edge lines, bevels, inner shades). Tiles far
  // outside are skipped; every other pixel evaluates both.
  template <class Dist, class Shader>
  void fillShaded(Rect bounds, Dist&& dist, Shader&& shader, float feather = 1.0f) {
    int x0, y0, x1, y1;
    if (!clipBounds(Rect{bounds.x - feather, bounds.y - feather, bounds.w + 2 * feather, bounds.h + 2 * feather}, x0,
                    y0, x1, y1))
      return;
    const float f = std::max(feather, 1.0f), invF = 1.0f / f;
    const bool soft = f > 1.0f;
    constexpr int kTile = 4;
    const float reach = kTile * 0.7072f * 1.5f + f * 0.5f + 1.0f;
    for (int ty = y0; ty < y1; ty += kTile) {
      int tyEnd = std::min(ty + kTile, y1);
      if (tyEnd <= rowLo_) continue;
      if (ty >= rowHi_) break;
      const int rowFrom = std::max(ty, rowLo_), rowTo = std::min(tyEnd, rowHi_);
      for (int tx = x0; tx < x1; tx += kTile) {
        int txEnd = std::min(tx + kTile, x1);
        if (dist(Vec2{(tx + txEnd) * 0.5f, (ty + tyEnd) * 0.5f}) > reach) continue;
        for (int y = rowFrom; y < rowTo; ++y) {
          std::uint8_t* row = bmp_.pixel(0, y);
          float py = y + 0.5f;
          for (int x = tx; x < txEnd; ++x) {
            float px = x + 0.5f;
            float d = dist(Vec2{px, py});
            float t = std::clamp(0.5f - d * invF, 0.0f, 1.0f);
            if (t <= 0.0f) continue;
            float cov = soft ? t * t * (3.0f - 2.0f * t) : t;
            Color c = shader(px, py, d);
            if (c.a > 0.0f) blendPixel(row + x * 4, c, cov * opacity_);
          }
        }
      }
    }
  }

  // Per-pixel fill with no shape: `fn(float x, float y) -> Color` at each pixel centre of
  // `bounds`, composited source-over (alpha 0 leaves the pixel alone).
  // fillOpaque is the fast variant for a full-coverage base layer: it stores fn's colour
  // (alpha forced to 1) without blending.
  template <class Fn>
  void fillField(Rect bounds, Fn&& fn) {
    int x0, y0, x1, y1;
    if (!clipBounds(bounds, x0, y0, x1, y1)) return;
    y0 = std::max(y0, rowLo_);
    y1 = std::min(y1, rowHi_);
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* row = bmp_.pixel(0, y);
      for (int x = x0; x < x1; ++x) {
        Color c = fn(x + 0.5f, y + 0.5f);
        if (c.a > 0.0f) blendPixel(row + x * 4, c, opacity_);
      }
    }
  }

  template <class Fn>
  void fillOpaque(Rect bounds, Fn&& fn) {
    int x0, y0, x1, y1;
    if (!clipBounds(bounds, x0, y0, x1, y1)) return;
    y0 = std::max(y0, rowLo_);
    y1 = std::min(y1, rowHi_);
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* p = bmp_.pixel(x0, y);
      for (int x = x0; x < x1; ++x, p += 4) {
        Color c = fn(x + 0.5f, y + 0.5f);
        p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[3] = 255;
      }
    }
  }

 private:
  bool clipBounds(Rect b, int& x0, int& y0, int& x1, int& y1) const;
  Bitmap& bmp_;
  float opacity_{1.0f};
  int rowLo_{0}, rowHi_{std::numeric_limits<int>::max()};
};

// ---- grain ----
// Deterministic value noise in [0, 1] on a unit lattice, smooth between lattice points.
float valueNoise(float x, float y, std::uint32_t seed);
inline std::uint32_t hash2(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h *= 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x165667B1u;
  h ^= h >> 13;
  return h;
}
// Fractal sum of `octaves` value-noise layers (each double frequency, half amplitude), in [0, 1].
float fbm(float x, float y, int octaves, std::uint32_t seed);
// A cheap per-pixel hash in [0, 1] (white noise) for fine grain.
inline float hashNoise(int x, int y, std::uint32_t seed) { return (hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

// fbm precomputed on a coarse grid and read back with bilinear filtering: the way to put
// low-frequency grain on large images quickly. Coordinates are in pixels.
class NoiseField {
 public:
  NoiseField() = default;
  // Covers [0, width] x [0, height] pixels; one lattice sample every `cell` pixels; the noise
  // feature size is `scale` pixels (anisotropic: scaleX, scaleY).
  NoiseField(int width, int height, float cell, float scaleX, float scaleY, int octaves, std::uint32_t seed)
      : NoiseField(width, height, cell, cell, scaleX, scaleY, octaves, seed) {}
  // Separate lattice spacing per axis, for strongly stretched noise (grain, streaks).
  NoiseField(int width, int height, float cellX, float cellY, float scaleX, float scaleY, int octaves,
             std::uint32_t seed);
  float at(float x, float y) const {
    if (v_.empty()) return 0.5f;
    float gx = std::clamp(x * inv_cx_, 0.0f, gw_ - 1.001f), gy = std::clamp(y * inv_cy_, 0.0f, gh_ - 1.001f);
    int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
    float tx = gx - ix, ty = gy - iy;
    const float* r0 = &v_[static_cast<size_t>(iy) * gw_ + ix];
    const float* r1 = r0 + gw_;
    float top = r0[0] + (r0[1] - r0[0]) * tx, bot = r1[0] + (r1[1] - r1[0]) * tx;
    return top + (bot - top) * ty;
  }

 private:
  int gw_{0}, gh_{0};
  float inv_cx_{1}, inv_cy_{1};
  std::vector<float> v_;
};

// ---- whole-bitmap operations ----
// Three-pass box blur approximating a gaussian of standard deviation `sigma` pixels, on
// premultiplied colour so transparent pixels do not bleed black.
void blur(Bitmap& bmp, float sigma);
// A bitmap of the same size whose colour is `color` and whose alpha is src's alpha times
// color.a, blurred by `sigma`: the soft shadow of whatever src holds.
Bitmap shadowOf(const Bitmap& src, float sigma, Color color);
// Source-over `src` onto `dst` with its top-left corner at (dx, dy), times `opacity`.
void composite(Bitmap& dst, const Bitmap& src, int dx, int dy, float opacity = 1.0f);
// Source-over `src` scaled into `dstRect` (pixels) with bilinear filtering.
void drawScaled(Bitmap& dst, const Bitmap& src, Rect dstRect, float opacity = 1.0f);
// Multiplies every pixel by the colour (channels and alpha).
void tint(Bitmap& bmp, Color c);
// Averages `samples` copies of the bitmap spread along `delta` pixels (centred): motion blur.
void motionBlur(Bitmap& bmp, Vec2 delta, int samples);

}  // namespace eng
