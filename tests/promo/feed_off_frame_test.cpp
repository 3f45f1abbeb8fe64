// The feed is read without holding up frames: each document is read on the picture worker and
// its result taken in a later frame, and a feed of many games is examined a slice of entries a
// frame. What is read is the same; only the frames it lands in differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/image_decoder.h"
#include "promo/cp_ads_manager.h"
#include "promo/promo_fixture.h"

namespace {

using Ads = bg::CP_AdsManager;
using promo_test::plist;
using promo_test::PromoWorld;

const std::string kHost = "http://feeds.test/";

std::vector<std::pair<std::string, std::string>> manyGames(int n, bool banner) {
  std::vector<std::pair<std::string, std::string>> e{{"NumberOfGames", std::to_string(n)}, {"BannerRefreshTime", "20"},
                                                     {"IntCrossPromoFirst", "true"}, {"Repeat", "true"}};
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    e.push_back({"Game" + k, "game.g" + k});
    e.push_back({"Category" + k, (banner || i + 1 == n) ? "board" : "racing"});
    e.push_back({"landBannerImage" + k, kHost + "b" + k + ".png"});
    e.push_back({"PortBannerImage" + k, kHost + "b" + k + ".png"});
    e.push_back({"BgColor" + k, "#204060"});
    e.push_back({"landIntImage" + k, kHost + "i" + k + ".png"});
    e.push_back({"PortIntImage" + k, kHost + "i" + k + ".png"});
  }
  return e;
}

TEST(FeedOffFrame, ADocumentIsReadOnTheWorkerAndAppliedInALaterFrame) {
  PromoWorld w;
  w.services.web.reply(kHost + "main.plist",
                       plist({{"InterstitialLinks", kHost + "int.plist"}, {"BannerLinks", kHost + "banner.plist"}}));
  // The worker is busy with something else: nothing of the document may be applied meanwhile,
  // however many frames go by (the frame loop never waits for the worker).
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  const auto busy = eng::ImageDecoder::shared().submitWork([opened] { opened.wait(); });
  w.createPromotions(kHost + "main.plist");
  w.step(30);
  EXPECT_FALSE(w.services.prefs->hasKey("InterstitialLink"));
  gate.set_value();
  ASSERT_TRUE(w.stepUntil([&] { return w.services.prefs->hasKey("BannerLink"); }));
  EXPECT_EQ(w.services.prefs->getString("InterstitialLink"), kHost + "int.plist");
  EXPECT_TRUE(busy->done());
}

TEST(FeedOffFrame, AFeedOfManyGamesIsExaminedASliceAFrame) {
  PromoWorld w;
  constexpr int kGames = 1000;
  w.services.web.reply(kHost + "main.plist",
                       plist({{"InterstitialLinks", kHost + "int.plist"}, {"BannerLinks", kHost + "banner.plist"}}));
  w.services.web.reply(kHost + "banner.plist", plist(manyGames(kGames, true)));
  w.services.web.reply(kHost + "int.plist", plist(manyGames(kGames, false)));
  w.services.web.reply(kHost + "i" + std::to_string(kGames - 1) + ".png",
                       promo_test::pngBytes(60, 40, eng::Color::rgb8(20, 40, 60)));
  w.createPromotions(kHost + "main.plist");
  std::size_t most = 0, before = 0;
  ASSERT_TRUE(w.stepUntil([&] {
    const std::size_t now = Ads::bannerPackages.size();
    most = std::max(most, now - before);
    before = now;
    return !Ads::interstitalLinks.empty();
  }));
  EXPECT_EQ(Ads::bannerPackages.size(), std::size_t(kGames)) << "every banner game is read";
  EXPECT_LE(most, 200u) << "no frame examines more than a slice of the banner feed";
  EXPECT_EQ(Ads::interstitialPackages, (std::vector<std::string>{"game.g" + std::to_string(kGames - 1)}))
      << "the walk passed over the skipped entries to the last one";
}

}  // namespace
