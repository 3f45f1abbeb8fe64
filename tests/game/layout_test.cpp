// The opening layout, the layout tables and the board themes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/data_manager.h"
#include "game/turns_scene.h"

namespace {

using bg::AppController_BackGammon;
using bg::DataManager;
using Mode = AppController_BackGammon::PlayMode;
using Dir = AppController_BackGammon::BoardDirection;
using turns_test::GameHarness;

class OpeningLayout : public ::testing::TestWithParam<Mode> {};

TEST_P(OpeningLayout, StandardPositionForBothSides) {
  GameHarness g(GetParam());
  g.h.step();
  // point id -> (side-one count, side-two count)
  std::map<int, std::pair<int, int>> expected{{0, {2, 0}},  {11, {5, 0}}, {16, {3, 0}}, {18, {5, 0}},
                                              {23, {0, 2}}, {12, {0, 5}}, {7, {0, 3}},  {5, {0, 5}}};
  int total = 0;
  for (int id = 0; id < 24; ++id) {
    eng::Node* p = g.r.points[static_cast<std::size_t>(id)];
    int one = 0, two = 0;
    for (std::size_t i = 0; i < p->childCount(); ++i) {
      eng::Node* c = p->child(i);
      (c->tag == "PLAYER_1" ? one : two)++;
      EXPECT_EQ(c->child(0)->getComponent<eng::TextLabel>()->text, "") << "count labels stay empty";
      EXPECT_EQ(c->localScale().x, 0.9f);
      const eng::Vec3 slot = p->getComponent<bg::Point_Pipes>()->checkerLocalPosArry[i];
      EXPECT_EQ(c->localPosition().y, slot.y) << "point " << id << " checker " << i;
    }
    const auto want = expected.count(id) ? expected[id] : std::pair<int, int>{0, 0};
    EXPECT_EQ(one, want.first) << "side one on point " << id;
    EXPECT_EQ(two, want.second) << "side two on point " << id;
    EXPECT_LE(p->childCount(), 5u);
    total += one + two;
  }
  EXPECT_EQ(total, 30);
}

TEST_P(OpeningLayout, TemplatesFillTheRowsInStep) {
  GameHarness g(GetParam());
  g.h.step();
  auto names = [&](int id) {
    std::vector<std::string> v;
    eng::Node* p = g.r.points[static_cast<std::size_t>(id)];
    for (std::size_t i = 0; i < p->childCount(); ++i) v.push_back(p->child(i)->name);
    return v;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(0), (V{"P1_0", "P1_1"}));
  EXPECT_EQ(names(11), (V{"P1_2", "P1_3", "P1_4", "P1_5", "P1_6"})) << "bottom to top";
  EXPECT_EQ(names(12), (V{"P2_2", "P2_3", "P2_4", "P2_5", "P2_6"}));
  EXPECT_EQ(names(16), (V{"P1_7", "P1_8", "P1_9"}));
  EXPECT_EQ(names(5), (V{"P2_10", "P2_11", "P2_12", "P2_13", "P2_14"}));
}

INSTANTIATE_TEST_SUITE_P(BothModes, OpeningLayout, ::testing::Values(Mode::AI, Mode::MULTI_PLAYER),
                         [](const auto& info) { return bg::ToString(info.param); });

TEST(DataManagerTest, OneInstanceHandingOutFreshCopies) {
  DataManager::ResetStatics();
  EXPECT_EQ(DataManager::INSTANCE, nullptr);
  DataManager& a = DataManager::INSTANCE_DataMnager();
  EXPECT_EQ(&a, &DataManager::INSTANCE_DataMnager());

  std::vector<int> p1, p2, q;
  a.GetCheckersInst_Data(Mode::AI, Dir::RIGHT, p1, p2, q);
  p1[0] = 99;  // a caller may change its copy
  std::vector<int> p1b, p2b, qb;
  a.GetCheckersInst_Data(Mode::AI, Dir::RIGHT, p1b, p2b, qb);
  EXPECT_EQ(p1b, (std::vector<int>{0, 11, 16, 18}));
  EXPECT_NE(p1.data(), p1b.data());
  DataManager::ResetStatics();
  EXPECT_EQ(DataManager::INSTANCE, nullptr);
}

struct TableCase {
  Mode mode;
  Dir dir;
  std::vector<int> qty, p1, p2;
};

TEST(DataManagerTest, LayoutByModeAndDirection) {
  const std::vector<int> q{2, 5, 3, 5}, a{0, 11, 16, 18}, b{23, 12, 7, 5};
  const std::vector<TableCase> cases{{Mode::AI, Dir::RIGHT, q, a, b},
                                     {Mode::AI, Dir::LEFT, q, a, b},
                                     {Mode::MULTI_PLAYER, Dir::RIGHT, q, a, b},
                                     {Mode::MULTI_PLAYER, Dir::LEFT, {5, 2, 5, 3}, {23, 12, 6, 4}, {0, 11, 17, 19}}};
  for (const auto& c : cases) {
    std::vector<int> p1, p2, qty;
    DataManager::INSTANCE_DataMnager().GetCheckersInst_Data(c.mode, c.dir, p1, p2, qty);
    EXPECT_EQ(qty, c.qty);
    EXPECT_EQ(p1, c.p1);
    EXPECT_EQ(p2, c.p2);
  }
}

// The theme a scene drew, read off the board image.
int themeOf(const GameHarness& g) {
  const auto& boards = turns_test::art().boards;
  const auto& shown = g.r.board->getComponent<eng::ImageWidget>()->image;
  return static_cast<int>(std::find(boards.begin(), boards.end(), shown) - boards.begin());
}

TEST(Themes, EachThemeDressesBoardBackgroundAndBothSidesCheckers) {
  const auto& art = turns_test::art();
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 40 && seen.size() < 3; ++seed) {
    turns_test::Options opt;
    opt.seed = seed;
    GameHarness g(Mode::AI, opt);
    g.h.step();
    const int theme = themeOf(g);
    ASSERT_LT(theme, 3);
    seen.insert(theme);
    EXPECT_EQ(g.r.background->getComponent<eng::SpriteRenderer>()->sprite, art.backs[static_cast<std::size_t>(theme)]);
    const std::size_t one = theme == 0 ? 0 : 2;
    EXPECT_EQ(g.r.player1Img->image, art.goti[one]);
    EXPECT_EQ(g.r.player2Img->image, art.goti[one + 1]);
    EXPECT_EQ(g.r.player1Img->node().size().x, art.goti[one]->nativeWidth) << "sized to the image";
    for (eng::Node* p : g.r.points)
      for (std::size_t i = 0; i < p->childCount(); ++i) {
        eng::Node* c = p->child(i);
        const std::size_t want = c->tag == "PLAYER_1" ? one : one + 1;
        EXPECT_EQ(c->getComponent<eng::ImageWidget>()->image, art.goti[want]) << "theme " << theme;
        EXPECT_EQ(c->size().x, art.goti[want]->nativeWidth);
      }
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(Themes, OneBoardImageMeansThemeZero) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    turns_test::Options opt;
    opt.themes = 1;
    opt.seed = seed;
    GameHarness g(Mode::MULTI_PLAYER, opt);
    EXPECT_EQ(themeOf(g), 0);
    EXPECT_EQ(g.r.player1Img->image, turns_test::art().goti[0]);
  }
}

TEST(GameSceneCreation, KeepsTheScreenAwake) {
  GameHarness g(Mode::AI);
  EXPECT_EQ(g.h.screen.sleepTimeout(), eng::SleepTimeout::NeverSleep);
}

}  // namespace
