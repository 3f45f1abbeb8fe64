#pragma once
// Shared pieces of the promotion tests: a loopback HTTP server that serves feed documents and
// pictures, PNG bytes of a given size and colour, property-list documents written the way feed
// authors write them, and a headless world with the promotions created in a minimal scene.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/net/web_client.h"
#include "support/feed_server.h"
#include "support/harness.h"

namespace promo_test {

// PNG bytes of a w x h picture in one colour (written by the engine's own PNG writer).
std::string pngBytes(int w, int h, eng::Color colour);

// The pixels of a picture as a frame drawing it would have them, once it has them: a kept
// picture's are decoded on the worker only (asking never waits), so this asks until they are
// there (for at most 10 s).
const eng::Bitmap& decodedPixels(const eng::ImageRef& img);

// A property-list document holding `entries` in order, every value written as <string>.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries);

// The loopback HTTP server of the promotion tests (see support/feed_server.h).
using FeedServer = testing_support::FeedServer;

// Passes requests on to another web client and records the addresses in the order the game
// issued them (a server sees them in the order its connections happen to arrive), and every
// response the game was handed.
class IssuedWebClient : public eng::WebClient {
 public:
  explicit IssuedWebClient(std::unique_ptr<eng::WebClient> inner) : inner_(std::move(inner)) {}
  eng::RequestId get(const std::string& url, eng::WebKind kind, Callback done) override {
    issued.push_back(url);
    return inner_->get(url, kind, [this, done = std::move(done)](const eng::WebResponse& r) {
      received.push_back(r);
      if (done) done(r);
    });
  }
  void cancel(eng::RequestId id) override { inner_->cancel(id); }
  void pump() override { inner_->pump(); }
  std::size_t pending() const override { return inner_->pending(); }
  std::vector<std::string> issued;
  std::vector<eng::WebResponse> received;

 private:
  std::unique_ptr<eng::WebClient> inner_;
};

// The package query of the world: the harness's fake, or one that raises an error.
class FixturePackages : public eng::PackageQuery {
 public:
  explicit FixturePackages(const eng::FakePackageQuery& f) : fake_(f) {}
  bool hasLaunchIntent(std::string_view p) const override;
  bool throws{false};

 private:
  const eng::FakePackageQuery& fake_;
};

// A headless engine with the test services (scripted or real web client), a minimal scene
// (a camera with an audio listener, a canvas with a button, an audio source) and, after
// createPromotions(), the promotions of content::ensurePromotions.
struct PromoWorld {
  explicit PromoWorld(bool realWeb = false, eng::Renderer* renderer = nullptr, eng::AdNetworkSdk* sdk = nullptr);
  ~PromoWorld();

  void createPromotions(const std::string& feedUrl);
  void step(int frames = 1);
  void advance(float seconds);
  // Steps (pacing to real time a little) until `done` holds or `seconds` of wall time pass.
  bool stepUntil(const std::function<bool()>& done, double seconds = 10);
  void tap(eng::Vec2 screenPoint);
  void tapNode(const eng::Node& n);
  void pressBack();  // the back key goes down and up in the next frame

  eng::Node& manager();
  eng::Node& banner() { return *manager().child(1); }
  eng::Node& panel() { return *manager().child(2); }

  testing_support::Harness services{false};
  FixturePackages packages{services.packages};
  std::unique_ptr<IssuedWebClient> curl;  // the real client, when asked for
  std::unique_ptr<eng::Engine> engine;
  eng::AudioSource* sceneSound{nullptr};  // set once the minimal scene is built
  int sceneButtonPresses{0};
};

}  // namespace promo_test
