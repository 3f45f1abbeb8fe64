// The game's touch queries, asked from a component's update while scripted fingers go through
// the input state as the platform pushes them.

#include "ui/utility_backgammon.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/app_controller_back_gammon.h"
#include "game/statics.h"
#include "platform/log/log.h"
#include "support/hit_area_scene.h"

namespace {

using bg::Utility_Backgammon;
using eng::InputState;
using eng::Vec2;
using eng::Vec3;
using testing_support::HitAreaScene;

// World x 0.5 is inside "Over", which spans 0..1, so a press here shows which of two stacked areas
// gets the click; x -0.5 below misses "Over" and leaves "Under" alone.
const Vec2 kOnBoth = HitAreaScene::screenOf({0.5f, 0});      // "Over" lies on "Under" here
const Vec2 kOnLowerOnly = HitAreaScene::screenOf({-0.5f, 0});

// The table below fills this by position, so reordering the fields silently changes the meaning of
// each row. {false, false, true, true, false, false, true} for a lifted finger reads: clicked up
// on "Over", still counted as a touch in that frame, but no longer just down.
struct Answers {
  bool clickedOver, clickedUnder, clickedUpOver, touched, touchedDown;
  bool position3Began;  // getPositionVector3(0) gives the touch's position
  bool position3Any;    // getPositionVector3(1) does
};

struct Situation {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // May be null, in which case no earlier frame is run and the fingers of `now` are the first ones
  // seen.
  std::function<void(InputState&)> before;  // pushed a frame earlier
  std::function<void(InputState&)> now;
  bool dialog;
  Answers expected;
};

class GameTouchQueries : public ::testing::TestWithParam<Situation> {
 protected:
  // The queries keep answers in static members, which would otherwise carry over from one row to
  // the next.
  void TearDown() override { bg::resetAllStatics(); }
};

TEST_P(GameTouchQueries, AnswerAsTheTouchesAndTheDialogFlagSay) {
  const Situation& c = GetParam();
  HitAreaScene s;
  if (c.before) s.inFrame(c.before, [] {});
  // Set after the earlier frame, so the flag affects just the frame in which the answers are
  // collected.
  bg::AppController_BackGammon::isDialogue = c.dialog;
  Answers got{};
  Vec3 p0, p1;
  // The queries have to run inside the frame that takes the push: one frame later the same finger
  // is merely held, and isTouchedDown turns false.
  s.inFrame(c.now, [&] {
    got.clickedOver = Utility_Backgammon::isClicked_2D(s.over);
    got.clickedUnder = Utility_Backgammon::isClicked_2D(s.under);
    got.clickedUpOver = Utility_Backgammon::isClickedUp_2D(s.over);
    got.touched = Utility_Backgammon::isTouched();
    got.touchedDown = Utility_Backgammon::isTouchedDown();
    // The argument selects which phases count and is not a finger index: 0 gives a position in the
    // frame the finger lands, 1 also while it is held or lifted.
    p0 = Utility_Backgammon::getPositionVector3(0);
    p1 = Utility_Backgammon::getPositionVector3(1);
  });
  EXPECT_EQ(got.clickedOver, c.expected.clickedOver);
  EXPECT_EQ(got.clickedUnder, c.expected.clickedUnder);
  EXPECT_EQ(got.clickedUpOver, c.expected.clickedUpOver);
  EXPECT_EQ(got.touched, c.expected.touched);
  EXPECT_EQ(got.touchedDown, c.expected.touchedDown);
  // A zero vector stands for "no position", so the points used must not map to zero themselves.
  EXPECT_EQ(p0 != Vec3{}, c.expected.position3Began) << p0.x << "," << p0.y;
  EXPECT_EQ(p1 != Vec3{}, c.expected.position3Any) << p1.x << "," << p1.y;
  if (p1 != Vec3{}) {
    EXPECT_EQ(p1.z, 0.0f) << "a screen position with depth 0";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Situations, GameTouchQueries,
    ::testing::Values(
        Situation{"FingerJustDownWhereOneAreaLiesOnAnother", nullptr,
                  [](InputState& in) { in.pushFingerDown(1, kOnBoth); }, false,
                  {true, false, false, true, true, true, true}},
        Situation{"FingerJustDownOnTheLowerAreaAlone", nullptr,
                  [](InputState& in) { in.pushFingerDown(1, kOnLowerOnly); }, false,
                  {false, true, false, true, true, true, true}},
        Situation{"FingerHeldStill", [](InputState& in) { in.pushFingerDown(1, kOnBoth); }, [](InputState&) {},
                  false, {false, false, false, true, false, false, true}},
        Situation{"FingerLifted", [](InputState& in) { in.pushFingerDown(1, kOnBoth); },
                  [](InputState& in) { in.pushFingerUp(1, kOnBoth); }, false,
                  {false, false, true, true, false, false, true}},
        Situation{"TwoFingersDown", nullptr,
                  [](InputState& in) {
                    // Either finger alone would click an area, yet two together make every answer
                    // false, whether they land in one frame or the second joins a held one.
                    in.pushFingerDown(1, kOnBoth);
                    in.pushFingerDown(2, kOnLowerOnly);
                  },
                  false, {false, false, false, false, false, false, false}},
        Situation{"SecondFingerAddedToAHeldOne", [](InputState& in) { in.pushFingerDown(1, kOnBoth); },
                  [](InputState& in) { in.pushFingerDown(2, kOnLowerOnly); }, false,
                  {false, false, false, false, false, false, false}},
        Situation{"FingerJustDownWhileADialogIsOpen", nullptr,
                  [](InputState& in) { in.pushFingerDown(1, kOnBoth); }, true,
                  {false, false, false, false, false, false, true}},
        Situation{"NoFinger", nullptr, [](InputState&) {}, false, {false, false, false, false, false, false, false}}),
    [](const ::testing::TestParamInfo<Situation>& i) { return std::string(i.param.name); });

struct GameTouchQueryEdges : ::testing::Test {
  HitAreaScene s;
  // The destructor body runs before the members are destroyed, so the statics are reset while the
  // scene still exists.
  ~GameTouchQueryEdges() override { bg::resetAllStatics(); }
};

TEST_F(GameTouchQueryEdges, TwoFingersKeepThePreviousPositionAndTheDeltaIsAlwaysZero) {
  // Starts at a nonzero value so that the zero checked later must come from the call.
  Vec2 first, during, delta{9, 9};
  s.inFrame([](InputState& in) { in.pushFingerDown(1, kOnBoth); },
            [&] { first = Utility_Backgammon::getPositionVector2(); });
  // The position comes back in world units: the screen point made from (0.5, 0) returns as (0.5,
  // 0), within rounding.
  EXPECT_NEAR(first.x, 0.5f, 1e-4);
  EXPECT_NEAR(first.y, 0, 1e-4);
  s.inFrame(
      [](InputState& in) {
        // Finger 1 moves from x 0.5 to -0.5 in the frame the second lands; an answer that followed
        // it would be -0.5, and a real delta would not be zero.
        in.pushFingerMove(1, kOnLowerOnly);
        in.pushFingerDown(2, {100, 100});
      },
      [&] {
        during = Utility_Backgammon::getPositionVector2();
        delta = Utility_Backgammon::getDeltaPositionVector2();
      });
  EXPECT_EQ(during, first);
  EXPECT_EQ(Utility_Backgammon::vector2D_getPositonVector2, first);
  EXPECT_EQ(delta, (Vec2{0, 0}));
  EXPECT_EQ(Utility_Backgammon::getPositionVector3(2), (Vec3{0, 0, 0}));
}

TEST_F(GameTouchQueryEdges, ATouchIndexThatIsNotACurrentTouchGivesNoPhaseAndAnError) {
  eng::LogCapture log;
  std::optional<eng::TouchPhase> zero, missing;
  s.inFrame([](InputState& in) { in.pushFingerDown(1, kOnBoth); },
            [&] {
              zero = Utility_Backgammon::getTouched_Phase2D(0);
              // Indices count the current touches from 0 and are unrelated to the finger id 1
              // pushed above, so with one touch down index 1 is already out of range.
              missing = Utility_Backgammon::getTouched_Phase2D(1);
            });
  EXPECT_EQ(zero, eng::TouchPhase::Began);
  EXPECT_FALSE(missing.has_value());
  EXPECT_EQ(Utility_Backgammon::touchPhase, eng::TouchPhase::Began) << "the stored phase is kept";
  EXPECT_TRUE(log.contains("touch 1 asked for, but 1 touches are down"));
  // Began is also the value a reset leaves, so a second phase is needed to show that the stored
  // one follows the touch.
  s.inFrame([](InputState& in) { in.pushFingerMove(1, kOnLowerOnly); },
            [&] { zero = Utility_Backgammon::getTouched_Phase2D(0); });
  EXPECT_EQ(zero, eng::TouchPhase::Moved);
  EXPECT_EQ(Utility_Backgammon::touchPhase, eng::TouchPhase::Moved);
}

TEST_F(GameTouchQueryEdges, TheOverlapAreaOfAHitAreaFindsTheFirstAreaOnTheGivenLayers) {
  using eng::LayerMask;
  // "Over" spans world x 0..1: its box overlaps "Under" (layer 0) and itself (layer 1).
  EXPECT_EQ(Utility_Backgammon::getCollider2DFromOverlapArea(s.over, LayerMask::only(0)), s.under);
  EXPECT_EQ(Utility_Backgammon::getCollider2DFromOverlapArea(s.over, LayerMask::only(1)), s.over);
  EXPECT_EQ(Utility_Backgammon::getCollider2DFromOverlapArea(s.over, LayerMask::only(2)), nullptr);
  // An area finds itself when its own layer is in the mask, as "Over" does above, so this result
  // also depends on `far` being on neither layer 0 nor 1.
  EXPECT_EQ(Utility_Backgammon::getCollider2DFromOverlapArea(s.far, LayerMask::only(0).with(1)), nullptr);
}

TEST_F(GameTouchQueryEdges, ARunStartPutsTheStoredAnswersBack) {
  s.inFrame([](InputState& in) { in.pushFingerDown(1, kOnBoth); }, [&] {
    Utility_Backgammon::isClicked_2D(s.over);
    Utility_Backgammon::getPositionVector2();
  });
  ASSERT_TRUE(Utility_Backgammon::status);
  // Moved off Began by hand, because Began is the reset value and the check after the reset would
  // otherwise pass without one.
  Utility_Backgammon::touchPhase = eng::TouchPhase::Ended;
  Utility_Backgammon::SoundPollInitCall();
  bg::resetAllStatics();
  EXPECT_FALSE(Utility_Backgammon::status);
  EXPECT_EQ(Utility_Backgammon::touchPhase, eng::TouchPhase::Began);
  EXPECT_EQ(Utility_Backgammon::vector2D_getPositonVector2, (Vec2{0, 0}));
}

}  // namespace
