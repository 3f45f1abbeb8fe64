// The cost of one rendered frame in the middle of a game, on the off-screen software renderer.
// Plays a seeded game with the scripted player (drawing off) until it is well under way, then
// times whole frames (update and draw) and prints the median and the 99th percentile.
//
//   bench_frame [--window WxH] [--frames N] [--warmup-seconds S] [--seed S]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "bench/common/headless_services.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/scene_index.h"
#include "game/statics.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/runtime/platform.h"

// Passes every call on and counts what a frame asks of the back-end.
struct CountingRenderer : eng::Renderer {
  eng::Renderer& r;
  long calls{0};
  double pixels{0};
  std::vector<std::pair<double, std::string>> big;  // area, image name, for the last frame
  explicit CountingRenderer(eng::Renderer& inner) : r(inner) {}
  int width() const override { return r.width(); }
  int height() const override { return r.height(); }
  void beginFrame(eng::Color c) override {
    calls = 0;
    pixels = 0;
    big.clear();
    r.beginFrame(c);
  }
  void drawImage(const eng::Image& i, const eng::Rect& d, float rot, eng::Color t, const eng::Rect& s) override {
    ++calls;
    pixels += d.w * d.h;
    if (d.w * d.h > 20000) big.emplace_back(d.w * d.h, i.name);
    r.drawImage(i, d, rot, t, s);
  }
  void fillRect(const eng::Rect& d, eng::Color c) override {
    ++calls;
    pixels += d.w * d.h;
    if (d.w * d.h > 20000) big.emplace_back(d.w * d.h, "fill");
    r.fillRect(d, c);
  }
  void drawText(const std::string& t, const eng::TextStyle& st, const eng::Rect& b, eng::Color c) override {
    ++calls;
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

int main(int argc, char** argv) {
  int w = 1280, h = 720, frames = 1200;
  double warmup = 90;
  std::uint64_t seed = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--window")) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--warmup-seconds")) warmup = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  eng::setConsoleLogQuiet(true);
  benchsupport::HeadlessServices world(w, h, seed);
  if (!world.ok()) return 1;
  auto& platform = world.platform;
  eng::Services s = world.services(nullptr);

  bg::resetAllStatics();
  eng::Engine engine(s);
  engine.setScenes(content::makeSceneTable({}));
  engine.loadScene(bg::SceneIndex::Game);
  std::ostringstream sink;
  app::Autoplay player(1000, seed, sink);
  constexpr float dt = 1.0f / 60.0f;
  while (engine.time() < warmup) {
    engine.step(dt);
    player.afterFrame(engine);
  }
  CountingRenderer counting(platform->renderer());
  engine.setRenderer(&counting);
  std::vector<double> ms;
  ms.reserve(frames);
  for (int i = 0; i < frames; ++i) {
    engine.invalidate();  // every frame drawn whole: the cost of a frame, not of what changed in it
    const auto t0 = std::chrono::steady_clock::now();
    engine.step(dt);
    const auto t1 = std::chrono::steady_clock::now();
    player.afterFrame(engine);
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p99 = ms[std::min(ms.size() - 1, static_cast<std::size_t>(ms.size() * 0.99))];
  std::printf("rendered frame at %dx%d (%s): median %.3f ms, p99 %.3f ms over %d frames\n", w, h,
              platform->renderer().driverName().c_str(), median, p99, frames);
  std::printf("last frame: %ld draw calls covering %.1f screens of pixels\n", counting.calls,
              counting.pixels / (static_cast<double>(w) * h));
  for (auto& [area, name] : counting.big) std::printf("  large draw: %-28s %.0f px\n", name.c_str(), area);
  std::printf("target: p99 < 4 ms: %s\n", p99 < 4.0 ? "PASS" : "FAIL");
  return 0;
}
