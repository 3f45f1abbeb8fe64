/*
 * Backs the promotion tests with a world that steps the engine by hand at 1/60 s a frame and with
 * helpers that make pictures and feeds. The constructor clears the game's statics, swaps the
 * requested services in and loads the minimal scene; promotions exist only after
 * createPromotions(). Input is queued first and takes effect in the step that follows.
 */
#include "promo/promo_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <cstdio>
#include <stdexcept>

#include "content/promotions.h"
#include "game/statics.h"
#include "platform/input/button.h"
#include "platform/input/hit_area.h"
#include "platform/net/curl_web_client.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "platform/render/sdl_renderer.h"
#include "support/faulty_feed.h"

namespace promo_test {

const eng::Bitmap& decodedPixels(const eng::ImageRef& img) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    const eng::Bitmap& px = img->pixels();
    // pixels() comes before the pending check, so the flag read belongs to this request. At the
    // time limit whatever is there is returned, and the test fails on its own expectation instead
    // of hanging.
    if (!img->pixelsPending || std::chrono::steady_clock::now() > until) return px;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}


using namespace std::chrono_literals;

std::string pngBytes(int w, int h, eng::Color c) {
  eng::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = b.pixel(x, y);
      // Channels run from 0 to 1, and the cast drops the fraction: 0.5 gives 127.
      p[0] = std::uint8_t(c.r * 255);
      p[1] = std::uint8_t(c.g * 255);
      p[2] = std::uint8_t(c.b * 255);
      p[3] = std::uint8_t(c.a * 255);
    }
  std::string png = eng::encodePng(b);
  EXPECT_FALSE(png.empty());
  return png;
}

std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
  return testing_support::FaultyFeed::plist(entries);
}

bool FixturePackages::hasLaunchIntent(std::string_view p) const {
  if (throws) throw std::runtime_error(" package manager gone");
  return fake_.hasLaunchIntent(p);
}

namespace {

// The button handler keeps a reference to `w`, so the world must outlive the scene. The stretched
// button makes sceneButtonPresses tell whether a tap got through to the scene.
void buildMinimalScene(eng::Scene& scene, PromoWorld& w) {
  eng::Node& camNode = scene.root().createChild("Main Camera");
  camNode.addComponent<eng::Camera>();
  camNode.addComponent<eng::AudioListener>();
  eng::Node& cv = scene.root().createChild("Canvas");
  cv.addComponent<eng::Canvas>();
  cv.addComponent<eng::CanvasScaler>().referenceResolution = {1280, 720};
  eng::Node& bg = cv.createChild("Backdrop");
  bg.setRect(eng::RectTransform::stretch());
  bg.addComponent<eng::ImageWidget>().color = eng::Color::rgb8(20, 90, 50);
  eng::Node& button = cv.createChild("SceneButton");
  button.setRect(eng::RectTransform::stretch());
  button.addComponent<eng::ImageWidget>().color = eng::Color::rgb8(20, 90, 50);
  button.addComponent<eng::Button>().onClick = [&w] { ++w.sceneButtonPresses; };
  eng::Node& sound = scene.root().createChild("MySounds");
  w.sceneSound = &sound.addComponent<eng::AudioSource>();
}

}  // namespace

PromoWorld::PromoWorld(bool realWeb, eng::Renderer* renderer, eng::AdNetworkSdk* sdk) {
  bg::resetAllStatics();
  eng::Services s = services.serviceSet();
  if (realWeb) {
    eng::WebSettings ws;
    // Both limits lie below stepUntil's default 10 s, so a stalled request fails while the test
    // still waits.
    ws.connectTimeoutMs = 3000;
    ws.totalTimeoutMs = 5000;
    curl = std::make_unique<IssuedWebClient>(eng::makeCurlWebClient(ws));
    s.web = curl.get();
  }
  s.packages = &packages;
  if (sdk) s.ads = sdk;
  s.renderer = renderer;
  services.screen.setSize(renderer ? renderer->width() : 1280, renderer ? renderer->height() : 720);
  engine = std::make_unique<eng::Engine>(s);
  engine->setScenes({{"Minimal", [this](eng::Scene& sc) { buildMinimalScene(sc, *this); }}});
  engine->loadScene(0);
  step();
}

PromoWorld::~PromoWorld() {
  // Nodes are torn down before the statics are cleared, so their teardown leaves nothing behind
  // for the next test.
  engine.reset();
  bg::resetAllStatics();
}

void PromoWorld::createPromotions(const std::string& feedUrl) {
  content::ensurePromotions(*engine, content::SceneOptions{feedUrl});
}

void PromoWorld::step(int frames) {
  for (int i = 0; i < frames; ++i) engine->step(1.0f / 60);
}

void PromoWorld::advance(float seconds) {
  // The small slack keeps rounding in the summed frame times from adding a frame: 0.5 s is meant
  // to be 30 steps.
  const double end = engine->time() + seconds - 1e-6;
  while (engine->time() < end) engine->step(1.0f / 60);
}

bool PromoWorld::stepUntil(const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    step();
    if (done()) return true;
    // Gives other threads real time to work; game time still runs ahead, 1/60 s for each pass of
    // little over 1 ms.
    std::this_thread::sleep_for(1ms);
  }
  return done();
}

void PromoWorld::tap(eng::Vec2 p) {
  engine->input().pushDown(p);
  engine->input().pushUp(p);
  step();
}

void PromoWorld::tapNode(const eng::Node& n) { tap(eng::screenPointOf(n)); }

void PromoWorld::pressBack() {
  engine->input().pushBack(true);
  engine->input().pushBack(false);
  step();
}

// Needs createPromotions() first, as the lookup result is dereferenced unchecked; banner() and
// panel() depend on it too.
eng::Node& PromoWorld::manager() { return *engine->persistentRoot().findChild("CP_AdsManager"); }

}  // namespace promo_test
