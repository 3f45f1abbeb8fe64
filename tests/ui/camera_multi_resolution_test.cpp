// Screen fitting by the table of known screen ratios: the ratio's rounding, the rows of the game
// table on a small scene of its own, the menu and level-selection rules, the sleep setting, and
// a resize that re-applies from the scene's own values.

#include "ui/camera_multi_resolution.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/log/log.h"
#include "support/harness.h"

namespace bg {
namespace {

using eng::Vec2;

// ratio100 is the expected width / height in hundredths, as a whole number: 1920 / 1080 = 1.777...
// is listed as 178.
struct RatioCase {
  const char* name;
  int w, h;
  int ratio100;
};

class ScreenRatio : public ::testing::TestWithParam<RatioCase> {};

// Both tie rows are needed. Rounding halves up would still give 138 for 137.5 but 163 for 162.5;
// rounding halves down would give 162 but 137. A height of 0 has to come back as 0, so the
// function must deal with it before it divides.
TEST_P(ScreenRatio, IsWidthOverHeightToTwoDecimalsWithHalvesToEven) {
  EXPECT_EQ(CameraMultiResolution::RatioHundredths(GetParam().w, GetParam().h), GetParam().ratio100);
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, ScreenRatio,
    ::testing::Values(RatioCase{"FullHd", 1920, 1080, 178}, RatioCase{"Phone19_5by9", 2340, 1080, 217},
                      RatioCase{"FourByThree", 1024, 768, 133}, RatioCase{"Phone19by9", 2280, 1080, 211},
                      RatioCase{"Phone18by9", 2160, 1080, 200}, RatioCase{"Phone2960x1440", 2960, 1440, 206},
                      RatioCase{"Wvga", 800, 480, 167}, RatioCase{"Wxga", 1280, 800, 160},
                      // 162.5 and 137.5: the even neighbours 162 and 138.
                      RatioCase{"HalfGoesDownToEven", 1625, 1000, 162}, RatioCase{"HalfGoesUpToEven", 1100, 800, 138},
                      RatioCase{"Square", 800, 800, 100}, RatioCase{"NoHeight", 800, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene with what the game table touches: two canvases, the board and the three controls,
// each at a value of its own that no row uses.
struct FitScene {
  // The pointers below are null until build() runs. They point into the loaded scene, so they may
  // be used only while the harness and that scene live.
  testing_support::Harness h;
  eng::CanvasScaler* c1{nullptr};
  eng::CanvasScaler* c2{nullptr};
  eng::Node* board{nullptr};
  eng::Node* top{nullptr};
  eng::Node* back{nullptr};
  eng::Node* roll{nullptr};
  eng::Camera* camera{nullptr};
  CameraMultiResolution* fit{nullptr};

  static constexpr float kOwn1 = 0.65f, kOwn2 = 0.5f, kOwnBoardY = 40;
  static constexpr Vec2 kOwnTop{11, 12}, kOwnBack{-13, 14}, kOwnRoll{15, 16};

  // The size is set before the scene loads, so that the fit component already finds w x hgt on its
  // first run and not the renderer's default 1280 x 720. The one step at the end lets it start and
  // apply its rules; a test can check values right after construction.
  explicit FitScene(int w, int hgt, bool game = true, bool menu = false, bool level = false, bool neverSleep = false) {
    resize(w, hgt);
    // The flags are captured by value because the engine keeps this builder and runs it later;
    // `this` is captured so that build() can fill in the members.
    h.engine->setScenes({{"Fit", [=, this](eng::Scene& s) { build(s, game, menu, level, neverSleep); }}});
    h.engine->loadScene(0);
    h.step();
  }
  void build(eng::Scene& s, bool game, bool menu, bool level, bool neverSleep) {
    eng::Node& root = s.root();
    camera = &root.createChild("Main Camera").addComponent<eng::Camera>();
    // 360 is the camera's own value, far from the 4.71 of the level-selection rule, so both the
    // change and the way back can be seen.
    camera->orthographicSize = 360;
    eng::Node& a = root.createChild("BoardCanvas");
    a.addComponent<eng::Canvas>();
    c1 = &a.addComponent<eng::CanvasScaler>();
    c1->matchWidthOrHeight = kOwn1;
    board = &a.createChild("Board");
    // The x of 5 is not zero, so a row that wrote the whole position in place of y alone would be
    // noticed.
    board->setRect(eng::RectTransform::centered({5, kOwnBoardY}, {100, 100}));
    // Roll is a child of the board, so its anchored position is relative to the board: a row that
    // moves only the board, such as 16:9, leaves this value as it is.
    roll = &board->createChild("Roll");
    roll->setRect(eng::RectTransform::centered(kOwnRoll, {10, 10}));
    eng::Node& b = root.createChild("Canvas");
    b.addComponent<eng::Canvas>();
    c2 = &b.addComponent<eng::CanvasScaler>();
    c2->matchWidthOrHeight = kOwn2;
    top = &b.createChild("TopPanel");
    top->setRect(eng::RectTransform::anchored({0, 0}, kOwnTop, {10, 10}));
    back = &b.createChild("Back");
    // Back is anchored at x = 1, the right edge, which is why its offsets are negative here and in
    // the table.
    back->setRect(eng::RectTransform::anchored({1, 0}, kOwnBack, {10, 10}));
    fit = &b.addComponent<CameraMultiResolution>();
    fit->canvas1 = c1;
    fit->canvas2 = c2;
    fit->BoardObj = board;
    fit->TopPanel = top;
    fit->BackBtn = back;
    fit->DiceRoollBtn = roll;
    fit->IsGamePlayScreen = game;
    fit->ISMainScreen = menu;
    fit->isLevelSelection = level;
    fit->neverSleep = neverSleep;
  }
  // The renderer and the screen each hold a size and must agree. The component reacts in a later
  // frame, so a test has to step after a resize before it checks anything.
  void resize(int w, int hgt) {
    h.renderer.setSize(w, hgt);
    h.screen.setSize(w, hgt);
  }
  // The node must have a rect, since the result is dereferenced directly; build() gives one to the
  // board and to each of the three controls.
  Vec2 anchored(const eng::Node* n) const { return n->rectOrNull()->anchoredPosition; }
};

// Lists the state expected at the end, not only what a row writes: a field the row leaves alone
// holds the scene's own value.
struct GameCase {
  const char* name;
  int w, h;
  float canvas1, canvas2, boardY;
  Vec2 top, back, roll;
};

class GameTable : public ::testing::TestWithParam<GameCase> {};

// At 1920 x 1080 the ratio is 178, whose row writes only the board's y: it goes from 40 to 63,
// while x stays 5 and both canvases and all controls keep what build() gave them.
TEST_P(GameTable, SetsTheRowsFieldsAndLeavesTheRestAsTheSceneSetThem) {
  const GameCase& c = GetParam();
  FitScene s(c.w, c.h);
  EXPECT_FLOAT_EQ(s.c1->matchWidthOrHeight, c.canvas1);
  EXPECT_FLOAT_EQ(s.c2->matchWidthOrHeight, c.canvas2);
  EXPECT_FLOAT_EQ(s.board->localPosition().y, c.boardY);
  EXPECT_FLOAT_EQ(s.board->localPosition().x, 5) << "the board keeps its x";
  EXPECT_FLOAT_EQ(s.board->localPosition().z, 0);
  EXPECT_EQ(s.anchored(s.top), c.top);
  EXPECT_EQ(s.anchored(s.back), c.back);
  EXPECT_EQ(s.anchored(s.roll), c.roll);
}

// In the table below these short names mean "not touched by this row". They are taken from
// FitScene, so a changed scene value changes the expectations with it.
constexpr float O1 = FitScene::kOwn1, O2 = FitScene::kOwn2, OY = FitScene::kOwnBoardY;
constexpr Vec2 OT = FitScene::kOwnTop, OB = FitScene::kOwnBack, OR = FitScene::kOwnRoll;
// The 19:9, 19.5:9 and 20:9 rows place the controls alike and differ only in canvas2: 1, 0.463 and
// 0.209.
constexpr Vec2 kTop19{178, 72}, kBack19{-185, 69}, kRoll19{480, 60};

// The listed rows are hit at the ratios 133, 160, 178, 200, 211, 217 and 222. A ratio has to match
// exactly, there is no nearest row: 206 lies between 200 and 211 and takes neither.
INSTANTIATE_TEST_SUITE_P(
    Ratios, GameTable,
    ::testing::Values(GameCase{"FourByThree", 1024, 768, O1, 0, OY, OT, OB, OR},
                      GameCase{"SixteenByTen", 1280, 800, O1, 0, OY, OT, OB, OR},
                      GameCase{"SixteenByNine", 1920, 1080, O1, O2, 63, OT, OB, OR},
                      // 18:9 moves two controls only; the roll button stays.
                      GameCase{"Phone2160x1080", 2160, 1080, 0.523f, O2, 45, {98, 55}, {-100, 48}, OR},
                      // 19:9: canvas2 ends at 1, not at the 20:9 value.
                      GameCase{"Phone2280x1080", 2280, 1080, 1, 1, OY, kTop19, kBack19, kRoll19},
                      GameCase{"Phone2340x1080", 2340, 1080, 1, 0.463f, OY, kTop19, kBack19, kRoll19},
                      GameCase{"Phone2400x1080", 2400, 1080, 1, 0.209f, OY, kTop19, kBack19, kRoll19},
                      // 2.06 and 1.67 are in no game row.
                      GameCase{"Phone2960x1440", 2960, 1440, O1, O2, OY, OT, OB, OR},
                      GameCase{"Wvga", 800, 480, O1, O2, OY, OT, OB, OR},
                      GameCase{"Square", 800, 800, O1, O2, OY, OT, OB, OR}),
    [](const auto& info) { return std::string(info.param.name); });

// Every field the table touched goes back to the scene's value before the new row applies.
TEST(CameraMultiResolution, AResizeReappliesFromTheScenesOwnValues) {
  // Starts on the 18:9 row so that there is something to undo. The two assertions make sure that
  // it was applied; without them the restore checks could pass on a table that never ran.
  FitScene s(2160, 1080);
  ASSERT_FLOAT_EQ(s.board->localPosition().y, 45);
  ASSERT_EQ(s.anchored(s.top), (Vec2{98, 55}));

  s.resize(2960, 1440);  // a ratio no row lists: everything as the scene set it
  s.h.step();
  EXPECT_FLOAT_EQ(s.c1->matchWidthOrHeight, FitScene::kOwn1);
  EXPECT_FLOAT_EQ(s.board->localPosition().y, FitScene::kOwnBoardY);
  EXPECT_EQ(s.anchored(s.top), FitScene::kOwnTop);
  EXPECT_EQ(s.anchored(s.back), FitScene::kOwnBack);

  // The 20:9 row writes both canvases and all three controls, which gives the next resize the most
  // to put back.
  s.resize(2400, 1080);
  s.h.step();
  EXPECT_FLOAT_EQ(s.c2->matchWidthOrHeight, 0.209f);
  EXPECT_EQ(s.anchored(s.roll), kRoll19);

  // 16:9 lists only the board: the controls and canvas2 leave the 20:9 row's values behind.
  s.resize(1920, 1080);
  s.h.step();
  EXPECT_FLOAT_EQ(s.board->localPosition().y, 63);
  EXPECT_FLOAT_EQ(s.c1->matchWidthOrHeight, FitScene::kOwn1);
  EXPECT_FLOAT_EQ(s.c2->matchWidthOrHeight, FitScene::kOwn2);
  EXPECT_EQ(s.anchored(s.top), FitScene::kOwnTop);
  EXPECT_EQ(s.anchored(s.roll), FitScene::kOwnRoll);

  // The same size again changes nothing that was changed by hand meanwhile.
  s.board->setLocalPosition({5, 7, 0});
  s.h.step();
  // A 63 here would mean that the row was applied again, a 40 that the scene's value was restored.
  EXPECT_FLOAT_EQ(s.board->localPosition().y, 7);
}

// The capture has to exist before the scene, because the line is written while FitScene's
// constructor steps its first frame. 2340 / 1080 = 2.1666... is shown as 2.17.
TEST(CameraMultiResolution, WritesTheScreenSizeLineAtStart) {
  eng::LogCapture log;
  FitScene s(2340, 1080);
  EXPECT_TRUE(log.contains("Screen Size = 2.17"));
}

// With matchesHeight both canvases are expected at 1, without it at the scene's own values.
struct MenuCase {
  const char* name;
  int w, h;
  bool matchesHeight;
};

class MenuTable : public ::testing::TestWithParam<MenuCase> {};

// The ratios 133, 160 and 167 count as narrow, 178 and 217 do not. So 800 x 480 is changed here
// although no game row lists it, and 2340 x 1080 is left alone although its game row would set
// canvas1 to 1.
TEST_P(MenuTable, MatchesBothCanvasesToTheHeightOnTheNarrowShapes) {
  const MenuCase& c = GetParam();
  FitScene s(c.w, c.h, /*game=*/false, /*menu=*/true);
  EXPECT_FLOAT_EQ(s.c1->matchWidthOrHeight, c.matchesHeight ? 1 : FitScene::kOwn1);
  EXPECT_FLOAT_EQ(s.c2->matchWidthOrHeight, c.matchesHeight ? 1 : FitScene::kOwn2);
  EXPECT_FLOAT_EQ(s.board->localPosition().y, FitScene::kOwnBoardY) << "the game table is not applied";
}

INSTANTIATE_TEST_SUITE_P(Ratios, MenuTable,
                         ::testing::Values(MenuCase{"FourByThree", 1024, 768, true}, MenuCase{"Wvga", 800, 480, true},
                                           MenuCase{"SixteenByTen", 1280, 800, true},
                                           MenuCase{"SixteenByNine", 1920, 1080, false},
                                           MenuCase{"Phone2340x1080", 2340, 1080, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene starts with no rule switched on, so canvas1 is still at its own 0.65. The menu flag
// and the missing canvas come afterwards, and the resize makes the component decide again: 1024 x
// 768 would match canvas1 to 1 if canvas2 were there.
TEST(CameraMultiResolution, TheMenuRuleNeedsBothCanvases) {
  FitScene s(800, 480, false, false);
  s.fit->ISMainScreen = true;
  s.fit->canvas2 = nullptr;
  s.resize(1024, 768);
  s.h.step();
  EXPECT_FLOAT_EQ(s.c1->matchWidthOrHeight, FitScene::kOwn1);
}

// Canvas1 at 0 comes from the level rule, as the 4:3 game row sets canvas2 instead. The second
// half shows that the camera's size is among the remembered values and returns to 360 on a ratio
// without a level rule.
TEST(CameraMultiResolution, LevelSelectionAtFourByThreeSetsTheCameraAndCanvas1) {
  FitScene s(1024, 768, false, false, /*level=*/true);
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 4.71f);
  EXPECT_FLOAT_EQ(s.c1->matchWidthOrHeight, 0);
  s.resize(1920, 1080);
  s.h.step();
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 360);
  EXPECT_FLOAT_EQ(s.c1->matchWidthOrHeight, FitScene::kOwn1);
}

TEST(CameraMultiResolution, SetsTheSleepSettingWhenTheSceneStarts) {
  {
    FitScene s(1920, 1080, true, false, false, /*neverSleep=*/true);
    EXPECT_EQ(s.h.screen.sleepTimeout(), eng::SleepTimeout::NeverSleep);
  }
  {
    FitScene s(1920, 1080, true, false, false, false);
    // Set by hand to the opposite value first, so that SystemSetting at the end can only have been
    // written by the component when it handled the resize, and is not just a value left from the
    // start.
    s.h.screen.setSleepTimeout(eng::SleepTimeout::NeverSleep);
    s.resize(2340, 1080);
    s.h.step();
    EXPECT_EQ(s.h.screen.sleepTimeout(), eng::SleepTimeout::SystemSetting);
  }
}

}  // namespace
}  // namespace bg
