// The menus' art: table top, emblem, spinner, page dots, switches, check box and stars.

#include "content/art/menu_art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/art/art.h"
#include "content/art/art_canvas.h"

namespace content {

using eng::Color;
using eng::Paint;
using eng::Rect;
using eng::Vec2;

namespace {
constexpr float kPi = 3.14159265f;
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Gives ten corners, 36 degrees apart, with outer and inner radii taking turns. The first lies at
// -90 degrees, which is straight up because y grows downwards. The first point is not repeated at
// the end.
std::vector<Vec2> starPoints(Vec2 c, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + i * kPi / 5;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
  }
  return pts;
}

// top and bottom are pixel rows of the target bitmap, not offsets within a shape, so a caller has
// to pass the shape's own position.
Paint goldPaint(float top, float bottom) {
  return Paint::linear({0, top}, {0, bottom},
                       {{0, Color::rgb8(255, 238, 170)}, {0.5f, Color::rgb8(236, 180, 64)}, {1, Color::rgb8(168, 104, 26)}});
}
}  // namespace

namespace {
// The table top is one value per pixel with no shape, so it is painted a band of rows at a time.
class MenuBackgroundRows : public eng::RowPainting {
 public:
  // The light's centre sits a little above the middle, at 42% of the height. invR_ turns pixel
  // distances into fractions of 0.55 of the bitmap's diagonal, so the vignette keeps its
  // proportions at any scale.
  explicit MenuBackgroundRows(float pxPerUnit)
      : cv_(kMenuBackgroundWidth, kMenuBackgroundHeight, pxPerUnit),
        s_(cv_.scale()),
        W_(cv_.bitmap().width),
        H_(cv_.bitmap().height),
        grain_(W_, H_, 40 * s_, 3 * s_, 700 * s_, 14 * s_, 4, 4101),
        figure_(W_, H_, 12 * s_, 260 * s_, 120 * s_, 3, 4102),
        cx_(W_ * 0.5f),
        cy_(H_ * 0.42f),
        invR_(1.0f / (0.55f * std::sqrt(float(W_) * W_ + float(H_) * H_))) {}

  // Turns the pixel budget into whole rows, at least one, so even a budget of 0 makes progress.
  // With a width of 1000, a budget of 2500 paints 2 rows. Returns true once the last row is done.
  bool paintRows(std::size_t pixels) override {
    const int rows = static_cast<int>(std::clamp<std::size_t>(pixels / static_cast<std::size_t>(W_), 1, H_));
    const int y1 = std::min(H_, y_ + rows);
    const float s = s_, cx = cx_, cy = cy_, invR = invR_;
    const float plank = 150 * s;  // plank height
    const Color light = Color::rgb8(122, 72, 40), dark = Color::rgb8(52, 28, 14), edge = Color::rgb8(18, 10, 6);
    // The colour depends on the absolute x and y and on members set in the constructor, not on y_
    // or the band's height. Keep it so, or seams will show where bands meet.
    cv_.painter().fillOpaque(Rect{0, float(y_), float(W_), float(y1 - y_)}, [&](float x, float y) {
      // Grain: stretched noise, bent a little by the slower figure so lines wander.
      const float f = figure_.at(x, y);
      // The figure shifts the row at which the grain is read: 0.5 leaves it in place, 0.75 reads
      // it 10 units further down.
      const float g = grain_.at(x, y + (f - 0.5f) * 40 * s);
      // Without noise the sine repeats about every 20 units (2 pi times 3.2). f and g only push
      // its phase, which bends the lines.
      const float lines = 0.5f + 0.5f * std::sin((y + f * 90 * s) / (3.2f * s) + g * 9.0f);
      Color c = eng::mix(dark, light, clamp01(0.25f + 0.55f * g + 0.2f * lines * f));
      // Plank seams: a thin dark line every plank, with a faint highlight under it.
      const float py = std::fmod(y + plank * 0.35f, plank);
      // py restarts at 0 on each seam. The 0.35 offset puts the first one 97.5 units down (0.65 of
      // 150) instead of on the image's top edge.
      if (py < 1.6f * s) c = eng::shade(c, 0.55f);
      else if (py < 3.2f * s) c = eng::shade(c, 1.12f);
      // Warm light in the middle, dark edges.
      const float dx = (x - cx) * invR, dy = (y - cy) * invR * 1.3f;
      // dy was stretched by 1.3, so the lit area is wider than it is tall. The clamp keeps v
      // within 0 to 1, which the curve on the next line relies on.
      float v = clamp01(std::sqrt(dx * dx + dy * dy) * 1.2f);
      // Smoothstep flattens both ends, so neither the bright middle nor the dark border starts
      // with a visible ring: 0.25 becomes about 0.16, while 0.5 stays 0.5.
      v = v * v * (3 - 2 * v);
      // The edge colour stops at 85%, so some wood still shows in the corners.
      c = eng::mix(eng::shade(c, 1.18f), edge, v * 0.85f);
      const float n = eng::hashNoise(static_cast<int>(x), static_cast<int>(y), 4103) - 0.5f;
      return eng::shade(c, 1.0f + n * 0.04f);
    });
    // y_ is the only progress kept between calls; the next band starts here.
    y_ = y1;
    return y_ >= H_;
  }

  // Moves the pixels out of the canvas, so call it once, after paintRows has returned true, and
  // paint no more rows with this object.
  eng::Bitmap take() override { return std::move(cv_.bitmap()); }

 private:
  // Members are initialised in the order declared here: s_, W_ and H_ read cv_, and the noise
  // fields and the light's values read those. Reordering them would use values not yet set.
  ArtCanvas cv_;
  float s_;
  int W_, H_;
  eng::NoiseField grain_, figure_;
  float cx_, cy_, invR_;
  int y_{0};
};
}  // namespace

// No row is painted yet. The caller owns the result, calls paintRows until it returns true and
// then collects the bitmap with take.
std::unique_ptr<eng::RowPainting> paintMenuBackgroundInRows(float pxPerUnit) {
  return std::make_unique<MenuBackgroundRows>(pxPerUnit);
}

// Uses the same painter as the banded path, so a change to the wood reaches both. The canvas is
// private to that painter, so the name and scale go to makeImage directly, with 1 standing in for
// a scale that is not positive.
eng::ImageRef makeMenuBackground(float pxPerUnit) {
  MenuBackgroundRows rows(pxPerUnit);
  return eng::makeImage("menu_background", eng::paintAllRows(rows), pxPerUnit > 0 ? pxPerUnit : 1.0f);
}

eng::ImageRef makeMenuHero(float pxPerUnit) {
  ArtCanvas cv(kHeroSize.x, kHeroSize.y, pxPerUnit);
  const float s = cv.scale();
  // A soft pool of shadow under the group.
  cv.painter().fillEllipse(cv.pt(150, 140), Vec2{128 * s, 22 * s},
                           Paint::radial(cv.pt(150, 140), Vec2{128 * s, 22 * s},
                                         {{0, Color{0, 0, 0, 0.45f}}, {1, Color{0, 0, 0, 0}}}));
  // Two checkers standing on edge would need 3D; lay them flat and large, overlapping.
  const eng::ImageRef dark = makeCheckerImage(0, 1, pxPerUnit * 2.2f);
  // Rendered at 2.2 times the scale, to match the enlarged size it is drawn at, so the detail is
  // not stretched from a small image.
  const eng::ImageRef light = makeCheckerImage(0, 0, pxPerUnit * 2.2f);
  const float cs = kCheckerImageSize * 2.2f;
  eng::drawScaled(cv.bitmap(), dark->pixels(), Rect{cv.px(34), cv.px(22), cs * s, cs * s});
  // Draw order decides the overlap: the light checker covers part of the dark one, and the dice
  // follow on top.
  eng::drawScaled(cv.bitmap(), light->pixels(), Rect{cv.px(92), cv.px(36), cs * s, cs * s});
  const eng::ImageRef d1 = makeDieFace(6, pxPerUnit * 1.35f);
  const eng::ImageRef d2 = makeDieFace(5, pxPerUnit * 1.35f);
  const float ds = kDieImageSize * 1.35f;
  eng::drawScaled(cv.bitmap(), d1->pixels(), Rect{cv.px(196), cv.px(38), ds * s, ds * s});
  eng::drawScaled(cv.bitmap(), d2->pixels(), Rect{cv.px(214), cv.px(92), ds * s * 0.86f, ds * s * 0.86f});
  return cv.finish("menu_hero");
}

// Dots grow and brighten clockwise from the right, so the picture reads as a trail when turned
// clockwise. The 6 unit inset holds the largest dot with its dark border (4.2 + 1.5 = 5.7). The
// diameter must exceed 12, or the ring's radius is no longer positive.
eng::ImageRef makeSpinner(float diameter, float pxPerUnit) {
  ArtCanvas cv(diameter, diameter, pxPerUnit);
  const float s = cv.scale();
  const Vec2 c = cv.pt(diameter / 2, diameter / 2);
  const float R = (diameter / 2 - 6) * s;
  for (int i = 0; i < 12; ++i) {
    const float a = i * 2 * kPi / 12;
    const Vec2 p = c + Vec2{std::cos(a) * R, std::sin(a) * R};
    // Dividing by 11, the last index, makes k run from 0.25 to exactly 1.
    const float k = 0.25f + 0.75f * (i / 11.0f);
    const float r = (2.2f + 2.0f * k) * s;
    cv.painter().fillCircle(p, r + 1.5f * s, Color{0, 0, 0, 0.25f * k});
    cv.painter().fillCircle(p, r, Color::rgb8(255, 214, 120, static_cast<int>(255 * k)));
  }
  return cv.finish("spinner");
}

// Both states share one canvas size and centre, so swapping them does not move the dot.
eng::ImageRef makePageDot(bool current, float pxPerUnit) {
  ArtCanvas cv(32, 32, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const Vec2 c = cv.pt(16, 16);
  if (current) {
    P.softCircle(c, 9 * s, 5 * s, Color{1.0f, 0.78f, 0.3f, 0.45f});
    P.fillCircle(c, 7 * s,
                 Paint::radial(c + Vec2{-2 * s, -2 * s}, 9 * s,
                               {{0, Color::rgb8(255, 248, 214)}, {0.55f, Color::rgb8(246, 196, 84)}, {1, Color::rgb8(196, 128, 30)}}));
  } else {
    P.fillCircle(c, 6.5f * s, Color{0, 0, 0, 0.25f});
    P.fillRing(c, 4.8f * s, 6.5f * s, Color{1, 0.96f, 0.88f, 0.75f});
  }
  return cv.finish(current ? "page_dot_current" : "page_dot");
}

// The image is larger than kSwitchSize by the shadow margin on every side, so whoever places it
// has to allow for that margin.
eng::ImageRef makeSwitch(bool on, float pxPerUnit) {
  const float m = kButtonShadowMargin;
  ArtCanvas cv(kSwitchSize.x + 2 * m, kSwitchSize.y + 2 * m, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const Rect body = cv.rect(m, m, kSwitchSize.x, kSwitchSize.y);
  const float r = body.h / 2;
  P.softRoundedRect(Rect{body.x, body.y + 2 * s, body.w, body.h}, r, 4 * s, Color{0, 0, 0, 0.45f}, 5 * s);
  const Color top = on ? Color::rgb8(92, 204, 128) : Color::rgb8(86, 96, 110);
  const Color bottom = on ? Color::rgb8(28, 128, 72) : Color::rgb8(46, 54, 66);
  P.fillRoundedRect(body, r, on ? Color::rgb8(14, 70, 40) : Color::rgb8(26, 30, 38));
  // The inset of 1.5 units leaves the dark body visible as a rim. The corner radius shrinks by the
  // same amount below, which keeps both outlines parallel.
  const Rect in{body.x + 1.5f * s, body.y + 1.5f * s, body.w - 3 * s, body.h - 3 * s};
  // The darker colour goes at the top, which together with the inner shadow makes the track look
  // sunken.
  P.fillRoundedRect(in, r - 1.5f * s, Paint::linear({0, in.y}, {0, in.y + in.h}, {{0, bottom}, {1, top}}));
  P.innerShadowRoundedRect(in, r - 1.5f * s, 4 * s, Color{0, 0, 0, 0.35f});
  // The knob.
  const float kr = in.h / 2 - 3 * s;
  // The knob's radius already leaves 3 units above and below; the same 3 units are kept at
  // whichever end it rests.
  const Vec2 kc{on ? in.x + in.w - 3 * s - kr : in.x + 3 * s + kr, in.y + in.h / 2};
  P.softCircle(kc + Vec2{0, 1.5f * s}, kr, 3 * s, Color{0, 0, 0, 0.45f});
  P.fillCircle(kc, kr, Paint::linear(kc + Vec2{0, -kr}, kc + Vec2{0, kr},
                                     {{0, Color::rgb8(255, 255, 255)}, {1, Color::rgb8(214, 210, 202)}}));
  // State glyph on the knob: a tick when on, a bar when off.
  const Color ink = on ? Color::rgb8(28, 128, 72) : Color::rgb8(86, 96, 110);
  if (on) {
    const Vec2 tick[3] = {kc + Vec2{-6 * s, 0.5f * s}, kc + Vec2{-1.5f * s, 5 * s}, kc + Vec2{6.5f * s, -5 * s}};
    P.polyline(tick, 2.6f * s, ink);
  } else {
    P.line(kc + Vec2{-5.5f * s, 0}, kc + Vec2{5.5f * s, 0}, 2.6f * s, ink);
  }
  return cv.finish(on ? "switch_on" : "switch_off");
}

eng::ImageRef makeOptionPlate(Vec2 size, float pxPerUnit) {
  const float m = kButtonShadowMargin;
  ArtCanvas cv(size.x + 2 * m, size.y + 2 * m, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const Rect body = cv.rect(m, m, size.x, size.y);
  const float r = 16 * s;
  P.softRoundedRect(Rect{body.x, body.y + 3 * s, body.w, body.h}, r, 6 * s, Color{0, 0, 0, 0.4f}, 6 * s);
  P.fillRoundedRect(body, r, Paint::linear({0, body.y}, {0, body.y + body.h},
                                           {{0, Color::rgb8(58, 40, 26, 235)}, {1, Color::rgb8(34, 22, 14, 235)}}));
  P.strokeRoundedRect(body, r, 1.2f * s, Color::rgb8(232, 186, 90, 150));
  // The sheen fades to nothing 2 units before this rectangle's lower edge, so no line shows there.
  // The plate must be wider than 24 units for the side insets to leave any width.
  P.fillRoundedRect(Rect{body.x + 12 * s, body.y + 2 * s, body.w - 24 * s, body.h * 0.35f}, 10 * s,
                    Paint::linear({0, body.y}, {0, body.y + body.h * 0.35f}, {{0, Color{1, 1, 1, 0.09f}}, {1, Color{1, 1, 1, 0}}}));
  return cv.finish("option_plate");
}

eng::ImageRef makeCheckBox(float pxPerUnit) {
  ArtCanvas cv(36, 36, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const Rect box = cv.rect(4, 4, 28, 28);
  P.softRoundedRect(Rect{box.x, box.y + 1.5f * s, box.w, box.h}, 6 * s, 3 * s, Color{0, 0, 0, 0.35f}, 4 * s);
  P.fillRoundedRect(box, 6 * s, Color::rgb8(92, 58, 32));
  const Rect in{box.x + 2 * s, box.y + 2 * s, box.w - 4 * s, box.h - 4 * s};
  P.fillRoundedRect(in, 4.5f * s, Paint::linear({0, in.y}, {0, in.y + in.h},
                                                {{0, Color::rgb8(236, 226, 206)}, {1, Color::rgb8(255, 252, 244)}}));
  P.innerShadowRoundedRect(in, 4.5f * s, 3 * s, Color{0.3f, 0.15f, 0.05f, 0.35f});
  return cv.finish("check_box");
}

// Shares the 36 unit canvas of makeCheckBox, so both images can be drawn at the same place. The
// stroke stays within the box's inner area, which spans 6 to 30.
eng::ImageRef makeCheckMark(float pxPerUnit) {
  ArtCanvas cv(36, 36, pxPerUnit);
  const float s = cv.scale();
  const Vec2 tick[3] = {cv.pt(10, 18.5f), cv.pt(16, 24.5f), cv.pt(27, 10.5f)};
  cv.painter().polyline(tick, 4.2f * s, Color::rgb8(26, 122, 70));
  return cv.finish("check_mark");
}

eng::ImageRef makeStarRow(float pxPerUnit) {
  ArtCanvas cv(220, 44, pxPerUnit);
  const float s = cv.scale();
  for (int i = 0; i < 5; ++i) {
    // Centres fall at 22, 66, 110, 154 and 198, half a step from either end of the 220 unit
    // canvas.
    const Vec2 c = cv.pt(22 + i * 44, 23);
    const auto pts = starPoints(c, 19 * s, 8 * s);
    // Cast before the star is filled, so the star covers the part of the shadow beneath it.
    cv.castShadow([&](eng::Painter& p) { p.fillPolygon(pts, Color{0, 0, 0, 1}); }, {0, 1.5f}, 1.5f, Color{0, 0, 0, 0.35f});
    cv.painter().fillPolygon(pts, goldPaint(c.y - 19 * s, c.y + 16 * s));
  }
  return cv.finish("star_row");
}

eng::ImageRef makeStarIcon(float size, Color color, float pxPerUnit) {
  ArtCanvas cv(size, size, pxPerUnit);
  // u is the pixels per step of a 24 step grid: size 48 at scale 2 gives 4. The centre lies at
  // 12.8 because a star reaches less far below its centre than above; the gaps come out near 2.8
  // and 3.1.
  const float u = size * cv.scale() / 24.0f;
  const auto pts = starPoints(Vec2{12 * u, 12.8f * u}, 10 * u, 4.3f * u);
  cv.painter().fillPolygon(pts, color);
  return cv.finish("icon_star");
}

eng::ImageRef makePlayIcon(float size, Color color, float pxPerUnit) {
  ArtCanvas cv(size, size, pxPerUnit);
  const float u = size * cv.scale() / 24.0f;
  cv.painter().fillShape(Rect{0, 0, size * cv.scale(), size * cv.scale()},
                         [&](Vec2 p) {
                           const Vec2 tri[3] = {Vec2{6.5f * u, 4 * u}, Vec2{20 * u, 12 * u}, Vec2{6.5f * u, 20 * u}};
                           // Taking 1.2 off the distance moves the outline outwards, so the
                           // triangle covers about 5.3 to 21.2 across, still inside the 24 step
                           // grid.
                           return eng::sdf::polygon(p, tri) - 1.2f * u;  // rounded corners
                         },
                         color);
  return cv.finish("icon_play");
}

eng::ImageRef makeUnderline(float width, Color color, float pxPerUnit) {
  ArtCanvas cv(width, 2, pxPerUnit);
  // A radius of 1 unit is half the bar's height, which gives fully round ends.
  cv.painter().fillRoundedRect(Rect{0, 0, float(cv.bitmap().width), float(cv.bitmap().height)}, cv.px(1), color);
  return cv.finish("underline");
}

}  // namespace content
