// The game screen at twelve window shapes, from a tall portrait phone to 32:9, checked on what
// is actually drawn: every picture, fill and text of the frame (the board, its checkers, the
// dice, the controls and each dialog in turn) lies inside the window. Only the two things made
// to reach past the edges are left out: the table-top background and the dialogs' dim layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/statics.h"
#include "platform/render/graphics.h"
#include "support/harness.h"

namespace {

using App = bg::AppController_BackGammon;

// The part of an image that shows: the box of its pixels at least half opaque (the soft shadow
// panels and buttons carry around themselves may reach past the window's edge).
eng::Rect shownPart(const eng::Image& image, const eng::Rect& dst, const eng::Rect& src) {
  static std::map<std::uint64_t, eng::Rect> boxes;  // in image pixels
  const eng::Bitmap& b = image.pixels();
  if (b.empty()) return dst;
  auto it = boxes.find(image.id);
  if (it == boxes.end()) {
    int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        if (b.pixel(x, y)[3] >= 128) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    eng::Rect box = x1 < 0 ? eng::Rect{} : eng::Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    it = boxes.emplace(image.id, box).first;
  }
  const eng::Rect from = src.w > 0 && src.h > 0 ? src : eng::Rect{0, 0, float(b.width), float(b.height)};
  const eng::Rect& box = it->second;
  const float l = std::max(box.x, from.x), t = std::max(box.y, from.y);
  const float r = std::min(box.x + box.w, from.x + from.w), btm = std::min(box.y + box.h, from.y + from.h);
  if (r <= l || btm <= t) return {dst.x + dst.w / 2, dst.y + dst.h / 2, 0, 0};
  const float kx = dst.w / from.w, ky = dst.h / from.h;
  return {dst.x + (l - from.x) * kx, dst.y + (t - from.y) * ky, (r - l) * kx, (btm - t) * ky};
}

// Keeps the last frame's draws with what they drew.
class FrameRecorder : public eng::NullRenderer {
 public:
  using NullRenderer::NullRenderer;
  struct Draw {
    eng::Rect dst;
    const eng::Image* image;  // null for fills and texts
    std::string what;
  };
  std::vector<Draw> draws;
  void beginFrame(eng::Color c) override {
    NullRenderer::beginFrame(c);
    draws.clear();
  }
  void drawImage(const eng::Image& i, const eng::Rect& d, float r, eng::Color c, const eng::Rect& s) override {
    NullRenderer::drawImage(i, d, r, c, s);
    draws.push_back({shownPart(i, d, s), &i, "image " + i.name});
  }
  void addImage(const eng::Image& i, const eng::Rect& d, float, eng::Color, const eng::Rect& s) override {
    draws.push_back({shownPart(i, d, s), &i, "glow " + i.name});
  }
  void fillRect(const eng::Rect& d, eng::Color c) override {
    NullRenderer::fillRect(d, c);
    if (c.a > 0) draws.push_back({d, nullptr, "fill"});
  }
  void drawText(const std::string& t, const eng::TextStyle& s, const eng::Rect& box, eng::Color c) override {
    NullRenderer::drawText(t, s, box, c);
    // The block the text takes, placed in its box as the back-ends place it.
    const eng::Vec2 size = measureText(t, s);
    float x = box.x + (box.w - size.x) / 2;
    if (s.align == eng::TextAlign::Left) x = box.x;
    if (s.align == eng::TextAlign::Right) x = box.x + box.w - size.x;
    draws.push_back({{x, box.y + (box.h - size.y) / 2, size.x, size.y}, nullptr, "text \"" + t + "\""});
  }
};

struct Shape {
  const char* name;
  int w, h;
};

struct ShapedGame {
  testing_support::Harness services{false};
  FrameRecorder recorder;
  std::unique_ptr<eng::Engine> engine;
  int w, h;
  ShapedGame(int width, int height, App::PlayMode mode) : recorder(width, height), w(width), h(height) {
    bg::resetAllStatics();
    App::gamePlayMode = mode;
    services.screen.setSize(w, h);
    eng::Services s = services.serviceSet();
    s.renderer = &recorder;
    engine = std::make_unique<eng::Engine>(s);
    engine->setScenes(content::makeSceneTable({}));
    engine->loadScene(3);
    step(2);
  }
  ~ShapedGame() { bg::resetAllStatics(); }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->step(1.0f / 60);
  }
  eng::Node& node(const char* name) {
    eng::Node* n = engine->findNode(name);
    if (!n) ADD_FAILURE() << "no node " << name;
    return *n;
  }
  const eng::Image* imageOf(const char* name) {
    eng::Node& n = node(name);
    if (auto* sr = n.getComponent<eng::SpriteRenderer>()) return sr->sprite.get();
    if (auto* iw = n.getComponent<eng::ImageWidget>()) return iw->image.get();
    return nullptr;
  }

  // Every draw of the last frame that leaves the window, but the background's and the dim's.
  std::vector<std::string> outside() {
    std::vector<const eng::Image*> edgeToEdge{imageOf("GamePlayBg"), imageOf("PlayerTurnDb")};
    std::vector<std::string> out;
    for (const FrameRecorder::Draw& d : recorder.draws) {
      bool skip = false;
      for (const eng::Image* e : edgeToEdge) skip = skip || (e && d.image == e);
      if (skip) continue;
      const eng::Rect& r = d.dst;
      if (r.x >= -1 && r.y >= -1 && r.x + r.w <= w + 1 && r.y + r.h <= h + 1) continue;
      out.push_back(d.what + " at (" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
                    std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)) + ")");
    }
    return out;
  }
};

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += "\n  " + x;
  return s;
}

class GameWindowShape : public ::testing::TestWithParam<Shape> {};

TEST_P(GameWindowShape, NothingDrawnOfTheBoardTheControlsOrTheOpeningRollLeavesTheWindow) {
  const Shape& c = GetParam();
  ShapedGame g(c.w, c.h, App::PlayMode::AI);  // the opening roll's dialog over the board
  for (int i = 0; i < 600 && !g.node("PlayerTurnDb").activeInHierarchy(); ++i) g.step();
  ASSERT_TRUE(g.node("PlayerTurnDb").activeInHierarchy());
  g.step(30);  // past the pop-in
  EXPECT_GT(g.recorder.draws.size(), 45u);  // the whole frame: the board, 30 checkers, the dialog
  const auto out = g.outside();
  EXPECT_TRUE(out.empty()) << out.size() << " draws outside a " << c.w << "x" << c.h << " window:" << joined(out);
}

TEST_P(GameWindowShape, NothingDrawnOfTheRollButtonOrAnyDialogLeavesTheWindow) {
  const Shape& c = GetParam();
  ShapedGame g(c.w, c.h, App::PlayMode::MULTI_PLAYER);  // the roll button shows from the start
  ASSERT_TRUE(g.node("RollButton").activeInHierarchy());
  g.step();
  auto out = g.outside();
  EXPECT_TRUE(out.empty()) << "with the roll button:" << joined(out);
  for (const char* name : {"PlayerTurnDb", "NoMovesDialoge", "WiningDialoge", "StatisticsDialoge",
                           "ResetPlayerPrefabWarningDialoge", "MenuDB", "DiceDialoge"}) {
    eng::Node& d = g.node(name);
    d.setActive(true);
    g.step(30);
    out = g.outside();
    EXPECT_TRUE(out.empty()) << name << " at " << c.w << "x" << c.h << ":" << joined(out);
    d.setActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GameWindowShape,
    ::testing::Values(Shape{"NineBySixteenPortrait720x1280", 720, 1280}, Shape{"TwoByThreePortrait600x900", 600, 900},
                      Shape{"ThreeByFourPortrait768x1024", 768, 1024}, Shape{"Square800x800", 800, 800},
                      Shape{"FourByThree1024x768", 1024, 768}, Shape{"SixteenByTen1280x800", 1280, 800},
                      Shape{"SixteenByNine1280x720", 1280, 720}, Shape{"NineteenAndAHalfByNine1560x720", 1560, 720},
                      Shape{"TwentyByNine2400x1080", 2400, 1080}, Shape{"TwentyOneByNine3440x1440", 3440, 1440},
                      Shape{"EightByThree1920x720", 1920, 720}, Shape{"ThirtyTwoByNine3840x1080", 3840, 1080}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
