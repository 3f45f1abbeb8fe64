// Two costs of the mode-selection screen on the off-screen software renderer:
//  - a frame while the pages are dragged (the pointer held down and moving every frame, back and
//    forth across both pages): median and 99th percentile of whole frames (update and draw);
//  - the way into a game: from the frame that delivers the press on the play button to the end
//    of the first frame that presents the game scene with its board drawn. The art cache is
//    filled first (thirty ways in and back out before the timed ones: each game picks its board
//    theme at random, and a theme drawn for the first time is painted then, some 30 ms), and
//    the screen transition is off, so that the figure is the work of the change and not the
//    fade's fixed length.
//
//   bench_menus [--window WxH] [--frames N] [--changes N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/headless_services.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/scene_index.h"
#include "game/statics.h"
#include "platform/engine.h"
#include "platform/input/hit_area.h"
#include "platform/log/log.h"
#include "platform/render/canvas.h"
#include "platform/runtime/platform.h"

namespace {

using Clock = std::chrono::steady_clock;
using App = bg::AppController_BackGammon;

// Passes every call on and notes whether the frame drew the game board's picture.
struct BoardWatch : eng::Renderer {
  eng::Renderer& r;
  bool boardDrawn{false};
  explicit BoardWatch(eng::Renderer& inner) : r(inner) {}
  int width() const override { return r.width(); }
  int height() const override { return r.height(); }
  void beginFrame(eng::Color c) override {
    boardDrawn = false;
    r.beginFrame(c);
  }
  void drawImage(const eng::Image& i, const eng::Rect& d, float rot, eng::Color t, const eng::Rect& s) override {
    if (i.name.rfind("board", 0) == 0) boardDrawn = true;
    r.drawImage(i, d, rot, t, s);
  }
  void fillRect(const eng::Rect& d, eng::Color c) override { r.fillRect(d, c); }
  void drawText(const std::string& t, const eng::TextStyle& st, const eng::Rect& b, eng::Color c) override {
    r.drawText(t, st, b, c);
  }
  eng::Vec2 measureText(const std::string& t, const eng::TextStyle& st) override { return r.measureText(t, st); }
  float measureLine(const std::string& l, const eng::TextStyle& st) override { return r.measureLine(l, st); }
  void pushClip(const eng::Rect& c) override {
    Renderer::pushClip(c);
    r.pushClip(c);
  }
  void popClip() override {
    Renderer::popClip();
    r.popClip();
  }
  void present() override { r.present(); }
  bool readPixels(eng::Bitmap& b) override { return r.readPixels(b); }
};

double percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * q))];
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

}  // namespace

int main(int argc, char** argv) {
  int w = 1280, h = 720, frames = 1200, changes = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--window")) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    if (!std::strcmp(argv[i], "--frames")) frames = std::max(10, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--changes")) changes = std::max(1, std::atoi(argv[i + 1]));
  }
  eng::setConsoleLogQuiet(true);
  benchsupport::HeadlessServices world(w, h, 7);
  if (!world.ok()) return 1;
  auto& platform = world.platform;
  BoardWatch watch(platform->renderer());
  eng::Services s = world.services(&watch);

  bg::resetAllStatics();
  App::Screen_Transition = App::ScreenTransition::ScreenTrans_OFF;
  eng::Engine engine(s);
  engine.setScenes(content::makeSceneTable({}));
  constexpr float dt = 1.0f / 60.0f;
  constexpr int kWarmChanges = 30;  // with this seed the games have drawn every theme by then
  auto openModes = [&] {
    engine.loadScene(bg::SceneIndex::ModeSelection);
    for (int i = 0; i < 90; ++i) engine.step(dt);  // laid out, its art painted, settled
  };
  auto centreOf = [&](const char* name) {
    eng::Node* n = engine.findNode(name);
    return n ? eng::screenPointOf(*n) : eng::Vec2{w / 2.0f, h / 2.0f};
  };

  // Dragging: held down near the viewport's right end and swept 800 px left, over most of the
  // second page, and back, 10 px a frame.
  openModes();
  auto& in = engine.input();
  const eng::Vec2 mid = centreOf("ScrollView");
  const eng::Vec2 at{mid.x + 400, mid.y};
  std::vector<double> dragMs;
  dragMs.reserve(frames);
  in.pushDown(at);
  engine.step(dt);
  float x = at.x, dir = -1;
  eng::Node* content = engine.findNode("ScrollContent");
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < frames; ++i) {
    x += dir * 10;
    if (x < at.x - 800 || x > at.x) dir = -dir;
    in.pushMove({x, at.y});
    const auto t0 = Clock::now();
    engine.step(dt);
    dragMs.push_back(msSince(t0));
    if (content) {
      lo = std::min(lo, content->rect().anchoredPosition.x);
      hi = std::max(hi, content->rect().anchoredPosition.x);
    }
  }
  if (hi - lo < 400) {
    std::printf("the drag did not move the pages (%.0f to %.0f)\n", lo, hi);
    return 1;
  }
  in.pushUp({x, at.y});
  engine.step(dt);

  // The way into the game, the first ones uncounted: they paint the game's art, of whichever
  // board and background theme each game picks.
  std::vector<double> changeMs;
  int longest = 0;
  for (int i = 0; i < kWarmChanges + changes; ++i) {
    openModes();
    if (engine.activeSceneIndex() != bg::SceneIndex::ModeSelection) {
      std::printf("the mode screen did not open\n");
      return 1;
    }
    const eng::Vec2 play = centreOf("PlayButton");
    in.pushDown(play);
    in.pushUp(play);
    const auto t0 = Clock::now();
    int n = 0;
    for (; n < 600; ++n) {
      engine.step(dt);
      if (engine.activeSceneIndex() == bg::SceneIndex::Game && watch.boardDrawn) break;
    }
    const double ms = msSince(t0);
    if (n >= 600) {
      std::printf("the game's board never showed\n");
      return 1;
    }
    if (std::getenv("BENCH_VERBOSE")) std::printf("change %d: %.2f ms, %d frames, scene %d\n", i, ms, n + 1, engine.activeSceneIndex());
    if (i >= kWarmChanges) {
      changeMs.push_back(ms);
      longest = std::max(longest, n + 1);
    }
  }

  const double dragMedian = percentile(dragMs, 0.5), dragP99 = percentile(dragMs, 0.99);
  const double changeMedian = percentile(changeMs, 0.5), changeMax = percentile(changeMs, 1.0);
  std::printf("renderer: %s, window %dx%d\n", platform->renderer().driverName().c_str(), w, h);
  std::printf("drag frame on the mode screen: median %.3f ms, p99 %.3f ms over %d frames (content x %.0f to %.0f)\n",
              dragMedian, dragP99, frames, lo, hi);
  std::printf("play press to the game's first frame with its board: median %.2f ms, worst %.2f ms over %d changes"
              " (at most %d frames)\n",
              changeMedian, changeMax, static_cast<int>(changeMs.size()), longest);
  const bool dragOk = dragP99 < 4.0, changeOk = changeMax < 50.0;
  std::printf("  %s drag frame p99            %.2fx of the target (%.3f ms, target < 4 ms)\n", dragOk ? "PASS" : "FAIL",
              dragP99 / 4.0, dragP99);
  std::printf("  %s scene change, worst case  %.2fx of the target (%.2f ms, target < 50 ms)\n",
              changeOk ? "PASS" : "FAIL", changeMax / 50.0, changeMax);
  std::printf("menus benchmark: %s\n", dragOk && changeOk ? "PASS" : "FAIL");
  return dragOk && changeOk ? 0 : 2;
}
