// Rules of the menus' components that the real scenes do not reach on their own: the guards of
// the rate controls, the slider's debug lines, a privacy link covered by something drawn above
// it, and a press during a panel slide.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/statics.h"
#include "platform/input/hit_area.h"
#include "platform/input/slider.h"
#include "platform/log/log.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "support/harness.h"
#include "ui/circle_tap_movement.h"
#include "ui/privacy_script.h"
#include "ui/rate_us.h"
#include "ui/rate_us_btn.h"
#include "ui/ui_controller_back_gammon.h"

namespace {

using App = bg::AppController_BackGammon;

// One scene built by the test itself: a canvas the test fills in.
struct OneScene {
  testing_support::Harness h;
  eng::Node* canvas{nullptr};
  // The statics are reset before the scene is built, so flags left by an earlier test cannot steer
  // the components' start. By the time the constructor returns, `fill` has run and one frame has
  // passed, so the pointers a test sets inside `fill` can be used at once.
  explicit OneScene(std::function<void(eng::Node& canvas)> fill) {
    bg::resetAllStatics();
    h.engine->setScenes({{"Test", [this, fill](eng::Scene& s) {
                            canvas = &s.root().createChild("Canvas");
                            canvas->addComponent<eng::Canvas>();
                            fill(*canvas);
                          }}});
    h.engine->loadScene(0);
    h.step();
  }
  // Runs before the members are destroyed, so the statics are reset while the harness and its
  // engine still exist.
  ~OneScene() { bg::resetAllStatics(); }
};

TEST(RateControls, KeepAnEarlierRatingAndDoNothingWhileTheirGuardIsSet) {
  bg::RateUs* inDialog = nullptr;
  bg::RateUsBtn* button = nullptr;
  eng::Node* dialog = nullptr;
  OneScene s([&](eng::Node& c) {
    dialog = &c.createChild("Dialog");
    inDialog = &dialog->addComponent<bg::RateUs>();
    inDialog->dialog = dialog;
    inDialog->GameId = "org.example.Game";
    button = &c.createChild("Rate").addComponent<bg::RateUsBtn>();
  });
  // An absent key also reads 0, so this holds whether or not starting the controls wrote the key.
  EXPECT_EQ(s.h.prefs->getInt("Rated"), 0);
  App::isDialogue = true;
  inDialog->RateUS_Fun();
  App::isExitDialoge = true;
  button->Clicked();
  EXPECT_EQ(s.h.prefs->getInt("Rated"), 0);
  EXPECT_TRUE(s.h.urls.opened.empty());
  EXPECT_TRUE(s.h.analytics.events.empty());
  EXPECT_TRUE(dialog->activeSelf());
  // Only isDialogue is cleared here. isExitDialoge is still true, and the dialog's control works
  // all the same, so that flag does not hold it back.
  App::isDialogue = false;
  inDialog->RateUS_Fun();
  EXPECT_EQ(s.h.prefs->getInt("Rated"), 1);
  // The address is the fixed market prefix followed by GameId as set on the component.
  EXPECT_EQ(s.h.urls.opened.back(), "market://details?id=org.example.Game");
  EXPECT_FALSE(dialog->activeSelf());
}

TEST(RateControls, StartingAgainLeavesARatingOfOneAlone) {
  testing_support::Harness h;
  // The rating has to be in the store before the button starts. OneScene would be too late for a
  // write after its construction, because its constructor already runs the first frame.
  h.prefs->setInt("Rated", 1);
  bg::resetAllStatics();
  h.engine->setScenes({{"Test", [](eng::Scene& s) { s.root().createChild("Rate").addComponent<bg::RateUsBtn>(); }}});
  h.engine->loadScene(0);
  h.step();
  EXPECT_EQ(h.prefs->getInt("Rated"), 1);
}

TEST(ModeController, TheSliderWritesOnAndOffAsItsDebugLines) {
  bg::UI_ControllerBackGammon* ui = nullptr;
  eng::Slider* slider = nullptr;
  OneScene s([&](eng::Node& c) {
    ui = &c.createChild("UI").addComponent<bg::UI_ControllerBackGammon>();
    eng::Node& n = c.createChild("Slider");
    n.setRect(eng::RectTransform::centered({0, 0}, {200, 20}));
    slider = &n.addComponent<eng::Slider>();
  });
  // Capturing starts after the scene is up, so lines logged while it was built are not counted.
  eng::LogCapture log;
  slider->setValue(1);
  ui->CHANGER_SLIDERVALUE(slider);
  slider->setValue(0);
  ui->CHANGER_SLIDERVALUE(slider);
  // A value between the ends writes neither word: the three calls with 1, 0 and 0.5 leave two
  // lines, ON and then OFF.
  slider->setValue(0.5f);
  ui->CHANGER_SLIDERVALUE(slider);
  std::vector<std::string> lines;
  // The match is on substrings, so another captured line that happens to contain ON or OFF would
  // upset the count below.
  for (const std::string& l : log.lines())
    if (l.find("ON") != std::string::npos || l.find("OFF") != std::string::npos) lines.push_back(l);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("ON"), std::string::npos);
  EXPECT_NE(lines[1].find("OFF"), std::string::npos);
}

TEST(PrivacyLink, APressOnItsHitAreaOpensThePolicyButNotWhenSomethingAboveCatchesIt) {
  eng::Node* link = nullptr;
  eng::Node* cover = nullptr;
  OneScene s([&](eng::Node& c) {
    link = &c.createChild("Link");
    link->setRect(eng::RectTransform::centered({0, 0}, {160, 40}));
    link->addComponent<eng::HitArea>();
    link->addComponent<bg::privacyScript>().privacyPolicyUrl = "https://example.org/privacy?a=1&b=2";
    // The cover is a later sibling with the same centre, and its 400 x 400 image spans the whole
    // 160 x 40 link, so a tap at the link's centre also lands on the cover. It stays inactive for
    // the first tap.
    cover = &c.createChild("Cover");
    cover->setRect(eng::RectTransform::centered({0, 0}, {400, 400}));
    cover->addComponent<eng::ImageWidget>();
    cover->setActive(false);
  });
  s.h.tapNode(*link);
  ASSERT_EQ(s.h.urls.opened.size(), 1u);
  EXPECT_EQ(s.h.urls.opened[0], "https://example.org/privacy?a=1&b=2");
  cover->setActive(true);
  s.h.tapNode(*link);
  EXPECT_EQ(s.h.urls.opened.size(), 1u);
}

TEST(PanelSlide, APressDuringASlideRestartsNothing) {
  bg::CircleTapMovement* slide = nullptr;
  eng::Node* panel = nullptr;
  OneScene s([&](eng::Node& c) {
    panel = &c.createChild("Panel");
    panel->setRect(eng::RectTransform::centered({0, 0}, {100, 100}));
    slide = &c.createChild("Dot").addComponent<bg::CircleTapMovement>();
    slide->modeSelectionPanal = panel;
    slide->Pos = {250, -40, 0};
  });
  slide->ClickOnButton(nullptr);
  s.h.advance(0.5f);
  const float timer = slide->timerMove;
  slide->ClickOnButton(nullptr);
  // No frame runs between the two presses, so the timer must be exactly equal; a restart would
  // have changed it.
  EXPECT_EQ(slide->timerMove, timer);
  // 0.5 s and 0.6 s make 1.1 s since the first press, by which time the slide has ended. The panel
  // must then stand exactly on Pos, since these are exact float comparisons.
  s.h.advance(0.6f);
  s.h.step();
  EXPECT_FALSE(slide->isClcikPres);
  EXPECT_EQ(panel->rect().anchoredPosition.x, 250.0f);
  EXPECT_EQ(panel->rect().anchoredPosition.y, -40.0f);
}

}  // namespace
