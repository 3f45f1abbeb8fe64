#pragma once
// Art the scenes need beyond the shared kit in art/: a band behind a statistics row, the
// winner's emblem, the mode-selection cards with their emblems and the rotating ring that
// marks the chosen card. Same conventions as art/art.h: native sizes in canvas units, painted
// at pxPerUnit.

#include "platform/core/bitmap.h"
#include "platform/core/math.h"

namespace content {

// A soft rounded translucent band, `size`, for a table row on a parchment panel.
eng::ImageRef makeTableRowBand(eng::Vec2 size, float pxPerUnit);
// A small gold laurel-and-star emblem, 72x72.
eng::ImageRef makeTrophyEmblem(float pxPerUnit);
// A selectable card of `size` (glass over the felt), `chosen` adds a gold rim and glow.
// Native size size + 2 * kCardMargin.
inline constexpr float kCardMargin = 16;
eng::ImageRef makeModeCard(eng::Vec2 size, bool chosen, float pxPerUnit);
// A dashed gold ring, `diameter` across, meant to be rotated around an emblem.
eng::ImageRef makeDashedRing(float diameter, float pxPerUnit);
// Title plate for the mode-selection screen: a wide dark ribbon, `size`.
eng::ImageRef makeRibbon(eng::Vec2 size, float pxPerUnit);

}  // namespace content

namespace content {

// The last turn's trail on the board: a soft light stripe (stretched along each move), a dot
// where a move ended, and a burst marking a hit (its shape, not only its colour, says "hit").
inline constexpr eng::Vec2 kTrailStripe{64, 12};
inline constexpr float kTrailDot = 18;
inline constexpr float kHitMark = 40;
eng::ImageRef makeTrailStripe(float pxPerUnit);
eng::ImageRef makeTrailDot(float pxPerUnit);
eng::ImageRef makeHitMark(float pxPerUnit);
// The hint: a dashed green ring around the checker to move and a ring with an arrow-like
// notch around where it goes; a round dark badge for a small number (point numbers, die values).
inline constexpr float kHintRing = 60;
inline constexpr float kBadge = 22;
eng::ImageRef makeHintRing(float pxPerUnit);
eng::ImageRef makeHintTarget(float pxPerUnit);
eng::ImageRef makeBadge(float pxPerUnit);

}  // namespace content
