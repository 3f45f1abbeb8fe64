// The promotions in the real main menu: the back key during a full-screen promotion closes it
// (after half a second) instead of quitting, and the rating dialog the menu offers through the
// advertisement manager, on the first launch and on a later one. Presses go through the controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes.h"
#include "game/scene_index.h"
#include "game/statics.h"
#include "platform/render/graphics.h"
#include "promo/cp_ads_manager.h"
#include "support/harness.h"
#include "ui/quit_app.h"

namespace {

using Ads = bg::CP_AdsManager;
namespace Scene = bg::SceneIndex;

// Runs the real scene table on the test harness. The game's statics are shared by the whole
// process, so they are cleared on the way in and again on the way out, and no test sees another's
// promotions.
struct RealMenu {
  testing_support::Harness h;
  RealMenu() {
    bg::resetAllStatics();
    bg::QuitAPP::interstitialShowed = nullptr;
    h.engine->setScenes(content::makeSceneTable({}));
  }
  ~RealMenu() {
    // The engine goes first, so its scenes are torn down while the statics still hold their
    // values.
    h.engine.reset();
    bg::QuitAPP::interstitialShowed = nullptr;
    bg::resetAllStatics();
  }
  // A later launch: a fresh engine and fresh statics over the same preferences store.
  void relaunch() {
    // Only the engine and the statics are replaced; the preferences live in the harness, which
    // stays, so what the first launch stored is read by the second.
    h.engine.reset();
    bg::resetAllStatics();
    eng::Services s = h.serviceSet();
    s.renderer = &h.renderer;
    h.engine = std::make_unique<eng::Engine>(s);
    h.engine->setScenes(content::makeSceneTable({}));
  }
  // A node that does not exist counts as not shown, the same as an inactive one.
  bool shown(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    return n && n->activeInHierarchy();
  }
  // The assertion leaves only this helper: the calling test records the failure and carries on.
  void tap(const std::string& name) {
    h.step();
    eng::Node* n = h.engine->findNode(name);
    ASSERT_TRUE(n && n->activeInHierarchy()) << name << " is not on screen";
    h.tapNode(*n);
  }
  // Press and release each get a frame of their own, so two calls in a row count as two separate
  // presses.
  void back() {
    h.engine->input().pushBack(true);
    h.step();
    h.engine->input().pushBack(false);
    h.step();
  }
  void openMainMenu() {
    h.engine->loadScene(Scene::MainMenu);
    h.step();
    // Tapped only when the prompt is up, so the same helper serves a first launch and a later one.
    if (shown("ConsentPrompt")) {
      tap("ConsentToggle");
      tap("AcceptButton");
    }
    h.advance(0.7f);
  }
  // Play, then back from the mode screen: the menu is entered again after the player went to play.
  void goToPlayAndBack() {
    tap("PlayButton");
    h.step();
    ASSERT_EQ(h.engine->activeSceneIndex(), Scene::ModeSelection);
    h.advance(0.7f);
    back();
    h.step();
    ASSERT_EQ(h.engine->activeSceneIndex(), Scene::MainMenu);
    h.advance(0.7f);
  }
  // Nothing is checked on the way, so the main menu must have been opened first to create the
  // manager.
  eng::Node& panel() { return *h.engine->persistentRoot().findChild("CP_AdsManager")->child(2); }
};

// Three promotions ready, the first prepared.
void loadThreePromotions() {
  // The three lists run in parallel: one index names the package, colour and picture of one
  // promotion.
  for (const char* g : {"game.one", "game.two", "game.three"}) {
    Ads::interstitialPackages.push_back(g);
    Ads::bgColorsList.push_back("0x102030");
    Ads::interstitalLinks.push_back(eng::makeImage(g, eng::Bitmap(4, 4)));
  }
  // The count is kept apart from the lists and must match them before a promotion is requested.
  Ads::totalInterstitialLinks = 3;
  Ads::cp->RequestInterstitial();
}

TEST(PromotionInTheMainMenu, TheBackKeyClosesThePromotionAfterHalfASecondAndDoesNotQuit) {
  RealMenu m;
  m.openMainMenu();
  ASSERT_TRUE(Ads::cp.get()) << "the scene table created the advertisement manager";
  loadThreePromotions();
  Ads::cp->ShowInterstitial();
  ASSERT_TRUE(Ads::InterstitialShowed);
  m.back();
  m.h.advance(0.4f);
  EXPECT_TRUE(m.panel().activeSelf()) << "closed before half a second";
  // 0.4 + 0.15 = 0.55 seconds, just past the half-second delay.
  m.h.advance(0.15f);
  EXPECT_FALSE(m.panel().activeSelf());
  EXPECT_FALSE(m.h.engine->quitRequested());
  EXPECT_EQ(m.h.engine->activeSceneIndex(), Scene::MainMenu);
  m.back();
  EXPECT_TRUE(m.h.engine->quitRequested()) << "without a promotion the back key quits as before";
}

TEST(PromotionInTheMainMenu, TwoBackPressesSkipOnePromotionAndDoNotQuit) {
  RealMenu m;
  m.openMainMenu();
  loadThreePromotions();
  Ads::cp->ShowInterstitial();
  m.back();
  m.h.advance(0.1f);
  m.back();
  // The second press came about 0.1 seconds after the first, so its close falls due near 0.6; 0.7
  // more seconds cover both.
  m.h.advance(0.7f);
  EXPECT_FALSE(m.panel().activeSelf());
  EXPECT_FALSE(m.h.engine->quitRequested());
  EXPECT_EQ(Ads::linkNumber, 2) << "the second delayed close skipped the promotion prepared by the first";
  EXPECT_EQ(Ads::LoadedInst, Ads::interstitalLinks[2]);
}

TEST(RatingDialogInTheMainMenu, IsNotOfferedOnTheFirstLaunch) {
  RealMenu m;
  m.openMainMenu();
  // The key is checked first because a stored 0 and a missing key could otherwise read alike.
  ASSERT_TRUE(m.h.prefs->hasKey("ShowRateUS")) << "the scene table created the feed fetcher";
  EXPECT_EQ(m.h.prefs->getInt("ShowRateUS"), 0);
  m.goToPlayAndBack();
  EXPECT_FALSE(m.shown("RateUsDialoge"));
}

TEST(RatingDialogInTheMainMenu, IsOfferedOnALaterLaunchAfterPlayAndClosesWithNotNow) {
  RealMenu m;
  m.openMainMenu();
  m.relaunch();
  m.openMainMenu();
  EXPECT_EQ(m.h.prefs->getInt("ShowRateUS"), 1);
  EXPECT_FALSE(m.shown("RateUsDialoge")) << "the first menu of a launch offers nothing";
  m.goToPlayAndBack();
  ASSERT_TRUE(m.shown("RateUsDialoge"));
  m.tap("NotNowButton");
  EXPECT_FALSE(m.shown("RateUsDialoge"));
  EXPECT_EQ(m.h.prefs->getInt("Rated"), 0);
  m.goToPlayAndBack();
  EXPECT_TRUE(m.shown("RateUsDialoge")) << "closing without rating leaves it due";
}

TEST(RatingDialogInTheMainMenu, IsNotOfferedAgainOnceRated) {
  RealMenu m;
  m.openMainMenu();
  m.relaunch();
  m.openMainMenu();
  m.goToPlayAndBack();
  ASSERT_TRUE(m.shown("RateUsDialoge"));
  m.tap("RateNowButton");
  EXPECT_EQ(m.h.prefs->getInt("Rated"), 1);
  // The same second trip brings the dialog back after "not now", so its absence here comes from
  // the stored rating.
  m.goToPlayAndBack();
  EXPECT_FALSE(m.shown("RateUsDialoge"));
}

}  // namespace
