// The board themes the in-game screen draws when the game scene is built: the board image, the
// background image and both sides' checker images follow the drawn theme.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "ui/game_board_fixture.h"

namespace {

using Mode = bg::AppController_BackGammon::PlayMode;
using TestBoard = bgtest::UiBoard;

// Rebuilds the game scene with the random source seeded first, so the theme drawn at the
// turn manager's creation follows the seed.
void rebuildWithSeed(TestBoard& b, std::uint64_t seed) {
  b.h.random.seed(seed);
  b.h.engine->loadScene(3);
  b.h.step();  // the load happens at the end of this frame
  b.h.step();  // starts: the opening layout
}

// The theme a scene drew, read off the board image.
int themeOf(const TestBoard& b) {
  const auto& boards = b.ui()->BoardSprite;
  const auto& shown = b.boardNode->getComponent<eng::ImageWidget>()->image;
  return static_cast<int>(std::find(boards.begin(), boards.end(), shown) - boards.begin());
}

TEST(Themes, EachThemeDressesBoardBackgroundAndBothSidesCheckers) {
  TestBoard b({.mode = Mode::MULTI_PLAYER});
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 40 && seen.size() < 3; ++seed) {
    rebuildWithSeed(b, seed);
    const int theme = themeOf(b);
    ASSERT_LT(theme, 3);
    seen.insert(theme);
    const auto& faces = b.ui()->DiceDumSprite;
    EXPECT_EQ(b.h.engine->findNode("GamePlayBg")->getComponent<eng::SpriteRenderer>()->sprite,
              b.ui()->BackgroundSp[static_cast<std::size_t>(theme)]);
    const std::size_t one = theme == 0 ? 0 : 2;
    EXPECT_EQ(b.ui()->DummyTurnshowPlayer1_Img->image, faces[one]);
    EXPECT_EQ(b.ui()->DummyTurnshowPlayer2_Img->image, faces[one + 1]);
    EXPECT_FLOAT_EQ(b.ui()->DummyTurnshowPlayer1_Img->node().size().x, faces[one]->nativeWidth) << "sized to the image";
    ASSERT_EQ(b.allCheckers().size(), 30u);
    for (eng::Node* c : b.allCheckers()) {
      const std::size_t want = c->tag == "PLAYER_1" ? one : one + 1;
      EXPECT_EQ(c->getComponent<eng::ImageWidget>()->image, faces[want]) << "theme " << theme;
      EXPECT_FLOAT_EQ(c->size().x, faces[want]->nativeWidth);
    }
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(Themes, OneBoardImageMeansThemeZero) {
  TestBoard b({.mode = Mode::MULTI_PLAYER});
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    b.ui()->BoardSprite.resize(1);
    b.h.random.seed(seed);
    EXPECT_EQ(b.ui()->SetTheems(), 0);
    EXPECT_EQ(b.boardNode->getComponent<eng::ImageWidget>()->image, b.ui()->BoardSprite[0]);
    EXPECT_EQ(b.ui()->DummyTurnshowPlayer1_Img->image, b.ui()->DiceDumSprite[0]);
    EXPECT_EQ(b.ui()->DummyTurnshowPlayer2_Img->image, b.ui()->DiceDumSprite[1]);
  }
}

}  // namespace
