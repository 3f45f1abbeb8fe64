/*
 * Draws the extra scene pictures in code, each into a bitmap of its own. Every maker opens an
 * ArtCanvas for a size in layout units and a pixel density, paints from back to front and returns
 * the finished image under a name. Lengths given straight to the painter are in pixels and so are
 * multiplied by the canvas scale, while the canvas's own pt and rect take layout units.
 */
#include "content/scene_art_extra.h"

#include <cmath>
#include <vector>

#include "content/art/art_canvas.h"

namespace content {

using eng::Color;
using eng::Paint;
using eng::Rect;
using eng::Vec2;

namespace {
constexpr float kPi = 3.14159265f;
}

eng::ImageRef makeTableRowBand(Vec2 size, float pxPerUnit) {
  ArtCanvas cv(size.x, size.y, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  // The inset of one unit on every side leaves room for the outline stroked along this edge.
  Rect r = cv.rect(1, 1, size.x - 2, size.y - 2);
  P.fillRoundedRect(r, 10 * s,
                    Paint::linear({0, r.y}, {0, r.y + r.h},
                                  {{0, Color::rgb8(120, 80, 40, 34)}, {1, Color::rgb8(120, 80, 40, 56)}}));
  P.strokeRoundedRect(r, 10 * s, 1.0f * s, Color::rgb8(120, 80, 40, 70));
  return cv.finish("table_row_band");
}

eng::ImageRef makeTrophyEmblem(float pxPerUnit) {
  ArtCanvas cv(72, 72, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const Vec2 c = cv.pt(36, 38);
  // One gradient spans the whole emblem, so each leaf and the star take their shade from their
  // height in it.
  Paint gold = Paint::linear(cv.pt(0, 8), cv.pt(0, 66),
                             {{0, Color::rgb8(255, 236, 160)}, {0.5f, Color::rgb8(232, 178, 60)}, {1, Color::rgb8(160, 100, 24)}});
  // Laurel: leaves along two arcs.
  for (int side = -1; side <= 1; side += 2) {
    // With i from 0 to 6 the leaves lie 0.55 to 2.17 radians to either side of pi/2. That leaves a
    // gap of 1.1 radians there and a wider one, about 1.9, at the opposite end of the wreath.
    for (int i = 0; i < 7; ++i) {
      float a = kPi * 0.5f + side * (0.55f + i * 0.27f);
      Vec2 p = c + Vec2{std::cos(a) * 26 * s, std::sin(a) * 26 * s};
      // A quarter turn from the radius: the leaf lies along the circle, mirrored between the two
      // sides.
      float ang = a + side * kPi * 0.5f;
      Vec2 d{std::cos(ang), std::sin(ang)};
      // The box of 18 units holds the leaf at any angle, since its longest half axis is 7.
      cv.painter().fillShape(Rect{p.x - 9 * s, p.y - 9 * s, 18 * s, 18 * s},
                             [&](Vec2 q) {
                               Vec2 v = q - p;
                               // Turns the point into the leaf's own axes, u along it and w across
                               // it, so that an upright ellipse can be measured.
                               float u = v.x * d.x + v.y * d.y, w = -v.x * d.y + v.y * d.x;
                               return eng::sdf::ellipse(Vec2{u, w}, Vec2{0, 0}, Vec2{7 * s, 3 * s});
                             },
                             gold);
    }
  }
  // Star.
  std::vector<Vec2> star;
  // Ten corners 36 degrees apart, alternating between radius 17 and 7.5, make a star of five
  // points.
  for (int i = 0; i < 10; ++i) {
    float a = -kPi / 2 + i * kPi / 5;
    float r = (i % 2 == 0 ? 17.0f : 7.5f) * s;
    star.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r - 2 * s});
  }
  // The shadow is cast before the star is filled, so the star covers all but its offset edge.
  cv.castShadow([&](eng::Painter& p) { p.fillPolygon(star, Color{0, 0, 0, 1}); }, {0, 1.5f}, 1.5f, Color{0, 0, 0, 0.4f});
  P.fillPolygon(star, gold);
  return cv.finish("trophy");
}

eng::ImageRef makeModeCard(Vec2 size, bool chosen, float pxPerUnit) {
  const float m = kCardMargin;
  // The canvas exceeds the card by the margin on every side, to hold the glow or the shadow.
  // Whoever places the image must allow for that border.
  ArtCanvas cv(size.x + 2 * m, size.y + 2 * m, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  Rect body = cv.rect(m, m, size.x, size.y);
  const float r = 22 * s;
  if (chosen) {
    P.fillField(Rect{0, 0, float(cv.bitmap().width), float(cv.bitmap().height)}, [&](float x, float y) {
      float d = eng::sdf::roundedRect(Vec2{x, y}, body, r);
      // Nothing is painted under the card itself, which is filled over this area afterwards.
      if (d <= 0) return Color{0, 0, 0, 0};
      // The exponential alone never reaches zero, so this factor brings the glow down to nothing
      // at the margin's edge and avoids a visible cut. At 4 units out the exponential part is 0.6
      // / e, about 0.22, before the fade.
      float fade = std::clamp(1.0f - d / (m * s), 0.0f, 1.0f);
      return Color{1.0f, 0.78f, 0.32f, 0.6f * std::exp(-d / (4.0f * s)) * fade};
    });
  } else {
    cv.castShadow([&](eng::Painter& p) { p.fillRoundedRect(body, r, Color{0, 0, 0, 1}); }, {0, 4}, 6, Color{0, 0, 0, 0.5f});
  }
  P.fillRoundedRect(body, r, chosen ? Color::rgb8(240, 196, 96) : Color::rgb8(70, 48, 30));
  // Three units of the first fill stay visible around this smaller panel as the card's rim. The
  // corner radius shrinks by the same 3 units, which keeps the rim equally wide round the corners.
  Rect in{body.x + 3 * s, body.y + 3 * s, body.w - 6 * s, body.h - 6 * s};
  eng::NoiseField grain(cv.bitmap().width, cv.bitmap().height, 4 * s, 60 * s, 8 * s, 3, 31);
  P.fillRoundedRect(in, r - 3 * s, Paint::custom([&](float x, float y) {
    float t = (y - in.y) / in.h;
    Color c = eng::mix(Color::rgb8(92, 60, 36), Color::rgb8(52, 32, 18), t);
    // A grain value of 0.5 leaves the colour as it is (0.92 + 0.08 = 1); lower values darken it,
    // higher ones lighten it.
    return eng::shade(c, 0.92f + 0.16f * grain.at(x, y));
  }));
  P.fillRoundedRect(Rect{in.x + 10 * s, in.y + 2 * s, in.w - 20 * s, in.h * 0.3f}, 14 * s,
                    Paint::linear({0, in.y}, {0, in.y + in.h * 0.3f}, {{0, Color{1, 1, 1, 0.12f}}, {1, Color{1, 1, 1, 0}}}));
  // Comes last so that it also darkens the edges of the grain and of the highlight.
  P.innerShadowRoundedRect(in, r - 3 * s, 6 * s, Color{0, 0, 0, 0.35f});
  return cv.finish(chosen ? "mode_card_chosen" : "mode_card");
}

eng::ImageRef makeDashedRing(float diameter, float pxPerUnit) {
  ArtCanvas cv(diameter, diameter, pxPerUnit);
  const float s = cv.scale();
  const Vec2 c = cv.pt(diameter / 2, diameter / 2);
  // Three units inside the canvas edge, so the stroke of 3 units, half of it outside this radius,
  // is not clipped.
  const float R = (diameter / 2 - 3) * s;
  const int dashes = 18;
  for (int i = 0; i < dashes; ++i) {
    // Each of the 18 steps spans 20 degrees: the dash takes 11 and the gap 9.
    float a0 = i * 2 * kPi / dashes, a1 = a0 + kPi / dashes * 1.1f;
    cv.painter().arc(c, R, a0, a1, 3.0f * s, Color::rgb8(255, 214, 120, 230));
  }
  cv.painter().fillRing(c, R - 7 * s, R - 6 * s, Color::rgb8(255, 214, 120, 120));
  return cv.finish("dashed_ring");
}

eng::ImageRef makeRibbon(Vec2 size, float pxPerUnit) {
  ArtCanvas cv(size.x, size.y, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  // These are bitmap pixels, already scaled, so only the line thickness below is multiplied by s.
  const float W = cv.bitmap().width, H = cv.bitmap().height;
  P.fillField(Rect{0, 0, W, H}, [&](float x, float y) {
    // Opacity rises over the outer quarter at each end: at an eighth of the width the edge value
    // is 0.5 and the alpha 0.275, and the middle half keeps 0.55.
    float edge = std::min(x, W - x) / (W * 0.25f);
    float a = std::clamp(edge, 0.0f, 1.0f) * 0.55f;
    Color c = eng::mix(Color::rgb8(20, 14, 10), Color::rgb8(10, 8, 6), y / H);
    c.a = a;
    return c;
  });
  P.fillRect(Rect{0, 0, W, 1.5f * s},
             Paint::linear({0, 0}, {W, 0},
                           {{0, Color::rgb8(232, 186, 90, 0)}, {0.5f, Color::rgb8(232, 186, 90, 220)}, {1, Color::rgb8(232, 186, 90, 0)}}));
  P.fillRect(Rect{0, H - 1.5f * s, W, 1.5f * s},
             Paint::linear({0, 0}, {W, 0},
                           {{0, Color::rgb8(232, 186, 90, 0)}, {0.5f, Color::rgb8(232, 186, 90, 220)}, {1, Color::rgb8(232, 186, 90, 0)}}));
  return cv.finish("ribbon");
}

}  // namespace content

namespace content {

eng::ImageRef makeTrailStripe(float pxPerUnit) {
  ArtCanvas cv(kTrailStripe.x, kTrailStripe.y, pxPerUnit);
  const float s = cv.scale();
  // Soft across, even along: stretched to any length it stays a faint band.
  cv.painter().fillRoundedRect(cv.rect(0, 2, kTrailStripe.x, kTrailStripe.y - 4), 4 * s,
                               Paint::linear(cv.pt(0, 2), cv.pt(0, kTrailStripe.y - 2),
                                             {{0, Color::rgb8(255, 244, 200, 40)},
                                              {0.5f, Color::rgb8(255, 244, 200, 150)},
                                              {1, Color::rgb8(255, 244, 200, 40)}}));
  return cv.finish("trail_stripe");
}

eng::ImageRef makeTrailDot(float pxPerUnit) {
  ArtCanvas cv(kTrailDot, kTrailDot, pxPerUnit);
  const float s = cv.scale();
  const Vec2 c = cv.pt(kTrailDot / 2, kTrailDot / 2);
  cv.painter().fillCircle(c, 7 * s, Paint::solid(Color::rgb8(255, 244, 200, 170)));
  // Painted over the disc's outer 1.5 units, so the dot keeps its overall radius of 7.
  cv.painter().fillRing(c, 5.5f * s, 7 * s, Paint::solid(Color::rgb8(90, 60, 20, 150)));
  return cv.finish("trail_dot");
}

eng::ImageRef makeHitMark(float pxPerUnit) {
  ArtCanvas cv(kHitMark, kHitMark, pxPerUnit);
  const float s = cv.scale();
  const Vec2 c = cv.pt(kHitMark / 2, kHitMark / 2);
  std::vector<Vec2> burst;
  // Sixteen corners 22.5 degrees apart, at radius 19 and 11 in turn, give a burst with eight
  // points.
  for (int i = 0; i < 16; ++i) {
    const float a = -kPi / 2 + i * kPi / 8;
    const float r = (i % 2 == 0 ? 19.0f : 11.0f) * s;
    burst.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
  }
  cv.painter().polyline(burst, 2.5f * s, Paint::solid(Color::rgb8(255, 120, 60, 230)));
  // The polyline ends at the last corner, so this stroke joins it to the first and closes the
  // outline.
  cv.painter().line(burst.back(), burst.front(), 2.5f * s, Paint::solid(Color::rgb8(255, 120, 60, 230)));
  return cv.finish("hit_mark");
}

eng::ImageRef makeHintRing(float pxPerUnit) {
  ArtCanvas cv(kHintRing, kHintRing, pxPerUnit);
  const float s = cv.scale();
  const Vec2 c = cv.pt(kHintRing / 2, kHintRing / 2);
  for (int i = 0; i < 12; ++i) {
    // Twelve steps of 30 degrees, each with a dash of 20 and a gap of 10.
    const float a0 = i * kPi / 6, a1 = a0 + kPi / 9;
    cv.painter().arc(c, 26 * s, a0, a1, 4 * s, Paint::solid(Color::rgb8(120, 240, 140, 240)));
  }
  return cv.finish("hint_ring");
}

eng::ImageRef makeHintTarget(float pxPerUnit) {
  // The same canvas size as the hint ring, since the hint gives both images the same rectangle.
  ArtCanvas cv(kHintRing, kHintRing, pxPerUnit);
  const float s = cv.scale();
  const Vec2 c = cv.pt(kHintRing / 2, kHintRing / 2);
  cv.painter().fillRing(c, 22 * s, 27 * s, Paint::solid(Color::rgb8(120, 240, 140, 220)));
  cv.painter().fillCircle(c, 7 * s, Paint::solid(Color::rgb8(120, 240, 140, 240)));
  return cv.finish("hint_target");
}

eng::ImageRef makeBadge(float pxPerUnit) {
  ArtCanvas cv(kBadge, kBadge, pxPerUnit);
  const float s = cv.scale();
  const Vec2 c = cv.pt(kBadge / 2, kBadge / 2);
  cv.painter().fillCircle(c, 10.5f * s, Paint::solid(Color::rgb8(28, 22, 18, 215)));
  // The rim shares the disc's outer radius, so it covers the last unit and adds nothing to the
  // size.
  cv.painter().fillRing(c, 9.5f * s, 10.5f * s, Paint::solid(Color::rgb8(236, 214, 176, 200)));
  return cv.finish("badge");
}

}  // namespace content
