// The whole promotion fetch chain on documents and pictures the fuzzer writes: the feed fetcher,
// the advertisement manager and the ad-network adapter of a real run, in a headless engine whose
// web client is the scripted one, stepped at a fixed frame time (the clock is the frame count).
//
// The input is cut at every line "~~~~" into parts: part 0 answers the main feed, part 1 the
// banner feed (the address the main feed stored as "BannerLink"), part 2 the interstitial feed
// ("InterstitialLink"), and the parts after it answer the other addresses (the pictures) in the
// order they are first asked for. An address beyond the last part gets no reply, which the
// chain sees as a failed request. The screen is portrait when part 0 holds "Portrait"; the
// package "org.installed.game" counts as installed.
//
// Checked: nothing crashes or leaks, the chain always finishes, every address requested is http
// or https, and the manager's lists stay paired (each picture with the address it came from).

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "content/promotions.h"
#include "game/statics.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/device/ad_network_sdk.h"
#include "platform/device/analytics.h"
#include "platform/device/package_query.h"
#include "platform/device/random.h"
#include "platform/device/screen.h"
#include "platform/device/url_opener.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/net/scripted_web_client.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/canvas.h"
#include "promo/cp_ads_manager.h"
#include "promo/fetch_ads_data.h"

namespace {

constexpr std::string_view kSeparator = "\n~~~~\n";
const std::string kMainUrl = "https://feeds.example.org/main.plist";
// Far more frames than any chain the input can describe needs; a chain still running then is
// stuck.
constexpr int kMaxFrames = 200000;
// Frames with nothing left to do after the chain has finished (banner pictures, rotation).
constexpr int kQuietFrames = 30;

std::vector<std::string> splitParts(std::string_view in) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t cut = in.find(kSeparator);
    parts.emplace_back(in.substr(0, cut));
    if (cut == std::string_view::npos) return parts;
    in.remove_prefix(cut + kSeparator.size());
  }
}

bool isHttp(std::string_view url) {
  auto startsNoCase = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsNoCase("http://") || startsNoCase("https://");
}

// The services of a headless run, as the game's tests build them.
struct World {
  std::unique_ptr<eng::PrefsStore> prefs{eng::makeMemoryPrefs()};
  eng::ScriptedWebClient web;
  eng::RecordingUrlOpener urls;
  eng::FakePackageQuery packages;
  eng::Screen screen;
  eng::Random random{12345};
  eng::RecordingAnalytics analytics;
  eng::ScriptedAdNetworkSdk ads;
  eng::RecordingAudioBackend audio;
  std::unique_ptr<eng::Engine> engine;

  World() {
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
    engine = std::make_unique<eng::Engine>(s);
    // A camera with its listener and one sound: what the manager mutes while a promotion shows.
    engine->setScenes({{"Minimal", [](eng::Scene& sc) {
                          eng::Node& cam = sc.root().createChild("Main Camera");
                          cam.addComponent<eng::Camera>();
                          cam.addComponent<eng::AudioListener>();
                          sc.root().createChild("MySounds").addComponent<eng::AudioSource>();
                        }}});
    engine->loadScene(0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = splitParts({reinterpret_cast<const char*>(data), size});
  eng::LogCapture quiet;  // the chain logs every failure it meets
  bg::resetAllStatics();
  {
    World w;
    w.packages.installed.insert("org.installed.game");
    w.screen.setOrientation(parts[0].find("Portrait") != std::string::npos ? eng::Orientation::Portrait
                                                                          : eng::Orientation::LandscapeLeft);
    w.engine->step(1.0f / 60);
    content::ensurePromotions(*w.engine, content::SceneOptions{kMainUrl});
    eng::Node* fetcherNode = w.engine->persistentRoot().findChild("FetchAdsData");
    auto* fetcher = fetcherNode ? fetcherNode->getComponent<bg::FetchAdsData>() : nullptr;
    if (!fetcher) std::abort();

    std::size_t seen = 0, nextPicture = 3;
    std::set<std::string> answered;
    auto answerNewRequests = [&] {
      const std::vector<std::string>& requested = w.web.requested();
      for (; seen < requested.size(); ++seen) {
        const std::string& url = requested[seen];
        if (!isHttp(url)) std::abort();  // only http and https may ever be asked for
        if (!answered.insert(url).second) continue;
        std::size_t part;
        if (url == kMainUrl) {
          part = 0;
        } else if (url == w.prefs->getString("BannerLink")) {
          part = 1;
        } else if (url == w.prefs->getString("InterstitialLink")) {
          part = 2;
        } else {
          part = nextPicture++;
        }
        if (part < parts.size()) w.web.reply(url, parts[part]);
      }
    };

    int idle = 0, frames = 0;
    for (; frames < kMaxFrames && idle < kQuietFrames; ++frames) {
      answerNewRequests();
      w.engine->step(1.0f / 60);
      const bool waiting = w.web.pending() > 0;
      idle = (fetcher->finished() && !waiting) ? idle + 1 : 0;
      // With no request open the chain may be waiting for the decoder's thread.
      if (!waiting) std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    if (!fetcher->finished()) std::abort();  // the chain is stuck

    using M = bg::CP_AdsManager;
    if (M::interstitialPackages.size() != M::bgColorsList.size() ||
        M::interstitalLinks.size() > M::interstitialPackages.size() || M::bannerPackages.size() != M::bannerLinks.size() ||
        M::interstitialPictureUrls.size() != M::interstitalLinks.size())
      std::abort();
    for (const eng::ImageRef& picture : M::interstitalLinks)
      if (!picture) std::abort();  // a picture that does not decode still gives the placeholder
  }
  bg::resetAllStatics();
  return 0;
}
