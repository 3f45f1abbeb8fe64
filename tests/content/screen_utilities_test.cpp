// The static scaling and node utilities of the global state and the promotion code's screen
// settings, against a live headless engine's screen.

#include <gtest/gtest.h>

#include "game/app_controller_back_gammon.h"
#include "platform/input/hit_area.h"
#include "promo/utility_ads_cp.h"
#include "support/harness.h"

namespace {

using App = bg::AppController_BackGammon;

// A one-scene world for the static helpers: A carries a hit area, B has none, and the camera is
// there for its aspect to be read. The three pointers refer to nodes and components of the loaded
// scene, so they are good only while h keeps that scene.
struct UtilityScene {
  testing_support::Harness h;
  eng::Node* a{nullptr};
  eng::Node* b{nullptr};
  eng::Camera* camera{nullptr};
  UtilityScene(int w, int hgt) {
    h.screen.setSize(w, hgt);
    h.renderer.setSize(w, hgt);
    // Runs when the scene loads, not here, so the pointers stay null until loadScene. It captures
    // this, so the fixture must not be copied or moved before then.
    h.engine->setScenes({{"U", [this](eng::Scene& s) {
                            camera = &s.root().createChild("Main Camera").addComponent<eng::Camera>();
                            a = &s.root().createChild("A");
                            a->addComponent<eng::HitArea>();
                            b = &s.root().createChild("B");
                          }}});
    h.engine->loadScene(0);
    h.step();
  }
};

TEST(ScreenUtilities, ScaleBetweenThePortraitReferenceAndTheScreen) {
  UtilityScene s(1440, 2560);
  // The width factor is 1440 / 720 = 2, so 360 becomes 720; getRWidth divides by the same factor.
  EXPECT_FLOAT_EQ(App::getMWidth(360), 720);     // half the 720 reference width
  EXPECT_FLOAT_EQ(App::getMHeight(640), 1280);   // half the 1280 reference height
  EXPECT_FLOAT_EQ(App::getRWidth(720), 360);
  EXPECT_FLOAT_EQ(App::getRHeight(1280), 640);
  EXPECT_FLOAT_EQ(App::getRWidth(App::getMWidth(123)), 123);
}

TEST(ScreenUtilities, ButtonsOffSetsActiveFlagsAndCollidersOffTheHitAreas) {
  UtilityScene s(1280, 720);
  // The null entry checks that a gap in the list is passed over.
  App::ButtonsOff({s.a, s.b, nullptr}, false);
  EXPECT_FALSE(s.a->activeSelf());
  EXPECT_FALSE(s.b->activeSelf());
  App::ButtonsOff({s.a, s.b}, true);
  EXPECT_TRUE(s.a->activeSelf() && s.b->activeSelf());
  App::CollidersOff({s.a, s.b}, false);  // b has no hit area: left alone
  EXPECT_FALSE(s.a->getComponent<eng::HitArea>()->enabled());
  EXPECT_TRUE(s.a->activeSelf()) << "only the hit area goes off";
  App::CollidersOff({s.a}, true);
  EXPECT_TRUE(s.a->getComponent<eng::HitArea>()->enabled());
}

TEST(ScreenUtilities, MobileSettingsTakeOnlyTheTwoKnownTexts) {
  UtilityScene s(1280, 720);
  bg::UtilityAds_Cp::MobileSettingsNEW("landscapes");
  // LandscapeLeft holds before any known text is taken, so this also pins the starting
  // orientation.
  EXPECT_EQ(s.h.screen.orientation(), eng::Orientation::LandscapeLeft);
  EXPECT_FLOAT_EQ(s.camera->aspect(), 1280.0f / 720.0f) << "an unknown text changes nothing";
  bg::UtilityAds_Cp::MobileSettingsNEW(bg::UtilityAds_Cp::potrait);
  EXPECT_EQ(s.h.screen.orientation(), eng::Orientation::Portrait);
  // 0.5625 is 9:16, though the window itself is still 1280x720.
  EXPECT_FLOAT_EQ(s.camera->aspect(), 0.5625f);
  bg::UtilityAds_Cp::MobileSettingsNEW("landscape");
  EXPECT_EQ(s.h.screen.orientation(), eng::Orientation::LandscapeLeft);
  EXPECT_FLOAT_EQ(s.camera->aspect(), 0.5625f);
  // Pins the literal spelling, which the call through the constant above would not notice
  // changing.
  EXPECT_EQ(bg::UtilityAds_Cp::potrait, "potrait");
}

}  // namespace
