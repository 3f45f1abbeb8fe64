// Network faults against a real loopback server, one table: each case breaks one part of the
// promotion feed (the main feed, the banner feed, the interstitial feed, a banner picture or
// the full-screen picture) in one way a network can, and runs the real scenes headless with the
// real curl client, from the main menu into two whole games played through the controls.
//
// For every case: the feature the broken part feeds stays off (no banner, no full-screen
// promotion) or shows the placeholder picture, as the failure rules say; the log line the
// rules give is written; everything the other parts feed works as usual; the scripted player
// gets through the menus and plays on; and nothing read from the local disk ever reaches the
// game. The longest frame of each case is measured by bench/promo (--faults), not here.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "app/autoplay.h"
#include "content/scenes.h"
#include "game/scene_index.h"
#include "game/statics.h"
#include "platform/log/log.h"
#include "platform/render/graphics.h"
#include "promo/cp_ads_manager.h"
#include "promo/fetch_ads_data.h"
#include "promo/promo_fixture.h"
#include "promo/promo_picture.h"
#include "support/faulty_feed.h"
#include "support/harness.h"
#include "ui/quit_app.h"

namespace testing_support {
// Cases print as their names, so test names stay the same from build to build.
void PrintTo(const FaultyFeed::Case& c, std::ostream* os) { *os << c.name; }
}  // namespace testing_support

namespace {

using testing_support::FaultyFeed;
using testing_support::FeedFault;
using testing_support::FeedPart;
using Ads = bg::CP_AdsManager;
using namespace std::chrono_literals;

// What a working part gives, what a broken one leaves.
enum class Shown { Nothing, Picture, Placeholder };

Shown bannerAfter(FeedPart broken) {
  switch (broken) {
    case FeedPart::MainFeed:
    case FeedPart::BannerFeed: return Shown::Nothing;
    case FeedPart::BannerPicture: return Shown::Placeholder;
    default: return Shown::Picture;
  }
}

Shown promotionAfter(FeedPart broken) {
  switch (broken) {
    case FeedPart::MainFeed:
    case FeedPart::InterstitialFeed: return Shown::Nothing;
    case FeedPart::InterstitialPicture: return Shown::Placeholder;
    default: return Shown::Picture;
  }
}

// How the web client's error text for each fault begins.
std::string errorStart(FeedFault f) {
  switch (f) {
    case FeedFault::Refused: return "Failed to connect to 127.0.0.1";
    case FeedFault::ResetMidBody: return "Recv failure: Connection reset by peer";
    case FeedFault::NotFound: return "HTTP 404";
    case FeedFault::ServerError: return "HTTP 500";
    case FeedFault::SlowerThanTheTimeouts: return "Operation timed out after";
    case FeedFault::OverCapWithLength:
    case FeedFault::OverCapChunked: return "body larger than " + std::to_string(FaultyFeed::webSettings().maxBodyBytes) + " bytes";
    case FeedFault::RedirectLoop: return "Maximum (5) redirects followed";
    case FeedFault::RedirectToFile: return "Protocol \"file\" not supported";
    default: return "";
  }
}

// Why the decoder refused a body of each picture fault (a failed request leaves no body at all).
std::string placeholderReason(FeedFault f) {
  switch (f) {
    case FeedFault::TruncatedPicture: return "the picture does not decode";
    case FeedFault::HugeDeclaredPicture: return "the picture declares more than 4096 pixels on a side";
    default: return "not a PNG, JPEG, GIF or BMP picture";
  }
}

std::string firstLineOf(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The real scenes on the headless test services, with the real web client (at the cases'
// settings) and the feed at `feedUrl`, starting in the main menu.
struct GameWorld {
  testing_support::Harness services{false};
  promo_test::IssuedWebClient web{eng::makeCurlWebClient(FaultyFeed::webSettings())};
  std::unique_ptr<eng::Engine> engine;

  explicit GameWorld(const std::string& feedUrl) {
    bg::resetAllStatics();
    bg::QuitAPP::interstitialShowed = nullptr;
    eng::Services s = services.serviceSet();
    s.web = &web;
    services.screen.setSize(1280, 720);
    engine = std::make_unique<eng::Engine>(s);
    content::SceneOptions so;
    so.feedUrl = feedUrl;
    engine->setScenes(content::makeSceneTable(so));
    engine->loadScene(bg::SceneIndex::MainMenu);
  }
  ~GameWorld() {
    engine.reset();
    bg::QuitAPP::interstitialShowed = nullptr;
    bg::resetAllStatics();
  }

  bg::FetchAdsData* fetcher() {
    eng::Node* n = engine->persistentRoot().findChild("FetchAdsData");
    return n ? n->getComponent<bg::FetchAdsData>() : nullptr;
  }
  int networkInterstitialLoads() const {
    return static_cast<int>(std::count_if(services.ads.calls.begin(), services.ads.calls.end(),
                                          [](const std::string& call) { return call.rfind("load interstitial", 0) == 0; }));
  }
};

class NetworkFault : public testing::TestWithParam<FaultyFeed::Case> {};

TEST_P(NetworkFault, BreaksOnlyWhatItsPartFeedsAndPlayGoesOn) {
  const FaultyFeed::Case& c = GetParam();
  testing_support::FeedServer server;
  ASSERT_TRUE(server.ok());
  const FaultyFeed feed(server, c.fault, c.part);
  eng::LogCapture log;
  GameWorld w(feed.mainUrl());
  std::ostringstream played;
  app::Autoplay player(2, 11, played);
  auto frame = [&](float dt) {
    w.engine->step(dt);
    player.afterFrame(*w.engine);
  };

  const Shown banner = bannerAfter(c.part), promotion = promotionAfter(c.part);
  frame(1.0f / 60);
  Ads* manager = Ads::cp.get();
  ASSERT_TRUE(manager && w.fetcher()) << "the scene table created the promotions";
  eng::Node& bannerNode = *manager->bannerNode();

  // The fault plays out in real time while the player goes through the menus: wait (with a
  // generous limit) until the fetch is over, the network quiet and every feature that should
  // come up has come up. Nothing can arrive later: no request is left.
  auto settled = [&] {
    return w.fetcher()->finished() && w.web.pending() == 0 &&
           (banner == Shown::Nothing || (bannerNode.activeSelf() && Ads::LoadedBanner)) &&
           (promotion == Shown::Nothing || Ads::LoadedInst);
  };
  const auto limit = std::chrono::steady_clock::now() + 30s;
  while (!settled() && std::chrono::steady_clock::now() < limit) {
    frame(1.0f / 60);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(settled()) << "the promotions did not settle within 30 s";
  for (int i = 0; i < 5; ++i) frame(1.0f / 60);

  // The banner: off, or up with banner picture A (or the placeholder for it), B waiting next.
  auto* bannerImage = bannerNode.getComponent<eng::ImageWidget>();
  if (banner == Shown::Nothing) {
    EXPECT_FALSE(bannerNode.activeSelf());
    EXPECT_TRUE(Ads::bannerPackages.empty());
    EXPECT_FALSE(Ads::LoadedBanner);
  } else {
    EXPECT_TRUE(bannerNode.activeSelf());
    ASSERT_TRUE(bannerImage && bannerImage->image);
    if (banner == Shown::Placeholder) {
      EXPECT_EQ(bannerImage->image, bg::PromoPicture::placeholder());
    } else {
      EXPECT_EQ(bannerImage->image->pixels().width, FaultyFeed::kBannerAWidth);
      EXPECT_EQ(bannerImage->image->pixels().height, FaultyFeed::kBannerAHeight);
    }
    ASSERT_TRUE(Ads::LoadedBanner);
    EXPECT_EQ(Ads::LoadedBanner->pixels().width, FaultyFeed::kBannerBWidth) << "banner picture B waits next";
    EXPECT_EQ(Ads::bannerPackages, (std::vector<std::string>{"game.alpha", "game.gamma"}));
  }
  // The full-screen promotion: nothing prepared, or picture C (or the placeholder) ready.
  if (promotion == Shown::Nothing) {
    EXPECT_TRUE(Ads::interstitialPackages.empty());
    EXPECT_TRUE(Ads::interstitalLinks.empty());
    EXPECT_FALSE(Ads::LoadedInst);
  } else {
    ASSERT_TRUE(Ads::LoadedInst);
    if (promotion == Shown::Placeholder) {
      EXPECT_EQ(Ads::LoadedInst, bg::PromoPicture::placeholder());
    } else {
      EXPECT_EQ(promo_test::decodedPixels(Ads::LoadedInst).width, FaultyFeed::kPictureCWidth);
      EXPECT_EQ(promo_test::decodedPixels(Ads::LoadedInst).height, FaultyFeed::kPictureCHeight);
    }
    EXPECT_EQ(Ads::interstitialPackages, (std::vector<std::string>{"game.alpha"}));
  }

  // The log lines of the failure rules: the main feed's and the interstitial feed's errors
  // with the web client's reason (and the address), nothing for the banner feed; a picture
  // that gave the placeholder says why.
  auto lineStarting = [&](const std::string& start) -> std::string {
    for (const std::string& l : log.lines())
      if (l.rfind(start, 0) == 0) return l;
    return {};
  };
  const std::string mainLine = lineStarting("Interstial");
  const std::string interLine = lineStarting("Interstitial ERROR:");
  if (c.part == FeedPart::MainFeed) {
    EXPECT_EQ(mainLine.rfind("Interstial" + errorStart(c.fault), 0), 0u) << "logged: '" << mainLine << "'";
    EXPECT_EQ(w.web.issued, (std::vector<std::string>{feed.mainUrl()})) << "nothing after the main feed is requested";
  } else {
    EXPECT_EQ(mainLine, "");
  }
  if (c.part == FeedPart::InterstitialFeed) {
    EXPECT_EQ(interLine.rfind("Interstitial ERROR:" + errorStart(c.fault), 0), 0u) << "logged: '" << interLine << "'";
    const std::string tail = "   " + feed.brokenUrl();
    EXPECT_TRUE(interLine.size() > tail.size() && interLine.compare(interLine.size() - tail.size(), tail.size(), tail) == 0)
        << "the line ends with three spaces and the address: '" << interLine << "'";
  } else {
    EXPECT_EQ(interLine, "");
  }
  if (banner == Shown::Placeholder || promotion == Shown::Placeholder) {
    EXPECT_TRUE(log.contains("promotion picture replaced by a placeholder: " + placeholderReason(c.fault)));
  }

  // Nothing of the local disk reached the game: the redirect to file: was not followed.
  const std::string passwd = firstLineOf("/etc/passwd");
  for (const eng::WebResponse& r : w.web.received) {
    if (!passwd.empty()) {
      EXPECT_EQ(r.body.find(passwd), std::string::npos) << r.url << " carried a local file";
    }
    const bool pictureFault = c.fault == FeedFault::TruncatedPicture || c.fault == FeedFault::GarbagePicture ||
                              c.fault == FeedFault::HugeDeclaredPicture;
    if (r.url == feed.brokenUrl() && !pictureFault) {
      EXPECT_FALSE(r.ok) << r.url << " was answered as a success";
    }
  }

  // Play on: two whole games through the controls. After the first, the end of the game asks
  // for a full-screen advertisement: the player meets the promotion (and closes it) when
  // there is one, else the request goes to the ad network.
  const int loadsBefore = w.networkInterstitialLoads();
  eng::ImageRef shownPicture;
  for (int i = 0; i < 200000 && !player.finished(); ++i) {
    frame(0.25f);
    eng::Node* panel = manager->interstitialPanel();
    if (!shownPicture && panel && panel->activeInHierarchy())
      shownPicture = panel->child(0)->getComponent<eng::ImageWidget>()->overrideImage;
  }
  ASSERT_FALSE(player.failed()) << player.failure();
  ASSERT_EQ(player.gamesDone(), 2) << played.str();
  EXPECT_EQ(w.engine->activeSceneIndex(), bg::SceneIndex::Game);
  EXPECT_FALSE(w.engine->quitRequested());
  if (promotion == Shown::Nothing) {
    EXPECT_EQ(player.promotionsClosed(), 0);
    EXPECT_GT(w.networkInterstitialLoads(), loadsBefore) << "the end of the game asked the ad network";
  } else {
    EXPECT_GE(player.promotionsClosed(), 1);
    ASSERT_TRUE(shownPicture);
    if (promotion == Shown::Placeholder) {
      EXPECT_EQ(shownPicture, bg::PromoPicture::placeholder());
    } else {
      EXPECT_EQ(shownPicture->pixels().width, FaultyFeed::kPictureCWidth);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NetworkFault, testing::ValuesIn(FaultyFeed::cases()),
                         [](const testing::TestParamInfo<FaultyFeed::Case>& i) { return i.param.name; });

}  // namespace
