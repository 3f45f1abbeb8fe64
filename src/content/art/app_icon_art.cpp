// The application icon: a walnut board seen from above with a few of its points, and an ivory
// and an ebony checker resting on it. Shapes are laid out on a 256-unit square (the same
// geometry as data/icons/org.bgdesktop.Backgammon.svg), painted at any pixel size; detail that
// would turn to mush at 48 pixels (grain, grooves) fades with the size.

#include <cmath>

#include "content/art/art.h"
#include "content/art/art_canvas.h"

namespace content {

using eng::Color;
using eng::Paint;
using eng::Rect;
using eng::Vec2;

eng::Bitmap makeAppIconBitmap(int sizePx) {
  const float s = static_cast<float>(std::max(16, sizePx)) / 256.0f;
  ArtCanvas cv(256, 256, s);
  eng::Painter& P = cv.painter();

  // The board: a rounded square frame with a soft shadow below it.
  const Rect frame = cv.rect(20, 24, 216, 208);
  cv.castShadow([&](eng::Painter& p) { p.fillRoundedRect(frame, cv.px(36), Color{0, 0, 0, 1}); }, {0, 5}, 6,
                Color{0, 0, 0, 0.45f});
  const Color frameDark = Color::rgb8(58, 32, 16), frameLight = Color::rgb8(122, 74, 40);
  const float grain = std::clamp((s * 256.0f - 40.0f) / 120.0f, 0.0f, 1.0f);
  P.fillRoundedRect(frame, cv.px(36), Paint::custom([&](float x, float y) {
    const float g = eng::fbm(x / (40.0f * s), y / (4.0f * s), 3, 71u);
    const float t = 0.45f + 0.55f * (1.0f - (y - frame.y) / frame.h);  // lit from the top
    return eng::shade(eng::mix(frameDark, frameLight, t), 1.0f + (g - 0.5f) * 0.35f * grain);
  }));
  P.strokeRoundedRect(frame, cv.px(36), cv.px(3), Color{1, 0.9f, 0.75f, 0.18f});

  // The playing field, recessed into the frame.
  const Rect field = cv.rect(40, 44, 176, 168);
  P.fillRoundedRect(field, cv.px(16),
                    Paint::linear(cv.pt(0, 44), cv.pt(0, 212),
                                  {{0, Color::rgb8(196, 156, 104)}, {1, Color::rgb8(164, 122, 76)}}));
  P.innerShadowRoundedRect(field, cv.px(16), cv.px(10), Color{0, 0, 0, 0.45f});

  // Points: four from the top edge, four from the bottom, alternating cream and deep red.
  const Color cream = Color::rgb8(238, 222, 188), red = Color::rgb8(150, 34, 32);
  for (int i = 0; i < 4; ++i) {
    const float x = 52 + 40.0f * static_cast<float>(i);
    const Color top = i % 2 == 0 ? red : cream, bottom = i % 2 == 0 ? cream : red;
    P.fillTriangle(cv.pt(x, 50), cv.pt(x + 32, 50), cv.pt(x + 16, 118), top);
    P.fillTriangle(cv.pt(x, 206), cv.pt(x + 32, 206), cv.pt(x + 16, 138), bottom);
  }

  // Two checkers, the dark one half under the light one: the game's own turned pieces.
  const float discUnits = 92;  // shown disc diameter in icon units
  const float checkerPx = discUnits * s / kCheckerDiscDiameter;
  const float imageUnits = kCheckerImageSize * discUnits / kCheckerDiscDiameter;
  auto place = [&](int pair, int side, Vec2 centre) {
    const eng::ImageRef img = makeCheckerImage(pair, side, checkerPx);
    const Rect dst = cv.rect(centre.x - imageUnits / 2, centre.y - imageUnits / 2, imageUnits, imageUnits);
    eng::drawScaled(cv.bitmap(), img->pixels(), dst);
  };
  place(0, 1, {100, 116});
  place(0, 0, {150, 146});
  return std::move(cv.bitmap());
}

}  // namespace content
