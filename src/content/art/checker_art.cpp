// Checkers as turned pieces (rim, grooves, dome highlight, baked shadow) and the glowing ring
// that marks a movable or selected checker.

#include <cmath>

#include "content/art/art.h"
#include "content/art/art_canvas.h"

namespace content {

using eng::Color;
using eng::Paint;
using eng::Rect;
using eng::Vec2;

namespace {

struct CheckerLook {
  Color body;     // main colour
  Color edge;     // darkest tone at the rim's lower side
  Color shine;    // highlight tone
  float grain;    // strength of the material grain
  const char* name;
};

const CheckerLook& look(int pair, int side) {
  static const CheckerLook kLooks[2][2] = {
      {{Color::rgb8(236, 224, 196), Color::rgb8(150, 128, 96), Color::rgb8(255, 252, 240), 0.035f, "checker_ivory"},
       {Color::rgb8(44, 34, 30), Color::rgb8(10, 8, 7), Color::rgb8(150, 132, 120), 0.05f, "checker_ebony"}},
      {{Color::rgb8(242, 240, 236), Color::rgb8(150, 150, 160), Color::rgb8(255, 255, 255), 0.02f, "checker_pearl"},
       {Color::rgb8(112, 22, 38), Color::rgb8(36, 4, 10), Color::rgb8(230, 120, 130), 0.04f, "checker_garnet"}},
  };
  return kLooks[std::clamp(pair, 0, 1)][std::clamp(side, 0, 1)];
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

int checkerPairForTheme(int theme) { return theme == 0 ? 0 : 1; }

eng::ImageRef makeCheckerImage(int pair, int side, float pxPerUnit) {
  const CheckerLook& lk = look(pair, side);
  ArtCanvas cv(kCheckerImageSize, kCheckerImageSize, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const float half = cv.bitmap().width * 0.5f;
  const Vec2 c{half, cv.bitmap().height * 0.5f};
  const float R = kCheckerDiscDiameter * 0.5f * s;
  const bool dark = side == 1;

  // Soft contact shadow, analytic so it fades out before the image edge.
  // It reaches at most 25.9 units from the centre, so the 52 image never cuts it.
  const Vec2 sc = c + Vec2{0.3f * s, 1.0f * s};
  const float sr = R + 0.9f * s;
  P.fillCircle(sc, sr,
               Paint::radial(sc, sr, {{0.0f, Color{0, 0, 0, 0.55f}}, {(R - 2.5f * s) / sr, Color{0, 0, 0, 0.5f}},
                                      {1.0f, Color{0, 0, 0, 0}}}));

  // Side of the piece: a thin darker band below the face suggests thickness.
  P.fillCircle(c + Vec2{0, 0.9f * s}, R, eng::shade(lk.edge, dark ? 1.0f : 0.9f));

  // Face with material grain and light from the top left.
  std::uint32_t seed = 500u + static_cast<std::uint32_t>(pair * 2 + side);
  Color body = lk.body, edge = lk.edge, shine = lk.shine;
  float grain = lk.grain;
  P.fillCircle(c, R - 0.3f * s, Paint::custom([=](float x, float y) {
    float dx = (x - c.x) / R, dy = (y - c.y) / R;
    float r = std::sqrt(dx * dx + dy * dy);
    float light = clamp01(0.5f - 0.5f * (dx * 0.55f + dy * 0.85f));  // 1 top-left, 0 bottom-right
    Color col = eng::mix(eng::mix(body, edge, 0.35f), body, light);
    // Rim bevel: the outer band (r > 0.86) is a rounded lip, lit on top, shaded below.
    if (r > 0.84f) {
      float t = clamp01((r - 0.84f) / 0.16f);
      float bevel = std::sin(t * 3.14159f);  // peak of the lip
      float lit = -(dx * 0.45f + dy * 0.9f) / std::max(r, 1e-3f);  // +1 facing the light
      col = eng::mix(col, lit > 0 ? shine : edge, clamp01(std::fabs(lit) * (0.35f + 0.4f * bevel)));
    }
    float g = eng::fbm(x / (3.0f * (R / 24.0f)), y / (0.9f * (R / 24.0f)), 2, seed);
    col = eng::shade(col, 1.0f + (g - 0.5f) * grain * 2.0f);
    return col;
  }));

  // Concentric grooves: a dark cut with a lit lip just inside it.
  auto groove = [&](float rr, float wdt, float strength) {
    float r = rr * s;
    P.fillRing(c + Vec2{0, -0.35f * s}, r - wdt * 0.5f * s, r + wdt * 0.5f * s,
               withAlpha(shade(edge, dark ? 0.6f : 0.8f), 0.75f * strength));
    P.fillRing(c + Vec2{0, 0.45f * s}, r - wdt * 0.35f * s, r + wdt * 0.35f * s,
               withAlpha(shine, (dark ? 0.30f : 0.55f) * strength));
  };
  groove(19.8f, 1.1f, 1.0f);
  groove(14.0f, 0.8f, 0.8f);

  // Dome highlight over the centre.
  P.fillCircle(c, 13.2f * s,
               Paint::radial(c + Vec2{-2.5f * s, -3.0f * s}, 13.0f * s,
                             {{0, withAlpha(shine, dark ? 0.28f : 0.45f)}, {1, withAlpha(shine, 0)}}));
  // Turned centre dimple.
  P.fillCircle(c, 3.4f * s,
               Paint::linear(c + Vec2{0, -3.4f * s}, c + Vec2{0, 3.4f * s},
                             {{0, withAlpha(shade(edge, 0.9f), 0.55f)}, {1, withAlpha(shine, dark ? 0.25f : 0.5f)}}));
  // Specular glint on the upper-left lip.
  P.fillEllipse(c + Vec2{-9.5f * s, -14.5f * s}, {5.5f * s, 2.2f * s},
                Paint::radial(c + Vec2{-9.5f * s, -14.5f * s}, Vec2{5.5f * s, 2.2f * s},
                              {{0, Color{1, 1, 1, dark ? 0.35f : 0.6f}}, {1, Color{1, 1, 1, 0}}}));
  // Crisp outline.
  P.fillRing(c, R - 0.7f * s, R + 0.1f * s, withAlpha(shade(edge, 0.6f), 0.8f));
  return cv.finish(lk.name);
}

std::array<eng::ImageRef, 4> makeCheckerSprites(float pxPerUnit) {
  return {makeCheckerImage(0, 0, pxPerUnit), makeCheckerImage(0, 1, pxPerUnit), makeCheckerImage(1, 0, pxPerUnit),
          makeCheckerImage(1, 1, pxPerUnit)};
}

eng::ImageRef makeHighlighterRing(float pxPerUnit) {
  ArtCanvas cv(kCheckerImageSize, kCheckerImageSize, pxPerUnit);
  const float s = cv.scale();
  const float w = cv.bitmap().width;
  const Vec2 c{w * 0.5f, cv.bitmap().height * 0.5f};
  // The ring straddles the checker's rim (disc radius 24) and its glow fades out before the
  // image edge.
  const float ringR = 23.7f * s, halfW = 1.1f * s;
  const float edgeR = w * 0.5f;
  const Color gold = Color::rgb8(255, 214, 96);
  cv.painter().fillField(Rect{0, 0, w, float(cv.bitmap().height)}, [&](float x, float y) {
    float r = std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y));
    float d = std::fabs(r - ringR) - halfW;
    float core = clamp01(0.5f - d);
    float glow = std::exp(-std::max(d, 0.0f) / (1.4f * s)) * 0.7f;
    // Window the outer glow so it is gone at the image edge.
    glow *= clamp01((edgeR - 0.3f * s - r) / (1.5f * s));
    float a = std::max(core, glow);
    Color col = eng::mix(gold, Color{1, 1, 0.92f, 1}, core * 0.8f);
    col.a = a;
    return col;
  });
  return cv.finish("checker_highlighter");
}

eng::ImageRef makeSelectedRing(float pxPerUnit) {
  ArtCanvas cv(kCheckerImageSize, kCheckerImageSize, pxPerUnit);
  const float s = cv.scale();
  const float w = cv.bitmap().width;
  const Vec2 c{w * 0.5f, cv.bitmap().height * 0.5f};
  // Twice the marked ring's width, near-white at its core, with a dark edge on its inner side
  // so it reads on the light checkers as well as on the dark ones.
  const float ringR = 23.2f * s, halfW = 2.2f * s;
  const float edgeR = w * 0.5f;
  const Color gold = Color::rgb8(255, 178, 0);
  cv.painter().fillField(Rect{0, 0, w, float(cv.bitmap().height)}, [&](float x, float y) {
    float r = std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y));
    float d = std::fabs(r - ringR) - halfW;
    float core = clamp01(0.5f - d);
    float glow = std::exp(-std::max(d, 0.0f) / (1.8f * s)) * 0.9f;
    glow *= clamp01((edgeR - 0.3f * s - r) / (1.2f * s));
    float inner = clamp01(0.5f - std::fabs(r - (ringR - halfW - 0.9f * s)) + 0.4f * s);
    float a = std::max({core, glow, inner * 0.7f});
    Color col = eng::mix(gold, Color{1, 0.94f, 0.7f, 1}, core * 0.45f);
    if (inner > core && r < ringR) col = eng::mix(col, Color{0.16f, 0.08f, 0.0f, 1}, inner);
    col.a = a;
    return col;
  });
  return cv.finish("checker_selected_ring");
}

}  // namespace content
