#pragma once
// Art of the screens around the game: splash, main menu, mode selection and their prompts.
// Same conventions as art.h: native sizes in canvas units (1280x720 reference), painted at
// pxPerUnit, deterministic, no text (the engine writes labels on top).

#include <memory>

#include "platform/core/bitmap.h"
#include "platform/core/math.h"
#include "platform/render/sliced_paint.h"

namespace content {

inline constexpr float kMenuBackgroundWidth = 1600;  // covers every canvas up to 20:9
inline constexpr float kMenuBackgroundHeight = 900;
// A walnut table top under a warm light: horizontal grain, faint plank seams, dark edges.
eng::ImageRef makeMenuBackground(float pxPerUnit);
// The same pixels, painted a band of rows at a time (platform/render/sliced_paint.h).
std::unique_ptr<eng::RowPainting> paintMenuBackgroundInRows(float pxPerUnit);
// The main menu's emblem: an ivory and an ebony checker leaning on each other beside two
// dice, on a soft shadow. 300x170.
inline constexpr eng::Vec2 kHeroSize{300, 170};
eng::ImageRef makeMenuHero(float pxPerUnit);
// Splash spinner: twelve gold beads fading round a circle, `diameter` across; turn it.
eng::ImageRef makeSpinner(float diameter, float pxPerUnit);
// A page dot in a 32x32 image: `current` a glowing gold bead, otherwise a pale ring.
eng::ImageRef makePageDot(bool current, float pxPerUnit);
// An on/off switch of `size`: a rounded track (green when on, slate when off) and a knob at the
// matching end, with a tick or a bar on the knob so the state does not rest on colour alone.
inline constexpr eng::Vec2 kSwitchSize{92, 44};
eng::ImageRef makeSwitch(bool on, float pxPerUnit);
// A plate behind an option's label and switch, `size`, translucent dark glass.
eng::ImageRef makeOptionPlate(eng::Vec2 size, float pxPerUnit);
// Consent check box: the empty box (36x36) and the tick drawn over it (36x36).
eng::ImageRef makeCheckBox(float pxPerUnit);
eng::ImageRef makeCheckMark(float pxPerUnit);
// A row of five gold stars, 220x44, for the rating dialog.
eng::ImageRef makeStarRow(float pxPerUnit);
// Small vector glyphs in a `size` square: a five-pointed star and a play triangle.
eng::ImageRef makeStarIcon(float size, eng::Color color, float pxPerUnit);
eng::ImageRef makePlayIcon(float size, eng::Color color, float pxPerUnit);
// A thin line under a text link, `width` long, 2 units high.
eng::ImageRef makeUnderline(float width, eng::Color color, float pxPerUnit);

}  // namespace content
