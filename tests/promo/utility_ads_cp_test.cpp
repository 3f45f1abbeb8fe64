// The promotion module's touch queries, asked from a component's update while scripted fingers
// go through the input state as the platform pushes them.

#include "promo/utility_ads_cp.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app_controller_back_gammon.h"
#include "game/statics.h"
#include "platform/log/log.h"
#include "support/hit_area_scene.h"

namespace {

using bg::UtilityAds_Cp;
using eng::InputState;
using eng::Vec2;
using testing_support::HitAreaScene;

// Fingers are pushed in screen coordinates, so both points are converted from world space. The
// tests expect the world x of 0.5 back from the queries.
const Vec2 kOnBoth = HitAreaScene::screenOf({0.5f, 0});
const Vec2 kOnLowerOnly = HitAreaScene::screenOf({-0.5f, 0});

struct PromoTouchQueries : ::testing::Test {
  HitAreaScene s;
  // positionVector2 and status are static and outlive a test, so they are reset here before the
  // next test reads them.
  ~PromoTouchQueries() override { bg::resetAllStatics(); }
};

TEST_F(PromoTouchQueries, AnAreaUnderAnotherIsNotClickedButIsFoundAmongAllAtThePoint) {
  // clickedUnder and clickedOver start as the opposite of what is expected, so the test also fails
  // if the callback never runs.
  bool clickedUnder = true, clickedOver = false, found = false, foundFar = true;
  s.inFrame([](InputState& in) { in.pushFingerDown(1, kOnBoth); },
            [&] {
              clickedUnder = UtilityAds_Cp::isClicked_2D(s.under);
              clickedOver = UtilityAds_Cp::isClicked_2D(s.over);
              found = UtilityAds_Cp::is2dColliderFound_underWorldPositionVector2D({0.5f, 0}, s.under);
            });
  EXPECT_FALSE(clickedUnder);
  EXPECT_TRUE(clickedOver);
  EXPECT_TRUE(found);
  EXPECT_TRUE(UtilityAds_Cp::status);
  EXPECT_NEAR(UtilityAds_Cp::positionVector2.x, 0.5f, 1e-4);
  // This call passes its own world position and runs outside a frame. Its miss must turn status,
  // true since the hit above, back to false.
  foundFar = UtilityAds_Cp::is2dColliderFound_underWorldPositionVector2D({0.5f, 0}, s.far);
  EXPECT_FALSE(foundFar);
  EXPECT_FALSE(UtilityAds_Cp::status);
}

TEST_F(PromoTouchQueries, TheDialogFlagIsNotLookedAt) {
  bg::AppController_BackGammon::isDialogue = true;
  bool clicked = false, touched = false, up = false;
  s.inFrame([](InputState& in) { in.pushFingerDown(1, kOnBoth); },
            [&] {
              clicked = UtilityAds_Cp::isClicked_2D(s.over);
              touched = UtilityAds_Cp::isTouched();
            });
  // The release gets a frame of its own, because the press and the lift are asked about in the
  // frame that brings them.
  s.inFrame([](InputState& in) { in.pushFingerUp(1, kOnBoth); }, [&] { up = UtilityAds_Cp::isClickedUp_2D(s.over); });
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(touched);
  EXPECT_TRUE(up);
}

TEST_F(PromoTouchQueries, TwoFingersAnswerNoAndKeepTheStoredPositions) {
  Vec2 first;
  s.inFrame([](InputState& in) { in.pushFingerDown(1, kOnLowerOnly); },
            [&] { first = UtilityAds_Cp::getPositionVector2(); });
  bool clicked = true, touched = true;
  Vec2 during;
  std::optional<Vec2> world;
  s.inFrame(
      [](InputState& in) {
        // Finger 1 moves from world x -0.5 to 0.5, so a fresh read would differ from first. Only a
        // kept position can pass the comparison below.
        in.pushFingerMove(1, kOnBoth);
        in.pushFingerDown(2, kOnBoth);
      },
      [&] {
        clicked = UtilityAds_Cp::isClicked_2D(s.over);
        touched = UtilityAds_Cp::isTouched();
        during = UtilityAds_Cp::getPositionVector2();
        world = UtilityAds_Cp::getWorldPositionVector2();
      });
  EXPECT_FALSE(clicked);
  EXPECT_FALSE(touched);
  EXPECT_EQ(during, first);
  ASSERT_TRUE(world.has_value()) << "touch 0 is read whatever the number of touches";
  EXPECT_NEAR(world->x, 0.5f, 1e-4);
  // getWorldPositionVector2 also stores what it returns, even while the second finger makes the
  // click queries answer no.
  EXPECT_EQ(UtilityAds_Cp::positionVector2, *world);
}

TEST_F(PromoTouchQueries, TheFastTestReadsThePointerWithoutAnyTouch) {
  bool hit = false;
  // Only the pointer moves and no finger goes down, so a hit cannot come from a touch.
  s.inFrame([](InputState& in) { in.pushMove(kOnBoth); }, [&] { hit = UtilityAds_Cp::isCollided_Fast(s.over); });
  EXPECT_TRUE(hit);
  EXPECT_NEAR(UtilityAds_Cp::positionVector2.x, 0.5f, 1e-4);
  EXPECT_FALSE(UtilityAds_Cp::status) << "the fast test stores no answer";
}

TEST_F(PromoTouchQueries, AskingForATouchThatDoesNotExistGivesNoResultAndAnError) {
  eng::LogCapture log;
  // {7, 7} differs from the reset value {0, 0}, so a failed query that wrote zeros would be
  // noticed.
  UtilityAds_Cp::positionVector2 = {7, 7};
  std::optional<Vec2> world;
  std::optional<eng::TouchPhase> phase;
  s.inFrame([](InputState&) {},
            [&] {
              world = UtilityAds_Cp::getWorldPositionVector2();
              phase = UtilityAds_Cp::getTouched_Phase2D(0);
            });
  EXPECT_FALSE(world.has_value());
  EXPECT_FALSE(phase.has_value());
  EXPECT_EQ(UtilityAds_Cp::positionVector2, (Vec2{7, 7}));
  EXPECT_TRUE(log.contains("touch 0 asked for, but 0 touches are down"));
  // Resetting inside the test, ahead of the fixture's destructor, lets the next line check that
  // the stored position really goes back to zero.
  bg::resetAllStatics();
  EXPECT_EQ(UtilityAds_Cp::positionVector2, (Vec2{0, 0}));
}

}  // namespace
