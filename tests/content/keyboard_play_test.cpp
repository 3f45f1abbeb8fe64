// Keyboard play through the real scenes: the focus order over each screen's controls (a table
// of screens in a known state and the stops in the order Tab visits them), a whole move played
// with keys alone, the keys that roll and ask for the hint, and the mouse taking over freely.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/move_hint.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/match_recorder.h"
#include "game/point_pipes.h"
#include "game/scene_index.h"
#include "game/statics.h"
#include "platform/input/keyboard_focus.h"
#include "platform/render/animation.h"
#include "support/real_scenes.h"
#include "ui/quit_app.h"

namespace {

using App = bg::AppController_BackGammon;
namespace Scene = bg::SceneIndex;

struct Keys : testing_support::RealScenes {
  explicit Keys(App::PlayMode mode = App::PlayMode::MULTI_PLAYER) {
    App::gamePlayMode = mode;
    h.prefs->setInt("Accepted", 1);
  }
  void open(int scene, int frames = 60) {
    h.engine->loadScene(scene);
    h.step(frames);
  }
  void key(eng::Key k, bool shift = false) {
    h.engine->input().pushKey(k, shift);
    h.step();
  }
  eng::KeyboardFocus& focus() { return *eng::KeyboardFocus::Instance(); }
  std::vector<std::string> stops() {
    std::vector<std::string> out;
    for (eng::Widget* w : focus().Stops()) out.push_back(w->node().name);
    return out;
  }
  std::string focused() {
    eng::Widget* w = focus().Focused();
    return w ? w->node().name : "";
  }
  bool rolling() { return node("DiceParent_Controller").getComponent<eng::Animation>()->enabled(); }
  void waitRoll() {
    while (rolling()) h.step();
    h.step();
  }
};

bool isChecker(const std::string& name) { return name.rfind("Checker_P", 0) == 0; }
bool isPoint(const std::string& name) { return name.rfind("Point_", 0) == 0 || name.rfind("BearOff_", 0) == 0; }

struct OrderCase;
void PrintTo(const OrderCase& c, std::ostream* os);

struct OrderCase {
  const char* name;
  std::function<void(Keys&)> setUp;
  // The stops as Tab visits them; "checker..." / "point..." stand for any run of checkers or
  // points at that place.
  std::vector<std::string> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> squeezed(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    const std::string k = isChecker(n) ? "checker..." : isPoint(n) ? "point..." : n;
    if (out.empty() || out.back() != k || (k != "checker..." && k != "point...")) out.push_back(k);
  }
  return out;
}

class FocusOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FocusOrder, VisitsTheScreensControlsInOrder) {
  Keys k;
  GetParam().setUp(k);
  EXPECT_EQ(squeezed(k.stops()), GetParam().expected);
}

void rolled(Keys& k) {
  k.open(Scene::Game);
  k.key(eng::Key::Space);
  k.waitRoll();
  k.h.step(20);          // the toss dialog has popped in
  k.key(eng::Key::Tab);  // its OK, the one stop
  k.key(eng::Key::Enter);
  k.h.step(20);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FocusOrder,
    ::testing::Values(
        OrderCase{"MainMenu", [](Keys& k) { k.open(Scene::MainMenu); }, {"RateButton", "SoundButton", "PlayButton"}},
        OrderCase{"ModeSelection", [](Keys& k) { k.open(Scene::ModeSelection); },
                  {"BackButton", "VsAIBtn", "VsPlayerBtn", "ModCircle1", "modCircle2", "PlayButton"}},
        OrderCase{"GameBeforeTheRoll", [](Keys& k) { k.open(Scene::Game); }, {"HintButton", "MenuButton", "RollButton"}},
        OrderCase{"GameMenuOpen",
                  [](Keys& k) {
                    k.open(Scene::Game);
                    k.h.tapNode(k.node("MenuButton"));
                    k.h.step(20);
                  },
                  {"StatisticsItem", "SoundItem", "DiceItem", "RecordsItem", "ModeSelectionItem", "QuitItem"}},
        OrderCase{"MovableCheckersFirst", rolled, {"checker...", "HintButton", "MenuButton"}},
        OrderCase{"ThenTheSelectedCheckersPoints",
                  [](Keys& k) {
                    rolled(k);
                    k.key(eng::Key::Enter);  // the focused checker
                  },
                  {"point...", "HintButton", "MenuButton"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
namespace {

// A whole move with keys alone: Space rolls, Tab reaches the toss dialog's OK and Enter presses
// it, the movable checker then has the focus, Enter selects it, the focus moves to its first
// destination, Enter moves it there.
TEST(KeyboardPlay, AMoveIsPlayedWithTheKeysAlone) {
  Keys k;
  k.open(Scene::Game);
  k.key(eng::Key::Space);
  EXPECT_TRUE(k.rolling());
  k.waitRoll();
  k.h.step(20);
  k.key(eng::Key::Tab);
  EXPECT_EQ(k.focused(), "OkButton");
  k.key(eng::Key::Enter);
  k.h.step(20);
  EXPECT_FALSE(k.node("PlayerTurnDb").activeSelf());
  ASSERT_TRUE(isChecker(k.focused())) << k.focused();
  EXPECT_TRUE(k.focus().RingShown());
  const std::string checker = k.focused();
  k.key(eng::Key::Right);
  k.key(eng::Key::Left);
  EXPECT_EQ(k.focused(), checker) << "the arrows come back to where they started";
  k.key(eng::Key::Enter);
  k.h.step();  // the focus follows the screen in the next frame
  ASSERT_TRUE(isPoint(k.focused())) << k.focused();
  eng::Node& point = k.node(k.focused());
  const int before = point.getComponent<bg::Point_Pipes>()->GetCheckersStackCount();
  k.key(eng::Key::Enter);
  // While it flies there the focus stays with it: nothing else (the hint button) takes the
  // focus for an Enter meant for the next move.
  for (int f = 0; f < 30; ++f) {
    k.h.step();
    EXPECT_EQ(k.focused(), checker) << "frame " << f << " of the flight";
  }
  k.h.advance(1.6f);
  EXPECT_EQ(point.getComponent<bg::Point_Pipes>()->GetCheckersStackCount(), before + 1);
  EXPECT_EQ(k.node(checker).parent(), &point) << "the focused checker went to the focused point";
  ASSERT_FALSE(bg::MatchRecorder::CurrentGame().turns.empty());
  EXPECT_EQ(bg::MatchRecorder::CurrentGame().turns.back().moves.size(), 1u);
  // The turn's second move is the next thing to do: the focus is on a checker that may make it,
  // not back at the screen's first control.
  k.h.step();
  ASSERT_TRUE(isChecker(k.focused())) << "after the move the focus is on " << k.focused();
  const auto* next = k.node(k.focused()).getComponent<bg::Checker>();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->isCheckerActivate);
}

TEST(KeyboardPlay, EnterRollsWhenNothingHasTheFocusAndHAsksForTheHint) {
  Keys k;
  k.open(Scene::Game);
  k.key(eng::Key::Enter);
  EXPECT_TRUE(k.rolling());
  k.waitRoll();
  k.h.step(20);
  k.key(eng::Key::Tab);
  k.key(eng::Key::Enter);
  k.h.step(20);
  k.key(eng::Key::H);
  k.h.step();
  k.h.advance(content::MoveHint::kDelay);
  EXPECT_NE(k.node("HintMarks").findChild("HintChecker"), nullptr);
}

TEST(KeyboardPlay, APointerPressHidesTheRingAndDropsTheFocus) {
  Keys k;
  k.open(Scene::Game);
  k.key(eng::Key::Tab);
  EXPECT_EQ(k.focused(), "HintButton");
  EXPECT_TRUE(k.focus().RingShown());
  k.h.tapNode(k.node("MenuButton"));
  k.h.step(20);
  EXPECT_FALSE(k.focus().RingShown());
  EXPECT_EQ(k.focused(), "");
  EXPECT_TRUE(k.node("MenuDB").activeSelf()) << "the mouse press itself went through";
  k.key(eng::Key::Tab);
  EXPECT_EQ(k.focused(), "StatisticsItem") << "the keyboard takes over again from the menu's first item";
}

// Every screen's controls are reachable and pressable: on the mode screen Tab and Enter turn
// the page by its dot, and the options page's switches become stops.
TEST(KeyboardPlay, TheOptionsPageIsReachedAndItsSwitchesPressedByKeys) {
  Keys k;
  k.open(Scene::ModeSelection);
  for (int i = 0; i < 5 && k.focused() != "modCircle2"; ++i) k.key(eng::Key::Tab);
  ASSERT_EQ(k.focused(), "modCircle2");
  k.key(eng::Key::Enter);
  k.h.advance(1.3f);
  const auto stops = k.stops();
  EXPECT_NE(std::find(stops.begin(), stops.end(), "ComputerLevelSwitch"), stops.end());
  for (int i = 0; i < 20 && k.focused() != "PointNumbersSwitch"; ++i) k.key(eng::Key::Tab);
  ASSERT_EQ(k.focused(), "PointNumbersSwitch");
  k.key(eng::Key::Enter);
  EXPECT_EQ(k.h.prefs->getInt("BoardAidPointNumbers"), 1);
}

}  // namespace

