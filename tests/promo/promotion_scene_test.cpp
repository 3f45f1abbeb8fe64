// The promotions as the player meets them, in a minimal scene: the full-screen promotion shown,
// touched (the store page opens), closed with its close control or the back key, and prepared
// again; the banner strip rotating every refresh period of engine time and giving way to the
// network banner. Presses go through the controls, as a player's would.

#include <gtest/gtest.h>

#include <string>

#include "content/scenes.h"
#include "game/scene_index.h"
#include "platform/log/log.h"
#include "platform/render/graphics.h"
#include "promo/app_controller_ads.h"
#include "promo/cp_ads_manager.h"
#include "promo/fetch_ads_data.h"
#include "promo/network_ads_adapter.h"
#include "promo/promo_fixture.h"
#include "promo/promo_picture.h"
#include "promo/utility_ads_cp.h"

namespace {

using Ads = bg::CP_AdsManager;
using promo_test::plist;
using promo_test::PromoWorld;

const std::string kHost = "http://feeds.test/";

// The worked example's feeds on the scripted web client.
void serveWorkedExample(PromoWorld& w, const std::string& refresh = "20") {
  // The main document carries no promotions itself, only the addresses of the two feeds, so both
  // of those must have replies as well before a picture can be requested.
  w.services.web.reply(kHost + "main.plist", plist({{"InterstitialLinks", kHost + "int.plist"},
                                                    {"BannerLinks", kHost + "banner.plist"}}));
  // Of the three games only the two "board" ones are expected to reach the lists: game.alpha
  // becomes entry 0 and game.gamma, Game2 in the feed, becomes entry 1. The racing game's pictures
  // have no reply here, because no test expects them.
  w.services.web.reply(kHost + "banner.plist",
                       plist({{"NumberOfGames", "3"}, {"BannerRefreshTime", refresh},
                              {"Game0", "game.alpha"}, {"Category0", "board"},
                              {"PortBannerImage0", kHost + "pa.png"}, {"landBannerImage0", kHost + "A.png"},
                              {"Game1", "game.beta"}, {"Category1", "racing"},
                              {"PortBannerImage1", kHost + "pb.png"}, {"landBannerImage1", kHost + "lb.png"},
                              {"Game2", "game.gamma"}, {"Category2", "board"},
                              {"PortBannerImage2", kHost + "pg.png"}, {"landBannerImage2", kHost + "B.png"}}));
  // Again only the board game counts. It is the single full-screen promotion, so moving on from it
  // goes past the end of the list at once, and "Repeat" decides what follows.
  w.services.web.reply(kHost + "int.plist",
                       plist({{"IntCrossPromoFirst", "true"}, {"Repeat", "true"}, {"NumberOfGames", "2"},
                              {"Game0", "game.alpha"}, {"Category0", "board"}, {"BgColor0", "#204060"},
                              {"PortIntImage0", kHost + "pi.png"}, {"landIntImage0", kHost + "C.png"},
                              {"Game1", "game.beta"}, {"Category1", "racing"}}));
  // The three pictures differ in their red value (220, 40 and 240), so one pixel is enough to tell
  // which of them is showing.
  w.services.web.reply(kHost + "A.png", promo_test::pngBytes(728, 90, eng::Color::rgb8(220, 40, 40)));
  w.services.web.reply(kHost + "B.png", promo_test::pngBytes(728, 90, eng::Color::rgb8(40, 200, 60)));
  w.services.web.reply(kHost + "C.png", promo_test::pngBytes(900, 600, eng::Color::rgb8(240, 200, 40)));
}

// A missing image gives 0, which is the red value of none of the served pictures, so it cannot
// pass for one of them.
std::uint8_t redOf(const eng::ImageRef& img) { return img ? img->pixels().pixel(0, 0)[0] : 0; }
// The result refers to the widget's own field and changes with it; copy it to remember which
// picture was up.
const eng::ImageRef& bannerImage(PromoWorld& w) { return w.banner().getComponent<eng::ImageWidget>()->image; }

// ---------------------------------------------------------------- full-screen promotion

TEST(CustomInterstitial, WorkedExampleShowClickStoreAndRepeat) {
  PromoWorld w;
  serveWorkedExample(w);
  w.createPromotions(kHost + "main.plist");
  // Both pictures are awaited because the test needs both: the full-screen one for the trigger,
  // and the banner one to go up when the promotion closes.
  ASSERT_TRUE(w.stepUntil([] { return Ads::LoadedInst != nullptr && Ads::LoadedBanner != nullptr; }))
      << "the first full-screen picture and the next banner picture never arrived";
  EXPECT_EQ(Ads::LoadedInst, Ads::interstitalLinks[0]);
  // Start from full volume, so that the 0 expected below proves muting and the later 1 proves that
  // the volume was restored.
  w.sceneSound->setVolume(1);

  bg::UtilityAds_Cp::ShowAds_CP();  // a trigger, with "CPF" "true"
  auto* panelImage = w.panel().getComponent<eng::ImageWidget>();
  auto* picture = w.panel().child(0)->getComponent<eng::ImageWidget>();
  EXPECT_TRUE(w.panel().activeInHierarchy());
  // "#204060" read as hexadecimal pairs: 0x20 is 32, 0x40 is 64 and 0x60 is 96.
  EXPECT_EQ(panelImage->color, eng::Color::rgb8(32, 64, 96));
  EXPECT_EQ(picture->overrideImage, Ads::interstitalLinks[0]);
  EXPECT_TRUE(picture->preserveAspect);
  EXPECT_TRUE(Ads::InterstitialShowed);
  // Showing uses up the ready picture: the widget now holds it, and the slot stays empty until
  // closing prepares the next one.
  EXPECT_FALSE(Ads::LoadedInst);
  EXPECT_EQ(w.sceneSound->volume, 0.0f) << "all sound is silenced while the promotion shows";
  EXPECT_FALSE(w.banner().activeSelf()) << "the banner is hidden under the promotion";

  w.step();
  w.tapNode(*w.panel().child(0));
  // Comparing the whole list also proves that one press opened the store page once and not twice.
  EXPECT_EQ(w.services.urls.opened, (std::vector<std::string>{"market://details?id=game.alpha"}));
  EXPECT_EQ(w.sceneButtonPresses, 0) << "the press did not reach the scene behind";
  EXPECT_FALSE(w.panel().activeSelf());
  EXPECT_FALSE(Ads::InterstitialShowed);
  EXPECT_EQ(w.sceneSound->volume, 1.0f);
  EXPECT_EQ(Ads::linkNumber, 0) << "one promotion and Repeat \"true\": back to the first";
  EXPECT_EQ(Ads::LoadedInst, Ads::interstitalLinks[0]) << "the same promotion is ready for the next trigger";
  EXPECT_TRUE(w.banner().activeSelf()) << "the waiting banner picture goes up";

  bg::UtilityAds_Cp::ShowAds_CP();
  EXPECT_TRUE(w.panel().activeSelf());
  w.step();
  w.tapNode(*w.panel().child(1));  // the close control
  EXPECT_FALSE(w.panel().activeSelf());
  EXPECT_EQ(w.services.urls.opened.size(), 1u) << "closing opens nothing";
  EXPECT_EQ(Ads::LoadedInst, Ads::interstitalLinks[0]);
}

// Three promotions put in the lists by hand, "Repeat" not "true".
struct ThreePromotions : PromoWorld {
  // The three lists run in parallel: the same index gives one promotion's package, colour and
  // picture, so each round must add to all of them. The total is a separate count that the
  // additions leave alone, hence it is set by hand before the request that makes the first picture
  // ready.
  ThreePromotions() {
    createPromotions("");
    step(2);
    for (const char* g : {"game.one", "game.two", "game.three"}) {
      Ads::interstitialPackages.push_back(g);
      Ads::bgColorsList.push_back("0x102030");
      Ads::interstitalLinks.push_back(eng::makeImage(g, eng::Bitmap(4, 4)));
    }
    Ads::totalInterstitialLinks = 3;
    Ads::cp->RequestInterstitial();
  }
};

// Each press starts its own half second. With presses at 0 and 0.2 the closings fall due at about
// 0.5 and 0.7: at 0.52 the panel is gone, and by 0.82 the second closing has run too. Each moves
// linkNumber on by one, 0 to 1 to 2, so the promotion at index 1 is never shown.
TEST(CustomInterstitial, TwoBackPressesWithinHalfASecondSkipOnePromotion) {
  ThreePromotions w;
  Ads::cp->ShowInterstitial();
  ASSERT_TRUE(Ads::InterstitialShowed);
  w.pressBack();
  w.advance(0.2f);
  w.pressBack();
  EXPECT_TRUE(w.panel().activeSelf()) << "the back key closes the promotion only after half a second";
  w.advance(0.32f);
  EXPECT_FALSE(w.panel().activeSelf());
  w.advance(0.3f);
  EXPECT_EQ(Ads::linkNumber, 2);
  EXPECT_EQ(Ads::LoadedInst, Ads::interstitalLinks[2]);
  // Back presses meant for the promotion must not also end the program.
  EXPECT_FALSE(w.engine->quitRequested());
}

TEST(CustomInterstitial, AfterTheLastPromotionWithoutRepeatNoneIsPreparedAgain) {
  ThreePromotions w;
  // The capital letter matters: "True" is not the "true" that switches repeating on, so the list
  // runs out after its last entry.
  w.services.prefs->setString("Repeat", "True");
  // Each round shows one promotion and closes it with the close control, which prepares the next.
  // The third closing finds nothing after index 2, and the total drops to 0.
  for (int i = 0; i < 3; ++i) {
    Ads::cp->ShowInterstitial();
    ASSERT_TRUE(Ads::InterstitialShowed) << i;
    w.step();
    w.tapNode(*w.panel().child(1));
  }
  EXPECT_EQ(Ads::totalInterstitialLinks, 0);
  EXPECT_FALSE(Ads::LoadedInst);
}

TEST(CustomInterstitial, AGameInstalledMeanwhileIsDroppedAndTheNextTakesItsPlace) {
  ThreePromotions w;
  w.services.packages.installed = {"game.two"};
  // Cancelling moves on even though no promotion is showing. Index 1 is game.two, which is
  // removed; game.three slides from index 2 into its place, so the index stays at 1 while the
  // total falls from 3 to 2.
  Ads::cp->CancelInterstitial();  // linkNumber 0 -> 1, whose game is now installed
  EXPECT_EQ(Ads::interstitialPackages, (std::vector<std::string>{"game.one", "game.three"}));
  EXPECT_EQ(Ads::totalInterstitialLinks, 2);
  EXPECT_EQ(Ads::LoadedInst, Ads::interstitalLinks[1]);
}

TEST(CustomInterstitial, AColourThatDoesNotConvertChangesNothingAtAll) {
  ThreePromotions w;
  // Five digits do not make a colour. The conversion has to come before any visible change, or a
  // failure would leave a muted game or an empty panel behind.
  Ads::bgColorsList[0] = "#12345";
  const eng::ImageRef ready = Ads::LoadedInst;
  const bool bannerUp = w.banner().activeSelf();
  // The capture must exist before the call whose message it is to catch.
  eng::LogCapture log;
  Ads::cp->ShowInterstitial();
  EXPECT_TRUE(log.contains("Error ")) << "the failure is logged";
  EXPECT_FALSE(w.panel().activeSelf()) << "no blank panel";
  EXPECT_FALSE(Ads::InterstitialShowed);
  EXPECT_EQ(w.sceneSound->volume, 1.0f) << "the game is not muted";
  EXPECT_EQ(w.banner().activeSelf(), bannerUp) << "the banner is left as it was";
  EXPECT_EQ(Ads::LoadedInst, ready) << "the picture stays loaded";
  EXPECT_FALSE(w.panel().child(0)->getComponent<eng::ImageWidget>()->overrideImage);
}

TEST(CustomInterstitial, APackageNameThatIsNotPlainOpensNothing) {
  ThreePromotions w;
  // The "&" would add a second parameter to the store address, and the space does not belong in a
  // package name. The touch still closes the promotion; only the opening is left out.
  Ads::interstitialPackages[0] = "game.one&referrer=x y";
  Ads::cp->ShowInterstitial();
  w.step();
  w.tapNode(*w.panel().child(0));
  EXPECT_TRUE(w.services.urls.opened.empty());
  EXPECT_FALSE(w.panel().activeSelf());
}

TEST(CustomInterstitial, TheNetworkBannerHiddenByThePromotionComesBackAfterIt) {
  ThreePromotions w;
  // The flag is set by hand in place of a loaded network banner. It must stay true while the
  // promotion hides that banner, because it is what tells the closing to show it again.
  bg::AppControllerAds::isNetworkBannerShowing = true;
  Ads::cp->ShowInterstitial();
  EXPECT_EQ(w.services.ads.calls.back(), "hide banner");
  EXPECT_TRUE(bg::AppControllerAds::isNetworkBannerShowing);
  w.step();
  w.tapNode(*w.panel().child(1));
  EXPECT_EQ(w.services.ads.calls.back(), "show banner");
}

// ---------------------------------------------------------------- banner

struct BannerWorld : PromoWorld {
  // The replies are registered before the promotions are created, so that the first request
  // already finds its answer.
  explicit BannerWorld(const std::string& refresh = "20") {
    serveWorkedExample(*this, refresh);
    createPromotions(kHost + "main.plist");
  }
  // Steps until the banner shows a new picture; returns the engine time it appeared.
  double waitForBannerChange() {
    // A copy, not a reference: a reference would follow the widget's field and always compare
    // equal to it, and the wait would never end well.
    const eng::ImageRef before = bannerImage(*this);
    EXPECT_TRUE(stepUntil([&] { return w().banner().activeSelf() && bannerImage(*this) != before; }));
    return engine->time();
  }
  BannerWorld& w() { return *this; }
  bool nextPictureWaiting() {
    return stepUntil([] { return Ads::LoadedBanner != nullptr; });
  }
};

TEST(CustomBanner, RotatesEveryRefreshPeriodOfEngineTime) {
  BannerWorld w;
  const double shownA = w.waitForBannerChange();
  EXPECT_EQ(redOf(bannerImage(w)), 220) << "picture A first";
  EXPECT_EQ(Ads::bannerShownID, 0);
  ASSERT_TRUE(w.nextPictureWaiting()) << "B downloads while A is up";

  // The time already spent waiting for B is taken off. If A appeared at 1.0 and B arrived at 1.5,
  // this advances 19.4 to reach 20.9, just short of the change due at 21.0; the next 0.2 passes
  // it.
  w.advance(float(shownA + 20 - 0.1 - w.engine->time()));
  EXPECT_EQ(redOf(bannerImage(w)), 220) << "A stays until the period is over";
  w.advance(0.2f);
  EXPECT_EQ(redOf(bannerImage(w)), 40) << "then B";
  // Entry 1 is game.gamma, as the address opened below confirms, since the racing game takes no
  // place in the list.
  EXPECT_EQ(Ads::bannerShownID, 1);
  ASSERT_TRUE(w.nextPictureWaiting()) << "A downloads anew";
  w.step();
  w.tapNode(w.banner());
  EXPECT_EQ(w.services.urls.opened, (std::vector<std::string>{"market://details?id=game.gamma"}));
  EXPECT_TRUE(w.banner().activeSelf()) << "the banner stays up after a touch";

  w.advance(20.0f);
  EXPECT_EQ(redOf(bannerImage(w)), 220) << "and A again";
  const auto& req = w.services.web.requested();
  // A is fetched at the start and again while B is up; B is fetched during each of A's two
  // showings. A picture is not kept for its next turn.
  EXPECT_EQ(std::count(req.begin(), req.end(), kHost + "A.png"), 2);
  EXPECT_EQ(std::count(req.begin(), req.end(), kHost + "B.png"), 2) << "B is requested again after each A";
}

TEST(CustomBanner, IsHiddenWhenTheNextPictureHasNotArrivedAndStaysHidden) {
  BannerWorld w;
  w.waitForBannerChange();
  ASSERT_TRUE(w.nextPictureWaiting());
  w.services.web.hold(true);  // from now on downloads are held back
  w.advance(20.05f);          // B (already here) goes up; A is requested and does not arrive
  ASSERT_EQ(redOf(bannerImage(w)), 40);
  w.advance(20.0f);
  EXPECT_FALSE(w.banner().activeSelf());
  EXPECT_FALSE(Ads::BannerShowed);
  w.services.web.release();
  ASSERT_TRUE(w.nextPictureWaiting());
  // More than two refresh periods pass with a picture waiting, so a rotation that was still
  // running would have shown it.
  w.advance(45.0f);
  EXPECT_FALSE(w.banner().activeSelf()) << "a later arrival does not bring the banner back";
}

TEST(CustomBanner, GivesWayToTheNetworkBannerInTheNextFrame) {
  BannerWorld w;
  w.waitForBannerChange();
  // The event is only queued here; the following step delivers it, which is why the banner gives
  // way one frame later.
  w.services.ads.queued.push_back({eng::AdFormat::Banner, eng::AdEvent::Loaded, ""});
  w.step();
  EXPECT_FALSE(w.banner().activeSelf());
  EXPECT_FALSE(Ads::cp->isInvoking("ShowBanner")) << "the rotation is stopped";
}

TEST(CustomBanner, WhenTheLastEntryTurnsOutInstalledTheBannerStaysHidden) {
  BannerWorld w;
  w.waitForBannerChange();
  // These are the only two entries in the banner list, so dropping both as their turns come leaves
  // nothing to show. The 45 seconds cover two refresh periods.
  w.services.packages.installed = {"game.alpha", "game.gamma"};
  w.advance(45.0f);
  EXPECT_EQ(Ads::totalBannerLinks, 0);
  EXPECT_FALSE(w.banner().activeSelf());
  EXPECT_FALSE(Ads::cp->isInvoking("ShowBanner"));
}

TEST(CustomBanner, ARefreshTimeThatIsNotAnIntegerKeepsTheFirstPictureWithoutRotation) {
  BannerWorld w("soon");
  w.waitForBannerChange();
  w.advance(60.0f);
  EXPECT_TRUE(w.banner().activeSelf());
  EXPECT_EQ(redOf(bannerImage(w)), 220);
  const auto& req = w.services.web.requested();
  EXPECT_EQ(std::count(req.begin(), req.end(), kHost + "B.png"), 0) << "no next picture is requested";
}

}  // namespace

namespace {

TEST(PromotionSurvivors, AreCreatedOnceAndSurviveSceneChanges) {
  BannerWorld w;
  w.waitForBannerChange();
  // The address is kept to prove later that the very same object survived, not a new one with the
  // same name.
  eng::Node* manager = &w.manager();
  w.createPromotions(kHost + "main.plist");  // the scene flow asking again: nothing new
  int managers = 0;
  for (std::size_t i = 0; i < w.engine->persistentRoot().childCount(); ++i)
    if (w.engine->persistentRoot().child(i)->name == "CP_AdsManager") ++managers;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(w.services.prefs->getInt("ShowRateUS"), 0) << "the fetcher did not run a second time";

  w.engine->loadScene(0);  // a new scene replaces the old one
  w.step(2);
  EXPECT_EQ(&w.manager(), manager);
  EXPECT_EQ(Ads::cp.get(), manager->getComponent<Ads>());
  EXPECT_TRUE(w.banner().activeSelf()) << "the banner stays up in the new scene";
  // Still the two board games: the second request and the scene change neither lost entries nor
  // added them again.
  EXPECT_EQ(Ads::bannerPackages.size(), 2u);
}

}  // namespace

namespace {

TEST(CustomInterstitialPresses, APressBesideThePictureOpensNothing) {
  ThreePromotions w;
  // The picture keeps its proportions, so at 100 by 400 it is drawn only a quarter as wide as it
  // is high and leaves bare panel on both sides. It has to be requested again, because the fixture
  // already made the old picture ready.
  Ads::interstitalLinks[0] = eng::makeImage("tall", eng::Bitmap(100, 400));
  Ads::cp->RequestInterstitial();
  Ads::cp->ShowInterstitial();
  w.step();
  w.tap({100, 360});  // on the panel, left of the tall picture
  EXPECT_TRUE(w.services.urls.opened.empty());
  EXPECT_TRUE(w.panel().activeSelf());
  EXPECT_EQ(w.sceneButtonPresses, 0);
  w.tap({640, 360});  // on the picture
  EXPECT_EQ(w.services.urls.opened, (std::vector<std::string>{"market://details?id=game.one"}));
}

}  // namespace

namespace {

TEST(PromotionInTheGameScene, TheBackKeyLeavesTheGameAtOnceAndThePromotionClosesHalfASecondLater) {
  ThreePromotions w;
  // The real scene table replaces the minimal scene, so the game's own handling of the back key
  // runs beside the promotion's. It must be set before a scene is loaded by its index.
  w.engine->setScenes(content::makeSceneTable({}));
  w.engine->loadScene(bg::SceneIndex::Game);
  w.step(3);
  ASSERT_EQ(w.engine->activeSceneIndex(), bg::SceneIndex::Game);
  Ads::cp->ShowInterstitial();
  ASSERT_TRUE(Ads::InterstitialShowed);
  w.pressBack();
  w.step(2);
  EXPECT_EQ(w.engine->activeSceneIndex(), bg::SceneIndex::ModeSelection) << "the back key leaves the game as always";
  EXPECT_TRUE(w.panel().activeSelf()) << "the promotion closes only after half a second";
  // The delayed closing was started in the game scene and falls due in the next one, so it must
  // outlive the scene change; otherwise the panel would stay up.
  w.advance(0.6f);
  EXPECT_FALSE(w.panel().activeSelf());
  EXPECT_FALSE(Ads::InterstitialShowed);
  EXPECT_EQ(w.engine->activeSceneIndex(), bg::SceneIndex::ModeSelection) << "closing it loads nothing";
}

}  // namespace
