// Drawing what changed: a frame whose picture did not change presents nothing, a change redraws
// its own region, and a partial redraw leaves exactly the pixels a full redraw would (on the
// off-screen software renderer, which keeps its frame as a window surface does). The hover look
// through scripted pointer motion.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/button.h"
#include "platform/render/animation.h"
#include "platform/render/canvas.h"
#include "platform/render/display_list.h"
#include "platform/render/graphics.h"
#include "platform/render/sdl_renderer.h"
#include "support/harness.h"

namespace {

using eng::Color;
using eng::Rect;
using eng::Vec2;

// The camera below shows one unit either side of its middle, so a height of 200 gives 100 pixels a
// unit. screenRectOf has that 100 written in, so a change to kH must be carried over there.
constexpr int kW = 320, kH = 200;

// A picture with something in every channel, so that any difference in filtering, blending or
// placement shows in the pixels.
eng::ImageRef gradient(int w, int h, bool soft) {
  eng::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = b.pixel(x, y);
      // The product is taken before the integer division, so the ramp keeps its fine steps, and x
      // never reaches w, so the value stays in range: at w = 320 the last column gives 40 + 199 =
      // 239.
      p[0] = static_cast<std::uint8_t>(40 + 200 * x / w);
      p[1] = static_cast<std::uint8_t>(30 + 180 * y / h);
      // Neighbouring pixels differ by 7 across and 13 down, modulo 256, so even a shift of one
      // pixel shows up in a byte comparison.
      p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
      if (!soft) {
        p[3] = 255;
        continue;
      }
      // A disc with a soft edge: opaque inside, fading out over its outer fifth.
      const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      // Zero at the centre and 1 where the disc meets the middle of each side; the corners go past
      // 1. Both axes are scaled by their own size, so a 100 by 60 image gets an ellipse.
      const float d = std::sqrt(dx * dx + dy * dy) * 2;
      // Full alpha up to d = 0.8, then a straight fall to nothing at d = 1: d = 0.9 gives 0.5,
      // stored as 127. The clamp keeps the corners from going negative before the cast to a byte.
      p[3] = static_cast<std::uint8_t>(255 * std::clamp((1 - d) * 5, 0.0f, 1.0f));
    }
  return eng::makeImage(soft ? "disc" : "board", std::move(b));
}

// Counts what reaches the back-end; keeps its frame like a window surface.
struct CountingRenderer : eng::NullRenderer {
  CountingRenderer() : NullRenderer(kW, kH) {}
  // The tests that expect a partial frame rely on this answer: a region can be redrawn alone only
  // where the rest of the last frame is still there.
  bool keepsFrame() const override { return true; }
  void beginFrame(Color c) override {
    NullRenderer::beginFrame(c);
    ++full;
  }
  // Does its own reset instead of calling the base beginFrame, so a frame drawn by regions adds to
  // partial and leaves full alone.
  void beginPartialFrame() override {
    resetClip();
    draws = 0;
    ++partial;
  }
  // Holds the regions of the latest present only; a test has to look at them before another frame
  // is presented.
  void presentRegions(const std::vector<Rect>& r) override {
    ++presents;
    regions = r;
  }
  // A whole present is recorded as one region the size of the frame, so regions can be read the
  // same way after either kind.
  void present() override {
    ++presents;
    regions = {{0, 0, static_cast<float>(width()), static_cast<float>(height())}};
  }
  // full and partial count frames begun, presents counts frames shown. Building a Scene on this
  // renderer already brings full and presents to 1, which is the base the tests count from.
  int full{0}, partial{0}, presents{0};
  std::vector<Rect> regions;
};

// A small board: a world-space board and checker under a camera, and over them a canvas with a
// pulsing ring, a turning ring, a label, a translucent dialog, a plain marker and a button.
struct Scene {
  testing_support::Harness h;
  // Borrowed pointers into the scene's tree, set by the builder in the constructor. The builder
  // assigns them anew if the scene is built again, so a copy taken before a reload must not be
  // used after it.
  eng::Node *checker{}, *ring{}, *spinner{}, *label{}, *dialog{}, *marker{}, *button{};
  eng::ImageRef board = gradient(kW, kH, false), disc = gradient(40, 40, true), ringArt = gradient(50, 50, true),
                panel = gradient(100, 60, true);

  // The renderer is set before the scene is loaded, and one step is run at the end, so every test
  // starts with the first whole frame already drawn. The builder keeps this, so a Scene must stay
  // where it was constructed.
  explicit Scene(eng::Renderer* r) {
    h.engine->setRenderer(r);
    h.engine->setScenes({{"S", [this](eng::Scene& s) {
                            eng::Node& cam = s.root().createChild("Camera");
                            auto& camera = cam.addComponent<eng::Camera>();
                            camera.orthographicSize = 1;  // 100 pixels a unit on a 200-pixel screen
                            camera.background = {0.1f, 0.3f, 0.2f, 1};
                            eng::Node& b = s.root().createChild("Board");
                            auto& bs = b.addComponent<eng::SpriteRenderer>();
                            bs.sprite = board;
                            // At 100 pixels a unit this is 320 by 200, exactly the frame, so
                            // anything that moves uncovers board pixels that have to be drawn
                            // again.
                            bs.size = {3.2f, 2};
                            checker = &s.root().createChild("Checker");
                            checker->setLocalPosition({-1, 0.3f, 0});
                            auto& cs = checker->addComponent<eng::SpriteRenderer>();
                            cs.sprite = disc;
                            cs.size = {0.4f, 0.4f};
                            eng::Node& canvas = s.root().createChild("Canvas");
                            canvas.addComponent<eng::Canvas>();
                            // Hands back the new node so that the caller can keep its pointer.
                            // Calls are made in drawing order, and the covered-button test depends
                            // on the dialog being created before the button.
                            const auto image = [&](const char* name, eng::ImageRef art, Vec2 pos, Vec2 size) -> eng::Node& {
                              eng::Node& n = canvas.createChild(name);
                              n.setRect(eng::RectTransform::centered(pos, size));
                              n.addComponent<eng::ImageWidget>().image = std::move(art);
                              return n;
                            };
                            ring = &image("Ring", ringArt, {60, 40}, {50, 50});
                            spinner = &image("Spinner", ringArt, {120, 50}, {50, 50});
                            dialog = &image("Dialog", panel, {80, -40}, {100, 60});
                            // Being see-through, the dialog shows double blending: if it were
                            // drawn again without first restoring what lies under it, its pixels
                            // would come out stronger than in a full redraw.
                            dialog->getComponent<eng::ImageWidget>()->color = {1, 1, 1, 0.3f};
                            // With no image the widget is a plain rectangle of its colour, which
                            // covers drawing without a texture.
                            marker = &image("Marker", nullptr, {-120, 70}, {20, 12});
                            marker->getComponent<eng::ImageWidget>()->color = {0.9f, 0.8f, 0.1f, 1};
                            button = &image("Button", panel, {-100, -60}, {80, 30});
                            button->addComponent<eng::Button>();
                            label = &canvas.createChild("Label");
                            label->setRect(eng::RectTransform::centered({0, -70}, {120, 30}));
                            auto& t = label->addComponent<eng::TextLabel>();
                            t.text = "Roll";
                            t.fontSize = 20;
                            t.color = {1, 1, 0.9f, 1};
                          }}});
    h.engine->loadScene(0);
    h.step();
  }
};

// ---------------------------------------------------------------- what reaches the back-end

TEST(FrameDraw, AFrameWithNoChangePresentsNothing) {
  CountingRenderer r;
  Scene s(&r);
  EXPECT_EQ(r.full, 1);
  EXPECT_EQ(r.presents, 1);
  s.h.step(30);
  EXPECT_EQ(r.presents, 1);
  // Beginning a frame and then not presenting it would fail here too, not just a needless present.
  EXPECT_EQ(r.full + r.partial, 1);
  EXPECT_EQ(s.h.engine->lastFrameDraw(), eng::Engine::FrameDraw::None);
}

TEST(FrameDraw, UpdatesTimersAndTasksRunWhileNothingIsDrawn) {
  CountingRenderer r;
  Scene s(&r);
  int calls = 0;
  // The delay of 0.2 s falls inside the 0.5 s advanced below, and a count of exactly 1 also shows
  // that the call does not repeat. The callback touches nothing visible, so no frame is due.
  s.ring->getComponent<eng::ImageWidget>()->invoke("tick", 0.2f, [&] { ++calls; });
  s.h.advance(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.presents, 1);
}

TEST(FrameDraw, AHiddenWindowDrawsNothingAndRedrawsAllWhenShownAgain) {
  CountingRenderer r;
  Scene s(&r);
  s.h.engine->setDrawingSuspended(true);
  // A real change made while suspended: it must cause no present during the ten steps, and the
  // single whole frame after resuming has to pick it up.
  s.ring->setLocalScale({1.2f, 1.2f, 1});
  s.h.step(10);
  EXPECT_EQ(r.presents, 1);
  s.h.engine->setDrawingSuspended(false);
  s.h.step();
  EXPECT_EQ(r.presents, 2);
  EXPECT_EQ(r.full, 2);
}

TEST(FrameDraw, AnExposedWindowIsRedrawnWhole) {
  CountingRenderer r;
  Scene s(&r);
  // Nothing in the scene has changed, so the second whole frame can come only from this call.
  s.h.engine->invalidate();
  s.h.step();
  EXPECT_EQ(r.full, 2);
  EXPECT_EQ(r.presents, 2);
}

struct ChangeCase {
  std::string name;
  // May return null only when whole is set, because the test reads the node's rectangle and active
  // state otherwise.
  std::function<eng::Node*(Scene&)> change;  // returns the node whose region must be redrawn
  bool whole{false};                         // the whole frame is redrawn instead
};

// Found by GoogleTest through the argument's namespace, so that a failing case is reported by name
// and not as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
struct EachChange : ::testing::TestWithParam<ChangeCase> {};

// Canvas nodes go through the engine's own bounds; anything else must carry a SpriteRenderer,
// since its size is read unchecked. The checker's 0.4 units become 40 pixels, laid 20 to each side
// of its projected centre.
Rect screenRectOf(Scene& /*scene*/, eng::Node& n) {
  if (const eng::Canvas* cv = eng::canvasOf(n)) return eng::screenBounds(n, n.localRect(), cv);
  // A world sprite: its drawn size around its position.
  const auto* sp = n.getComponent<eng::SpriteRenderer>();
  const Vec2 c = eng::screenPointFromWorld({n.worldPosition().x, n.worldPosition().y});
  const Vec2 sz = sp->drawSize() * 100.0f;
  return {c.x - sz.x / 2, c.y - sz.y / 2, sz.x, sz.y};
}

// Samples every second pixel centre, so a rectangle starting at x = 40 is tried at 40.5, 42.5 and
// so on. Points off the screen are skipped, as no region needs to hold them, and an empty
// rectangle counts as covered.
bool covers(const std::vector<Rect>& regions, const Rect& r) {
  // Every pixel centre of r lies in some region (checked on a grid).
  for (float y = std::ceil(r.y) + 0.5f; y < r.y + r.h; y += 2)
    for (float x = std::ceil(r.x) + 0.5f; x < r.x + r.w; x += 2) {
      if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
      bool in = false;
      // One region is enough for each point, so a rectangle may be covered by several regions
      // together.
      for (const Rect& g : regions) in = in || g.contains({x, y});
      if (!in) return false;
    }
  return true;
}

TEST_P(EachChange, RedrawsItsRegionOrTheWholeFrame) {
  CountingRenderer r;
  Scene s(&r);
  // Idle steps first, so that the second present counted below can be put down to the change
  // alone.
  s.h.step(2);
  ASSERT_EQ(r.presents, 1);
  eng::Node* target = GetParam().change(s);
  const Rect before = target ? screenRectOf(s, *target) : Rect{};
  s.h.step();
  ASSERT_EQ(r.presents, 2) << "the change was not drawn";
  if (GetParam().whole) {
    EXPECT_EQ(r.full, 2);
    return;
  }
  EXPECT_EQ(r.full, 1);
  EXPECT_EQ(r.partial, 1);
  // Overlapping regions are counted twice, which only makes the limit stricter. The limit is a
  // quarter of the frame, 16000 pixels, against 2500 for the 50 by 50 ring.
  float area = 0;
  for (const Rect& g : r.regions) area += g.w * g.h;
  EXPECT_LT(area, 0.25f * kW * kH) << "a small change redrew most of the frame";
  EXPECT_TRUE(covers(r.regions, before)) << "where it was is not redrawn";
  // A deactivated node is no longer drawn anywhere, so it has no present place to check.
  if (target->activeSelf()) {
    EXPECT_TRUE(covers(r.regions, screenRectOf(s, *target))) << "where it is is not redrawn";
  }
  s.h.step(3);
  EXPECT_EQ(r.presents, 2) << "a change done once is drawn once";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EachChange,
    ::testing::Values(
        ChangeCase{"Transform",
                   [](Scene& s) {
                     s.checker->setLocalPosition({-0.7f, 0.3f, 0});
                     return s.checker;
                   }},
        ChangeCase{"Scale",
                   [](Scene& s) {
                     s.ring->setLocalScale({1.15f, 1.15f, 1});
                     return s.ring;
                   }},
        ChangeCase{"Rotation",
                   [](Scene& s) {
                     s.spinner->setLocalRotation(30);
                     return s.spinner;
                   }},
        ChangeCase{"Image",
                   [](Scene& s) {
                     // The new image has the same size and pixels as the old one, so this asks for
                     // a redraw because the image object was replaced, not because its content
                     // differs.
                     s.ring->getComponent<eng::ImageWidget>()->image = gradient(50, 50, true);
                     return s.ring;
                   }},
        ChangeCase{"Colour",
                   [](Scene& s) {
                     s.dialog->getComponent<eng::ImageWidget>()->color.a = 0.6f;
                     return s.dialog;
                   }},
        ChangeCase{"Text",
                   [](Scene& s) {
                     s.label->getComponent<eng::TextLabel>()->text = "Rolled";
                     return s.label;
                   }},
        ChangeCase{"Activation",
                   [](Scene& s) {
                     s.marker->setActive(false);
                     return s.marker;
                   }},
        ChangeCase{"ComponentSwitchedOff",
                   [](Scene& s) {
                     s.ring->getComponent<eng::ImageWidget>()->setEnabled(false);
                     return s.ring;
                   }},
        ChangeCase{"Animation",
                   [](Scene& s) {
                     auto& a = s.ring->addComponent<eng::Animation>();
                     a.length = 1;
                     // The track ignores its time and sets the same angle whenever it runs. The
                     // first run changes the picture; later ones must not, or the final check for
                     // no further presents would fail.
                     a.tracks.push_back([](eng::Node& n, float) { n.setLocalRotation(20); });
                     return s.ring;
                   }},
        ChangeCase{"CanvasScale",
                   [](Scene& s) {
                     auto& sc = s.h.engine->findNode("Canvas")->addComponent<eng::CanvasScaler>();
                     // Half the screen's size on both axes, so the whole canvas is laid out anew
                     // and no single node's region would do.
                     sc.referenceResolution = {160, 100};
                     return nullptr;
                   },
                   true},
        ChangeCase{"WindowSize",
                   [](Scene& s) {
                     // The cast holds because the EachChange test always draws on a
                     // CountingRenderer.
                     static_cast<CountingRenderer*>(s.h.engine->renderer())->setSize(400, 240);
                     return nullptr;
                   },
                   true},
        ChangeCase{"SceneChange",
                   [](Scene& s) {
                     s.h.engine->loadScene(0);
                     return nullptr;
                   },
                   true}),
    [](const ::testing::TestParamInfo<ChangeCase>& i) { return i.param.name; });

// ---------------------------------------------------------------- partial = full, pixel for pixel

struct PixelCase {
  std::string name;
  int frames{1};
  std::function<void(Scene&, int frame)> change;  // called before each of `frames` frames
  // Speaks of the first frame only; later frames are expected to be drawn by regions in every
  // case.
  bool partial{true};                             // whether it is drawn by regions
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }
struct PartialRedraw : ::testing::TestWithParam<PixelCase> {};

// The fill is presented so that the colour is already in the kept frame before the engine draws on
// it; any pixel the engine misses stays visible.
std::unique_ptr<eng::SdlRenderer> filled(int w, int h, Color c) {
  auto r = eng::SdlRenderer::offscreen(w, h);
  r->beginFrame(c);
  r->present();
  return r;
}

// After each change the frame drawn by the live renderer is read back, the same scene state is
// drawn whole on a fresh renderer, and the two are compared byte by byte. Many frames in a row
// matter, because errors left by one partial redraw would carry into the next.
TEST_P(PartialRedraw, GivesTheSamePixelsAsAFullRedraw) {
  auto live = eng::SdlRenderer::offscreen(kW, kH);
  ASSERT_TRUE(live);
  Scene s(live.get());
  s.h.step(2);
  // Lives outside the loop because the engine goes on drawing to it in the frames after the swap.
  std::unique_ptr<eng::SdlRenderer> swapped;
  for (int f = 0; f < GetParam().frames; ++f) {
    GetParam().change(s, f);
    // Tied to the case's name in the list below; renaming that case would silently drop the swap.
    if (GetParam().name == "WindowResized" && f == 0) {
      // The window surface of the new size holds anything at all: here a loud magenta.
      swapped = filled(kW + 80, kH + 40, {1, 0, 1, 1});
      s.h.engine->setRenderer(swapped.get());
    }
    s.h.step();
    eng::Renderer* now = s.h.engine->renderer();
    // The condition groups as (partial or f > 0), so WindowResized expects a whole frame at f = 0
    // and a partial one at f = 1.
    ASSERT_EQ(s.h.engine->lastFrameDraw(),
              GetParam().partial || f > 0 ? eng::Engine::FrameDraw::Partial : eng::Engine::FrameDraw::Full)
        << "frame " << f;
    eng::Bitmap got, want;
    ASSERT_TRUE(now->readPixels(got));
    auto fresh = eng::SdlRenderer::offscreen(now->width(), now->height());
    s.h.engine->setRenderer(fresh.get());
    s.h.engine->render();  // a new renderer: the whole frame
    ASSERT_EQ(s.h.engine->lastFrameDraw(), eng::Engine::FrameDraw::Full);
    ASSERT_TRUE(fresh->readPixels(want));
    // The fresh renderer dies at the end of this pass, so the engine must be given the live one
    // back first. Rendering here also uses up the whole redraw that a swap brings; otherwise the
    // next frame would not be partial.
    s.h.engine->setRenderer(now);
    s.h.engine->render();  // back on the live one, which needs the whole frame again too
    ASSERT_EQ(got.width, want.width);
    // These count bytes, four to a pixel. In a frame 320 wide, byte 5000 is pixel 1250, reported
    // as (290, 3).
    std::size_t diff = 0, first = got.rgba.size();
    for (std::size_t i = 0; i < got.rgba.size(); ++i)
      if (got.rgba[i] != want.rgba[i]) {
        ++diff;
        first = std::min(first, i);
      }
    ASSERT_EQ(diff, 0u) << "frame " << f << ": first difference at pixel (" << (first / 4) % got.width << ", "
                        << (first / 4) / got.width << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartialRedraw,
    ::testing::Values(PixelCase{"PulsingRing", 12,
                                [](Scene& s, int f) {
                                  // Swings between 0.83 and 1.17, growing and shrinking, so both
                                  // newly covered and newly uncovered edges are tested. The first
                                  // frame gives about 1.13, a ring some 56.7 pixels wide, whose
                                  // edges fall between pixels.
                                  const float k = 1 + 0.17f * std::sin((f + 1) * 0.9f);
                                  s.ring->setLocalScale({k, k, 1});
                                }},
                      PixelCase{"TurningRing", 12, [](Scene& s, int f) { s.spinner->setLocalRotation(7.3f * (f + 1)); }},
                      PixelCase{"MovingChecker", 12,
                                [](Scene& s, int f) {
                                  // Steps of 11.3 and 4.1 pixels put the sprite at a different
                                  // fraction of a pixel each frame, where filtering would show any
                                  // mismatch.
                                  s.checker->setLocalPosition({-1 + 0.113f * (f + 1), 0.3f - 0.041f * (f + 1), 0});
                                }},
                      PixelCase{"DialogFadingIn", 10,
                                [](Scene& s, int f) { s.dialog->getComponent<eng::ImageWidget>()->color.a = 0.3f + 0.07f * (f + 1); }},
                      PixelCase{"TextChange", 3,
                                [](Scene& s, int f) {
                                  // Goes from longer to shorter text, so the leftovers of the
                                  // previous word have to be cleared as well as the new word
                                  // drawn.
                                  s.label->getComponent<eng::TextLabel>()->text = f == 1 ? "Wait" : f == 0 ? "Rolled" : "R";
                                }},
                      PixelCase{"NodeDeactivated", 2, [](Scene& s, int f) { s.button->setActive(f == 1); }},
                      PixelCase{"WindowResized", 2,
                                [](Scene& s, int f) {
                                  // Frame 0 changes only the renderer; this change in frame 1
                                  // checks that drawing by regions resumes on the new one.
                                  if (f == 1) s.ring->setLocalScale({1.1f, 1.1f, 1});
                                },
                                false}),
    [](const ::testing::TestParamInfo<PixelCase>& i) { return i.param.name; });

// ---------------------------------------------------------------- hover

struct Hover : ::testing::Test {
  // Declared before the scene, which takes its pointer while being built and is destroyed before
  // it.
  std::unique_ptr<eng::SdlRenderer> r = eng::SdlRenderer::offscreen(kW, kH);
  Scene s{r.get()};
  eng::Button* button() { return s.button->getComponent<eng::Button>(); }
  Vec2 on() { return eng::screenPointOf(*s.button); }
  eng::Bitmap frame() {
    eng::Bitmap b;
    EXPECT_TRUE(r->readPixels(b));
    return b;
  }
  // The move is only queued; the step handles it and draws, so hover state and pixels can be
  // checked as soon as this returns.
  void moveTo(Vec2 p) {
    s.h.engine->input().pushMove(p);
    s.h.step();
  }
};

TEST_F(Hover, AControlUnderTheRestingPointerLightsUpAndGoesBackWhenItLeaves) {
  const eng::Bitmap plain = frame();
  moveTo(on());
  EXPECT_TRUE(button()->hovered());
  EXPECT_TRUE(s.h.engine->pointerOverControl());
  EXPECT_EQ(s.h.engine->lastFrameDraw(), eng::Engine::FrameDraw::Partial);
  const eng::Bitmap lit = frame();
  const Vec2 c = on();
  const std::uint8_t* a = plain.pixel(static_cast<int>(c.x), static_cast<int>(c.y));
  const std::uint8_t* b = lit.pixel(static_cast<int>(c.x), static_cast<int>(c.y));
  // Sampled at the button's centre, where its art is opaque. For a plain sum of 300 the lit sum
  // must lie from 311 to 392: clearly brighter, yet less than about a third more.
  EXPECT_GT(b[0] + b[1] + b[2], a[0] + a[1] + a[2] + 10) << "the face is not brighter";
  EXPECT_LT(b[0] + b[1] + b[2], (a[0] + a[1] + a[2]) * 13 / 10 + 3) << "the hover look is not subtle";
  moveTo({5, 5});
  EXPECT_FALSE(button()->hovered());
  EXPECT_FALSE(s.h.engine->pointerOverControl());
  // The whole frame is compared, not just the button, so a trace of the hover look left anywhere
  // fails.
  EXPECT_EQ(frame().rgba, plain.rgba);
}

TEST_F(Hover, NoHoverOnAControlThatTakesNoPressOrWhileAPressIsHeldOrOutsideTheWindow) {
  button()->interactable = false;
  moveTo(on());
  EXPECT_FALSE(s.h.engine->pointerOverControl());
  button()->interactable = true;
  // The pointer has not moved since the control became interactable, so hover must be worked out
  // again on a step without new motion.
  s.h.step();
  EXPECT_TRUE(s.h.engine->pointerOverControl());
  s.h.engine->input().pushDown(on());
  s.h.step();
  EXPECT_FALSE(button()->hovered()) << "a held press shows the pressed look, not the hover";
  s.h.engine->input().pushUp(on());
  s.h.step();
  EXPECT_TRUE(button()->hovered());
  // No move is sent, so the last known position is still over the button; being outside the window
  // has to win over it.
  s.h.engine->setPointerInside(false);
  s.h.step();
  EXPECT_FALSE(button()->hovered());
}

TEST_F(Hover, AnInvisibleBackdropThatClosesAMenuShowsNoHand) {
  auto* face = s.button->getComponent<eng::ImageWidget>();
  // The button stays interactable and under the pointer; only its face's alpha differs between the
  // two checks.
  face->color.a = 0;
  moveTo(on());
  EXPECT_FALSE(s.h.engine->pointerOverControl());
  face->color.a = 1;
  s.h.step();
  EXPECT_TRUE(s.h.engine->pointerOverControl());
}

TEST_F(Hover, AControlCoveredByAnotherGraphicIsNotHovered) {
  // The dialog panel drawn over the button (later in the tree) takes the pointer.
  s.dialog->rect().anchoredPosition = {-100, -60};
  // The dialog was created before the button, so moving it there is not enough: it has to become
  // the last sibling to lie on top. It carries no Button itself, yet must still block the one
  // below.
  s.dialog->setParent(s.dialog->parent(), false);  // now drawn after the button
  moveTo(on());
  EXPECT_FALSE(s.h.engine->pointerOverControl());
}

}  // namespace
