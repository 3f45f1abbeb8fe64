// Dice: resting faces (rounded ivory cubes with recessed pips) and tumbling frames (a small 3D
// cube turned through the air, motion blurred).

#include <cmath>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/art/art_canvas.h"

namespace content {

using eng::Color;
using eng::Paint;
using eng::Rect;
using eng::Vec2;

namespace {

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

const Color kDieLight = Color::rgb8(252, 250, 244);
const Color kDieMid = Color::rgb8(232, 226, 212);
const Color kDieDark = Color::rgb8(176, 166, 148);
const Color kPip = Color::rgb8(28, 24, 30);

// Pip centres of a face in [-1, 1]^2 (y down).
std::vector<Vec2> pipLayout(int value) {
  const float k = 0.52f;
  switch (std::clamp(value, 1, 6)) {
    case 1: return {{0, 0}};
    case 2: return {{-k, -k}, {k, k}};
    case 3: return {{-k, -k}, {0, 0}, {k, k}};
    case 4: return {{-k, -k}, {k, -k}, {-k, k}, {k, k}};
    case 5: return {{-k, -k}, {k, -k}, {0, 0}, {-k, k}, {k, k}};
    default: return {{-k, -k}, {k, -k}, {-k, 0}, {k, 0}, {-k, k}, {k, k}};
  }
}

struct V3 {
  float x, y, z;
  V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  V3 operator*(float s) const { return {x * s, y * s, z * s}; }
};
float dot3(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

V3 rotate(V3 p, float rx, float ry, float rz) {
  float c = std::cos(rx), s = std::sin(rx);
  p = {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
  c = std::cos(ry), s = std::sin(ry);
  p = {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
  c = std::cos(rz), s = std::sin(rz);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

}  // namespace

eng::ImageRef makeDieFace(int value, float pxPerUnit) {
  ArtCanvas cv(kDieImageSize, kDieImageSize, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const float W = cv.bitmap().width, H = cv.bitmap().height;
  const float side = kDieCubeSize * s;
  const Rect cube{(W - side) / 2, (H - side) / 2 - 0.8f * s, side, side};
  const float radius = 9 * s;

  // Contact shadow, analytic so it ends inside the image.
  Rect sh{cube.x + 0.8f * s, cube.y + 2.2f * s, cube.w, cube.h};
  P.fillField(Rect{0, 0, W, H}, [&](float x, float y) {
    float d = eng::sdf::roundedRect(Vec2{x, y}, sh, radius);
    float t = clamp01((d + 2.5f * s) / (5.0f * s));
    return Color{0, 0, 0, 0.5f * (1 - t * t * (3 - 2 * t))};
  });
  // Body: the rounded edges fall off towards the rim, the top face is lit from the top left.
  const Vec2 c = cube.center();
  P.fillRoundedRect(cube, radius, Paint::custom([&](float x, float y) {
    float d = -eng::sdf::roundedRect(Vec2{x, y}, cube, radius);  // depth inside
    float e = clamp01(d / (6.0f * s));                            // 0 at the rim, 1 on the flat
    float lx = (x - c.x) / side, ly = (y - c.y) / side;
    float light = clamp01(0.55f - 0.6f * (lx * 0.6f + ly * 0.8f));
    Color flat = eng::mix(kDieMid, kDieLight, light);
    // On the rounded edge the surface turns away: lit where it faces up-left, dark elsewhere.
    float facing = -(lx * 0.6f + ly * 0.8f) / std::max(std::sqrt(lx * lx + ly * ly), 1e-3f);
    Color rim = facing > 0 ? eng::mix(kDieMid, kDieLight, facing) : eng::mix(kDieMid, kDieDark, -facing);
    float k = 1 - e;
    return eng::mix(flat, rim, k * k * (0.4f + 0.6f * k));
  }));
  P.strokeRoundedRect(cube, radius, 0.9f * s, Color{0.35f, 0.3f, 0.25f, 0.55f});
  // Recessed pips: dark hollow, shadowed along the upper rim, lit along the lower rim.
  const float pipR = 4.4f * s;
  const float halfSpan = side * 0.5f - 0.6f * s;
  for (Vec2 q : pipLayout(value)) {
    Vec2 pc = c + q * (halfSpan * 0.95f);
    P.fillCircle(pc + Vec2{0, 0.7f * s}, pipR + 0.2f * s, Color{1, 1, 1, 0.85f});  // lower lip catches light
    P.fillCircle(pc, pipR,
                 Paint::linear(pc + Vec2{0, -pipR}, pc + Vec2{0, pipR},
                               {{0, Color::rgb8(8, 6, 10)}, {0.6f, kPip}, {1, Color::rgb8(70, 62, 70)}}));
    P.fillCircle(pc + Vec2{0.6f * s, 1.2f * s}, pipR * 0.35f, Color{1, 1, 1, 0.18f});
  }
  // Soft sheen across the upper half.
  P.fillRoundedRect(Rect{cube.x + 3 * s, cube.y + 2 * s, cube.w - 6 * s, cube.h * 0.42f}, radius * 0.8f,
                    Paint::linear({0, cube.y}, {0, cube.y + cube.h * 0.42f},
                                  {{0, Color{1, 1, 1, 0.35f}}, {1, Color{1, 1, 1, 0}}}));
  return cv.finish("die_" + std::to_string(std::clamp(value, 1, 6)));
}

eng::ImageRef makeDieTumbleFrame(int frame, float pxPerUnit) {
  frame = ((frame % kDieTumbleFrames) + kDieTumbleFrames) % kDieTumbleFrames;
  ArtCanvas cv(kDieImageSize, kDieImageSize, pxPerUnit);
  const float s = cv.scale();
  const float W = cv.bitmap().width, H = cv.bitmap().height;
  // Each frame: the cube's orientation and the direction it is moving.
  struct Pose {
    float rx, ry, rz;
    Vec2 motion;  // units, image space
  };
  static const Pose kPoses[kDieTumbleFrames] = {
      {0.45f, 0.35f, 0.25f, {5, -2}},
      {0.95f, -0.30f, 0.85f, {4, 3}},
      {-0.40f, 0.80f, 1.40f, {-4, 3}},
      {0.20f, -0.85f, 2.10f, {-5, -2}},
  };
  const Pose& pose = kPoses[frame];

  struct Face {
    V3 n, u, v;  // normal and the two in-face axes
    int value;
  };
  const Face faces[6] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 1},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 6},
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 2}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 5},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 3}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 4},
  };
  // Scale the cube so its projection fits the image with room for blur and shadow.
  const float half = 1.0f;
  float extent = 0;
  for (int i = 0; i < 8; ++i) {
    V3 p = rotate({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half}, pose.rx, pose.ry, pose.rz);
    extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
  }
  const float k = (19.5f * s) / extent;  // projected half extent 19.5 units
  const Vec2 c{W * 0.5f - 0.5f * s, H * 0.5f - 1.0f * s};
  auto project = [&](V3 p) { return Vec2{c.x + p.x * k, c.y + p.y * k}; };
  const V3 light{-0.35f, -0.55f, 0.76f};

  eng::Bitmap layer(cv.bitmap().width, cv.bitmap().height);
  eng::Painter L(layer);
  std::vector<Vec2> silhouette;
  for (const Face& f : faces) {
    V3 n = rotate(f.n, pose.rx, pose.ry, pose.rz);
    if (n.z <= 0.02f) continue;
    V3 u = rotate(f.u, pose.rx, pose.ry, pose.rz), v = rotate(f.v, pose.rx, pose.ry, pose.rz);
    V3 centre = n * half;
    Vec2 quad[4] = {project(centre + u * -half + v * -half), project(centre + u * half + v * -half),
                    project(centre + u * half + v * half), project(centre + u * -half + v * half)};
    float lit = clamp01(dot3(n, light));
    Color body = eng::mix(kDieDark, kDieLight, 0.25f + 0.75f * lit);
    L.fillPolygon(quad, body);
    // Edge shading makes the faces read as one rounded body.
    Vec2 loop[5] = {quad[0], quad[1], quad[2], quad[3], quad[0]};
    L.polyline(loop, 1.4f * s, withAlpha(eng::shade(body, 0.8f), 0.9f));
    for (Vec2 q : pipLayout(f.value)) {
      V3 pc = centre + u * (q.x * 0.62f * half) + v * (q.y * 0.62f * half);
      Vec2 ring[14];
      for (int i = 0; i < 14; ++i) {
        float a = i * 6.2831853f / 14;
        ring[i] = project(pc + u * (std::cos(a) * 0.19f) + v * (std::sin(a) * 0.19f));
      }
      L.fillPolygon(ring, eng::mix(kPip, Color::rgb8(80, 72, 80), 1 - lit));
    }
    for (Vec2 q : quad) silhouette.push_back(q);
  }
  // Shadow far below: the die is in the air.
  cv.castShadow(
      [&](eng::Painter& p) {
        for (size_t i = 0; i + 3 < silhouette.size(); i += 4) {
          Vec2 q[4] = {silhouette[i], silhouette[i + 1], silhouette[i + 2], silhouette[i + 3]};
          p.fillPolygon(q, Color{0, 0, 0, 1});
        }
      },
      {2.5f, 4.0f}, 2.2f, Color{0, 0, 0, 0.35f});
  eng::composite(cv.bitmap(), layer, 0, 0);
  eng::motionBlur(cv.bitmap(), Vec2{pose.motion.x * 0.6f * s, pose.motion.y * 0.6f * s}, std::max(5, static_cast<int>(6 * s)));
  return cv.finish("die_tumble_" + std::to_string(frame));
}

}  // namespace content
