// The triggers that ask for a full-screen advertisement and the order of preference between
// the game's own promotion and the ad network's interstitial; the rating dialog operations.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>

#include "game/app_controller_back_gammon.h"
#include "platform/log/log.h"
#include "promo/app_controller_ads.h"
#include "promo/cp_ads_manager.h"
#include "promo/game_loop_end_ads.h"
#include "promo/main_menu_ads.h"
#include "promo/network_ads_adapter.h"
#include "promo/promo_fixture.h"
#include "promo/promo_picture.h"

namespace {

using Ads = bg::CP_AdsManager;

// Promotions with no feed, one full-screen promotion put in the lists by hand, and an
// end-of-game node carrying the trigger.
struct TriggerWorld : promo_test::PromoWorld {
  eng::Node* gameOver{nullptr};
  TriggerWorld() {
    createPromotions("");
    step(3);  // the adapter has started; the empty feed has failed
    // The three lists are parallel: index 0 in each describes the same promotion, and the total
    // has to agree with their length. Changing one of them means changing all four.
    Ads::interstitialPackages = {"game.alpha"};
    Ads::bgColorsList = {"#204060"};
    Ads::interstitalLinks = {bg::PromoPicture::placeholder()};
    Ads::totalInterstitialLinks = 1;
    gameOver = &engine->activeScene()->root().createChild("GameOverDialog");
    // Switched off before the trigger is added, so that building the world does not itself count
    // as an end of game.
    gameOver->setActive(false);
    gameOver->addComponent<bg::GameLoopEndAds>();
  }
  // The trigger reacts to the node becoming active, so the node is switched off first; otherwise a
  // second call would find it active already and change nothing. The reaction happens inside
  // setActive, which is why tests can check the result without a step in between.
  void endGame() {
    gameOver->setActive(false);
    gameOver->setActive(true);
  }
  // Matches whole recorded calls, not prefixes. No unit id is set in this world, so the load call
  // is searched for as "load interstitial " with its trailing blank.
  int count(const std::string& call) const {
    return int(std::count(services.ads.calls.begin(), services.ads.calls.end(), call));
  }
};

// The stored preference text and the two readiness flags are the input. The other four fields are
// what must hold straight after one end of game.
struct OrderCase {
  const char* name;
  const char* cpf;
  bool customReady, networkReady;
  bool customShown, networkShown, customPreparedAfter, networkLoadRequested;
};
// Cases print as their names, so test names stay the same from build to build.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class AdOrderOfPreference : public testing::TestWithParam<OrderCase> {};

TEST_P(AdOrderOfPreference, ShowsAndRequestsAsTheStoredPreferenceSays) {
  const OrderCase& c = GetParam();
  TriggerWorld w;
  w.services.prefs->setString("CPF", c.cpf);
  // The custom promotion counts as ready when LoadedInst holds a picture. If it is left null, the
  // lists are still filled, so the manager has something to prepare from.
  if (c.customReady) Ads::LoadedInst = Ads::interstitalLinks[0];
  w.services.ads.loaded[int(eng::AdFormat::Interstitial)] = c.networkReady;
  // The adapter's start has already requested an interstitial, so only growth beyond this number
  // can be credited to the trigger.
  const int loadsBefore = w.count("load interstitial ");

  w.endGame();

  EXPECT_EQ(Ads::InterstitialShowed, c.customShown);
  EXPECT_EQ(w.panel().activeSelf(), c.customShown);
  EXPECT_EQ(w.count("show interstitial"), c.networkShown ? 1 : 0);
  // Showing the custom promotion uses up LoadedInst, so it is null afterwards. It stays set when
  // the network interstitial was shown instead, and it gets filled when the trigger had to prepare
  // a promotion.
  EXPECT_EQ(Ads::LoadedInst != nullptr, c.customPreparedAfter);
  EXPECT_EQ(w.count("load interstitial ") > loadsBefore, c.networkLoadRequested);
}

// Only the exact text "true" puts the custom promotion first; "", "True" and "false" all mean
// network first. The order is not symmetrical: with custom first and neither ready, both are
// requested, but with network first and neither ready LoadedInst stays null and only the network
// is asked. In the fourth row the custom promotion was ready and is simply left untouched.
INSTANTIATE_TEST_SUITE_P(
    SixCases, AdOrderOfPreference,
    testing::Values(OrderCase{"CustomFirstAndReadyShowsTheCustomPromotion", "true", true, true, true, false, false, false},
                    OrderCase{"CustomFirstNotReadyShowsAReadyNetworkInterstitial", "true", false, true, false, true, true,
                              true},
                    OrderCase{"CustomFirstNeitherReadyRequestsBoth", "true", false, false, false, false, true, true},
                    OrderCase{"NetworkFirstAndReadyShowsTheNetworkInterstitial", "", true, true, false, true, true, true},
                    OrderCase{"NetworkFirstNotReadyFallsBackToTheCustomPromotion", "True", true, false, true, false,
                              false, true},
                    OrderCase{"NetworkFirstNeitherReadyRequestsOnlyTheNetwork", "false", false, false, false, false,
                              false, true}),
    [](const testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

TEST(AdTriggers, EveryEndOfGameAsksAgain) {
  TriggerWorld w;
  w.services.ads.loaded[int(eng::AdFormat::Interstitial)] = true;
  eng::LogCapture log;
  for (int game = 0; game < 3; ++game) {
    w.endGame();
    // The Closed event clears the loading flag that the show has raised. Without it the next end
    // of game would only request an interstitial, and the count would stop at 1.
    w.services.ads.queued.push_back({eng::AdFormat::Interstitial, eng::AdEvent::Closed, ""});
    w.step();
  }
  EXPECT_EQ(w.count("show interstitial"), 3);
  EXPECT_TRUE(log.contains("GameLoopEndAds"));
}

TEST(AdTriggers, WhileAShownNetworkInterstitialHasNotReportedATriggerOnlyRequests) {
  TriggerWorld w;
  w.services.ads.loaded[int(eng::AdFormat::Interstitial)] = true;
  w.endGame();
  // The rest of the test depends on this state: the SDK still says an interstitial is loaded, so
  // the raised flag is what holds back the second show.
  ASSERT_TRUE(bg::AppControllerAds::isNetworkIntLoading);
  const int loads = w.count("load interstitial ");
  w.endGame();
  EXPECT_EQ(w.count("show interstitial"), 1);
  EXPECT_GT(w.count("load interstitial "), loads);
}

TEST(AdTriggers, TheMainMenuAsksOnlyAfterThePlayerWentIntoPlay) {
  TriggerWorld w;
  w.services.ads.loaded[int(eng::AdFormat::Interstitial)] = true;
  // Each visit gets a new node with a new component, so the trigger starts afresh as it would in a
  // newly entered menu. The node is destroyed again so that two menus never ask at the same time.
  auto enterMainMenu = [&] {
    eng::Node& menu = w.engine->activeScene()->root().createChild("MainMenuAds");
    menu.addComponent<bg::MainMenuAds>();
    w.step(2);
    menu.destroy();
    w.step();
  };
  enterMainMenu();
  EXPECT_EQ(w.count("show interstitial"), 0) << "the first main menu after launch shows nothing";
  bg::AppController_BackGammon::adsMainMenu = true;  // the play button
  enterMainMenu();
  EXPECT_EQ(w.count("show interstitial"), 1);
  // The trigger lowers the flag when it uses it, so one press of the play button pays for one
  // advertisement and a further visit to the menu would show none.
  EXPECT_FALSE(bg::AppController_BackGammon::adsMainMenu);
}

TEST(AdTriggers, WithoutAManagerTheTriggersDoNothing) {
  // createPromotions is not called here, so there is neither a manager nor an adapter. The node is
  // active from the beginning, and the trigger runs in the step below.
  promo_test::PromoWorld w;
  eng::Node& n = w.engine->activeScene()->root().createChild("GameOverDialog");
  n.addComponent<bg::GameLoopEndAds>();
  w.step();
  EXPECT_TRUE(w.services.ads.calls.empty());
}

TEST(RateUsDialog, OpensFromTheSecondLaunchUntilRated) {
  TriggerWorld w;
  Ads* m = Ads::cp.get();
  eng::Node& dialog = w.engine->activeScene()->root().createChild("RateUs");
  dialog.setActive(false);
  // The manager holds only a weak handle; the dialog belongs to the scene.
  m->rateUsDB = dialog.weak();

  m->ShowRateUsDB();  // first launch: "ShowRateUS" is 0
  EXPECT_FALSE(dialog.activeSelf());
  w.services.prefs->setInt("ShowRateUS", 1);  // as on a second launch
  m->ShowRateUsDB();
  EXPECT_TRUE(dialog.activeSelf());
  m->CloseRateUsDB();
  EXPECT_FALSE(dialog.activeSelf());
  // "ShowRateUS" is still 1 here, so the dialog stays closed because of "Rated" alone: having
  // rated outweighs the launch condition.
  w.services.prefs->setInt("Rated", 1);
  m->ShowRateUsDB();
  EXPECT_FALSE(dialog.activeSelf());
}

}  // namespace
