// The game's art set: themes and dialog panels are painted only when drawn, and a deferred image promises the
// size its painting then has.

#include <gtest/gtest.h>

#include "content/art/art.h"
#include "content/game_art.h"

namespace {

TEST(GameArt, DeferredArtIsPaintedOnlyWhenTheirPixelsAreAskedForAndKeepTheirPromisedSize) {
  for (float k : {1.0f, 1.37f}) {
    auto art = content::gameArtFor(k);
    ASSERT_EQ(art->boards.size(), static_cast<std::size_t>(content::kBoardThemeCount));
    for (int t = 0; t < content::kBoardThemeCount; ++t) {
      for (const eng::ImageRef& img : {art->boards[t], art->backgrounds[t], art->tossPanel, art->menuPanel, art->primaryPressed,
                                        art->menuItem, art->dieFaces[5], art->dieTumble[0], art->roundButtonPressed,
                                        art->rollButtonPressed}) {
        // Read before pixels() is called, so this is the size promised ahead of painting.
        const float w = img->nativeWidth, h = img->nativeHeight;
        const eng::Bitmap& px = img->pixels();
        ASSERT_FALSE(px.empty());
        // The promise must already reflect rounding to whole pixels: if 56 units at 1.37 (76.72
        // pixels) are painted as 77, the promised size has to be about 56.204.
        EXPECT_NEAR(px.width / k, w, 1e-3) << "theme " << t << " at " << k;
        EXPECT_NEAR(px.height / k, h, 1e-3) << "theme " << t << " at " << k;
      }
    }
  }
}

TEST(GameArt, ADeferredImageHasNoPixelsUntilAsked) {
  // Counts runs of the painter, which must wait for the first pixels() call; its 20 by 10 bitmap
  // is 10 by 5 units at scale 2.
  int painted = 0;
  auto img = eng::makeDeferredImage("x", 10, 5, 2, [&] {
    ++painted;
    return eng::Bitmap(20, 10);
  });
  EXPECT_EQ(img->nativeWidth, 10);
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(img->pixels().width, 20);
  // A second request must reuse the bitmap already painted.
  img->pixels();
  EXPECT_EQ(painted, 1);
}

}  // namespace
