// Input as plain data: SDL events through the platform into the input state (wheel, fingers),
// the first finger driving the pointer, and pointer phases reaching the controls.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/button.h"
#include "platform/input/scroll_view.h"
#include "platform/input/slider.h"
#include "platform/render/graphics.h"
#include "platform/runtime/platform.h"
#include "support/harness.h"

namespace {

using eng::InputState;
using eng::PointerEvent;
using eng::TouchPhase;
using eng::Vec2;

// Follows input from SDL events to the controls in three stages. The first test pushes raw events
// through a headless platform and reads the resulting InputState. The next ones drive an
// InputState directly, where beginFrame moves touches on from one frame to the next. The Phases
// tests push input into a running engine, where it takes effect at the next step, and look at a
// button, a slider and a scroll view.
TEST(PlatformEvents, WheelAndFingersBecomePlainInput) {
  eng::PlatformOptions o;
  o.headless = true;
  o.width = 1000;
  o.height = 500;
  auto platform = eng::Platform::create(o);
  ASSERT_TRUE(platform);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = 0;
  e.wheel.preciseY = -1;
  e.wheel.y = -1;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
  // The event is a union, so it is cleared before reuse; otherwise the first event's preciseY
  // would be added a second time.
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = 0.5f;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: undone
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window: 0.5 of 1000 x 500 is (500, 250), and
  // the 0.1 below becomes x = 100.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.5f;
  SDL_PushEvent(&e);
  e.tfinger.fingerId = 8;
  e.tfinger.x = 0.1f;
  SDL_PushEvent(&e);
  InputState in;
  ASSERT_TRUE(platform->pollEvents(in));
  // The sum of both events: -1 down from the first, and 0.5 turned into -0.5 by the flipped
  // direction of the second.
  EXPECT_EQ(in.wheel, (Vec2{-0.5f, -1}));
  ASSERT_EQ(in.touches.size(), 2u);
  EXPECT_EQ(in.touches[0].position, (Vec2{500, 250}));
  EXPECT_EQ(in.touches[1].position, (Vec2{100, 250}));
  EXPECT_EQ(in.pointer, (Vec2{500, 250})) << "the first finger drives the pointer";
  std::vector<PointerEvent::Kind> kinds;
  for (const auto& ev : in.events) kinds.push_back(ev.kind);
  // Two fingers went down but there is one Down, since the second finger adds a touch and no
  // pointer event.
  EXPECT_EQ(kinds, (std::vector<PointerEvent::Kind>{PointerEvent::Kind::Wheel, PointerEvent::Kind::Wheel,
                                                    PointerEvent::Kind::Down}));
}

TEST(InputStateFingers, TheFirstFingerDrivesThePointerAndEndedTouchesLastOneFrame) {
  InputState in;
  in.pushFingerDown(3, {10, 10});
  in.pushFingerDown(4, {50, 50});
  in.pushFingerMove(4, {60, 60});
  EXPECT_EQ(in.pointer, (Vec2{10, 10}));
  EXPECT_EQ(in.events.size(), 1u) << "only the first finger makes pointer events";
  // Starts a new frame: touches that are still down become Stationary until they move, and those
  // that ended in the frame before are dropped.
  in.beginFrame();
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Stationary);
  in.pushFingerMove(3, {20, 20});
  // Moved and lifted within one frame: the touch reports Ended, the later phase, and stays in the
  // list until the next beginFrame.
  in.pushFingerUp(3, {20, 20});
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
  EXPECT_FALSE(in.pointerHeld);
  in.beginFrame();
  ASSERT_EQ(in.touches.size(), 1u);
  // Touches are indexed by their place in the list, so finger 4 moves to index 0 once finger 3 is
  // gone. Code that follows a finger over frames has to go by fingerId.
  EXPECT_EQ(in.touches[0].fingerId, 4);
  EXPECT_EQ(in.touch(0)->position, (Vec2{60, 60}));
  EXPECT_FALSE(in.touch(1).has_value());
  EXPECT_FALSE(in.touch(-1).has_value());
  // The remaining finger does not take the pointer over; a new one does.
  in.pushFingerMove(4, {70, 70});
  EXPECT_EQ(in.pointer, (Vec2{20, 20}));
  in.pushFingerDown(5, {90, 90});
  EXPECT_EQ(in.pointer, (Vec2{90, 90}));
  EXPECT_TRUE(in.pointerHeld);
}

// A frame of many thousands of presses (a replayed file may hold them) lists no more touches
// than a screen has fingers, so each press costs the same however many came before it; the
// pointer and its events still follow every press of the mouse.
TEST(InputStateFingers, AFrameOfManyPressesListsABoundedNumberOfTouches) {
  eng::InputState input;
  input.beginFrame();
  for (int i = 0; i < 10000; ++i) {
    input.pushDown({static_cast<float>(i), 1});
    input.pushUp({static_cast<float>(i), 1});
    input.pushFingerDown(i, {2, static_cast<float>(i)});
    input.pushFingerUp(i, {2, static_cast<float>(i)});
  }
  EXPECT_LE(input.touches.size(), eng::InputState::kMaxTouches);
  EXPECT_GE(input.events.size(), 20000u) << "every press and release of the mouse is an event";
  EXPECT_EQ(input.pointer.x, 9999) << "the pointer followed the last press";
  EXPECT_TRUE(input.pointerUpThisFrame);
  input.beginFrame();
  input.pushFingerDown(1, {5, 5});
  EXPECT_EQ(input.touches.size(), 1u) << "the next frame lists fingers again";
  EXPECT_TRUE(input.pointerHeld);
}

TEST(InputStateFingers, TheMouseCountsAsOneTouchWhileHeld) {
  InputState in;
  in.pushMove({5, 5});
  // A mouse that moves with no button down is not a touch.
  EXPECT_TRUE(in.touches.empty());
  in.pushDown({5, 5});
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
  in.beginFrame();
  in.pushMove({9, 9});
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in.touches[0].position, (Vec2{9, 9}));
  in.pushCancel();
  // Like an ended touch, a cancelled one can be seen for the rest of its frame.
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Canceled);
  in.beginFrame();
  EXPECT_TRUE(in.touches.empty());
}

// Pointer phases at the controls, through the engine's frame.
struct Phases : ::testing::Test {
  testing_support::Harness h;
  eng::Button* button{nullptr};
  eng::Slider* slider{nullptr};
  eng::ScrollView* view{nullptr};
  int clicks{0};
  // The tests' coordinates follow from a canvas centred at (640, 360): the button at -300 has its
  // middle at (340, 360).
  void SetUp() override {
    h.engine->setScenes({{"S", [this](eng::Scene& s) {
                            eng::Node& canvas = s.root().createChild("Canvas");
                            canvas.addComponent<eng::Canvas>();
                            eng::Node& b = canvas.createChild("Button");
                            b.setRect(eng::RectTransform::centered({-300, 0}, {100, 100}));  // x 290..390
                            b.addComponent<eng::ImageWidget>();
                            button = &b.addComponent<eng::Button>();
                            button->onClick = [this] { ++clicks; };
                            // A slider inside a scroll view: the slider keeps its own drags.
                            eng::Node& v = canvas.createChild("View");
                            v.setRect(eng::RectTransform::centered({200, 0}, {400, 200}));  // x 640..1040
                            view = &v.addComponent<eng::ScrollView>();
                            view->vertical = false;
                            eng::Node& c = v.createChild("Content");
                            // Anchor and pivot are both on the left, so the content starts flush
                            // with the view at position 0. It is 1200 wide in a view of 400, which
                            // leaves room to scroll.
                            c.setRect(eng::RectTransform::anchored({0, 0.5f}, {0, 0}, {1200, 200}, {0, 0.5f}));
                            view->content = c.weak();
                            eng::Node& sl = c.createChild("Slider");
                            // The anchor is the content's left edge at 640, so the middle is at
                            // 640 + 150 = 790, with 100 on either side.
                            sl.setRect(eng::RectTransform::anchored({0, 0.5f}, {150, 0}, {200, 40}));  // x 690..890
                            sl.addComponent<eng::ImageWidget>();
                            slider = &sl.addComponent<eng::Slider>();
                          }}});
    h.engine->loadScene(0);
    h.step();
  }
};

TEST_F(Phases, TheRestingPointerHoversPressableControlsButNotAScrollView) {
  const auto moveTo = [&](Vec2 p) {
    h.engine->input().pushMove(p);
    h.step();
  };
  moveTo({340, 360});
  EXPECT_TRUE(button->hovered());
  EXPECT_TRUE(h.engine->pointerOverControl());
  moveTo({790, 360});  // the slider inside the scroll view
  EXPECT_FALSE(button->hovered());
  EXPECT_TRUE(slider->hovered());
  moveTo({1000, 300});  // the scroll view's own area
  EXPECT_FALSE(slider->hovered());
  EXPECT_FALSE(view->hovered());
  EXPECT_FALSE(h.engine->pointerOverControl());
  EXPECT_EQ(clicks, 0);
}

// A control that always takes presses but only sometimes acts on them (a board piece) shows its
// hover and the hand only while it says so, and the resting pointer follows it frame by frame.
TEST_F(Phases, AControlHoversOnlyWhileItsConditionHolds) {
  bool live = false;
  // Captures a local by reference, so no step may run after the test body has ended.
  button->hoverWhen = [&] { return live; };
  h.engine->input().pushMove({340, 360});
  h.step();
  EXPECT_FALSE(button->hovered());
  EXPECT_FALSE(h.engine->pointerOverControl());
  live = true;
  h.step();
  EXPECT_TRUE(button->hovered());
  EXPECT_TRUE(h.engine->pointerOverControl());
  live = false;
  h.step();
  EXPECT_FALSE(button->hovered());
}

TEST_F(Phases, ACancelledPressDoesNotClick) {
  h.engine->input().pushDown({340, 360});
  h.step();
  EXPECT_TRUE(button->pressed());
  h.engine->input().pushCancel();
  h.step();
  EXPECT_FALSE(button->pressed());
  // The release after a cancel finds no press to complete. The tap that follows does click, so the
  // cancel leaves the button usable.
  h.engine->input().pushUp({340, 360});
  h.step();
  EXPECT_EQ(clicks, 0);
  h.tap({340, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Phases, AGraphicWithoutAControlOverAButtonSwallowsThePress) {
  // Created after the button under the same parent, so it lies on top, and its 300 x 300 covers
  // the button entirely.
  eng::Node& backdrop = button->node().parent()->createChild("Backdrop");
  backdrop.setRect(eng::RectTransform::centered({-300, 0}, {300, 300}));
  backdrop.addComponent<eng::ImageWidget>();
  h.tap({340, 360});
  EXPECT_EQ(clicks, 0);
  backdrop.getComponent<eng::ImageWidget>()->raycastTarget = false;
  h.tap({340, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Phases, ADragAwayFromAButtonOutsideAnyScrollViewStillClicksOnlyIfReleasedOverIt) {
  // 380 is still within the button's 290..390; the 500 of the second drag is not, so the count
  // stays at 1.
  h.drag({340, 360}, {380, 360}, 5);
  EXPECT_EQ(clicks, 1) << "moved, but released over it";
  h.drag({340, 360}, {500, 360}, 5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Phases, ASliderInsideAScrollViewKeepsItsDrag) {
  // The last argument leaves the pointer down, so the state is checked in mid-drag. The track runs
  // from 690 over 200 pixels, and (840 - 690) / 200 = 0.75.
  h.drag({700, 360}, {840, 360}, 5, 0, false);
  EXPECT_NEAR(slider->value(), 0.75f, 1e-3);
  EXPECT_FALSE(view->dragging());
  EXPECT_FLOAT_EQ(view->contentPosition().x, 0);
  // Ends the press that the drag left held.
  h.engine->input().pushUp({840, 360});
  h.step();
}

}  // namespace
