// Boards, backgrounds and the destination highlights of points and trays.

#include <algorithm>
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

enum class FrameKind { Wood, Brushed };
enum class FieldKind { Wood, Felt };
enum class BackKind { Felt, Slate, Night };

struct Palette {
  FrameKind frame;
  Color frameDark, frameLight;  // grain / brushing extremes
  FieldKind field;
  Color fieldBase;
  Color pointA, pointB;  // pointA on the bottom-right corner point, alternating from there
  Color trayBase;
  BackKind back;
  Color backCentre, backEdge;
  std::uint32_t seed;
};

const Palette& palette(int theme) {
  static const Palette kPalettes[kBoardThemeCount] = {
      // Walnut: dark brown frame, maple-toned field, cream and deep red points.
      {FrameKind::Wood, Color::rgb8(44, 24, 12), Color::rgb8(104, 62, 34), FieldKind::Wood,
       Color::rgb8(176, 136, 90), Color::rgb8(140, 30, 30), Color::rgb8(238, 222, 188),
       Color::rgb8(92, 60, 36), BackKind::Felt, Color::rgb8(30, 84, 52), Color::rgb8(8, 30, 18), 11u},
      // Tournament green: mahogany frame, green felt, ivory and forest points.
      {FrameKind::Wood, Color::rgb8(40, 18, 12), Color::rgb8(92, 44, 28), FieldKind::Felt,
       Color::rgb8(40, 112, 70), Color::rgb8(18, 62, 40), Color::rgb8(232, 224, 200),
       Color::rgb8(26, 80, 50), BackKind::Slate, Color::rgb8(72, 82, 92), Color::rgb8(26, 30, 36), 23u},
      // Night: charcoal frame, dark blue-grey felt, muted teal and sand points.
      {FrameKind::Brushed, Color::rgb8(30, 32, 36), Color::rgb8(62, 65, 72), FieldKind::Felt,
       Color::rgb8(36, 46, 56), Color::rgb8(58, 128, 124), Color::rgb8(204, 184, 140),
       Color::rgb8(26, 32, 40), BackKind::Night, Color::rgb8(22, 44, 92), Color::rgb8(3, 7, 20), 37u},
  };
  return kPalettes[std::clamp(theme, 0, kBoardThemeCount - 1)];
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float fract(float v) { return v - std::floor(v); }

// Converts canvas units (centre origin, y up) to the board image's pixels.
struct BoardSpace {
  Rect frame;
  float margin;
  float s;
  Vec2 pt(Vec2 u) const { return {(u.x - frame.x + margin) * s, (frame.y + frame.h - u.y + margin) * s}; }
  Rect rect(Rect u) const {
    return {(u.x - frame.x + margin) * s, (frame.y + frame.h - (u.y + u.h) + margin) * s, u.w * s, u.h * s};
  }
};

// Wood: long fbm-warped growth rings along x, pores as fine streaks, per-pixel speckle.
Color woodAt(const Palette& pal, const eng::NoiseField& warp, const eng::NoiseField& streak, float x, float y,
             float s) {
  float w = warp.at(x, y);
  float rings = fract((y / s) * 0.085f + w * 6.0f);
  float band = 4.0f * rings * (1.0f - rings);  // smooth rise and fall across each growth ring
  band = band * band;
  float st = streak.at(x, y);
  float t = clamp01(0.25f + 0.5f * band + (st - 0.5f) * 0.7f);
  Color c = eng::mix(pal.frameDark, pal.frameLight, t);
  float sp = 0.94f + 0.12f * eng::hashNoise(static_cast<int>(x), static_cast<int>(y), pal.seed);
  return eng::shade(c, sp);
}

// Brushed metal / matte lacquer: horizontal streaks.
Color brushedAt(const Palette& pal, const eng::NoiseField& streak, float x, float y) {
  float st = streak.at(x, y);
  float sp = eng::hashNoise(static_cast<int>(x), static_cast<int>(y), pal.seed);
  return eng::mix(pal.frameDark, pal.frameLight, clamp01(0.2f + st * 0.5f + sp * 0.12f));
}

// Triangle of a point in pixels: base corners and tip.
struct Tri {
  Vec2 a, b, tip;
};

Tri pointTriangle(const BoardSpace& bs, const PointGeometry& p) {
  Vec2 l = bs.pt(p.base + Vec2{-p.width / 2, 0});
  Vec2 r = bs.pt(p.base + Vec2{p.width / 2, 0});
  Vec2 t = bs.pt(p.base + Vec2{0, p.direction * p.height});
  return {l, r, t};
}

// Light falls from the top of the board: a gentle brightness ramp over the playing field.
struct Lighting {
  float top, bottom;  // pixel rows of the field's top and bottom
  float at(float y) const { return 1.06f - 0.16f * std::clamp((y - top) / (bottom - top), 0.0f, 1.0f); }
};

// One point's painted inlay: shape and shading, evaluated inside the field's single pass.
// Points are isosceles triangles with a vertical axis, so the distance to their edges is
// computed directly: the slanted sides' distance from the row's half width, and the base line.
struct PointInk {
  float cx{0}, baseY{0}, tipY{0};
  float invLen{0};     // 1 / (tip - base) along y (signed)
  float len{0};        // |tip - base|
  float halfBase{0};   // half width at the base (inset)
  float cosSide{1};    // converts horizontal distance to the slanted side into true distance
  float invEdgeW{1};
  Color lit, deep, edge;
  std::uint32_t seed{0};
  float yMin{0}, yMax{0};

  PointInk(const Tri& tri, Color base, float s, std::uint32_t sd) : seed(sd) {
    cx = (tri.a.x + tri.b.x) * 0.5f;
    baseY = tri.a.y;
    tipY = tri.tip.y;
    invLen = 1.0f / (tipY - baseY);
    len = std::fabs(tipY - baseY);
    // Slightly narrower than the column so neighbouring points keep a sliver of field between
    // them.
    halfBase = std::fabs(tri.b.x - tri.a.x) * 0.5f - 1.5f * s;
    cosSide = len / std::sqrt(len * len + halfBase * halfBase);
    invEdgeW = 1.0f / (1.3f * s);
    edge = eng::shade(base, 0.72f);
    lit = eng::shade(base, 1.08f);
    deep = eng::shade(base, 0.86f);
    yMin = std::min(baseY, tipY) - 1;
    yMax = std::max(baseY, tipY) + 1;
  }
  // Composites the point over `under` at pixel (x, y); `light` is the field's lighting there.
  Color over(Color under, float x, float y, float light) const {
    if (y < yMin || y > yMax) return under;
    float t = (y - baseY) * invLen;  // 0 at the base, 1 at the tip
    float hw = halfBase * (1.0f - t);
    float dx = std::fabs(x - cx);
    float d = std::max((dx - hw) * cosSide, -t * len);
    float cov = clamp01(0.5f - d);
    if (cov <= 0) return under;
    Color c = eng::mix(lit, deep, t);
    // A soft lighter spine down the middle gives the painted inlay some body.
    float across = dx / (hw + 1e-3f);
    float g = eng::hashNoise(static_cast<int>(x), static_cast<int>(y), seed) - 0.5f;
    c = eng::shade(c, (1.0f + 0.05f * (1.0f - clamp01(across)) + g * 0.05f) * light);
    c = eng::mix(c, edge, clamp01(1.0f + d * invEdgeW));
    return eng::mix(under, c, cov);
  }
};

}  // namespace

namespace {
// The grain of a board's wood and fields, worked out once for all its bands.
struct BoardNoise {
  eng::NoiseField warp, streak, field;
  BoardNoise(ArtCanvas& cv, const Palette& pal) {
    const float s = cv.scale();
    const int W = cv.bitmap().width, H = cv.bitmap().height;
    warp = eng::NoiseField(W, H, 24 * s, 4 * s, 260 * s, 34 * s, 3, pal.seed);
    streak = eng::NoiseField(W, H, 12 * s, 1.3f * s, 90 * s, 2.6f * s, 2, pal.seed + 7);
    field = eng::NoiseField(W, H, 4 * s, pal.field == FieldKind::Wood ? 220 * s : 22 * s,
                            pal.field == FieldKind::Wood ? 16 * s : 22 * s, 2, pal.seed + 3);
  }
};

// The board is drawing calls alone (no pass reads its neighbours' pixels), so the same calls
// under a row window paint any band of it (Painter::setRowWindow).
void paintBoard(ArtCanvas& cv, int theme, const BoardLayout& L, const BoardNoise& noise) {
  const Palette& pal = palette(theme);
  const float m = kBoardShadowMargin;
  const float s = cv.scale();
  BoardSpace bs{L.frame, m, s};
  eng::Painter& P = cv.painter();

  const Rect frame = bs.rect(L.frame);
  const float frameR = 10 * s;
  // Soft drop shadow of the whole board on the table.
  P.softRoundedRect(Rect{frame.x - 2 * s, frame.y + 3 * s, frame.w + 4 * s, frame.h + 2 * s}, frameR + 2 * s, 16 * s,
                    Color{0, 0, 0, 0.6f}, 24 * s);

  // Frame.
  const eng::NoiseField& warp = noise.warp;
  const eng::NoiseField& streak = noise.streak;
  // The wood is only painted where the recesses will not cover it (with a small overlap under
  // their anti-aliased edges).
  Rect holes[4] = {bs.rect(L.leftHalf), bs.rect(L.rightHalf), bs.rect(L.trayWell[0]), bs.rect(L.trayWell[1])};
  for (Rect& h : holes) h = Rect{h.x + 2 * s, h.y + 2 * s, h.w - 4 * s, h.h - 4 * s};
  auto frameDist = [&](Vec2 p) {
    float d = eng::sdf::roundedRect(p, frame, frameR);
    for (const Rect& h : holes) d = std::max(d, -eng::sdf::roundedRect(p, h, 0));
    return d;
  };
  if (pal.frame == FrameKind::Wood) {
    P.fillShaded(frame, frameDist, [&](float x, float y, float) { return woodAt(pal, warp, streak, x, y, s); });
  } else {
    P.fillShaded(frame, frameDist, [&](float x, float y, float) { return brushedAt(pal, streak, x, y); });
  }
  // Bevel: light catches the upper edge, the lower one falls into shade.
  P.strokeRoundedRect(Rect{frame.x + 1.5f * s, frame.y + 1.5f * s, frame.w - 3 * s, frame.h - 3 * s}, frameR - 1.5f * s,
                      2.2f * s,
                      Paint::linear({0, frame.y}, {0, frame.y + frame.h},
                                    {{0, Color{1, 1, 1, 0.28f}}, {0.5f, Color{1, 1, 1, 0.06f}}, {1, Color{0, 0, 0, 0.35f}}}));
  P.strokeRoundedRect(frame, frameR, 1.2f * s, Color{0, 0, 0, 0.55f});

  // Playing surfaces (the two halves) and the tray wells.
  const eng::NoiseField& fieldNoise = noise.field;
  const Lighting light{bs.rect(L.field).y, bs.rect(L.field).y + bs.rect(L.field).h};
  const bool woodField = pal.field == FieldKind::Wood;
  auto fieldColor = [&](Color base, std::uint32_t seed, float x, float y, float lightK) {
    float n = fieldNoise.at(x, y);
    float h = eng::hashNoise(static_cast<int>(x), static_cast<int>(y), seed);
    float k = woodField ? 0.86f + 0.26f * n + (h - 0.5f) * 0.05f : 0.90f + 0.16f * n + (h - 0.5f) * 0.10f;
    return eng::shade(base, k * lightK);
  };
  const Rect halves[2] = {bs.rect(L.leftHalf), bs.rect(L.rightHalf)};
  const float fieldR = 3 * s;

  // Points: the bottom-right corner point (23) takes colour A, alternating along each row and
  // across the board, as on a real board. Indexed by half, row (0 top, 1 bottom) and column.
  std::vector<PointInk> inks;
  inks.reserve(24);
  int inkIndex[2][2][6] = {};
  for (const PointGeometry& p : L.points) {
    bool left = p.quadrant == 1 || p.quadrant == 2;
    const Rect& halfU = left ? L.leftHalf : L.rightHalf;
    int column = std::clamp(static_cast<int>(std::floor((p.base.x - halfU.x) / p.width)), 0, 5);
    int fieldColumn = static_cast<int>(std::lround((p.base.x - L.field.x) / p.width - 0.5f));
    bool top = p.direction < 0;
    bool a = ((fieldColumn + (top ? 1 : 0)) % 2) == 1;
    inkIndex[left ? 0 : 1][top ? 0 : 1][column] = static_cast<int>(inks.size());
    inks.emplace_back(pointTriangle(bs, p), a ? pal.pointA : pal.pointB, s, pal.seed + 100 + static_cast<std::uint32_t>(p.id));
  }
  // Field and points in one pass per half: each pixel can only be touched by the point of its
  // own column and row.
  const float colW = L.points[0].width * s;
  const float midY = bs.pt(Vec2{0, L.middleY}).y;
  for (int hi = 0; hi < 2; ++hi) {
    const Rect h = halves[hi];
    P.fillShaded(
        h, [&](Vec2 p) { return eng::sdf::roundedRect(p, h, fieldR); },
        [&](float x, float y, float) {
          float lk = light.at(y);
          Color c = fieldColor(pal.fieldBase, pal.seed + 5, x, y, lk);
          int column = std::clamp(static_cast<int>((x - h.x) / colW), 0, 5);
          return inks[static_cast<size_t>(inkIndex[hi][y < midY ? 0 : 1][column])].over(c, x, y, lk);
        });
  }
  for (int i = 0; i < 2; ++i) {
    const Rect t = bs.rect(L.trayWell[i]);
    P.fillShaded(
        t, [&](Vec2 p) { return eng::sdf::roundedRect(p, t, 5 * s); },
        [&](float x, float y, float) { return fieldColor(pal.trayBase, pal.seed + 9, x, y, light.at(y)); });
  }

  // The halves and wells are recessed: inner shadows over the field and the points' bases.
  for (const Rect& h : halves) {
    P.innerShadowRoundedRect(h, fieldR, 9 * s, Color{0, 0, 0, 0.55f});
    P.strokeRoundedRect(h, fieldR, 1.0f * s, Color{0, 0, 0, 0.45f});
  }
  for (int i = 0; i < 2; ++i) {
    Rect t = bs.rect(L.trayWell[i]);
    P.innerShadowRoundedRect(t, 5 * s, 11 * s, Color{0, 0, 0, 0.65f});
    P.strokeRoundedRect(t, 5 * s, 1.0f * s, Color{0, 0, 0, 0.5f});
  }
  // Lit lip along the lower edge of every recess (the frame's edge catching the light).
  auto lip = [&](Rect r, float radius) {
    P.strokeRoundedRect(Rect{r.x - 1.2f * s, r.y - 1.2f * s, r.w + 2.4f * s, r.h + 2.4f * s}, radius + 1.2f * s, 1.0f * s,
                        Paint::linear({0, r.y}, {0, r.y + r.h},
                                      {{0, Color{0, 0, 0, 0}}, {0.7f, Color{1, 1, 1, 0}}, {1, Color{1, 1, 1, 0.22f}}}));
  };
  for (const Rect& h : halves) lip(h, fieldR);
  for (int i = 0; i < 2; ++i) lip(bs.rect(L.trayWell[i]), 5 * s);

  // The bar: a raised spine with a central seam where the board folds, and two brass hinges.
  Rect bar = bs.rect(L.bar);
  Vec2 seamTop{bar.x + bar.w / 2, bar.y + 4 * s}, seamBot{bar.x + bar.w / 2, bar.y + bar.h - 4 * s};
  P.line(seamTop, seamBot, 1.6f * s, Color{0, 0, 0, 0.5f});
  P.line(seamTop + Vec2{1.4f * s, 0}, seamBot + Vec2{1.4f * s, 0}, 0.8f * s, Color{1, 1, 1, 0.12f});
  P.fillRect(Rect{bar.x, bar.y, 3 * s, bar.h}, Paint::linear({bar.x, 0}, {bar.x + 3 * s, 0},
                                                              {{0, Color{1, 1, 1, 0.0f}}, {1, Color{1, 1, 1, 0.10f}}}));
  for (float fy : {0.5f}) {
    Vec2 c{bar.x + bar.w / 2, bar.y + bar.h * fy};
    Rect hinge{c.x - 7 * s, c.y - 3.5f * s, 14 * s, 7 * s};
    P.fillRoundedRect(Rect{hinge.x, hinge.y + 1 * s, hinge.w, hinge.h}, 2 * s, Color{0, 0, 0, 0.45f});
    P.fillRoundedRect(hinge, 2 * s,
                      Paint::linear({0, hinge.y}, {0, hinge.y + hinge.h},
                                    {{0, Color::rgb8(236, 200, 120)}, {0.5f, Color::rgb8(176, 132, 60)}, {1, Color::rgb8(120, 84, 34)}}));
    P.line({c.x, hinge.y + 1 * s}, {c.x, hinge.y + hinge.h - 1 * s}, 0.8f * s, Color{0, 0, 0, 0.35f});
  }
  // Brass studs at the frame's corners.
  for (int i = 0; i < 4; ++i) {
    float cx = (i % 2) ? frame.x + frame.w - 9 * s : frame.x + 9 * s;
    float cy = (i / 2) ? frame.y + frame.h - 9 * s : frame.y + 9 * s;
    P.fillCircle({cx, cy + 0.8f * s}, 3.4f * s, Color{0, 0, 0, 0.4f});
    P.fillCircle({cx, cy}, 3.2f * s,
                 Paint::radial({cx - 1.2f * s, cy - 1.2f * s}, 4.2f * s,
                               {{0, Color::rgb8(255, 236, 180)}, {0.5f, Color::rgb8(196, 150, 70)}, {1, Color::rgb8(110, 76, 30)}}));
  }
}

const char* boardName(int theme) {
  static const char* kNames[kBoardThemeCount] = {"board_walnut", "board_green", "board_night"};
  return kNames[std::clamp(theme, 0, kBoardThemeCount - 1)];
}

class BoardRows : public eng::RowPainting {
 public:
  BoardRows(int theme, const BoardLayout& L, float pxPerUnit)
      : cv_(L.frame.w + 2 * kBoardShadowMargin, L.frame.h + 2 * kBoardShadowMargin, pxPerUnit),
        theme_(theme),
        L_(L),
        noise_(cv_, palette(theme)) {}

  bool paintRows(std::size_t pixels) override {
    const int W = cv_.bitmap().width, H = cv_.bitmap().height;
    const int rows = static_cast<int>(std::clamp<std::size_t>(pixels / static_cast<std::size_t>(W), 1, H));
    const int end = std::min(H, y_ + rows);
    cv_.painter().setRowWindow(y_, end);
    paintBoard(cv_, theme_, L_, noise_);
    y_ = end;
    return y_ >= H;
  }
  eng::Bitmap take() override { return std::move(cv_.bitmap()); }

 private:
  ArtCanvas cv_;
  int theme_;
  BoardLayout L_;
  BoardNoise noise_;
  int y_{0};
};
}  // namespace

std::unique_ptr<eng::RowPainting> paintBoardInRows(int theme, const BoardLayout& layout, float pxPerUnit) {
  return std::make_unique<BoardRows>(theme, layout, pxPerUnit);
}

eng::ImageRef makeBoardImage(int theme, const BoardLayout& L, float pxPerUnit) {
  const float m = kBoardShadowMargin;
  ArtCanvas cv(L.frame.w + 2 * m, L.frame.h + 2 * m, pxPerUnit);
  paintBoard(cv, theme, L, BoardNoise(cv, palette(theme)));
  return cv.finish(boardName(theme));
}

namespace {
// A background is a coarse grid of colours, interpolated, plus grain per pixel: the grid is made
// at once and the pixels a band of rows at a time.
class BackgroundRows : public eng::RowPainting {
 public:
  BackgroundRows(int theme, float pxPerUnit) : cv_(kBackgroundWidth, kBackgroundHeight, pxPerUnit) {
    const Palette& pal = palette(theme);
    const float s = cv_.scale();
    W_ = cv_.bitmap().width;
    H_ = cv_.bitmap().height;
    const float cx = W_ * 0.5f, cy = H_ * 0.46f;
    const float invR = 1.0f / (0.62f * std::sqrt(float(W_) * W_ + float(H_) * H_));
    eng::NoiseField coarse(W_, H_, 8 * s, pal.back == BackKind::Slate ? 120 * s : 260 * s,
                           pal.back == BackKind::Slate ? 90 * s : 260 * s, 4, pal.seed + 50);
    seed_ = pal.seed + 52;
    const BackKind kind = pal.back;
    // The slowly varying part (vignette, clouds) is computed on a coarse grid of colours and
    // interpolated; only the grain is evaluated per pixel.
    const float cell = 6 * s;
    gw_ = static_cast<int>(std::ceil(W_ / cell)) + 2;
    const int gh = static_cast<int>(std::ceil(H_ / cell)) + 2;
    grid_.resize(static_cast<size_t>(gw_) * gh);
    for (int j = 0; j < gh; ++j)
      for (int i = 0; i < gw_; ++i) {
        float x = i * cell, y = j * cell;
        float dx = (x - cx) * invR, dy = (y - cy) * invR * 1.25f;
        float v = clamp01(std::sqrt(dx * dx + dy * dy) * 1.15f);
        v = v * v * (3 - 2 * v);  // soft vignette
        Color c = eng::mix(pal.backCentre, pal.backEdge, v);
        float n = coarse.at(x, y);
        float k = 1;
        switch (kind) {
          case BackKind::Felt: k = 0.92f + 0.14f * n; break;
          case BackKind::Slate: {  // stone: mottled clouds and faint clefts
            float m = std::fabs(n - 0.5f) * 2.0f;
            k = 0.88f + 0.22f * n - 0.06f * (1.0f - clamp01(m * 6.0f));
            break;
          }
          case BackKind::Night: k = 0.94f + 0.10f * n; break;
        }
        Color sc = eng::shade(c, k);
        grid_[static_cast<size_t>(j) * gw_ + i] = Color{sc.r * 255.0f, sc.g * 255.0f, sc.b * 255.0f, 1.0f};
      }
    // Felt gets a two-scale fuzz: white noise per pixel plus per 2x2 block.
    fineAmp_ = kind == BackKind::Felt ? 0.08f : 0.0f;
    hashAmp_ = kind == BackKind::Felt ? 0.07f : kind == BackKind::Slate ? 0.05f : 0.03f;
    invCell_ = 1.0f / cell;
    row_.resize(static_cast<size_t>(gw_));
  }

  bool paintRows(std::size_t pixels) override {
    const int rows = static_cast<int>(std::clamp<std::size_t>(pixels / static_cast<std::size_t>(W_), 1, H_));
    const int end = std::min(H_, y_ + rows);
    eng::Bitmap& bmp = cv_.bitmap();
    const int gw = gw_;
    for (int y = y_; y < end; ++y) {
      float gy = (y + 0.5f) * invCell_;
      int iy = static_cast<int>(gy);
      float ty = gy - iy;
      const Color* r0 = &grid_[static_cast<size_t>(iy) * gw];
      const Color* r1 = r0 + gw;
      for (int i = 0; i < gw; ++i)  // interpolate vertically once per row
        row_[i] = Color{r0[i].r + (r1[i].r - r0[i].r) * ty, r0[i].g + (r1[i].g - r0[i].g) * ty,
                        r0[i].b + (r1[i].b - r0[i].b) * ty, 1};
      std::uint8_t* p = bmp.pixel(0, y);
      for (int x = 0; x < W_; ++x, p += 4) {
        float gx = (x + 0.5f) * invCell_;
        int ix = static_cast<int>(gx);
        float tx = gx - ix;
        const Color &a = row_[ix], &b = row_[ix + 1];
        float k = 1.0f + (eng::hashNoise(x, y, seed_) - 0.5f) * hashAmp_;
        if (fineAmp_ > 0) k += (eng::hashNoise(x >> 1, y >> 1, seed_ + 1) - 0.5f) * fineAmp_;
        p[0] = static_cast<std::uint8_t>(std::min((a.r + (b.r - a.r) * tx) * k, 255.0f) + 0.5f);
        p[1] = static_cast<std::uint8_t>(std::min((a.g + (b.g - a.g) * tx) * k, 255.0f) + 0.5f);
        p[2] = static_cast<std::uint8_t>(std::min((a.b + (b.b - a.b) * tx) * k, 255.0f) + 0.5f);
        p[3] = 255;
      }
    }
    y_ = end;
    return y_ >= H_;
  }

  eng::Bitmap take() override { return std::move(cv_.bitmap()); }

 private:
  ArtCanvas cv_;
  int W_{0}, H_{0}, gw_{0};
  std::uint32_t seed_{0};
  std::vector<Color> grid_, row_;
  float fineAmp_{0}, hashAmp_{0}, invCell_{1};
  int y_{0};
};

const char* backgroundName(int theme) {
  static const char* kNames[kBoardThemeCount] = {"background_walnut", "background_green", "background_night"};
  return kNames[std::clamp(theme, 0, kBoardThemeCount - 1)];
}
}  // namespace

std::unique_ptr<eng::RowPainting> paintBackgroundInRows(int theme, float pxPerUnit) {
  return std::make_unique<BackgroundRows>(theme, pxPerUnit);
}

eng::ImageRef makeBackgroundImage(int theme, float pxPerUnit) {
  BackgroundRows rows(theme, pxPerUnit);
  return eng::makeImage(backgroundName(theme), eng::paintAllRows(rows), pxPerUnit > 0 ? pxPerUnit : 1.0f);
}

ThemeArt makeThemeArt(int theme, const BoardLayout& layout, float pxPerUnit) {
  int pair = checkerPairForTheme(theme);
  return ThemeArt{makeBoardImage(theme, layout, pxPerUnit), makeBackgroundImage(theme, pxPerUnit),
                  makeCheckerImage(pair, 0, pxPerUnit), makeCheckerImage(pair, 1, pxPerUnit)};
}

eng::ImageRef makePointHighlight(int direction, const BoardLayout& L, float pxPerUnit) {
  const PointGeometry& p = L.point(direction > 0 ? 18 : 0);
  ArtCanvas cv(p.width, p.height, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const float w = cv.bitmap().width, h = cv.bitmap().height;
  // Work as if the point grows down from the top (image y = distance from the base), then flip.
  const bool up = direction > 0;
  auto Y = [&](float fromBase) { return up ? h - fromBase : fromBase; };
  Vec2 a{1.5f * s, Y(0)}, b{w - 1.5f * s, Y(0)}, tip{w / 2, Y(h - 2 * s)};
  Vec2 tri[3] = {a, b, tip};
  const Color glow = Color::rgb8(255, 168, 16);
  // Glow fill: strong along the edges, translucent inside, fading towards the tip; saturated
  // enough to read on the cream and sand points as well as on the dark ones.
  P.fillField(Rect{0, 0, w, h}, [&](float x, float y) {
    float d = eng::sdf::polygon(Vec2{x, y}, tri);
    float along = up ? (h - y) / h : y / h;
    float fade = 1.0f - 0.45f * along;
    float alpha;
    if (d > 0) {
      alpha = 0.6f * std::exp(-d / (2.2f * s));  // outer glow
    } else {
      float e = -d;
      alpha = 0.62f + 0.33f * std::exp(-e / (2.5f * s));
    }
    return Color{glow.r, glow.g, glow.b, clamp01(alpha * fade)};
  });
  // Outline: a dark stroke under a bright one, so the edge shows on light and dark points alike.
  Vec2 loop[4] = {a, b, tip, a};
  P.polyline(loop, 3.4f * s, Color{0.12f, 0.07f, 0.0f, 0.6f});
  P.polyline(loop, 1.6f * s, Color{1.0f, 0.97f, 0.82f, 1.0f});
  // Marker: a white chevron pointing along the point on a dark disc, so the highlight reads
  // without relying on colour. It sits towards the tip, where a short stack leaves it visible.
  Vec2 mc{w / 2, Y(h - 30 * s)};
  P.fillCircle(mc + Vec2{0, 0.8f * s}, 8.5f * s, Color{0, 0, 0, 0.35f});
  P.fillCircle(mc, 8 * s, Color::rgb8(40, 30, 10, 200));
  P.fillRing(mc, 6.8f * s, 8 * s, glow);
  float dir = up ? -1.0f : 1.0f;  // image y direction away from the base
  Vec2 chev[3] = {mc + Vec2{-4 * s, -2 * s * dir}, mc + Vec2{0, 2.5f * s * dir}, mc + Vec2{4 * s, -2 * s * dir}};
  P.polyline(chev, 2.0f * s, Color{1, 1, 1, 1});
  return cv.finish(up ? "point_highlight_up" : "point_highlight_down");
}

eng::ImageRef makeTrayHighlight(int direction, const BoardLayout& L, float pxPerUnit) {
  const Rect well = L.trayWell[direction > 0 ? 0 : 1];
  ArtCanvas cv(well.w, well.h, pxPerUnit);
  const float s = cv.scale();
  eng::Painter& P = cv.painter();
  const float w = cv.bitmap().width, h = cv.bitmap().height;
  const Color glow = Color::rgb8(255, 226, 120);
  Rect r{3 * s, 3 * s, w - 6 * s, h - 6 * s};
  float radius = 6 * s;
  P.fillField(Rect{0, 0, w, h}, [&](float x, float y) {
    float d = eng::sdf::roundedRect(Vec2{x, y}, r, radius);
    float alpha = d > 0 ? 0.6f * std::exp(-d / (1.8f * s)) : 0.14f + 0.5f * std::exp(d / (3.0f * s));
    return Color{glow.r, glow.g, glow.b, clamp01(alpha)};
  });
  P.strokeRoundedRect(r, radius, 1.6f * s, Color{1.0f, 0.96f, 0.8f, 0.95f});
  bool up = direction > 0;
  Vec2 mc{w / 2, up ? h - 16 * s : 16 * s};
  P.fillCircle(mc, 9 * s, Color::rgb8(40, 30, 10, 200));
  P.fillRing(mc, 7.6f * s, 9 * s, glow);
  // Arrow pointing into the tray (towards its outer end).
  float dir = up ? 1.0f : -1.0f;
  P.line(mc + Vec2{0, -4 * s * dir}, mc + Vec2{0, 3.5f * s * dir}, 2.0f * s, Color{1, 1, 1, 1});
  Vec2 head[3] = {mc + Vec2{-3.8f * s, 0.2f * s * dir}, mc + Vec2{0, 4 * s * dir}, mc + Vec2{3.8f * s, 0.2f * s * dir}};
  P.polyline(head, 2.0f * s, Color{1, 1, 1, 1});
  return cv.finish(up ? "tray_highlight_side1" : "tray_highlight_side2");
}

}  // namespace content
