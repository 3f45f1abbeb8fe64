#pragma once
// Small value types shared by the whole engine: vectors, colours and rectangles.
// Plain aggregates with brace-initialised defaults; no SIMD, no surprises.

#include <algorithm>
#include <cmath>
#include <span>

namespace eng {

struct Vec2 {
  float x{0}, y{0};
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x{0}, y{0}, z{0};
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

// Colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
  float r{1}, g{1}, b{1}, a{1};
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color rgb8(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
  float x{0}, y{0}, w{0}, h{0};
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding every point (an empty list gives the empty rectangle at 0, 0).
inline Rect boundsOf(std::span<const Vec2> pts) {
  if (pts.empty()) return {};
  float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
  for (Vec2 p : pts) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

inline float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace eng
