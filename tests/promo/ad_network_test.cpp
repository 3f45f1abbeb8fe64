// The ad-network adapter against a scripted SDK: what it asks of the SDK at start, how the two
// flags follow the SDK's events, and the consent it passes on.

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/device/ad_network_sdk.h"
#include "promo/app_controller_ads.h"
#include "promo/network_ads_adapter.h"
#include "promo/promo_fixture.h"

namespace {

using bg::AppControllerAds;
using bg::NetworkAdsAdapter;
using eng::AdEvent;
using eng::AdFormat;

// The constructor only builds and adopts the node. The adapter makes its first SDK calls in the
// first step(), so a test can still change preferences or call the adapter before it starts.
struct AdapterWorld : promo_test::PromoWorld {
  NetworkAdsAdapter* adapter{nullptr};
  AdapterWorld() {
    auto n = std::make_unique<eng::Node>("NetworkAdsAdapter");
    // The node owns the component. Moving the unique_ptr into the persistent root hands over the
    // node without relocating it, so this raw pointer stays valid after the adoption.
    adapter = &n->addComponent<NetworkAdsAdapter>();
    adapter->appId = "app-1";
    adapter->banner_ID = "unit-banner";
    adapter->inter_ID = "unit-inter";
    adapter->rewarded_ID = "unit-video";
    engine->persistentRoot().adoptChild(std::move(n));
  }
  // Queues one SDK event and runs a step so that the adapter has received it on return.
  // Consecutive calls therefore reach the adapter in separate steps, in call order.
  void event(AdFormat f, AdEvent e, std::string message = {}) {
    services.ads.queued.push_back({f, e, std::move(message)});
    step();
  }
};

TEST(AdNetworkAdapter, StartLoadsBannerInterstitialAndVideoThenTellsTheRecordedConsent) {
  AdapterWorld w;
  // The static handle is already set before the first step, so other code can find the adapter
  // before it has started.
  EXPECT_EQ(NetworkAdsAdapter::adNetwork.get(), w.adapter);
  EXPECT_TRUE(w.services.ads.calls.empty()) << "nothing is asked of the SDK before the scene starts";
  w.step();
  // The whole list is compared, so order matters and an additional call would fail the test.
  // Consent comes last, and it is the non-personalized one because "Accepted" was not set in this
  // world.
  EXPECT_EQ(w.services.ads.calls,
            (std::vector<std::string>{"initialize app-1", "load banner unit-banner", "load interstitial unit-inter",
                                      "load rewarded unit-video", "consent non-personalized"}));
  EXPECT_FALSE(AppControllerAds::isNetworkBannerShowing);
  EXPECT_FALSE(AppControllerAds::isNetworkIntLoading);
}

TEST(AdNetworkAdapter, ConsentFollowsTheAcceptedPreferenceWheneverItChanges) {
  AdapterWorld w;
  // Set before the first step, so the start itself already reports the personalized consent.
  w.services.prefs->setInt("Accepted", 1);
  w.step();
  EXPECT_EQ(w.services.ads.calls.back(), "consent personalized");
  // The number of calls is compared because a repeated "consent personalized" would leave back()
  // unchanged and go unnoticed.
  const std::size_t before = w.services.ads.calls.size();
  w.step(3);
  EXPECT_EQ(w.services.ads.calls.size(), before) << "an unchanged answer is not repeated";
  // This also removes "Accepted". A missing answer must count as a refusal, so the adapter has to
  // withdraw the personalized consent in the next step.
  w.services.prefs->deleteAll();  // a statistics reset deletes the whole store
  w.step();
  EXPECT_EQ(w.services.ads.calls.back(), "consent non-personalized");
}

TEST(AdNetworkAdapter, BannerCallsDoNothingToTheSdkBeforeTheBannerExists) {
  AdapterWorld w;  // created, not yet started
  w.adapter->HideNetworkBanner();
  w.adapter->ShowNetworkBanner();
  EXPECT_TRUE(w.services.ads.calls.empty());
  // The flag ends up true although nothing reached the SDK: at this point it records that a banner
  // was asked for, not that one is on screen.
  EXPECT_TRUE(AppControllerAds::isNetworkBannerShowing);
}

// One row of the flag table. The events are delivered one by one after the start; the two last
// fields are the flag values expected once all of them have been handled.
struct FlagCase {
  const char* name;
  std::vector<std::pair<AdFormat, AdEvent>> events;  // after start
  bool showInterstitialFirst;
  bool bannerShowing;
  bool intLoading;
};
// Cases print as their names, so test names stay the same from build to build.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class AdNetworkFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(AdNetworkFlags, FollowTheSdkEvents) {
  const FlagCase& c = GetParam();
  AdapterWorld w;
  w.step();
  // Showing raises the loading flag, so the interstitial rows begin with it true and can tell an
  // event that clears it from one that leaves it alone.
  if (c.showInterstitialFirst) {
    w.adapter->ShowInterstitial();
    EXPECT_TRUE(AppControllerAds::isNetworkIntLoading);
    EXPECT_EQ(w.services.ads.calls.back(), "load interstitial unit-inter") << "the next interstitial is loaded at once";
  }
  // The same message goes with each event, not just with failures, so an event's effect on the
  // flags must come from its format and kind.
  for (auto [f, e] : c.events) w.event(f, e, "sdk says no");
  EXPECT_EQ(AppControllerAds::isNetworkBannerShowing, c.bannerShowing);
  EXPECT_EQ(AppControllerAds::isNetworkIntLoading, c.intLoading);
}

// For the banner, Loaded raises the flag and FailedToLoad lowers it, while Closed leaves it as it
// was. For a shown interstitial, Opened, Closed and FailedToLoad each end the loading state;
// Loaded and LeftApplication do not. The rewarded row starts with the loading flag true and
// expects it to remain so, which shows that its Closed is not mistaken for an interstitial's.
INSTANTIATE_TEST_SUITE_P(
    Events, AdNetworkFlags,
    testing::Values(
        FlagCase{"NoEventLeavesBothFalse", {}, false, false, false},
        FlagCase{"BannerLoadedIsOnScreen", {{AdFormat::Banner, AdEvent::Loaded}}, false, true, false},
        FlagCase{"BannerFailingAfterLoadingIsOff",
                 {{AdFormat::Banner, AdEvent::Loaded}, {AdFormat::Banner, AdEvent::FailedToLoad}}, false, false, false},
        FlagCase{"BannerClosedLeavesTheFlag", {{AdFormat::Banner, AdEvent::Loaded}, {AdFormat::Banner, AdEvent::Closed}},
                 false, true, false},
        FlagCase{"ShownInterstitialIsLoadingUntilItReports", {}, true, false, true},
        FlagCase{"InterstitialLoadedDoesNotClearLoading", {{AdFormat::Interstitial, AdEvent::Loaded}}, true, false, true},
        FlagCase{"InterstitialOpenedClearsLoading", {{AdFormat::Interstitial, AdEvent::Opened}}, true, false, false},
        FlagCase{"InterstitialClosedClearsLoading", {{AdFormat::Interstitial, AdEvent::Closed}}, true, false, false},
        FlagCase{"InterstitialFailedClearsLoading", {{AdFormat::Interstitial, AdEvent::FailedToLoad}}, true, false, false},
        FlagCase{"InterstitialLeftApplicationKeepsLoading", {{AdFormat::Interstitial, AdEvent::LeftApplication}}, true,
                 false, true},
        FlagCase{"RewardedEventsTouchNoFlag",
                 {{AdFormat::RewardedVideo, AdEvent::Loaded}, {AdFormat::RewardedVideo, AdEvent::Closed}}, true, false,
                 true}),
    [](const testing::TestParamInfo<FlagCase>& i) { return std::string(i.param.name); });

TEST(AdNetworkAdapter, OnTheDesktopEveryLoadFailsAndBothFlagsStayFalse) {
  // Declared before the world, which keeps only a raw pointer to it: locals are destroyed in
  // reverse order, so the SDK outlives the world that uses it.
  auto desktop = eng::makeDesktopAdNetworkSdk();
  promo_test::PromoWorld w(false, nullptr, desktop.get());
  auto n = std::make_unique<eng::Node>("NetworkAdsAdapter");
  n->addComponent<NetworkAdsAdapter>();
  w.engine->persistentRoot().adoptChild(std::move(n));
  // Several steps leave room for the start, for the load calls and for their failures to come back
  // as events.
  w.step(5);
  EXPECT_FALSE(AppControllerAds::isNetworkBannerShowing);
  EXPECT_FALSE(AppControllerAds::isNetworkIntLoading);
  EXPECT_FALSE(NetworkAdsAdapter::adNetwork->InterstitialLoaded());
}

}  // namespace
