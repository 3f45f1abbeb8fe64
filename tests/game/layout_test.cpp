// The opening layout, the layout tables and the game scene's creation.

#include <gtest/gtest.h>

#include <map>

#include "game/data_manager.h"
#include "game/dice_script.h"

namespace {

using bg::AppController_BackGammon;
using bg::DataManager;
using bgtest::TestBoard;
using Mode = AppController_BackGammon::PlayMode;
using Dir = AppController_BackGammon::BoardDirection;

class OpeningLayout : public ::testing::TestWithParam<Mode> {};

// Walks all 24 points, not just the eight occupied ones, so a stray checker anywhere fails the
// test. Each checker is sorted by its tag, and its height is compared with the slot for its index
// in the stack.
TEST_P(OpeningLayout, StandardPositionForBothSides) {
  TestBoard b({.mode = GetParam()});
  // point id -> (side-one count, side-two count)
  std::map<int, std::pair<int, int>> expected{{0, {2, 0}},  {11, {5, 0}}, {16, {3, 0}}, {18, {5, 0}},
                                              {23, {0, 2}}, {12, {0, 5}}, {7, {0, 3}},  {5, {0, 5}}};
  int total = 0;
  for (int id = 0; id < 24; ++id) {
    eng::Node* p = b.points[id];
    int one = 0, two = 0;
    for (std::size_t i = 0; i < p->childCount(); ++i) {
      eng::Node* c = p->child(i);
      (c->tag == "PLAYER_1" ? one : two)++;
      EXPECT_EQ(b.label(c), "") << "count labels keep the templates' empty text";
      EXPECT_EQ(c->localScale().x, 0.9f);
      EXPECT_EQ(c->localPosition().y, TestBoard::pointSlot(id, static_cast<int>(i)).y)
          << "point " << id << " checker " << i;
    }
    // Looks the point up with count first, because operator[] on the map would insert an entry for
    // it. A point that isn't listed is expected to be empty.
    const auto want = expected.count(id) ? expected[id] : std::pair<int, int>{0, 0};
    EXPECT_EQ(one, want.first) << "side one on point " << id;
    EXPECT_EQ(two, want.second) << "side two on point " << id;
    EXPECT_LE(p->childCount(), 5u);
    total += one + two;
  }
  EXPECT_EQ(total, 30);
  EXPECT_EQ(b.allCheckers().size(), 30u) << "the templates themselves are not placed";
}

// The templates are numbered on through a side's points in table order, with quantities 2, 5, 3,
// 5. Side two fills 23, 12, 7, 5, so point 12 starts at number 2 and point 5 at 2 + 5 + 3 = 10,
// ending at 14.
TEST_P(OpeningLayout, TemplatesFillTheRowsInStep) {
  TestBoard b({.mode = GetParam()});
  auto names = [&](int id) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < b.points[id]->childCount(); ++i) v.push_back(b.points[id]->child(i)->name);
    return v;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(0), (V{"Checker1_0", "Checker1_1"}));
  EXPECT_EQ(names(11), (V{"Checker1_2", "Checker1_3", "Checker1_4", "Checker1_5", "Checker1_6"})) << "bottom to top";
  EXPECT_EQ(names(12), (V{"Checker2_2", "Checker2_3", "Checker2_4", "Checker2_5", "Checker2_6"}));
  EXPECT_EQ(names(16), (V{"Checker1_7", "Checker1_8", "Checker1_9"}));
  EXPECT_EQ(names(5), (V{"Checker2_10", "Checker2_11", "Checker2_12", "Checker2_13", "Checker2_14"}));
}

INSTANTIATE_TEST_SUITE_P(BothModes, OpeningLayout, ::testing::Values(Mode::AI, Mode::MULTI_PLAYER),
                         [](const auto& info) { return bg::ToString(info.param); });

TEST(DataManagerTest, OneInstanceHandingOutFreshCopies) {
  // Clears any instance an earlier test may have created, so that the null check below doesn't
  // depend on test order.
  DataManager::ResetStatics();
  EXPECT_EQ(DataManager::INSTANCE, nullptr);
  DataManager& a = DataManager::INSTANCE_DataMnager();
  EXPECT_EQ(&a, &DataManager::INSTANCE_DataMnager());

  std::vector<int> p1, p2, q;
  a.GetCheckersInst_Data(Mode::AI, Dir::RIGHT, p1, p2, q);
  p1[0] = 99;  // a caller may change its copy
  std::vector<int> p1b, p2b, qb;
  a.GetCheckersInst_Data(Mode::AI, Dir::RIGHT, p1b, p2b, qb);
  // The 99 written into the first copy must not show up here; if it did, one caller could spoil
  // the layout for the next.
  EXPECT_EQ(p1b, (std::vector<int>{0, 11, 16, 18}));
  EXPECT_NE(p1.data(), p1b.data());
  DataManager::ResetStatics();
  EXPECT_EQ(DataManager::INSTANCE, nullptr);
}

// Quantities pair with the points by index, and one list serves both sides. Only the two-player
// board facing left has a table of its own: side one then puts 5 on point 23, 2 on 12, 5 on 6 and
// 3 on 4. The other three combinations share one layout.
TEST(DataManagerTest, LayoutByModeAndDirection) {
  struct Case {
    Mode mode;
    Dir dir;
    std::vector<int> qty, p1, p2;
  };
  const std::vector<int> q{2, 5, 3, 5}, a{0, 11, 16, 18}, b{23, 12, 7, 5};
  const std::vector<Case> cases{{Mode::AI, Dir::RIGHT, q, a, b},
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

// Building the board is enough to set the timeout; no turn is played first.
TEST(GameSceneCreation, KeepsTheScreenAwake) {
  TestBoard b;
  EXPECT_EQ(b.h.screen.sleepTimeout(), eng::SleepTimeout::NeverSleep);
}

}  // namespace
