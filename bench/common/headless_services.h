#pragma once
// The world the frame benchmarks run the real scenes in: an off-screen platform of a given size
// and the engine's test services (memory preferences, a scripted ad network, silent audio,
// recording analytics and URL opener, a fake package query, a seeded random source) with the
// real web client, so that a feed can be read from a loopback server.

#include <cstdint>
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/device/ad_network_sdk.h"
#include "platform/device/analytics.h"
#include "platform/device/package_query.h"
#include "platform/device/random.h"
#include "platform/device/screen.h"
#include "platform/device/url_opener.h"
#include "platform/engine.h"
#include "platform/net/web_client.h"
#include "platform/prefs/prefs_store.h"
#include "platform/runtime/platform.h"

namespace benchsupport {

struct HeadlessServices {
  HeadlessServices(int width, int height, std::uint64_t seed) : random(seed) {
    eng::PlatformOptions po;
    po.headless = true;
    po.width = width;
    po.height = height;
    platform = eng::Platform::create(po);
    screen.setSize(width, height);
  }

  // False when the off-screen platform could not start (its reason is logged).
  bool ok() const { return platform != nullptr; }

  // The services for an engine drawing with `renderer` (null: nothing is drawn).
  eng::Services services(eng::Renderer* renderer) {
    return eng::Services{prefs.get(), web.get(), &urls,  &packages, &screen,
                         &random,     &analytics, &ads,  &audio,    renderer};
  }

  std::unique_ptr<eng::Platform> platform;
  std::unique_ptr<eng::PrefsStore> prefs = eng::makeMemoryPrefs();
  eng::ScriptedAdNetworkSdk ads;
  eng::NullAudioBackend audio;
  eng::RecordingAnalytics analytics;
  eng::RecordingUrlOpener urls;
  eng::FakePackageQuery packages;
  eng::Screen screen;
  eng::Random random;
  std::unique_ptr<eng::WebClient> web = eng::makeCurlWebClient();
};

}  // namespace benchsupport
