/*
 * Draws small shapes, gradients and blurs into in-memory bitmaps and checks the pixels against
 * values worked out by hand; noise and distance functions are checked directly. A Painter is bound
 * to one Bitmap and writes into it, so a test builds the bitmap first and reads it back after the
 * calls. A pixel is four bytes with alpha last, and its colour is not multiplied by alpha. The
 * closing test repeats its drawing in bands of rows and compares that with one whole pass.
 */
#include "platform/render/painter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Bitmap;
using eng::Color;
using eng::Painter;
using eng::Vec2;

// Adds up coverage in whole pixels: an alpha of 255 counts as 1 and 128 as about 0.5. For a shape
// drawn in an opaque colour the sum is therefore its area.
double alphaSum(const Bitmap& b) {
  double s = 0;
  for (size_t i = 3; i < b.rgba.size(); i += 4) s += b.rgba[i] / 255.0;
  return s;
}

TEST(PainterTest, FilledShapesCoverTheirAreaWithSoftEdges) {
  struct Case {
    const char* name;
    std::function<void(Painter&)> draw;
    double area;
  };
  // The rounded rectangle loses four corners that together make a 12 by 12 square less a circle of
  // radius 6: 1200 - (4 - pi) * 36 is about 1169. The line runs from (10,10) to (50,40), so it is
  // 50 long; two half-round ends of radius 2 add pi * 4, about 212.6 in all.
  const Case cases[] = {
      {"circle", [](Painter& p) { p.fillCircle({32.3f, 31.7f}, 20, Color{1, 0, 0, 1}); }, M_PI * 400},
      {"ellipse", [](Painter& p) { p.fillEllipse({32, 32}, {24, 12}, Color{1, 0, 0, 1}); }, M_PI * 24 * 12},
      {"ring", [](Painter& p) { p.fillRing({32, 32}, 10, 20, Color{1, 0, 0, 1}); }, M_PI * (400 - 100)},
      {"rounded rect", [](Painter& p) { p.fillRoundedRect({8.5f, 10, 40, 30}, 6, Color{1, 0, 0, 1}); },
       40 * 30 - (4 - M_PI) * 36},
      {"triangle", [](Painter& p) { p.fillTriangle({4, 60}, {60, 60}, {20.5f, 5}, Color{1, 0, 0, 1}); }, 56 * 55 / 2.0},
      {"line", [](Painter& p) { p.line({10, 10}, {50, 40}, 4, Color{1, 0, 0, 1}); }, 50 * 4 + M_PI * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(64, 64);
    Painter p(b);
    c.draw(p);
    EXPECT_NEAR(alphaSum(b), c.area, c.area * 0.02);
    int partial = 0;
    for (size_t i = 3; i < b.rgba.size(); i += 4) partial += b.rgba[i] > 0 && b.rgba[i] < 255;
    EXPECT_GT(partial, 10);  // anti-aliased, not a hard mask
  }
}

TEST(PainterTest, SourceOverCompositing) {
  Bitmap b(2, 1);
  Painter p(b);
  p.clear(Color{0, 0, 1, 1});
  p.fillRect({0, 0, 1, 1}, Color{1, 0, 0, 0.5f});
  EXPECT_NEAR(b.pixel(0, 0)[0], 128, 1);
  EXPECT_NEAR(b.pixel(0, 0)[2], 127, 1);
  EXPECT_EQ(b.pixel(0, 0)[3], 255);
  EXPECT_EQ(b.pixel(1, 0)[0], 0);  // untouched
  // Onto transparent: the colour stays, alpha adds up as a + b(1 - a).
  Bitmap t(1, 1);
  Painter q(t);
  q.fillRect({0, 0, 1, 1}, Color{0, 1, 0, 0.5f});
  // The second coat gives 0.5 + 0.5 * 0.5 = 0.75, and 0.75 * 255 is about 191.
  q.fillRect({0, 0, 1, 1}, Color{0, 1, 0, 0.5f});
  EXPECT_EQ(t.pixel(0, 0)[1], 255);
  EXPECT_NEAR(t.pixel(0, 0)[3], 191, 1);
  // Opacity scales everything drawn.
  Bitmap o(1, 1);
  Painter r(o);
  r.setOpacity(0.25f);
  r.fillRect({0, 0, 1, 1}, Color{1, 1, 1, 1});
  EXPECT_NEAR(o.pixel(0, 0)[3], 64, 1);
}

TEST(PainterTest, GradientsFollowPosition) {
  Bitmap b(101, 3);
  Painter p(b);
  // The stops sit on the centres of the first and last columns, so column 0 is exactly black,
  // column 100 exactly white and column 50 lies halfway.
  p.fillRect({0, 0, 101, 3}, eng::Paint::linear({0.5f, 0}, {100.5f, 0}, {{0, Color{0, 0, 0, 1}}, {1, Color{1, 1, 1, 1}}}));
  EXPECT_EQ(b.pixel(0, 1)[0], 0);
  EXPECT_NEAR(b.pixel(50, 1)[0], 128, 2);
  EXPECT_EQ(b.pixel(100, 1)[0], 255);
  auto radial = eng::Paint::radial({10, 10}, 10, {{0, Color{1, 1, 1, 1}}, {1, Color{0, 0, 0, 1}}});
  EXPECT_FLOAT_EQ(radial.at(10, 10).r, 1);
  EXPECT_NEAR(radial.at(15, 10).r, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(radial.at(40, 10).r, 0);  // clamped past the last stop
}

TEST(PainterTest, BlurSpreadsButKeepsTheMass) {
  Bitmap b(64, 64);
  Painter p(b);
  // The square lies 28 pixels from each edge, which leaves the blur room to spread without losing
  // alpha over the border.
  p.fillRect({28, 28, 8, 8}, Color{1, 1, 1, 1});
  double before = alphaSum(b);
  Bitmap sh = eng::shadowOf(b, 4, Color{0, 0, 0, 1});
  EXPECT_NEAR(alphaSum(sh), before, before * 0.03);
  EXPECT_GT(sh.pixel(24, 32)[3], 0);   // spread outside the square
  EXPECT_LT(sh.pixel(32, 32)[3], 255);  // and lowered inside
  EXPECT_EQ(sh.pixel(32, 32)[0], 0);    // in the shadow colour
  // Blurring colour works on premultiplied values: a white square on transparent stays white.
  eng::blur(b, 3);
  // This pixel was transparent black before the blur; averaging plain colour values would have
  // pulled it towards grey.
  EXPECT_EQ(b.pixel(24, 32)[0], 255);
  EXPECT_NEAR(alphaSum(b), before, before * 0.03);
}

TEST(PainterTest, CompositeAndScaledDrawPlacePixels) {
  Bitmap src(4, 4);
  Painter(src).clear(Color{1, 0, 0, 1});
  Bitmap dst(10, 10);
  // The 4 by 4 source lands on columns 6 to 9 and rows -2 to 1, so just its lower two rows show,
  // in rows 0 and 1.
  eng::composite(dst, src, 6, -2, 1.0f);  // clipped on two sides
  EXPECT_EQ(dst.pixel(6, 0)[3], 255);
  EXPECT_EQ(dst.pixel(9, 1)[0], 255);
  EXPECT_EQ(dst.pixel(5, 0)[3], 0);
  EXPECT_EQ(dst.pixel(6, 2)[3], 0);
  Bitmap big(20, 20);
  eng::drawScaled(big, src, {2, 2, 16, 16}, 0.5f);
  EXPECT_NEAR(big.pixel(10, 10)[3], 128, 1);
  EXPECT_EQ(big.pixel(10, 10)[0], 255);
  EXPECT_EQ(big.pixel(0, 0)[3], 0);
  eng::tint(big, Color{0.5f, 1, 1, 1});
  EXPECT_NEAR(big.pixel(10, 10)[0], 128, 1);
}

TEST(PainterTest, NoiseIsDeterministicSmoothAndBounded) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    float x = i * 0.37f, y = i * 0.11f;
    float v = eng::fbm(x, y, 4, 9);
    EXPECT_EQ(v, eng::fbm(x, y, 4, 9));
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    EXPECT_LT(std::fabs(eng::valueNoise(x, y, 3) - eng::valueNoise(x + 0.01f, y, 3)), 0.05f);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  // A constant would pass the range checks above, so the values must also vary.
  EXPECT_GT(hi - lo, 0.3f);
  EXPECT_NE(eng::valueNoise(1.5f, 2.5f, 1), eng::valueNoise(1.5f, 2.5f, 2));  // the seed matters
  eng::NoiseField field(64, 64, 4, 16, 16, 3, 5);
  EXPECT_NEAR(field.at(8, 8), eng::fbm(0.5f, 0.5f, 3, 5), 1e-5f);  // on a lattice point
}

TEST(PainterTest, PolygonDistanceHasTheRightSign) {
  Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_NEAR(eng::sdf::polygon({5, 5}, square), -5, 1e-4f);
  EXPECT_NEAR(eng::sdf::polygon({13, 5}, square), 3, 1e-4f);
  EXPECT_NEAR(eng::sdf::roundedRect({5, 5}, {0, 0, 10, 10}, 2), -5, 1e-4f);
  // Distances are negative inside and positive outside. The point (3,4) lies 5 from the centre,
  // and taking off the radius 2 gives 3.
  EXPECT_NEAR(eng::sdf::circle({3, 4}, {0, 0}, 2), 3, 1e-4f);
}

}  // namespace

namespace {

// Each kind of drawing call, painted a band of rows at a time under a row window, leaves the
// pixels of painting it whole; outside the window nothing is touched.
TEST(PainterTest, DrawingUnderRowWindowsBandByBandGivesThePixelsOfDrawingWhole) {
  struct Case {
    const char* name;
    std::function<void(Painter&)> draw;
  };
  const Case cases[] = {
      {"clear", [](Painter& p) { p.clear(Color{0.2f, 0.4f, 0.6f, 0.8f}); }},
      {"soft rounded rect over a circle",
       [](Painter& p) {
         p.fillCircle({20, 15}, 11.3f, Color{0.9f, 0.1f, 0.1f, 1});
         p.softRoundedRect(eng::Rect{5.5f, 4.2f, 30, 21}, 6, 7, Color{0, 0, 0, 0.5f});
       }},
      {"shaded field and a line",
       [](Painter& p) {
         // Colour depends on absolute position and edge distance, so a band that measured from its
         // own first row would show.
         p.fillShaded(
             eng::Rect{2, 3, 36, 24}, [](Vec2 q) { return eng::sdf::roundedRect(q, eng::Rect{2, 3, 36, 24}, 5); },
             [](float x, float y, float d) { return Color{x / 40, y / 30, std::fabs(d) / 10, 0.9f}; });
         p.line({3, 28}, {37, 2}, 2.5f, Color{1, 1, 1, 0.7f});
       }},
      {"per-pixel fields", [](Painter& p) {
         p.fillOpaque(eng::Rect{0, 0, 40, 30}, [](float x, float y) { return Color{x / 40, y / 30, 0.5f, 1}; });
         p.fillField(eng::Rect{4, 6, 20, 17}, [](float x, float y) { return Color{1, 0, 0, (x + y) / 80}; });
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap whole(40, 30);
    Painter pw(whole);
    c.draw(pw);
    // Seven does not divide 30: the last band starts at row 28 and asks for rows up to 35, past
    // the bottom, which the window has to accept.
    for (const int band : {1, 3, 7}) {
      Bitmap banded(40, 30);
      Painter pb(banded);
      for (int y = 0; y < banded.height; y += band) {
        pb.setRowWindow(y, y + band);
        c.draw(pb);
      }
      EXPECT_TRUE(banded.rgba == whole.rgba) << "bands of " << band << " rows";
    }
    Bitmap part(40, 30);
    Painter pp(part);
    pp.setRowWindow(10, 20);
    c.draw(pp);
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x) {
        const bool in = y >= 10 && y < 20;
        for (int k = 0; k < 4; ++k)
          ASSERT_EQ(part.pixel(x, y)[k], in ? whole.pixel(x, y)[k] : 0) << "at " << x << "," << y;
      }
  }
}

}  // namespace
