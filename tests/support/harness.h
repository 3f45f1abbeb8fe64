#pragma once
// A headless engine for tests: in-memory preferences, recording audio / analytics / URLs,
// scripted web and ad SDK, a seeded random source and a null renderer. Steps frames at a fixed
// delta and pushes scripted presses through the same input path as the platform.

#include <memory>

#include "platform/engine.h"
#include "platform/input/hit_area.h"
#include "platform/net/scripted_web_client.h"
#include "platform/render/canvas.h"

namespace testing_support {

struct Harness {
  std::unique_ptr<eng::PrefsStore> prefs{eng::makeMemoryPrefs()};
  eng::ScriptedWebClient web;
  eng::RecordingUrlOpener urls;
  eng::FakePackageQuery packages;
  eng::Screen screen;
  eng::Random random{12345};
  eng::RecordingAnalytics analytics;
  eng::ScriptedAdNetworkSdk ads;
  eng::RecordingAudioBackend audio;
  eng::NullRenderer renderer{1280, 720};
  std::unique_ptr<eng::Engine> engine;

  explicit Harness(bool withRenderer = true) {
    engine = std::make_unique<eng::Engine>(serviceSet(withRenderer ? &renderer : nullptr));
  }

  // Every stand-in above, for a test that builds an engine of its own (another renderer, web
  // client or screen size): it replaces the fields it needs and keeps the rest.
  eng::Services serviceSet(eng::Renderer* withRenderer = nullptr) {
    eng::Services s;
    s.prefs = prefs.get();
    s.web = &web;
    s.urls = &urls;
    s.packages = &packages;
    s.screen = &screen;
    s.random = &random;
    s.analytics = &analytics;
    s.ads = &ads;
    s.audio = &audio;
    s.renderer = withRenderer;
    return s;
  }

  static constexpr float kDt = 1.0f / 60.0f;
  void step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine->step(dt);
  }
  // Steps until `seconds` of engine time have passed.
  void advance(float seconds, float dt = kDt) {
    const double end = engine->time() + seconds - 1e-6;
    while (engine->time() < end) engine->step(dt);
  }
  // A press and release at a screen point, delivered in the next frame.
  void tap(eng::Vec2 screenPoint) {
    engine->input().pushDown(screenPoint);
    engine->input().pushUp(screenPoint);
    step();
  }
  // Taps the centre of a node's on-screen rectangle (UI node or world node with a HitArea).
  void tapNode(const eng::Node& n);
  // A press at `from`, then `frames` equal moves to `to` (one per frame), then `holdFrames`
  // frames held still there, then (with `release`) the release at `to` in the next frame. Few
  // frames and no hold make a flick; a hold lets the speed die first.
  void drag(eng::Vec2 from, eng::Vec2 to, int frames = 10, int holdFrames = 0, bool release = true);
  // The pointer moves to `at` and the wheel turns by `notches` (y > 0 away from the user), in the
  // next frame.
  void wheel(eng::Vec2 at, eng::Vec2 notches);
};

// Centre of a node on screen (canvas or world space).
eng::Vec2 screenCentreOf(const eng::Node& n);

}  // namespace testing_support
