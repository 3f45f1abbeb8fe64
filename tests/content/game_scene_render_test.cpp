// The game scene drawn by the real off-screen renderer, in the middle of a game: a move made,
// a checker selected and its destinations highlighted. Checks that the highlight and the dice
// really reach the pixels. With BG_SCREENSHOT=<file.png> in the environment the frame is also
// saved (that is how docs/screenshot.png is made).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/dice_id.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/statics.h"
#include "platform/input/hit_area.h"
#include "platform/render/animation.h"
#include "platform/render/sdl_renderer.h"
#include "support/harness.h"

namespace {

using App = bg::AppController_BackGammon;

struct RenderedGame {
  testing_support::Harness services{false};
  std::unique_ptr<eng::SdlRenderer> renderer{eng::SdlRenderer::offscreen(1280, 720)};
  std::unique_ptr<eng::Engine> engine;

  RenderedGame() {
    bg::resetAllStatics();
    App::gamePlayMode = App::PlayMode::MULTI_PLAYER;
    services.random.seed(1);
    eng::Services s = services.serviceSet();
    s.renderer = renderer.get();
    services.screen.setSize(1280, 720);
    engine = std::make_unique<eng::Engine>(s);
    engine->setScenes(content::makeSceneTable({}));
    engine->loadScene(3);
    step(2);
  }
  ~RenderedGame() { bg::resetAllStatics(); }

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->step(1.0f / 60);
  }
  void tap(const eng::Node& n) {
    const eng::Vec2 p = eng::screenPointOf(n);
    engine->input().pushDown(p);
    engine->input().pushUp(p);
    step();
  }
  eng::Node& node(const char* name) { return *engine->findNode(name); }
  bg::Checker* firstMarked() {
    for (const char* tag : {"PLAYER_1", "PLAYER_2"})
      for (eng::Node* n : engine->findNodesWithTag(tag))
        if (auto* c = n->getComponent<bg::Checker>(); c && c->isCheckerActivate) return c;
    return nullptr;
  }
  eng::Node* firstHighlighted() {
    auto* pipes = node("PipeController").getComponent<bg::Pipe_PointsController>();
    for (eng::Node* p : pipes->highlight_Activated_PipePointsList)
      if (p->getComponent<bg::Point_Pipes>()->isPointActivate) return p;
    return nullptr;
  }
  eng::Bitmap frame() {
    eng::Bitmap b;
    renderer->readPixels(b);
    return b;
  }
};

// Sum of absolute channel differences over a rectangle of two frames.
double difference(const eng::Bitmap& a, const eng::Bitmap& b, eng::Rect r) {
  double d = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(a.height, int(r.y + r.h)); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(a.width, int(r.x + r.w)); ++x)
      for (int c = 0; c < 3; ++c) d += std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c]));
  return d;
}

TEST(GameSceneRender, AGameInProgressShowsDiceSelectionAndHighlights) {
  RenderedGame g;
  if (!g.renderer) GTEST_SKIP() << "no off-screen renderer";
  g.tap(g.node("RollButton"));
  while (g.node("DiceParent_Controller").getComponent<eng::Animation>()->enabled()) g.step();
  g.step();
  if (g.node("PlayerTurnDb").activeSelf()) g.tap(*g.node("PlayerTurnDb").find("OkButton"));

  // The opening turn played through the controls, one move per remaining die.
  for (int move = 0; move < 4 && !g.node("RollButton").activeSelf(); ++move) {
    bg::Checker* c = g.firstMarked();
    ASSERT_NE(c, nullptr);
    g.tap(c->node());
    eng::Node* target = g.firstHighlighted();
    ASSERT_NE(target, nullptr);
    g.tap(*target);
    g.step(100);
  }
  ASSERT_TRUE(g.node("RollButton").activeSelf()) << "the next turn opens its roll";
  g.tap(g.node("RollButton"));
  while (g.node("DiceParent_Controller").getComponent<eng::Animation>()->enabled()) g.step();
  g.step();

  // The next side selects a checker (a selection stands until one of its points is pressed),
  // and its destinations light up.
  const eng::Bitmap before = g.frame();
  std::vector<bg::Checker*> candidates;
  for (const char* tag : {"PLAYER_1", "PLAYER_2"})
    for (eng::Node* n : g.engine->findNodesWithTag(tag))
      if (auto* c = n->getComponent<bg::Checker>(); c && c->isCheckerActivate) candidates.push_back(c);
  ASSERT_FALSE(candidates.empty());
  g.tap(candidates.back()->node());
  g.step(47);  // a full flash cycle: the highlight at its brightest
  eng::Node* dest = g.firstHighlighted();
  ASSERT_NE(dest, nullptr);
  const eng::Bitmap after = g.frame();
  ASSERT_FALSE(after.empty());

  const eng::Vec2 c = eng::screenPointOf(*dest);
  EXPECT_GT(difference(before, after, {c.x - 20, c.y - 60, 40, 120}), 40 * 120 * 3 * 4.0)
      << "the destination's highlight does not show";
  // A visible die leaves its face on the felt: lots of near-white pixels around it.
  eng::Node* die = nullptr;
  for (std::size_t i = 0; i < 4; ++i)
    if (g.node("DiceParent_Controller").child(i)->activeSelf()) die = g.node("DiceParent_Controller").child(i);
  ASSERT_NE(die, nullptr);
  const eng::Vec2 d = eng::screenPointOf(*die);
  int bright = 0;
  for (int y = int(d.y) - 20; y < int(d.y) + 20; ++y)
    for (int x = int(d.x) - 20; x < int(d.x) + 20; ++x)
      if (after.pixel(x, y)[0] > 200 && after.pixel(x, y)[1] > 190) ++bright;
  EXPECT_GT(bright, 400);

  if (const char* out = std::getenv("BG_SCREENSHOT")) {
    EXPECT_TRUE(eng::savePng(after, out));
  }
}

}  // namespace
