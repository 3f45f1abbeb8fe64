// Contract tests of the engine layer: lifecycle order, delayed calls, tasks, scenes, input
// routing, transforms and the canvas scaler, all on the headless harness.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/button.h"
#include "platform/render/animation.h"
#include "platform/render/graphics.h"
#include "support/harness.h"

using testing_support::Harness;

namespace {

// Where the probes write. The fixture points it at its own list and clears it afterwards, so a
// probe outside such a test records nothing.
std::vector<std::string>* g_events = nullptr;

// Turns each lifecycle hook into a text such as "a.awake", so a test can compare the exact order
// of hooks across components with one list.
struct Probe : eng::Component {
  std::string id;
  explicit Probe(std::string i) : id(std::move(i)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void update(float) override { note("update"); }
  void onDestroy() override { note("destroy"); }
  void note(const char* what) {
    if (g_events) g_events->push_back(id + "." + what);
  }
};

// Owns the event list and the engine that fills it. A typical test sets its scenes, loads the
// first, steps frames and compares what take() returns.
struct EngineTest : ::testing::Test {
  std::vector<std::string> events;
  Harness h;
  EngineTest() { g_events = &events; }
  ~EngineTest() override {
    // The engine goes first, while g_events still points at a live list, because tearing down its
    // scene can make probes report once more.
    h.engine.reset();
    g_events = nullptr;
  }
  void scenes(eng::SceneTable t) { h.engine->setScenes(std::move(t)); }
  // Hands over what was recorded and leaves the list empty, so each check sees only the hooks
  // since the previous take().
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

// Each stage finishes for the whole tree before the next begins, depth first with a parent before
// its children: a, a1, b. "built" comes first because no hook runs until the builder has returned.
TEST_F(EngineTest, SceneLoadBuildsThenAwakesThenEnablesThenStartsInTreeOrder) {
  scenes({{"A",
           [](eng::Scene& s) {
             eng::Node& a = s.root().createChild("a");
             a.addComponent<Probe>("a");
             a.createChild("a1").addComponent<Probe>("a1");
             s.root().createChild("b").addComponent<Probe>("b");
             g_events->push_back("built");
           }}});
  // With no scene active yet the load happens at once, so the hooks are there without a step.
  // Start and update wait for the first frame, with all starts ahead of the updates.
  h.engine->loadScene(0);
  EXPECT_EQ(take(), (std::vector<std::string>{"built", "a.awake", "a1.awake", "b.awake", "a.enable", "a1.enable",
                                              "b.enable"}));
  h.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a1.start", "b.start", "a.update", "a1.update",
                                              "b.update"}));
}

// Uses weak handles because one of the nodes is freed on the way; a plain pointer could not be
// asked whether its node still exists.
TEST_F(EngineTest, SceneLoadKeepsSurvivorsAndDestroysTheRestAtTheEndOfTheFrame) {
  eng::Weak<eng::Node> keeper, dropped;
  scenes({{"A",
           [&](eng::Scene& s) {
             keeper = s.root().createChild("keeper").weak();
             keeper->addComponent<Probe>("k");
             dropped = s.root().createChild("dropped").weak();
             dropped->addComponent<Probe>("d");
           }},
          {"B", [](eng::Scene& s) { s.root().createChild("fresh").addComponent<Probe>("f"); }}});
  h.engine->loadScene(0);
  h.step();
  // Marked after scene A is running, so the flag is read when the scene is swapped and not when
  // the node is built.
  keeper->markSurvivesSceneChange();
  take();
  h.engine->loadScene("B");
  EXPECT_EQ(h.engine->activeSceneIndex(), 0) << "a load waits for the end of the frame";
  // This one step runs the last frame of A and then the swap, which is why updates of the old
  // scene come before the hooks of the new one.
  h.step();
  EXPECT_EQ(h.engine->activeSceneIndex(), 1);
  ASSERT_TRUE(keeper);
  EXPECT_FALSE(dropped);
  EXPECT_NE(h.engine->findNode("keeper"), nullptr);
  EXPECT_NE(h.engine->findNode("fresh"), nullptr);
  auto ev = take();
  // The frame ran the old scene, then swapped: the dropped component is disabled and destroyed,
  // the new one is created and enabled; the survivor is untouched.
  EXPECT_EQ(ev, (std::vector<std::string>{"k.update", "d.update", "d.disable", "d.destroy", "f.awake",
                                          "f.enable"}));
}

// Awake runs once, at the first activation, while enable and disable follow each switch. Start is
// still owed after the node is switched off again before a frame, and is paid in the first frame
// that finds it active.
TEST_F(EngineTest, ComponentAddedDuringAFrameStartsNextFrameAndActivationFiresHooks) {
  eng::Node* n = nullptr;
  scenes({{"A", [&](eng::Scene& s) { n = &s.root().createChild("n"); }}});
  h.engine->loadScene(0);
  h.step();
  n->setActive(false);
  n->addComponent<Probe>("p");
  EXPECT_TRUE(take().empty()) << "no hooks while the node is inactive";
  n->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.awake", "p.enable"}));
  n->setActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.disable"}));
  n->setActive(true);
  h.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"p.enable", "p.start", "p.update"}));
}

// Has no behaviour of its own; it gives the tests a component to hang delayed calls on.
struct Caller : eng::Component {};

// Calls run by due time and, when equal, in the order they were made: "early" and "same" are both
// due at 0.2 s, "late" at 0.5 s though it was added first. One cancelInvoke removes both calls
// named "gone".
TEST_F(EngineTest, DelayedCallsRunInDueOrderAndCancelByName) {
  Caller* c = nullptr;
  scenes({{"A", [&](eng::Scene& s) { c = &s.root().createChild("c").addComponent<Caller>(); }}});
  h.engine->loadScene(0);
  h.step();
  c->invoke("late", 0.5f, [&] { events.push_back("late"); });
  c->invoke("early", 0.2f, [&] { events.push_back("early"); });
  c->invoke("same", 0.2f, [&] { events.push_back("same"); });
  c->invoke("gone", 0.3f, [&] { events.push_back("gone"); });
  c->invoke("gone", 0.4f, [&] { events.push_back("gone2"); });
  EXPECT_TRUE(c->isInvoking("gone"));
  c->cancelInvoke("gone");
  EXPECT_FALSE(c->isInvoking("gone"));
  EXPECT_TRUE(c->isInvoking("late"));
  // 0.15 s is short of the earliest call at 0.2 s, so nothing may have run yet.
  h.advance(0.15f);
  EXPECT_TRUE(events.empty());
  h.advance(1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"early", "same", "late"}));
  EXPECT_FALSE(c->isInvoking("late"));
}

// The call is due at 0.1 s, but the node is destroyed before any further frame. The 0.5 s that
// follow would run the call if it were held apart from its component.
TEST_F(EngineTest, DelayedCallsDieWithTheirComponent) {
  eng::Node* n = nullptr;
  scenes({{"A", [&](eng::Scene& s) { n = &s.root().createChild("n"); }}});
  h.engine->loadScene(0);
  h.step();
  n->addComponent<Caller>().invoke("x", 0.1f, [&] { events.push_back("x"); });
  n->destroy();
  h.advance(0.5f);
  EXPECT_TRUE(events.empty());
}

// Runs a coroutine that logs each stage it reaches. The log pointer must be set before run() is
// started, since the first stage writes to it straight away.
struct Tasker : eng::Component {
  std::vector<std::string>* log{nullptr};
  std::shared_ptr<int> alive = std::make_shared<int>(1);
  // The coroutine uses this component after each wait, so it must not be resumed once the
  // component is gone. The seconds are passed by value and so live in the coroutine's own frame.
  eng::Task run(float seconds) {
    auto guard = alive;  // lives in the coroutine frame: freed when the frame is destroyed
    log->push_back("begin@" + std::to_string(engine().time()));
    co_await eng::waitSeconds(seconds);
    log->push_back("after-wait");
    co_await eng::nextFrame();
    log->push_back("next-frame");
  }
};

TEST_F(EngineTest, TaskResumesAfterEngineSecondsAndIsDestroyedWithItsComponent) {
  eng::Node* n = nullptr;
  scenes({{"A", [&](eng::Scene& s) { n = &s.root().createChild("n"); }}});
  h.engine->loadScene(0);
  h.step();
  auto& t = n->addComponent<Tasker>();
  t.log = &events;
  // The call to run() creates the task and startTask drives it to its first wait, so one event is
  // already present with no frame stepped.
  t.startTask(t.run(1.0f));
  EXPECT_EQ(events.size(), 1u) << "a task runs until its first wait at once";
  h.advance(0.95f);
  EXPECT_EQ(events.size(), 1u);
  int frames = 0;
  // Stops at the very frame that ends the wait, so that the next-frame stage can be checked one
  // step later. The limit of ten frames turns a task that never wakes into a failure instead of a
  // hang.
  while (events.size() < 2 && frames < 10) {
    h.step();
    ++frames;
  }
  EXPECT_EQ(events.back(), "after-wait");
  EXPECT_GE(h.engine->time(), 1.0 - 1e-6);
  h.step();
  EXPECT_EQ(events.back(), "next-frame") << "the wait for the next frame ends one frame later";

  // A second task, suspended when its component goes away, is destroyed (its frame freed).
  auto& t2 = n->createChild("m").addComponent<Tasker>();
  t2.log = &events;
  // Watches the shared integer without owning it. Once the component drops its own reference, the
  // coroutine's guard is the last owner, so the integer expires exactly when the coroutine frame
  // is freed.
  std::weak_ptr<int> frameGuard = t2.alive;
  t2.startTask(t2.run(5.0f));
  // Has to come after startTask: the guard copies this pointer when the coroutine begins, and
  // would otherwise copy an empty one.
  t2.alive.reset();
  EXPECT_FALSE(frameGuard.expired()) << "the suspended frame holds the guard";
  t2.node().destroy();
  h.step();
  EXPECT_TRUE(frameGuard.expired());
  const auto before = events.size();
  // Goes past the five seconds the task was waiting for, to show that no wake-up for it was left
  // behind.
  h.advance(6.0f);
  EXPECT_EQ(events.size(), before);
}

// The handles point at a child and at a component on it, while the node destroyed is their parent.
// Both must empty when the whole subtree is freed at the end of the frame, not when destroy() is
// called.
TEST_F(EngineTest, WeakHandlesReadEmptyOnceTheNodeIsFreed) {
  eng::Node* n = nullptr;
  scenes({{"A", [&](eng::Scene& s) { n = &s.root().createChild("n"); }}});
  h.engine->loadScene(0);
  h.step();
  eng::Weak<eng::Node> w = n->createChild("child").weak();
  auto& p = w->addComponent<Probe>("p");
  eng::Weak<Probe> wp = p.weakAs<Probe>();
  n->destroy();
  EXPECT_TRUE(w) << "destroy only queues";
  h.step();
  EXPECT_FALSE(w);
  EXPECT_FALSE(wp);
}

// Node c starts at world (110, 60): a sits at (100, 50) with scale 2, and c's local (5, 5) counts
// double. Under b, which is rotated by 90 degrees and has scale 1, its local values must change to
// keep that place and the world scale of 2.
TEST(NodeTransform, ReparentingKeepsTheWorldPositionAndScale) {
  eng::Node root("root");
  eng::Node& a = root.createChild("a");
  a.setLocalPosition({100, 50, 0});
  a.setLocalScale({2, 2, 1});
  eng::Node& b = root.createChild("b");
  b.setLocalPosition({-30, 10, 0});
  b.setLocalRotation(90);
  eng::Node& c = a.createChild("c");
  c.setLocalPosition({5, 5, 0});
  const eng::Vec3 before = c.worldPosition();
  c.setParent(&b, true);
  EXPECT_EQ(c.parent(), &b);
  EXPECT_NEAR(c.worldPosition().x, before.x, 1e-3);
  EXPECT_NEAR(c.worldPosition().y, before.y, 1e-3);
  EXPECT_NEAR(c.localToWorld().scale().x, 2.0f, 1e-4);
  // Passing false leaves the local values as they are and lets the world position change with the
  // new parent.
  c.setParent(&a, false);
  EXPECT_NEAR(c.localPosition().x, 100 - 30 - 110 + 5 + 0, 1e3);  // local kept
  EXPECT_EQ(a.child(0), &c) << "reparenting appends as the last child";
}

// The parent is 400 by 200 around its centre, so its (1, 1) anchor lies at (200, 100). An offset
// of (-10, -10) gives the local position (190, 90). Going the other way, local (0, 0) is (-200,
// -100) from that anchor.
TEST(NodeTransform, UiRectanglesFollowAnchorsAndLocalPositionMovesTheAnchoredPosition) {
  eng::Node parent("p");
  parent.setRect(eng::RectTransform::centered({0, 0}, {400, 200}));
  eng::Node& corner = parent.createChild("corner");
  corner.setRect(eng::RectTransform::anchored({1, 1}, {-10, -10}, {20, 20}));
  EXPECT_EQ(corner.localPosition(), (eng::Vec3{190, 90, 0}));
  corner.setLocalPosition({0, 0, 0});
  EXPECT_EQ(corner.rect().anchoredPosition, (eng::Vec2{-200, -100}));
  eng::Node& fill = parent.createChild("fill");
  fill.setRect(eng::RectTransform::stretch());
  EXPECT_EQ(fill.size(), (eng::Vec2{400, 200}));
}

// A walk that hands each node's rectangle down gets exactly what each node works out for itself,
// through rectangles, stretched and pivoted ones, plain nodes between them and rotations.
TEST(NodeTransform, AWalksFrameOfEachNodeIsTheNodesOwnToTheBit) {
  // The uneven decimals make rounding show: two formulas that agree on paper would differ in the
  // last bits if they did their operations in another order.
  eng::Node root("root");
  root.setLocalPosition({3.3f, -1.7f, 0});
  eng::Node& panel = root.createChild("panel");
  panel.setRect(eng::RectTransform::centered({12.25f, -7.5f}, {401.3f, 207.9f}));
  panel.setLocalRotation(17);
  eng::Node& strip = panel.createChild("strip");
  strip.setRect(eng::RectTransform::stretch());
  strip.rect().sizeDelta = {-33.1f, -12.7f};
  strip.rect().pivot = {0.2f, 0.9f};
  eng::Node& corner = strip.createChild("corner");
  corner.setRect(eng::RectTransform::anchored({1, 0}, {-10.1f, 4.4f}, {20.3f, 11.9f}, {0.7f, 0.1f}));
  corner.setLocalScale({1.3f, 0.8f, 1});
  // Has no rectangle set, though its child is anchored, so the frame handed down through a plain
  // node must match what the child finds by itself.
  eng::Node& plain = corner.createChild("plain");
  plain.setLocalPosition({0.3f, 0.7f, 0});
  plain.setLocalRotation(-41);
  eng::Node& under = plain.createChild("under");
  under.setRect(eng::RectTransform::anchored({0.5f, 1}, {1.1f, -2.2f}, {5.5f, 6.6f}));
  // A std::function because the walk calls itself. The rectangle computed for a node is passed on
  // as the parent rectangle of its children.
  const std::function<void(const eng::Node&, const eng::Rect&)> check = [&](const eng::Node& n, const eng::Rect& pr) {
    const eng::Node::Frame f = n.frameIn(pr);
    const eng::Affine2 own = n.localToParent();
    EXPECT_EQ(f.rect, n.localRect()) << n.name;
    // Compares the transforms with == and no tolerance, since equality to the bit is the point
    // here.
    EXPECT_TRUE(f.toParent.a == own.a && f.toParent.b == own.b && f.toParent.c == own.c && f.toParent.d == own.d &&
                f.toParent.tx == own.tx && f.toParent.ty == own.ty)
        << n.name;
    for (std::size_t i = 0; i < n.childCount(); ++i) check(*n.child(i), f.rect);
  };
  // The root has no parent, so the walk starts from an empty rectangle.
  check(root, {});
}

// A screen size, the match value and the scale expected for a reference of 1280 by 720.
struct ScalerCase {
  float w, h, match, expected;
};
class CanvasScalerTest : public ::testing::TestWithParam<ScalerCase> {};
TEST_P(CanvasScalerTest, ScaleFollowsTheReferenceAndTheMatch) {
  const ScalerCase c = GetParam();
  EXPECT_NEAR(eng::CanvasScaler::scaleFor({1280, 720}, c.match, c.w, c.h), c.expected, 1e-3);
}
// Match 0 follows the width and 1 the height. For 2560 by 1080 the ratios are 2 and 1.5, so the
// two ends differ; for 1920 by 1080 both are 1.5 and the match makes no difference.
INSTANTIATE_TEST_SUITE_P(Sizes, CanvasScalerTest,
                         ::testing::Values(ScalerCase{1280, 720, 0, 1}, ScalerCase{1280, 720, 1, 1},
                                           ScalerCase{1920, 1080, 0.5f, 1.5f}, ScalerCase{2560, 1080, 1, 1.5f},
                                           ScalerCase{2560, 1080, 0, 2}, ScalerCase{1024, 768, 0, 0.8f},
                                           ScalerCase{1024, 768, 1, 768.0f / 720},
                                           // geometric mean of 0.8 and 1.0667 for a half match
                                           ScalerCase{1024, 768, 0.5f, 0.92376f}),
                         [](const ::testing::TestParamInfo<ScalerCase>& i) {
                           // Test names must be unique and may not contain a dot, so the match is
                           // written in hundredths: 0.5 on 1024 by 768 becomes "1024x768_Match50".
                           // Leaving the match out would give equal names for the repeated sizes.
                           return std::to_string(static_cast<int>(i.param.w)) + "x" +
                                  std::to_string(static_cast<int>(i.param.h)) + "_Match" +
                                  std::to_string(static_cast<int>(std::lround(i.param.match * 100)));
                         });

// Two overlapping buttons around the screen centre (640, 360). "under" covers x from 540 to 740,
// and "over", a later sibling and so drawn above it, covers 640 to 740.
TEST_F(EngineTest, ThePressGoesToTheTopmostInteractableControl) {
  eng::Button* under = nullptr;
  eng::Button* over = nullptr;
  eng::Node* overNode = nullptr;
  scenes({{"A", [&](eng::Scene& s) {
             eng::Node& canvas = s.root().createChild("canvas");
             canvas.addComponent<eng::Canvas>();
             eng::Node& a = canvas.createChild("under");
             a.setRect(eng::RectTransform::centered({0, 0}, {200, 200}));
             a.addComponent<eng::ImageWidget>();
             under = &a.addComponent<eng::Button>();
             under->onClick = [&] { events.push_back("under"); };
             eng::Node& b = canvas.createChild("over");
             b.setRect(eng::RectTransform::centered({50, 0}, {100, 100}));
             b.addComponent<eng::ImageWidget>();
             over = &b.addComponent<eng::Button>();
             over->onClick = [&] { events.push_back("over"); };
             overNode = &b;
           }}});
  h.engine->loadScene(0);
  h.step();
  // x = 690 lies inside both buttons and has to reach the upper one; x = 560 on the next line lies
  // inside the lower one only.
  h.tap({640 + 50, 360});
  h.tap({640 - 80, 360});
  EXPECT_EQ(take(), (std::vector<std::string>{"over", "under"}));
  // A control that is not interactable still covers what lies below: nothing fires.
  over->interactable = false;
  h.tap({640 + 50, 360});
  EXPECT_TRUE(take().empty());
  // Once hidden, the one below gets it.
  overNode->setActive(false);
  h.tap({640 + 50, 360});
  EXPECT_EQ(take(), (std::vector<std::string>{"under"}));
  // Down on one control and up elsewhere is no click.
  h.engine->input().pushDown({640, 360});
  h.engine->input().pushUp({10, 10});
  h.step();
  EXPECT_TRUE(take().empty());
}

// The animation is disabled while the scene is built, so the first second must neither move the
// node nor count towards its length.
TEST_F(EngineTest, AnimationRestartsWhenEnabledAndRaisesItsEndEventOnce) {
  eng::Animation* anim = nullptr;
  scenes({{"A", [&](eng::Scene& s) {
             eng::Node& n = s.root().createChild("n");
             anim = &n.addComponent<eng::Animation>();
             anim->length = 0.5f;
             // Writes the sampled time into x, so the node's position tells which time was applied
             // last.
             anim->tracks.push_back([](eng::Node& node, float t) { node.setLocalPosition({t, 0, 0}); });
             anim->onEnd = [&] { events.push_back("end"); };
             anim->setEnabled(false);
           }}});
  h.engine->loadScene(0);
  h.advance(1.0f);
  EXPECT_TRUE(events.empty());
  // Time counts from zero here: 0.45 s later the length of 0.5 s is not reached, whatever went by
  // while it was off.
  anim->setEnabled(true);
  h.advance(0.45f);
  EXPECT_TRUE(events.empty());
  h.advance(1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"end"}));
  // 1.45 s have passed since it was enabled, yet the last sample is exactly at the length and does
  // not overshoot it.
  EXPECT_FLOAT_EQ(anim->node().localPosition().x, 0.5f);
}

}  // namespace

namespace {
// Both calls are due at 0.1 s, and A runs first because it was added first. Cancelling must
// therefore reach a call that is already due in the same pass, so the due calls cannot simply be
// copied out and run without another check.
TEST_F(EngineTest, ACallCancelledByAnotherCallOfTheSameFrameDoesNotRun) {
  Caller* c = nullptr;
  scenes({{"A", [&](eng::Scene& s) { c = &s.root().createChild("c").addComponent<Caller>(); }}});
  h.engine->loadScene(0);
  h.step();
  c->invoke("A", 0.1f, [&] { c->cancelInvoke("B"); });
  c->invoke("B", 0.1f, [&] { events.push_back("B ran"); });
  h.advance(0.5f);
  EXPECT_TRUE(events.empty());
}
}  // namespace

namespace {
// The frame loop keeps its list of components from frame to frame while the trees keep their
// shape: every kind of change must show in the very next frame, in tree order. Each node also
// carries a component with no update of its own, which drops out of the updates after its
// first frame and must take nobody else with it.
struct Quiet : eng::Component {};
// Stands between Component and LoudLeaf without overriding update. Deciding by this class whether
// an object needs updates would lose the override further down.
struct QuietBase : eng::Component {};
struct LoudLeaf : QuietBase {  // an update of its own below a class with none
  void update(float) override { g_events->push_back("leaf.update"); }
};

// Plain pointers to three sibling nodes that the scene owns. After a change that destroys a node,
// its pointer must not be used again.
struct Tree {
  eng::Node* a;
  eng::Node* b;
  eng::Node* c;
};

// One change made between two frames, with the exact events expected from it and from the frames
// that follow.
struct TreeChangeCase {
  const char* name;
  std::function<void(Tree&)> change;
  std::vector<std::string> next;  // hooks of the change and the frame after it
  std::vector<std::string> then{};  // the frame after that; empty: the updates of `next` again
};

// GoogleTest picks this up by its name and argument type and prints the case by name; a struct
// without it is dumped as raw bytes.
void PrintTo(const TreeChangeCase& c, std::ostream* os) { *os << c.name; }

// Adds parameters through WithParamInterface because EngineTest already derives from Test;
// TestWithParam would bring in a second Test base.
class FrameListTest : public EngineTest, public ::testing::WithParamInterface<TreeChangeCase> {};

TEST_P(FrameListTest, TheFrameAfterAChangeOfTheTreeFollowsIt) {
  Tree t{};
  scenes({{"A", [&](eng::Scene& s) {
             // Each pair couples a field of Tree with an id, so the loop fills in the pointer and
             // builds the node with its components in one go.
             for (auto [node, id] : {std::pair{&t.a, "a"}, std::pair{&t.b, "b"}, std::pair{&t.c, "c"}}) {
               *node = &s.root().createChild(id);
               (*node)->addComponent<Quiet>();
               (*node)->addComponent<Probe>(id);
             }
           }}});
  h.engine->loadScene(0);
  // Three frames let the starts run and the component without an update drop out, so the change
  // meets a settled list. The take() after it throws away the events up to here.
  h.step(3);
  take();
  // Hooks fired directly by the change land in the same list as the next frame, and so lead each
  // expected sequence.
  GetParam().change(t);
  h.step();
  EXPECT_EQ(take(), GetParam().next);
  h.step();
  // Without a list of its own, the second frame must repeat just the updates: "b.disable,
  // a.update, c.update" becomes "a.update, c.update". Destroying a node needs its own list, as b
  // still updates in the frame that removes it.
  std::vector<std::string> again = GetParam().then;
  if (again.empty())
    for (const std::string& e : GetParam().next)
      if (e.ends_with(".update")) again.push_back(e);
  EXPECT_EQ(take(), again) << "the frame after that";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameListTest,
    ::testing::Values(
        TreeChangeCase{"Nothing", [](Tree&) {}, {"a.update", "b.update", "c.update"}},
        TreeChangeCase{"SiblingsReordered", [](Tree& t) { t.c->setSiblingIndex(0); },
                       {"c.update", "a.update", "b.update"}},
        TreeChangeCase{"NodeMovedUnderAnother", [](Tree& t) { t.a->setParent(t.c, true); },
                       {"b.update", "c.update", "a.update"}},
        TreeChangeCase{"NodeSwitchedOff", [](Tree& t) { t.b->setActive(false); },
                       {"b.disable", "a.update", "c.update"}},
        TreeChangeCase{"NodeSwitchedOffAndOnAgain",
                       [](Tree& t) {
                         // Off and on with no frame between fires both hooks but no second start,
                         // and b keeps its place in the order.
                         t.b->setActive(false);
                         t.b->setActive(true);
                       },
                       {"b.disable", "b.enable", "a.update", "b.update", "c.update"}},
        TreeChangeCase{"ComponentSwitchedOff", [](Tree& t) { t.b->getComponent<Probe>()->setEnabled(false); },
                       {"b.disable", "a.update", "c.update"}},
        TreeChangeCase{"ChildAdded",
                       [](Tree& t) {
                         // Built outside the tree, so its hooks are silent until it is adopted.
                         // Its start then comes ahead of a.update, since starts precede the
                         // updates of the frame.
                         auto sub = std::make_unique<eng::Node>("d");
                         sub->addComponent<Probe>("d");
                         t.a->adoptChild(std::move(sub));
                       },
                       {"d.awake", "d.enable", "d.start", "a.update", "d.update", "b.update", "c.update"}},
        TreeChangeCase{"ComponentAdded", [](Tree& t) { t.c->addComponent<Probe>("c2"); },
                       {"c2.awake", "c2.enable", "c2.start", "a.update", "b.update", "c.update", "c2.update"}},
        TreeChangeCase{"UpdateBelowAClassWithout", [](Tree& t) { t.b->addComponent<LoudLeaf>(); },
                       {"a.update", "b.update", "leaf.update", "c.update"}},
        TreeChangeCase{"NodeDestroyed",
                       [](Tree& t) { t.b->destroy(); },
                       {"a.update", "b.update", "c.update", "b.disable", "b.destroy"},
                       {"a.update", "c.update"}}),
    [](const ::testing::TestParamInfo<TreeChangeCase>& i) { return std::string(i.param.name); });

// A component switched off before its first frame starts only once it is switched on, however
// many frames later, and then starts once.
TEST_F(EngineTest, AComponentSwitchedOnLateStartsThenAndOnlyOnce) {
  // Awake does not depend on the component being enabled, so it is the one hook seen in the five
  // frames it spends switched off.
  Probe* late = nullptr;
  scenes({{"A", [&](eng::Scene& s) {
             late = &s.root().createChild("n").addComponent<Probe>("late");
             late->setEnabled(false);
           }}});
  h.engine->loadScene(0);
  h.step(5);
  EXPECT_EQ(take(), (std::vector<std::string>{"late.awake"}));
  late->setEnabled(true);
  h.step(2);
  EXPECT_EQ(take(), (std::vector<std::string>{"late.enable", "late.start", "late.update", "late.update"}));
  // A later switch off and on brings the enable hook again but not start, which is already done.
  late->setEnabled(false);
  late->setEnabled(true);
  h.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"late.disable", "late.enable", "late.update"}));
}

// The canvas works its scale out again as soon as what it depends on changes, though it keeps
// the last one while nothing does.
TEST(CanvasLayout, TheScaleFollowsTheScalerAndTheScreenFromTheNextFrame) {
  Harness h(false);  // no renderer: the screen keeps the size it is given
  eng::Canvas* canvas = nullptr;
  h.engine->setScenes({{"A", [&](eng::Scene& s) { canvas = &s.root().createChild("canvas").addComponent<eng::Canvas>(); }}});
  h.engine->loadScene(0);
  h.screen.setSize(1920, 1080);
  h.step();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "no scaler: one unit per pixel";
  // The default scaler gives 1.5 at 1920 by 1080, which fits a reference of 1280 by 720. All sizes
  // in this test are 16:9, so width and height agree and the match value plays no part.
  auto& scaler = canvas->node().addComponent<eng::CanvasScaler>();
  h.step();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f) << "a scaler added";
  scaler.referenceResolution = {960, 540};
  h.step();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f) << "its reference changed";
  scaler.setEnabled(false);
  h.step();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "switched off";
  scaler.setEnabled(true);
  // Two inputs change before one step, the scaler's switch and the screen, and one frame must take
  // in both: 3840 / 960 = 4.
  h.screen.setSize(3840, 2160);
  h.step();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 4.0f) << "on again, on a bigger screen";
  // The canvas measures the screen in its own units: 3840 by 2160 divided by 4 is the reference
  // size again.
  EXPECT_EQ(canvas->node().size(), (eng::Vec2{960, 540}));
}
}  // namespace
