/*
 * Draws shapes into an RGBA bitmap on the CPU, together with the gradients, noise and whole-bitmap
 * effects that go with them. A shape call works out a bounding box and a signed distance function,
 * negative inside the shape and positive outside, and hands both to fillShape or fillShaded with a
 * paint or a shading function. Paints are prepared when they are made, so that colouring a pixel
 * comes down to finding its position along the stops. The blurs and the scaling work on colour
 * multiplied by alpha and divide the alpha out at the end, so the hidden colour of transparent
 * pixels does not bleed into their neighbours.
 */
#include "platform/render/painter.h"

#include <cmath>

namespace eng {

namespace {

inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float len(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// For a 32-bit hash the shift leaves 24 bits, which a float holds exactly, so the result lies in
// [0, 1) and cannot round up to 1.
inline float hashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return (hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

// ---------------------------------------------------------------- colours and paints

Color sampleStops(const std::vector<GradientStop>& stops, float t) {
  // No stops means fully transparent, not black.
  if (stops.empty()) return {0, 0, 0, 0};
  if (t <= stops.front().t) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    // Stops must be in rising order of t, as the first one at or past t ends the search. Two stops
    // at the same t make a hard edge: with red at 0 and 0.5 and blue at 0.5 and 1, t = 0.5 is
    // still red and anything above it is blue.
    if (t <= stops[i].t) {
      float span = stops[i].t - stops[i - 1].t;
      float u = span > 0 ? (t - stops[i - 1].t) / span : 1.0f;
      return mix(stops[i - 1].color, stops[i].color, u);
    }
  }
  return stops.back().color;
}

// Stores the direction divided by its squared length, so that one dot product in at() gives 0 at
// p0 and 1 at p1. From (10, 0) to (30, 0) d_ is (0.05, 0), and x = 20 gives 0.5. When the points
// coincide d_ is zero and the whole paint takes the first stop's colour.
Paint Paint::linear(Vec2 p0, Vec2 p1, std::vector<GradientStop> stops) {
  Paint p;
  p.kind_ = Kind::Linear;
  p.p0_ = p0;
  Vec2 d = p1 - p0;
  float l2 = dot(d, d);
  p.d_ = l2 > 0 ? d * (1.0f / l2) : Vec2{};
  p.stops_ = std::move(stops);
  return p;
}

Paint Paint::radial(Vec2 centre, float radius, std::vector<GradientStop> stops) {
  return radial(centre, Vec2{radius, radius}, std::move(stops));
}

// Keeps reciprocal radii, so the edge of the ellipse lands on t = 1: with radii (40, 20), a point
// 40 to the right and a point 20 below the centre both give 1. A radius of zero or less gets the
// factor 0, which leaves that axis out of the distance instead of dividing by zero.
Paint Paint::radial(Vec2 centre, Vec2 radii, std::vector<GradientStop> stops) {
  Paint p;
  p.kind_ = Kind::Radial;
  p.p0_ = centre;
  p.d_ = {radii.x > 0 ? 1.0f / radii.x : 0.0f, radii.y > 0 ? 1.0f / radii.y : 0.0f};
  p.stops_ = std::move(stops);
  return p;
}

Paint Paint::custom(std::function<Color(float, float)> fn) {
  Paint p;
  p.kind_ = Kind::Custom;
  p.fn_ = std::move(fn);
  return p;
}

Color Paint::sample(float t) const { return sampleStops(stops_, t); }

// Positions outside the gradient need no handling here, as sampleStops holds the first and last
// colours beyond the ends.
Color Paint::at(float x, float y) const {
  switch (kind_) {
    case Kind::Solid:
      return color_;
    case Kind::Linear:
      return sample((x - p0_.x) * d_.x + (y - p0_.y) * d_.y);
    case Kind::Radial: {
      float dx = (x - p0_.x) * d_.x, dy = (y - p0_.y) * d_.y;
      return sample(std::sqrt(dx * dx + dy * dy));
    }
    case Kind::Custom:
      return fn_(x, y);
  }
  return color_;
}

// ---------------------------------------------------------------- distances

namespace sdf {

float circle(Vec2 p, Vec2 c, float r) { return len(p - c) - r; }

float ellipse(Vec2 p, Vec2 c, Vec2 r) {
  // First-order approximation, exact on the axes and good near the edge (where it matters).
  Vec2 q = p - c;
  // k0 is 1 on the edge, and k1 turns the difference from 1 into a length. With radii (40, 20) and
  // a point 50 to the right, k0 = 1.25 and k1 = 0.03125, giving 1.25 * 0.25 / 0.03125 = 10. Both
  // radii must be non-zero.
  float k0 = std::sqrt((q.x * q.x) / (r.x * r.x) + (q.y * q.y) / (r.y * r.y));
  float k1 = std::sqrt((q.x * q.x) / (r.x * r.x * r.x * r.x) + (q.y * q.y) / (r.y * r.y * r.y * r.y));
  // At the centre k0 and k1 both reach 0 and the quotient is undefined; the nearest edge there is
  // the smaller radius away.
  if (k1 <= 1e-6f) return -std::min(r.x, r.y);
  return k0 * (k0 - 1.0f) / k1;
}

// Clamping h keeps the nearest point between a and b, so a line built on this distance has round
// ends. A segment of no length gives the distance to a.
float segment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float l2 = dot(ba, ba);
  float h = l2 > 0 ? clamp01(dot(pa, ba) / l2) : 0.0f;
  return len(pa - ba * h);
}

float polygon(Vec2 p, std::span<const Vec2> v) {
  size_t n = v.size();
  // Fewer than three points enclose nothing; the huge distance places p far outside.
  if (n < 3) return 1e9f;
  // d stays squared through the loop, so only one square root is taken at the end.
  float d = dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    Vec2 e = v[j] - v[i];
    Vec2 w = p - v[i];
    float l2 = dot(e, e);
    float h = l2 > 0 ? clamp01(dot(w, e) / l2) : 0.0f;
    Vec2 b = w - e * h;
    d = std::min(d, dot(b, b));
    // An edge counts only when p.y lies between its ends, with the lower bound included and the
    // upper one not, so a vertex shared by two edges is not counted twice and a horizontal edge is
    // not counted at all. Each counted edge on the chosen side flips `inside`, so the winding
    // order does not matter and areas that overlap twice are holes.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return inside ? -std::sqrt(d) : std::sqrt(d);
}

}  // namespace sdf

// ---------------------------------------------------------------- painter

bool Painter::clipBounds(Rect b, int& x0, int& y0, int& x1, int& y1) const {
  // The box is widened by a pixel on each side before it is clipped, and x1 and y1 are exclusive:
  // b.x = 10.4 with b.w = 5 gives columns 9 to 16. False means that nothing of it falls on the
  // bitmap.
  x0 = std::max(0, static_cast<int>(std::floor(b.x - 1)));
  y0 = std::max(0, static_cast<int>(std::floor(b.y - 1)));
  x1 = std::min(bmp_.width, static_cast<int>(std::ceil(b.x + b.w + 1)));
  y1 = std::min(bmp_.height, static_cast<int>(std::ceil(b.y + b.h + 1)));
  return x0 < x1 && y0 < y1;
}

// Overwrites pixels without blending, and only in rows rowLo_ up to but not including rowHi_, so a
// painter limited to a band of rows leaves the others as they are.
void Painter::clear(Color c) {
  std::uint8_t px[4] = {static_cast<std::uint8_t>(clamp01(c.r) * 255 + 0.5f),
                        static_cast<std::uint8_t>(clamp01(c.g) * 255 + 0.5f),
                        static_cast<std::uint8_t>(clamp01(c.b) * 255 + 0.5f),
                        static_cast<std::uint8_t>(clamp01(c.a) * 255 + 0.5f)};
  const size_t from = static_cast<size_t>(std::min(rowLo_, bmp_.height)) * bmp_.width * 4;
  const size_t to = static_cast<size_t>(std::min(rowHi_, bmp_.height)) * bmp_.width * 4;
  for (size_t i = from; i < to; i += 4) {
    bmp_.rgba[i] = px[0];
    bmp_.rgba[i + 1] = px[1];
    bmp_.rgba[i + 2] = px[2];
    bmp_.rgba[i + 3] = px[3];
  }
}

void Painter::fillRect(Rect r, const Paint& paint) {
  float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, hx = r.w * 0.5f, hy = r.h * 0.5f;
  // Beyond a corner this is the larger of the two overshoots, not the true distance (3 and 4 give
  // 4, not 5), which keeps the corners square.
  fillShape(r, [=](Vec2 p) { return std::max(std::fabs(p.x - cx) - hx, std::fabs(p.y - cy) - hy); }, paint);
}

void Painter::fillRoundedRect(Rect r, float radius, const Paint& paint) {
  fillShape(r, [=](Vec2 p) { return sdf::roundedRect(p, r, radius); }, paint);
}

// The stroke is centred on the outline: a width of 4 covers 2 pixels on either side, which is why
// the box grows by half the width.
void Painter::strokeRoundedRect(Rect r, float radius, float width, const Paint& paint) {
  float hw = width * 0.5f;
  Rect b{r.x - hw, r.y - hw, r.w + width, r.h + width};
  fillShape(b, [=](Vec2 p) { return std::fabs(sdf::roundedRect(p, r, radius)) - hw; }, paint);
}

void Painter::innerShadowRoundedRect(Rect r, float radius, float depth, Color color) {
  float inv = depth > 0 ? 1.0f / depth : 1.0f;
  // Only the band within `depth` of the edge is touched.
  fillShaded(
      r,
      [=](Vec2 p) {
        float d = sdf::roundedRect(p, r, radius);
        // Negative only where the point is inside the shape and less than `depth` from its edge.
        return std::max(d, -d - depth);
      },
      [=](float x, float y, float) {
        float d = -sdf::roundedRect(Vec2{x, y}, r, radius);  // depth inside, >= 0
        // t falls from 1 at the edge to 0 at `depth` and is squared below, so halfway in a quarter
        // of the alpha is left.
        float t = 1.0f - clamp01(d * inv);
        return withAlpha(color, color.a * t * t);
      });
}

void Painter::softRoundedRect(Rect r, float radius, float softness, Color color, float hollow) {
  fillShape(
      r,
      [=](Vec2 p) {
        float d = sdf::roundedRect(p, r, radius);
        // Cuts away what lies deeper than `hollow`: at d = -10 with hollow 4 the result is 6,
        // outside. A hollow deeper than the shape leaves it filled.
        return std::max(d, -d - hollow);
      },
      color, softness);
}

void Painter::softCircle(Vec2 c, float r, float softness, Color color) {
  fillShape(Rect{c.x - r, c.y - r, 2 * r, 2 * r}, [=](Vec2 p) { return sdf::circle(p, c, r); }, color, softness);
}

void Painter::fillCircle(Vec2 c, float r, const Paint& paint) {
  fillShape(Rect{c.x - r, c.y - r, 2 * r, 2 * r}, [=](Vec2 p) { return sdf::circle(p, c, r); }, paint);
}

void Painter::fillEllipse(Vec2 c, Vec2 radii, const Paint& paint) {
  fillShape(Rect{c.x - radii.x, c.y - radii.y, 2 * radii.x, 2 * radii.y},
            [=](Vec2 p) { return sdf::ellipse(p, c, radii); }, paint);
}

void Painter::fillRing(Vec2 c, float innerR, float outerR, const Paint& paint) {
  // A ring is the set of points within `half` of the middle radius: radii 10 and 14 give mid 12
  // and half 2, so a point 11 from the centre has distance -1.
  float mid = (innerR + outerR) * 0.5f, half = (outerR - innerR) * 0.5f;
  fillShape(Rect{c.x - outerR, c.y - outerR, 2 * outerR, 2 * outerR},
            [=](Vec2 p) { return std::fabs(len(p - c) - mid) - half; }, paint);
}

void Painter::fillPolygon(std::span<const Vec2> pts, const Paint& paint) {
  if (pts.size() < 3) return;
  // The function holds a view of the points, not a copy, so the caller's array must stay alive
  // while the shape is filled.
  fillShape(boundsOf(pts), [pts](Vec2 p) { return sdf::polygon(p, pts); }, paint);
}

void Painter::fillTriangle(Vec2 a, Vec2 b, Vec2 c, const Paint& paint) {
  Vec2 pts[3] = {a, b, c};
  fillPolygon(pts, paint);
}

void Painter::line(Vec2 a, Vec2 b, float width, const Paint& paint) {
  float hw = width * 0.5f;
  Rect bb{std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::fabs(a.x - b.x) + width,
          std::fabs(a.y - b.y) + width};
  fillShape(bb, [=](Vec2 p) { return sdf::segment(p, a, b) - hw; }, paint);
}

void Painter::polyline(std::span<const Vec2> pts, float width, const Paint& paint) {
  if (pts.size() < 2) return;
  float hw = width * 0.5f;
  const Rect b = boundsOf(pts);
  const float x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
  // One pass with the minimum distance over all segments, so joins do not double-blend.
  fillShape(Rect{x0 - hw, y0 - hw, x1 - x0 + width, y1 - y0 + width},
            [pts, hw](Vec2 p) {
              // Consecutive equal points are harmless, as segment() then measures to the point
              // itself.
              float d = 1e9f;
              for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, sdf::segment(p, pts[i - 1], pts[i]));
              return d - hw;
            },
            paint);
}

void Painter::arc(Vec2 c, float r, float a0, float a1, float width, const Paint& paint) {
  // The arc runs from the smaller angle to the larger, whichever order they come in; it does not
  // take the shorter way round.
  if (a1 < a0) std::swap(a0, a1);
  float hw = width * 0.5f;
  float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
  Vec2 e0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
  Vec2 e1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
  float R = r + hw;
  fillShape(Rect{c.x - R, c.y - R, 2 * R, 2 * R},
            [=](Vec2 p) {
              Vec2 q = p - c;
              float ang = std::atan2(q.y, q.x);
              // atan2 jumps from pi to -pi, so the difference is brought back into half a turn
              // either way. For an arc from 3.0 to 3.5 (mid 3.25, half 0.25), a point at angle
              // -3.0 differs by -6.25, which wraps to about 0.03 and is inside the arc. A span of
              // a full turn or more draws the whole ring.
              float da = std::remainder(ang - mid, 6.2831853f);
              if (std::fabs(da) <= half) return std::fabs(len(q) - r) - hw;
              // Past the ends the distance is taken to the nearer end point, which gives round
              // caps.
              return std::min(len(p - e0), len(p - e1)) - hw;
            },
            paint);
}

// ---------------------------------------------------------------- noise

float valueNoise(float x, float y, std::uint32_t seed) {
  // floor, unlike a plain cast, keeps cells the same size across zero: x = -0.25 falls in cell -1
  // with tx = 0.75.
  float fx = std::floor(x), fy = std::floor(y);
  auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  float tx = x - fx, ty = y - fy;
  // The easing has zero slope at 0 and 1, so no crease shows where cells meet.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = hashUnit(ix, iy, seed), b = hashUnit(ix + 1, iy, seed);
  float c = hashUnit(ix, iy + 1, seed), d = hashUnit(ix + 1, iy + 1, seed);
  float top = a + (b - a) * tx, bot = c + (d - c) * tx;
  return top + (bot - top) * ty;
}

// Each octave has half the weight of the one before, and dividing by the weights' sum keeps the
// result in the range of valueNoise: two octaves weigh 0.5 and 0.25 and are divided by 0.75. The
// shifts and the separate seeds keep the octaves' lattices from lining up at the origin. No
// octaves give 0.
float fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * amp;
    norm += amp;
    x = x * 2.03f + 17.1f;
    y = y * 2.03f + 5.3f;
    amp *= 0.5f;
  }
  return norm > 0 ? sum / norm : 0.0f;
}

NoiseField::NoiseField(int width, int height, float cellX, float cellY, float scaleX, float scaleY, int octaves,
                       std::uint32_t seed) {
  cellX = std::max(cellX, 1.0f);
  cellY = std::max(cellY, 1.0f);
  inv_cx_ = 1.0f / cellX;
  inv_cy_ = 1.0f / cellY;
  // The two extra columns make sure that a position up to `width` has a grid point on both sides:
  // 96 pixels in cells of 8 need points 12 and 13, so gw_ is 14.
  gw_ = static_cast<int>(std::ceil(width / cellX)) + 2;
  gh_ = static_cast<int>(std::ceil(height / cellY)) + 2;
  v_.resize(static_cast<size_t>(gw_) * gh_);
  for (int j = 0; j < gh_; ++j)
    for (int i = 0; i < gw_; ++i)
      v_[static_cast<size_t>(j) * gw_ + i] = fbm(i * cellX / scaleX, j * cellY / scaleY, octaves, seed);
}

// ---------------------------------------------------------------- bitmap operations

namespace {

// One box pass of radius r over `n` samples with stride `stride`, on `ch` float channels.
void boxLine(float* data, int n, int stride, int r, float* tmp) {
  // Slides a window of 2r + 1 samples along the line, so the cost does not depend on r. Positions
  // past an end repeat the end sample. Results go to tmp, which must hold n floats, because later
  // steps still read the unblurred data.
  if (r <= 0 || n <= 1) return;
  float inv = 1.0f / (2 * r + 1);
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += data[std::clamp(i, 0, n - 1) * stride];
  for (int i = 0; i < n; ++i) {
    tmp[i] = sum * inv;
    // Moves the window on by one: at i = 0 with r = 2, sample 3 enters and sample 0, standing in
    // for position -2, leaves.
    int add = std::min(i + r + 1, n - 1), sub = std::max(i - r, 0);
    sum += data[add * stride] - data[sub * stride];
  }
  for (int i = 0; i < n; ++i) data[i * stride] = tmp[i];
}

// Box radii for three passes approximating a gaussian of sigma.
void boxRadii(float sigma, int out[3]) {
  float wIdeal = std::sqrt(12.0f * sigma * sigma / 3.0f + 1.0f);
  int wl = static_cast<int>(std::floor(wIdeal));
  // Widths must be odd for a box to have a centre sample, so wl is the odd width at or below the
  // ideal and wu the next one.
  if (wl % 2 == 0) wl--;
  int wu = wl + 2;
  float mIdeal = (12 * sigma * sigma - 3 * wl * wl - 12 * wl - 9) / (-4.0f * wl - 4);
  // m is how many of the three passes use the narrower box. For sigma 2 the ideal width is about
  // 4.12, so wl = 3, wu = 5 and mIdeal = 1.5, which rounds to 2 and gives radii 1, 1 and 2.
  int m = static_cast<int>(std::round(mIdeal));
  for (int i = 0; i < 3; ++i) out[i] = ((i < m ? wl : wu) - 1) / 2;
}

void blurPlane(std::vector<float>& plane, int w, int h, float sigma) {
  int radii[3];
  boxRadii(sigma, radii);
  // One scratch line serves both directions, so it has the length of the longer side.
  std::vector<float> tmp(static_cast<size_t>(std::max(w, h)));
  for (int pass = 0; pass < 3; ++pass) {
    int r = radii[pass];
    for (int y = 0; y < h; ++y) boxLine(plane.data() + static_cast<size_t>(y) * w, w, 1, r, tmp.data());
    for (int x = 0; x < w; ++x) boxLine(plane.data() + x, h, w, r, tmp.data());
  }
}

}  // namespace

void blur(Bitmap& bmp, float sigma) {
  if (bmp.empty() || sigma <= 0.3f) return;
  int w = bmp.width, h = bmp.height;
  size_t n = static_cast<size_t>(w) * h;
  std::vector<float> planes[4];
  for (auto& p : planes) p.resize(n);
  for (size_t i = 0; i < n; ++i) {
    float a = bmp.rgba[i * 4 + 3] / 255.0f;
    // Alpha is blurred as a plane of its own and the colours are weighted by it. Opaque red
    // averaged with a clear pixel gives red 0.5 and alpha 0.5, which divides back to full red at
    // half alpha instead of a darkened red.
    planes[3][i] = a;
    for (int c = 0; c < 3; ++c) planes[c][i] = bmp.rgba[i * 4 + c] / 255.0f * a;
  }
  for (auto& p : planes) blurPlane(p, w, h, sigma);
  for (size_t i = 0; i < n; ++i) {
    float a = planes[3][i];
    bmp.rgba[i * 4 + 3] = static_cast<std::uint8_t>(clamp01(a) * 255 + 0.5f);
    for (int c = 0; c < 3; ++c)
      bmp.rgba[i * 4 + c] = a > 1e-5f ? static_cast<std::uint8_t>(clamp01(planes[c][i] / a) * 255 + 0.5f) : 0;
  }
}

// Only the source's alpha shapes the shadow; the colour is the same in every pixel, clear ones
// included. The result has the source's size, so the source needs a clear margin for the blur to
// fade out in.
Bitmap shadowOf(const Bitmap& src, float sigma, Color color) {
  Bitmap out(src.width, src.height);
  size_t n = static_cast<size_t>(src.width) * src.height;
  std::vector<float> a(n);
  for (size_t i = 0; i < n; ++i) a[i] = src.rgba[i * 4 + 3] / 255.0f;
  if (sigma > 0.3f) blurPlane(a, src.width, src.height, sigma);
  auto r = static_cast<std::uint8_t>(clamp01(color.r) * 255 + 0.5f);
  auto g = static_cast<std::uint8_t>(clamp01(color.g) * 255 + 0.5f);
  auto b = static_cast<std::uint8_t>(clamp01(color.b) * 255 + 0.5f);
  for (size_t i = 0; i < n; ++i) {
    out.rgba[i * 4] = r;
    out.rgba[i * 4 + 1] = g;
    out.rgba[i * 4 + 2] = b;
    out.rgba[i * 4 + 3] = static_cast<std::uint8_t>(clamp01(a[i] * color.a) * 255 + 0.5f);
  }
  return out;
}

void composite(Bitmap& dst, const Bitmap& src, int dx, int dy, float opacity) {
  int x0 = std::max(0, dx), y0 = std::max(0, dy);
  int x1 = std::min(dst.width, dx + src.width), y1 = std::min(dst.height, dy + src.height);
  for (int y = y0; y < y1; ++y) {
    // Clipping on the left or top skips source pixels: with dx = -5, target column 0 reads source
    // column 5.
    const std::uint8_t* s = src.pixel(x0 - dx, y - dy);
    std::uint8_t* d = dst.pixel(x0, y);
    for (int x = x0; x < x1; ++x, s += 4, d += 4) {
      if (s[3] == 0) continue;
      blendPixel(d, Color{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f}, opacity);
    }
  }
}

void drawScaled(Bitmap& dst, const Bitmap& src, Rect r, float opacity) {
  if (src.empty() || r.w <= 0 || r.h <= 0) return;
  int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  int x1 = std::min(dst.width, static_cast<int>(std::ceil(r.x + r.w)));
  int y1 = std::min(dst.height, static_cast<int>(std::ceil(r.y + r.h)));
  float sx = src.width / r.w, sy = src.height / r.h;
  // Neighbours past the source's border count as clear, so the border blends into what lies
  // beneath.
  auto fetch = [&](int x, int y, float* out) {  // premultiplied, transparent outside
    if (x < 0 || y < 0 || x >= src.width || y >= src.height) {
      out[0] = out[1] = out[2] = out[3] = 0;
      return;
    }
    const std::uint8_t* p = src.pixel(x, y);
    float a = p[3] / 255.0f;
    out[0] = p[0] / 255.0f * a;
    out[1] = p[1] / 255.0f * a;
    out[2] = p[2] / 255.0f * a;
    out[3] = a;
  };
  for (int y = y0; y < y1; ++y) {
    // Maps pixel centre to pixel centre, hence the halves. Drawing 100 columns into 50 from r.x =
    // 0, target column 0 gives u = 0.5 * 2 - 0.5 = 0.5, midway between source columns 0 and 1.
    float v = (y + 0.5f - r.y) * sy - 0.5f;
    int iy = static_cast<int>(std::floor(v));
    float ty = v - iy;
    for (int x = x0; x < x1; ++x) {
      float u = (x + 0.5f - r.x) * sx - 0.5f;
      int ix = static_cast<int>(std::floor(u));
      float tx = u - ix;
      float a[4], b[4], c[4], d[4], o[4];
      fetch(ix, iy, a);
      fetch(ix + 1, iy, b);
      fetch(ix, iy + 1, c);
      fetch(ix + 1, iy + 1, d);
      for (int k = 0; k < 4; ++k) {
        float top = a[k] + (b[k] - a[k]) * tx, bot = c[k] + (d[k] - c[k]) * tx;
        o[k] = top + (bot - top) * ty;
      }
      // Skipping nearly clear results also avoids dividing by an alpha of zero.
      if (o[3] <= 1e-4f) continue;
      blendPixel(dst.pixel(x, y), Color{o[0] / o[3], o[1] / o[3], o[2] / o[3], o[3]}, opacity);
    }
  }
}

void tint(Bitmap& bmp, Color c) {
  float m[4] = {c.r, c.g, c.b, c.a};
  // The bytes repeat in the order r, g, b, a, so i & 3 picks the matching factor. Factors above 1
  // brighten until the channel is full.
  for (size_t i = 0; i < bmp.rgba.size(); ++i)
    bmp.rgba[i] = static_cast<std::uint8_t>(clamp01(bmp.rgba[i] / 255.0f * m[i & 3]) * 255 + 0.5f);
}

void motionBlur(Bitmap& bmp, Vec2 delta, int samples) {
  // At least two samples are needed, as the spacing below divides by samples - 1.
  if (bmp.empty() || samples < 2) return;
  int w = bmp.width, h = bmp.height;
  size_t n = static_cast<size_t>(w) * h;
  // Reading from this copy lets the loop write its results straight into the bitmap.
  std::vector<float> pre(n * 4);
  for (size_t i = 0; i < n; ++i) {
    float a = bmp.rgba[i * 4 + 3] / 255.0f;
    for (int c = 0; c < 3; ++c) pre[i * 4 + c] = bmp.rgba[i * 4 + c] / 255.0f * a;
    pre[i * 4 + 3] = a;
  }
  std::vector<Vec2> offs(samples);
  // Spreads the samples evenly and centred on the pixel: a delta of (8, 0) with 5 samples gives
  // offsets -4, -2, 0, 2 and 4.
  for (int s = 0; s < samples; ++s) offs[s] = delta * (s / float(samples - 1) - 0.5f);
  float inv = 1.0f / samples;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (Vec2 o : offs) {
        int sx = static_cast<int>(std::lround(x + o.x)), sy = static_cast<int>(std::lround(y + o.y));
        // A sample off the bitmap adds nothing but still counts in `inv`, so it acts as a clear
        // pixel and the picture fades towards its borders.
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        const float* p = &pre[(static_cast<size_t>(sy) * w + sx) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += p[c];
      }
      std::uint8_t* d = bmp.pixel(x, y);
      float a = acc[3] * inv;
      d[3] = static_cast<std::uint8_t>(clamp01(a) * 255 + 0.5f);
      for (int c = 0; c < 3; ++c)
        d[c] = a > 1e-5f ? static_cast<std::uint8_t>(clamp01(acc[c] * inv / a) * 255 + 0.5f) : 0;
    }
}

}  // namespace eng
