// The UI kit: dialog panel, dim layer, pill and round buttons, vector icons, the top panel,
// turn plates and marker, and the roll button. Text is written on top by the engine.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/art/art.h"
#include "content/art/art_canvas.h"

namespace content {

using eng::Color;
using eng::Paint;
using eng::Rect;
using eng::Vec2;

namespace {

// Paints the widgets of the interface into bitmaps at the requested pixel density. The make
// functions follow one path: they open an ArtCanvas sized in canvas units, turn units into pixels
// with its scale, lay painter calls from back to front so that later layers cover earlier ones,
// and finish the canvas under a name. Pieces with a shadow or glow get a margin on every side, so
// their image is larger than the size asked for. The pill and roll buttons share one body routine.
// The dialog panel has one drawing routine too, run either in a single pass or band by band
// through a row painter that keeps its canvas and grain between calls.
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
constexpr float kPi = 3.14159265f;

struct ButtonColors {
  Color top, bottom, rim;
};

// Pressing darkens the two body colours but leaves the rim as it is, so the outline of the button
// stays constant between its two states.
ButtonColors buttonColors(ButtonStyle style, bool pressed) {
  ButtonColors c = style == ButtonStyle::Primary
                       ? ButtonColors{Color::rgb8(84, 196, 120), Color::rgb8(26, 122, 70), Color::rgb8(14, 70, 40)}
                       : ButtonColors{Color::rgb8(104, 120, 138), Color::rgb8(54, 66, 82), Color::rgb8(30, 38, 48)};
  if (pressed) {
    c.top = eng::shade(c.top, 0.82f);
    c.bottom = eng::shade(c.bottom, 0.85f);
  }
  return c;
}

// A glossy pill: soft shadow, gradient body, inner top sheen, a dark rim. `body` in pixels.
void paintPill(ArtCanvas& cv, Rect body, const ButtonColors& col, bool pressed) {
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  // Half the height makes both ends full semicircles. The press below moves only y, so the radius
  // stays valid.
  const float r = body.h * 0.5f;
  // The body sinks 1.5 units while the shadow's drop shrinks from 2.5 to 1, and 1.5 + 1 = 2.5: the
  // shadow stays put and the pill appears to be pushed down onto it. `body` is a copy, so the
  // caller's rectangle does not move.
  if (pressed) body.y += 1.5f * s;
  const float drop = pressed ? 1.0f : 2.5f;
  P.softRoundedRect(Rect{body.x, body.y + drop * s, body.w, body.h}, r, (pressed ? 3.0f : 5.0f) * s,
                    Color{0, 0, 0, 0.45f}, 6 * s);
  // The whole pill is filled in the rim colour first. The gradient body then covers all but a 1.2
  // unit border, its radius reduced by the same 1.2 so that both outlines stay concentric.
  P.fillRoundedRect(body, r, col.rim);
  Rect in{body.x + 1.2f * s, body.y + 1.2f * s, body.w - 2.4f * s, body.h - 2.4f * s};
  P.fillRoundedRect(in, r - 1.2f * s, Paint::linear({0, in.y}, {0, in.y + in.h}, {{0, col.top}, {1, col.bottom}}));
  // Glass sheen on the upper half.
  Rect sheen{in.x + in.h * 0.3f, in.y + 1.0f * s, in.w - in.h * 0.6f, in.h * 0.45f};
  // The sheen is pulled in by 0.3 of the inner height at each end, which keeps it clear of the
  // tight curve there, and it fades almost to nothing at its lower edge so that no line shows
  // across the body.
  P.fillRoundedRect(sheen, sheen.h * 0.5f,
                    Paint::linear({0, sheen.y}, {0, sheen.y + sheen.h},
                                  {{0, Color{1, 1, 1, pressed ? 0.18f : 0.32f}}, {1, Color{1, 1, 1, 0.02f}}}));
  // Bottom inner shade.
  P.strokeRoundedRect(Rect{in.x + 0.5f * s, in.y + 0.5f * s, in.w - 1 * s, in.h - 1 * s}, r - 1.7f * s, 1.0f * s,
                      Paint::linear({0, in.y}, {0, in.y + in.h},
                                    {{0, Color{1, 1, 1, 0.35f}}, {0.5f, Color{1, 1, 1, 0}}, {1, Color{0, 0, 0, 0.25f}}}));
}

// Draws the five face of a die. `c` and `side` are already in pixels; `s` serves only to scale the
// shadow's offset.
void paintDieGlyph(eng::Painter& P, Vec2 c, float side, float s) {
  Rect sq{c.x - side / 2, c.y - side / 2, side, side};
  P.fillRoundedRect(Rect{sq.x, sq.y + 1.2f * s, sq.w, sq.h}, side * 0.22f, Color{0, 0, 0, 0.3f});
  P.fillRoundedRect(sq, side * 0.22f,
                    Paint::linear({0, sq.y}, {0, sq.y + sq.h}, {{0, Color::rgb8(255, 253, 248)}, {1, Color::rgb8(222, 214, 198)}}));
  // Pips sit 0.26 of the side from the centre with a radius of 0.09, so they reach 0.35 and leave
  // a border before the edge at 0.5.
  const float k = side * 0.26f, pr = side * 0.09f;
  const Vec2 pips[5] = {{-k, -k}, {k, -k}, {0, 0}, {-k, k}, {k, k}};
  for (Vec2 q : pips) P.fillCircle(c + q, pr, Color::rgb8(30, 26, 32));
}

}  // namespace

namespace {
// Drawing calls alone, so the same calls under a row window paint any band of it.
// The paper's grain, worked out once for all the bands of a panel.
eng::NoiseField panelGrain(ArtCanvas& cv) {
  const float s = cv.scale();
  // The field spans the whole bitmap, not one band, so neighbouring bands read the same grain and
  // meet without a seam. Its lengths are multiplied by the scale to keep the grain in proportion
  // to the panel at any density.
  return eng::NoiseField(cv.bitmap().width, cv.bitmap().height, 6 * s, 40 * s, 40 * s, 2, 77);
}

// `size` excludes the shadow margin, and a `titleBand` of zero or less leaves the band out.
// `grain` must be built for this same canvas, because it is read at pixel positions. The result
// may depend on nothing but the arguments: the banded painter repeats this call for each band, and
// anything that varied between calls would show as a seam.
void paintDialogPanel(ArtCanvas& cv, Vec2 size, float titleBand, const eng::NoiseField& grain) {
  const float m = kPanelShadowMargin;
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const Rect body = cv.rect(m, m, size.x, size.y);
  // Low panels get a smaller corner: a height of 40 gives 10 units, while anything from 72 up
  // gives the full 18.
  const float r = std::min(18.0f, size.y * 0.25f) * s;
  P.softRoundedRect(Rect{body.x, body.y + 5 * s, body.w, body.h}, r, 16 * s, Color{0, 0, 0, 0.55f}, 16 * s);
  // Frame and body: warm parchment inside a thin walnut rim.
  Rect in{body.x + 3 * s, body.y + 3 * s, body.w - 6 * s, body.h - 6 * s};
  const float ir = r - 3 * s;
  const Color rim = Color::rgb8(70, 42, 24), paperTop = Color::rgb8(250, 244, 230), paperBottom = Color::rgb8(232, 220, 196);
  // The inverse height is taken once here, so the shader below multiplies instead of dividing at
  // every pixel.
  const float rimW = 3 * s, invH = 1.0f / in.h;
  P.fillShaded(
      body, [&](Vec2 p) { return eng::sdf::roundedRect(p, body, r); },
      [&](float x, float y, float d) {
        Color paper = eng::shade(eng::mix(paperTop, paperBottom, (y - in.y) * invH), 0.97f + 0.06f * grain.at(x, y));
        return eng::mix(paper, rim, clamp01(d + rimW + 0.5f));  // anti-aliased rim of rimW
      });
  // Title band.
  if (titleBand > 0) {
    // Limited to the inner height, so a band taller than the panel still ends inside the frame.
    const float bh = std::min(titleBand * s, in.h);
    // The band is the panel's inner shape cut off below bh: intersect with a half-plane.
    const float cut = in.y + bh;
    Paint bandPaint = Paint::linear({0, in.y}, {0, cut}, {{0, Color::rgb8(112, 66, 36)}, {1, Color::rgb8(74, 40, 20)}});
    // The larger of two distances is the intersection of their shapes. A point 4 pixels below the
    // cut gets at least 4 and counts as outside, however deep in the panel it lies. The band thus
    // has the panel's round top corners and a straight lower edge.
    P.fillShape(Rect{in.x, in.y, in.w, bh},
                [&](Vec2 p) { return std::max(eng::sdf::roundedRect(p, in, ir), p.y - cut); }, bandPaint);
    // A gold line along the band's lower edge, with transparent ends so that it does not butt
    // against the frame.
    P.fillRect(Rect{in.x, in.y + bh, in.w, 2.0f * s},
               Paint::linear({in.x, 0}, {in.x + in.w, 0},
                             {{0, Color::rgb8(200, 150, 60, 0)}, {0.15f, Color::rgb8(232, 186, 90)},
                              {0.85f, Color::rgb8(232, 186, 90)}, {1, Color::rgb8(200, 150, 60, 0)}}));
    // The band's shadow on the paper starts where the 2 unit gold line ends and fades out over the
    // next 5 units.
    P.fillRect(Rect{in.x, in.y + bh + 2.0f * s, in.w, 5 * s},
               Paint::linear({0, in.y + bh + 2 * s}, {0, in.y + bh + 7 * s}, {{0, Color{0, 0, 0, 0.18f}}, {1, Color{0, 0, 0, 0}}}));
    // The highlight is shortened by the corner radius at both ends, otherwise it would stick out
    // past the rounded corners.
    P.fillRect(Rect{in.x + ir, in.y + 1 * s, in.w - 2 * ir, 1.0f * s}, Color{1, 1, 1, 0.18f});
  }
  // Comes last so that the shading at the edges falls on the title band as well as on the paper.
  P.innerShadowRoundedRect(in, ir, 5 * s, Color{0.2f, 0.1f, 0.05f, 0.35f});
}

// Spreads the painting of one panel over several calls. Each call issues the complete set of
// drawing calls, restricted to the next rows by the painter's row window. Call paintRows until it
// returns true, and only then take the bitmap.
class DialogPanelRows : public eng::RowPainting {
 public:
  DialogPanelRows(Vec2 size, float titleBand, float pxPerUnit)
      : cv_(size.x + 2 * kPanelShadowMargin, size.y + 2 * kPanelShadowMargin, pxPerUnit),
        size_(size),
        band_(titleBand),
        grain_(panelGrain(cv_)) {}
  bool paintRows(std::size_t pixels) override {
    const int W = cv_.bitmap().width, H = cv_.bitmap().height;
    // Turns the pixel budget into whole rows: with a width of 800, a budget of 20000 gives 25
    // rows. A budget below one row, even zero, still gives 1, so every call advances and the loop
    // of calls must end.
    const int rows = static_cast<int>(std::clamp<std::size_t>(pixels / static_cast<std::size_t>(W), 1, H));
    const int end = std::min(H, y_ + rows);
    cv_.painter().setRowWindow(y_, end);
    paintDialogPanel(cv_, size_, band_, grain_);
    // The next band starts exactly where this one ended, so no row is skipped or painted twice.
    y_ = end;
    return y_ >= H;
  }
  // Moves the pixels out of the canvas, so call it once, after the last band.
  eng::Bitmap take() override { return std::move(cv_.bitmap()); }

 private:
  // Must stay declared before `grain_`: members are initialised in order of declaration, and the
  // grain is computed from this canvas.
  ArtCanvas cv_;
  Vec2 size_;
  float band_;
  eng::NoiseField grain_;
  int y_{0};
};
}  // namespace

// Allocates the canvas and works out the grain straight away, but paints no rows yet.
std::unique_ptr<eng::RowPainting> paintDialogPanelInRows(Vec2 size, float titleBand, float pxPerUnit) {
  return std::make_unique<DialogPanelRows>(size, titleBand, pxPerUnit);
}

// Sets no row window and so paints the full panel in one go, with the same routine and grain as
// the banded version.
eng::ImageRef makeDialogPanel(Vec2 size, float titleBand, float pxPerUnit) {
  const float m = kPanelShadowMargin;
  ArtCanvas cv(size.x + 2 * m, size.y + 2 * m, pxPerUnit);
  paintDialogPanel(cv, size, titleBand, panelGrain(cv));
  return cv.finish("dialog_panel");
}

eng::ImageRef makeDimOverlay(float pxPerUnit) {
  // One flat colour fills the image, so a small tile can be stretched to any size without a
  // visible difference.
  ArtCanvas cv(16, 16, pxPerUnit);
  cv.painter().clear(Color{0.02f, 0.03f, 0.05f, 0.62f});
  return cv.finish("dim_overlay");
}

eng::ImageRef makePillButton(Vec2 size, ButtonStyle style, bool pressed, float pxPerUnit) {
  const float m = kButtonShadowMargin;
  ArtCanvas cv(size.x + 2 * m, size.y + 2 * m, pxPerUnit);
  paintPill(cv, cv.rect(m, m, size.x, size.y), buttonColors(style, pressed), pressed);
  // The name tells the four combinations of style and state apart, for instance
  // "button_primary_pressed".
  std::string name = style == ButtonStyle::Primary ? "button_primary" : "button_secondary";
  return cv.finish(name + (pressed ? "_pressed" : ""));
}

eng::ImageRef makeRoundButton(float diameter, bool pressed, float pxPerUnit) {
  const float m = kButtonShadowMargin;
  ArtCanvas cv(diameter + 2 * m, diameter + 2 * m, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  // As with the pill, the pressed disc sinks by 1.2 units while its shadow offset drops from 2.2
  // to 1, which leaves the shadow where it was.
  Vec2 c = cv.pt(m + diameter / 2, m + diameter / 2 + (pressed ? 1.2f : 0));
  const float R = diameter / 2 * s;
  P.softCircle(c + Vec2{0, (pressed ? 1.0f : 2.2f) * s}, R, 4.5f * s, Color{0, 0, 0, 0.5f});
  P.fillCircle(c, R,
               Paint::linear(c + Vec2{0, -R}, c + Vec2{0, R}, {{0, Color::rgb8(150, 160, 172)}, {1, Color::rgb8(40, 46, 56)}}));
  float k = pressed ? 0.8f : 1.0f;
  // Covers the lighter disc except for a ring 2 units wide, which remains as the bevel. Only this
  // inner face darkens when pressed.
  P.fillCircle(c, R - 2.0f * s,
               Paint::linear(c + Vec2{0, -R}, c + Vec2{0, R},
                             {{0, eng::shade(Color::rgb8(66, 76, 90), k)}, {1, eng::shade(Color::rgb8(24, 28, 36), k)}}));
  // The ellipse reaches from 0.81 to 0.09 of the radius above the centre, and the gradient runs
  // over nearly the same span, so the sheen has faded out by its lower edge.
  P.fillEllipse(c + Vec2{0, -R * 0.45f}, {R * 0.62f, R * 0.36f},
                Paint::linear(c + Vec2{0, -R * 0.8f}, c + Vec2{0, -R * 0.1f},
                              {{0, Color{1, 1, 1, pressed ? 0.14f : 0.26f}}, {1, Color{1, 1, 1, 0}}}));
  return cv.finish(pressed ? "round_button_pressed" : "round_button");
}

eng::ImageRef makeIcon(Icon icon, float size, Color color, float pxPerUnit) {
  ArtCanvas cv(size, size, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  // A 48 unit icon at scale 2 gets 4 pixels per grid unit. Strokes are given in grid units too, so
  // the proportions hold at every size.
  const float u = size * s / 24.0f;  // icons are designed on a 24-unit grid
  auto p = [&](float x, float y) { return Vec2{x * u, y * u}; };
  const float stroke = 2.4f * u;
  const char* name = "icon";
  // Shared by both sound icons, so the speaker stays identical when the waves give way to the
  // cross.
  auto speaker = [&] {
    Vec2 body[6] = {p(3, 9), p(7, 9), p(12, 4.5f), p(12, 19.5f), p(7, 15), p(3, 15)};
    P.fillPolygon(body, color);
  };
  switch (icon) {
    case Icon::Menu:
      name = "icon_menu";
      for (float y : {6.0f, 12.0f, 18.0f}) P.line(p(4, y), p(20, y), stroke, color);
      break;
    case Icon::SoundOn:
      name = "icon_sound_on";
      speaker();
      // Angles are in radians with zero to the right, so both waves open symmetrically away from
      // the speaker.
      P.arc(p(12, 12), 4.5f * u, -0.9f, 0.9f, 2.0f * u, color);
      P.arc(p(12, 12), 8.5f * u, -0.95f, 0.95f, 2.0f * u, color);
      break;
    case Icon::SoundOff:
      name = "icon_sound_off";
      speaker();
      P.line(p(15, 9), p(21, 15), stroke, color);
      P.line(p(21, 9), p(15, 15), stroke, color);
      break;
    case Icon::Statistics:
      name = "icon_statistics";
      P.fillRoundedRect(Rect{4 * u, 13 * u, 4 * u, 7 * u}, 1 * u, color);
      P.fillRoundedRect(Rect{10 * u, 8 * u, 4 * u, 12 * u}, 1 * u, color);
      P.fillRoundedRect(Rect{16 * u, 4 * u, 4 * u, 16 * u}, 1 * u, color);
      P.line(p(2.5f, 21.5f), p(21.5f, 21.5f), 1.6f * u, color);
      break;
    case Icon::Replay: {
      name = "icon_replay";
      // The arc runs from -63 to 243 degrees. As y points down, the 54 degree gap is centred at
      // the top.
      P.arc(p(12, 13), 7.5f * u, -kPi * 0.35f, kPi * 1.35f, stroke, color);
      // Arrow head at the arc's start, pointing along the turn.
      float a = -kPi * 0.35f;
      // The arc's start point, about (15.4, 6.3) on the grid. The head is placed relative to it,
      // so radius, centre and angle must match the arc call above.
      Vec2 e = p(12, 13) + Vec2{std::cos(a) * 7.5f * u, std::sin(a) * 7.5f * u};
      Vec2 head[3] = {e + Vec2{-4.2f * u, -3.6f * u}, e + Vec2{2.6f * u, -2.2f * u}, e + Vec2{-0.4f * u, 3.8f * u}};
      P.fillPolygon(head, color);
      break;
    }
    case Icon::Back: {
      name = "icon_back";
      P.line(p(5.5f, 12), p(20, 12), stroke, color);
      Vec2 head[3] = {p(11, 5.5f), p(4.5f, 12), p(11, 18.5f)};
      P.polyline(head, stroke, color);
      break;
    }
    case Icon::Close:
      name = "icon_close";
      P.line(p(6, 6), p(18, 18), stroke, color);
      P.line(p(18, 6), p(6, 18), stroke, color);
      break;
    case Icon::Quit:
      name = "icon_quit";
      // The ring leaves out 0.75 radians on each side of the top, and the vertical bar passes
      // through that opening.
      P.arc(p(12, 13), 7.5f * u, -kPi * 0.5f + 0.75f, -kPi * 0.5f + 2 * kPi - 0.75f, stroke, color);
      P.line(p(12, 3.5f), p(12, 12), stroke, color);
      break;
    case Icon::Records:
      // A score sheet: a page with ruled lines, the kept games.
      name = "icon_records";
      P.strokeRoundedRect(Rect{5 * u, 3 * u, 14 * u, 18 * u}, 2 * u, 2.0f * u, color);
      for (float y : {8.0f, 12.0f, 16.0f}) P.line(p(8.5f, y), p(15.5f, y), 1.8f * u, color);
      break;
  }
  return cv.finish(name);
}

eng::ImageRef makeTopPanelBar(float pxPerUnit) {
  ArtCanvas cv(1600, 60, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const float W = cv.bitmap().width, H = cv.bitmap().height;
  // The grain is hashed from whole pixel coordinates, so it is the same on every run. Subtracting
  // 0.5 lets it both lighten and darken the gradient.
  P.fillField(Rect{0, 0, W, H}, [&](float x, float y) {
    float t = y / H;
    Color c = eng::mix(Color::rgb8(44, 50, 60), Color::rgb8(20, 23, 29), t);
    float g = eng::hashNoise(static_cast<int>(x), static_cast<int>(y), 91) - 0.5f;
    c = eng::shade(c, 1.0f + g * 0.05f);
    // Set after mixing and shading, so the bar's opacity is the same at every pixel whatever those
    // did to alpha.
    c.a = 0.96f;
    return c;
  });
  P.fillRect(Rect{0, 0, W, 1.0f * s}, Color{1, 1, 1, 0.10f});
  P.fillRect(Rect{0, H - 2.0f * s, W, 2.0f * s},
             Paint::linear({0, 0}, {W, 0},
                           {{0, Color::rgb8(200, 150, 60, 40)}, {0.5f, Color::rgb8(232, 186, 90, 220)}, {1, Color::rgb8(200, 150, 60, 40)}}));
  return cv.finish("top_panel");
}

eng::ImageRef makeTurnPlate(Vec2 size, bool active, float pxPerUnit) {
  const float m = kButtonShadowMargin;
  ArtCanvas cv(size.x + 2 * m, size.y + 2 * m, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  Rect body = cv.rect(m, m, size.x, size.y);
  const float r = body.h * 0.5f;
  if (active) {
    // Outer glow for the side to move.
    P.fillField(Rect{0, 0, float(cv.bitmap().width), float(cv.bitmap().height)}, [&](float x, float y) {
      float d = eng::sdf::roundedRect(Vec2{x, y}, body, r);
      // Nothing is drawn inside the outline, since the plate's fills cover that area next.
      if (d <= 0) return Color{0, 0, 0, 0};
      // The exponential alone never reaches zero. This factor falls to 0 at the margin's width, so
      // the glow is not cut off visibly at the image border.
      float fade = clamp01(1.0f - d / (m * s));
      return Color{1.0f, 0.8f, 0.35f, 0.55f * std::exp(-d / (2.0f * s)) * fade};
    });
  } else {
    P.softRoundedRect(Rect{body.x, body.y + 1.5f * s, body.w, body.h}, r, 4 * s, Color{0, 0, 0, 0.45f}, 5 * s);
  }
  P.fillRoundedRect(body, r, active ? Color::rgb8(236, 190, 90) : Color::rgb8(86, 94, 106));
  Rect in{body.x + 1.6f * s, body.y + 1.6f * s, body.w - 3.2f * s, body.h - 3.2f * s};
  // The stop lists are spelled out as vectors because the two branches of a conditional need a
  // common type, which bare braces cannot supply.
  P.fillRoundedRect(in, r - 1.6f * s,
                    Paint::linear({0, in.y}, {0, in.y + in.h},
                                  active ? std::vector<eng::GradientStop>{{0, Color::rgb8(74, 58, 36)}, {1, Color::rgb8(38, 28, 16)}}
                                         : std::vector<eng::GradientStop>{{0, Color::rgb8(46, 52, 62)}, {1, Color::rgb8(26, 30, 36)}}));
  P.fillRoundedRect(Rect{in.x + r * 0.5f, in.y + 1 * s, in.w - r, in.h * 0.4f}, in.h * 0.2f,
                    Paint::linear({0, in.y}, {0, in.y + in.h * 0.4f}, {{0, Color{1, 1, 1, 0.14f}}, {1, Color{1, 1, 1, 0}}}));
  return cv.finish(active ? "turn_plate_active" : "turn_plate");
}

eng::ImageRef makeTurnMarker(float pxPerUnit) {
  ArtCanvas cv(24, 24, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const float W = cv.bitmap().width;
  const Vec2 c{W * 0.5f, cv.bitmap().height * 0.5f};
  P.fillField(Rect{0, 0, W, float(cv.bitmap().height)}, [&](float x, float y) {
    // Dividing by the scale gives the distance in canvas units, so the constants below hold at any
    // density.
    float r = std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y)) / s;
    // The glow is at its full 0.6 up to 5.5 units, then decays. The last factor takes it to zero
    // between 10.5 and 12 units, and 12 is half the image, so no square edge shows.
    float a = std::exp(-std::max(r - 5.5f, 0.0f) / 2.2f) * 0.6f * clamp01((12.0f - r) / 1.5f);
    return Color{1.0f, 0.78f, 0.3f, a};
  });
  P.fillRing(c, 7.0f * s, 8.4f * s, Color::rgb8(255, 236, 170));
  P.fillCircle(c, 5.0f * s,
               Paint::radial(c + Vec2{-1.5f * s, -1.5f * s}, 6.0f * s,
                             {{0, Color::rgb8(255, 250, 220)}, {0.5f, Color::rgb8(255, 204, 80)}, {1, Color::rgb8(210, 140, 30)}}));
  return cv.finish("turn_marker");
}

eng::ImageRef makeRollButton(Vec2 size, bool pressed, float pxPerUnit) {
  const float m = kButtonShadowMargin;
  ArtCanvas cv(size.x + 2 * m, size.y + 2 * m, pxPerUnit);
  const float s = cv.scale();
  Rect body = cv.rect(m, m, size.x, size.y);
  ButtonColors col{Color::rgb8(255, 214, 110), Color::rgb8(214, 136, 30), Color::rgb8(110, 60, 10)};
  // The rim keeps its colour here as well, as it does for the other pills.
  if (pressed) col = {eng::shade(col.top, 0.85f), eng::shade(col.bottom, 0.85f), col.rim};
  paintPill(cv, body, col, pressed);
  float glyph = size.y * 0.56f;
  // The die sits half the button's height plus 4 units from the left end. It moves down 1.5 units
  // when pressed, the same distance paintPill moves the body, so the two travel together.
  Vec2 gc = cv.pt(m + size.y * 0.5f + 4, m + size.y * 0.5f + (pressed ? 1.5f : 0));
  paintDieGlyph(cv.painter(), gc, glyph * s, s);
  return cv.finish(pressed ? "roll_button_pressed" : "roll_button");
}

// Returns the offset of the label from the button's centre, in canvas units. For a 200x60 button
// the free span runs from 56.8 to 190, its middle is 123.4, and the offset is 23.4 to the right.
// The 0.5, 4 and 0.28 (half of the 0.56 glyph size) repeat the die placement in makeRollButton:
// change them together, or the label drifts towards the die.
Vec2 rollButtonTextCentre(Vec2 size) {
  // The label is centred between the die glyph (its right edge and a small gap) and the start
  // of the pill's rounded right end.
  const float glyphRight = size.y * 0.5f + 4 + size.y * 0.28f + 6;  // from the left edge
  const float textRight = size.x - 10;
  return {(glyphRight + textRight) / 2 - size.x / 2, 0};
}

}  // namespace content
