// The feed fetcher end to end against a real HTTP server on 127.0.0.1: the order of requests,
// the stored preferences, the five shared lists and both totals, for the worked example and
// for every failure the fetcher handles.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "promo/cp_ads_manager.h"
#include "promo/fetch_ads_data.h"
#include "promo/promo_fixture.h"
#include "promo/promo_picture.h"

namespace {

using promo_test::FeedServer;
using promo_test::PromoWorld;
using Ads = bg::CP_AdsManager;
using Entries = std::vector<std::pair<std::string, std::string>>;

// The three documents of the worked example, as editable entry lists (or a raw reply).
struct Feeds {
  // Entries are lists of pairs rather than a map, so the served document keeps the order written
  // here. Edits go through erase() and set() before serve() turns the lists into replies.
  Entries main, banner, inter;
  // A raw reply replaces the whole answer for its path, status included, and the matching entry
  // list is then ignored. That is how a case serves an HTTP error or a document that plist() would
  // not build.
  std::optional<FeedServer::Reply> mainRaw, bannerRaw, interRaw, pictureC;

  // Removes every pair with this key. An unknown key changes nothing and reports nothing, so a
  // misspelt key in a failure case would serve the worked example unaltered.
  void erase(Entries& e, const std::string& key) {
    e.erase(std::remove_if(e.begin(), e.end(), [&](const auto& kv) { return kv.first == key; }), e.end());
  }
  // Replaces the first pair with this key where it stands, and appends the pair at the end if
  // there is none. "NumberOfGames" is thus overwritten in place, while "Category2" in the
  // interstitial feed becomes a new last entry.
  void set(Entries& e, const std::string& key, const std::string& value) {
    for (auto& kv : e)
      if (kv.first == key) {
        kv.second = value;
        return;
      }
    e.emplace_back(key, value);
  }
};

// The addresses are built from the server, so it must exist before the feeds do. The tests expect
// "board" entries to be taken and "racing" ones to be passed over.
Feeds workedExample(const FeedServer& s) {
  Feeds f;
  f.main = {{"InterstitialLinks", s.url("/int.plist")}, {"BannerLinks", s.url("/banner.plist")}};
  // Three games are listed and two are "board", so the feed's count (3) and the number of taken
  // entries (2) differ. A test can then tell which of the two was stored where.
  f.banner = {{"NumberOfGames", "3"},          {"BannerRefreshTime", "20"},
              {"Game0", "game.alpha"},         {"Category0", "board"},
              {"PortBannerImage0", s.url("/pb0.png")}, {"landBannerImage0", s.url("/A.png")},
              {"Game1", "game.beta"},          {"Category1", "racing"},
              {"PortBannerImage1", s.url("/pb1.png")}, {"landBannerImage1", s.url("/lb1.png")},
              {"Game2", "game.gamma"},         {"Category2", "board"},
              {"PortBannerImage2", s.url("/pb2.png")}, {"landBannerImage2", s.url("/B.png")}};
  // Game1 has neither colour nor picture, and none is needed because its category is not taken.
  // Its Category1 still matters: a case below removes it and expects the step to stop.
  f.inter = {{"IntCrossPromoFirst", "true"}, {"Repeat", "true"},       {"NumberOfGames", "2"},
             {"Game0", "game.alpha"},        {"Category0", "board"},   {"BgColor0", "#204060"},
             {"PortIntImage0", s.url("/pi0.png")}, {"landIntImage0", s.url("/C.png")},
             {"Game1", "game.beta"},         {"Category1", "racing"}};
  return f;
}

// Replies are built from the feeds at the moment of the call, so every edit to them has to come
// first. The portrait pictures and /lb1.png get no reply here, since no test expects them to be
// requested.
void serve(FeedServer& s, const Feeds& f) {
  s.serve("/main.plist", f.mainRaw.value_or(FeedServer::Reply{200, promo_test::plist(f.main)}));
  s.serve("/banner.plist", f.bannerRaw.value_or(FeedServer::Reply{200, promo_test::plist(f.banner)}));
  s.serve("/int.plist", f.interRaw.value_or(FeedServer::Reply{200, promo_test::plist(f.inter)}));
  s.serve("/A.png", {200, promo_test::pngBytes(64, 8, eng::Color::rgb8(200, 30, 30)), "image/png"});
  s.serve("/B.png", {200, promo_test::pngBytes(64, 8, eng::Color::rgb8(30, 200, 30)), "image/png"});
  s.serve("/C.png", f.pictureC.value_or(FeedServer::Reply{200, promo_test::pngBytes(120, 80, eng::Color::rgb8(10, 20, 250)),
                                                          "image/png"}));
}

// Runs the chain until the fetcher has finished and the network is quiet.
void runChain(PromoWorld& w, const std::string& mainUrl) {
  // This has to come before the lookup below, which finds the fetcher by name among the persistent
  // objects that it creates.
  w.createPromotions(mainUrl);
  auto* fetcher = w.engine->persistentRoot().findChild("FetchAdsData")->getComponent<bg::FetchAdsData>();
  // Counts consecutive checks with the fetcher finished and no request pending. One busy check
  // sets it back to zero, so a request issued a few frames after the fetcher finishes is still
  // waited for.
  int quiet = 0;
  // A fatal assertion returns only from this helper, which must therefore return void. The calling
  // test carries on, so a chain that stalls also shows up as failures in the checks after it.
  ASSERT_TRUE(w.stepUntil([&] {
    quiet = (fetcher->finished() && w.curl->pending() == 0) ? quiet + 1 : 0;
    return quiet >= 5;
  })) << "the fetch chain did not finish";
}

// The banner pictures come and go with the rotation, so their place among the other requests
// depends on timing. Dropping them leaves a sequence that can be compared exactly. The argument is
// a copy, so the caller's full list stays available for counting.
std::vector<std::string> withoutBannerPictures(std::vector<std::string> r) {
  r.erase(std::remove_if(r.begin(), r.end(), [](const std::string& p) { return p == "/A.png" || p == "/B.png"; }), r.end());
  return r;
}

TEST(FeedFetch, WorkedExampleFillsTheListsAndPreferencesInRequestOrder) {
  FeedServer server;
  serve(server, workedExample(server));
  PromoWorld w(/*realWeb=*/true);
  eng::LogCapture log;
  runChain(w, server.url("/main.plist"));
  // Picture A decodes off the frame loop; once it is up, B is requested.
  ASSERT_TRUE(w.stepUntil([&] { return w.banner().activeSelf() && w.curl->issued.size() >= 6 && w.curl->pending() == 0; }));

  // In the order the game issued them: the three feeds, banner picture A (the banner step's
  // RequestBanner), then full-screen picture C; besides, only B once A is up (the rotation).
  std::vector<std::string> issued;
  // Keeps the text from the last slash on, so an address ending in "/int.plist" becomes
  // "/int.plist" whatever port the server has. This works because the served paths are a single
  // segment deep.
  for (const std::string& u : w.curl->issued) issued.push_back(u.substr(u.rfind('/')));
  // Guards the iterator range below, which would run past the end of a shorter list.
  ASSERT_GE(issued.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(issued.begin(), issued.begin() + 4),
            (std::vector<std::string>{"/main.plist", "/banner.plist", "/int.plist", "/A.png"}));
  EXPECT_EQ(withoutBannerPictures(issued), (std::vector<std::string>{"/main.plist", "/banner.plist", "/int.plist", "/C.png"}));
  // The filtered list above holds four requests, so a total of six leaves exactly two for banner
  // pictures. A further turn of the rotation that made a new request would fail here.
  EXPECT_EQ(issued.size(), 6u);
  const std::vector<std::string> req = server.requested();
  EXPECT_EQ(req.size(), issued.size()) << "every request reached the server";
  // The first is the landscape picture of the "racing" entry, which is not taken. The other two
  // are portrait pictures of an entry that is taken, for which just the landscape one should be
  // fetched.
  for (const std::string& p : req) EXPECT_TRUE(p != "/lb1.png" && p != "/pb0.png" && p != "/pi0.png") << p;

  eng::PrefsStore& prefs = *w.services.prefs;
  // The stored names differ from the feed's keys: "InterstitialLinks" is kept as
  // "InterstitialLink", "NumberOfGames" as one of two names depending on the feed, and
  // "IntCrossPromoFirst" as "CPF".
  EXPECT_EQ(prefs.getString("InterstitialLink"), server.url("/int.plist"));
  EXPECT_EQ(prefs.getString("BannerLink"), server.url("/banner.plist"));
  // The preference keeps the feed's own count, 3, as text, although only two entries are taken and
  // totalBannerLinks is 2.
  EXPECT_EQ(prefs.getString("NumberOfBannerGamesVar"), "3");
  EXPECT_EQ(prefs.getString("BannerRefreshTime"), "20");
  EXPECT_EQ(prefs.getString("CPF"), "true");
  EXPECT_EQ(prefs.getString("Repeat"), "true");
  EXPECT_EQ(prefs.getString("NumberOfInterstitialGamesVar"), "2");

  // The lists are parallel: position 1 is game.gamma in the packages and its picture B in the
  // links, although its index in the feed is 2.
  EXPECT_EQ(Ads::bannerPackages, (std::vector<std::string>{"game.alpha", "game.gamma"}));
  EXPECT_EQ(Ads::bannerLinks, (std::vector<std::string>{server.url("/A.png"), server.url("/B.png")}));
  EXPECT_EQ(Ads::totalBannerLinks, 2);
  EXPECT_EQ(Ads::interstitialPackages, (std::vector<std::string>{"game.alpha"}));
  EXPECT_EQ(Ads::bgColorsList, (std::vector<std::string>{"#204060"}));
  ASSERT_EQ(Ads::interstitalLinks.size(), 1u);
  // 120 by 80 is the size serve() gives /C.png, so this shows that the served picture itself was
  // decoded.
  EXPECT_EQ(promo_test::decodedPixels(Ads::interstitalLinks[0]).width, 120);
  EXPECT_EQ(Ads::interstitalLinks[0]->pixels().height, 80);
  EXPECT_EQ(Ads::totalInterstitialLinks, 1);
  // The first picture prepared the promotion, and the first banner picture went up.
  EXPECT_TRUE(Ads::LoadedInst);
  EXPECT_TRUE(w.banner().activeSelf());
}

TEST(FeedFetch, ABannerCountFarBeyondItsEntriesTakesTheEntriesThereAreInIndexOrder) {
  FeedServer server;
  Feeds feeds = workedExample(server);
  // The largest 32-bit signed integer. A walk that tried every index below it would take about two
  // billion steps, so the fetcher has to work from the entries that exist.
  feeds.set(feeds.banner, "NumberOfGames", "2147483647");
  // Entry 12 is taken; "Game012" and "Game+5" are no entry's keys, whatever their category.
  for (const char* stem : {"12", "012", "+5"}) {
    // "012" and "+5" would read as 12 and 5 to a lenient number parser. Each stem gets its own
    // package name, so a wrongly accepted one would show up in the list.
    feeds.set(feeds.banner, std::string("Game") + stem, std::string("game.delta") + stem);
    feeds.set(feeds.banner, std::string("Category") + stem, "board");
    feeds.set(feeds.banner, std::string("landBannerImage") + stem, server.url("/D.png"));
  }
  serve(server, feeds);
  PromoWorld w(/*realWeb=*/true);
  runChain(w, server.url("/main.plist"));

  // Indices 3 to 11 are missing, and the gap does not end the walk: 0 and 2 are taken, 1 is
  // "racing", and 12 follows.
  EXPECT_EQ(Ads::bannerPackages, (std::vector<std::string>{"game.alpha", "game.gamma", "game.delta12"}));
  EXPECT_EQ(Ads::totalBannerLinks, 3);
  EXPECT_EQ(Ads::interstitialPackages, (std::vector<std::string>{"game.alpha"})) << "the chain went on";
}

TEST(FeedFetch, ShowRateUsIsZeroOnTheFirstLaunchAndOneLater) {
  PromoWorld w;
  w.createPromotions("");
  EXPECT_EQ(w.services.prefs->getInt("ShowRateUS"), 0);
  // A second launch: a new engine over the same store.
  w.engine->persistentRoot().findChild("FetchAdsData")->destroy();
  // Only the three persistent objects are replaced. The world and its preference store stay, which
  // is what lets the second creation see that a launch has already happened.
  w.engine->persistentRoot().findChild("CP_AdsManager")->destroy();
  w.engine->persistentRoot().findChild("NetworkAdsAdapter")->destroy();
  w.step();
  w.createPromotions("");
  EXPECT_EQ(w.services.prefs->getInt("ShowRateUS"), 1);
}

TEST(FeedFetch, AnEmptyMainAddressMakesOneFailedRequestAndNothingElse) {
  PromoWorld w;
  eng::LogCapture log;
  w.createPromotions("");
  w.step(5);
  // The single empty string means that the request was issued with an empty address and failed
  // there, rather than being held back beforehand.
  EXPECT_EQ(w.services.web.requested(), (std::vector<std::string>{""}));
  EXPECT_TRUE(log.contains("Interstial")) << "the failed main request is logged";
  EXPECT_TRUE(Ads::bannerPackages.empty());
  EXPECT_TRUE(Ads::interstitialPackages.empty());
  EXPECT_FALSE(w.banner().activeSelf());
}

// ---- the failure table ----

struct FailureCase {
  // Also used as the generated test's name, so it must be unique in the table and made of letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  // Runs before the feeds are served and before the chain starts. It can edit the feeds or set up
  // the world, such as its installed packages, and may be left empty.
  std::function<void(Feeds&, FeedServer&, PromoWorld&)> alter;
  std::vector<std::string> requests;  // feed and full-screen picture requests, in order
  bool bannerRequested;               // RequestBanner reached a banner picture
  // Must not be null, because the test reads its first character. "$INT" stands for the
  // interstitial feed's address, which is not known until the server runs.
  const char* logLine;                // a line that must be logged (empty: none required)
  std::vector<std::pair<std::string, std::optional<std::string>>> prefs;  // empty optional: absent
  std::size_t bannerEntries;
  std::size_t interstitialEntries;
  // Kept apart from interstitialEntries because the two can differ: a walk that ends early leaves
  // a total of 3 with one entry in the lists.
  int totalInterstitial;
  bool placeholderPicture{false};
};
// Cases print as their names, so test names stay the same from build to build.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FeedFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(FeedFailure, StopsOnlyWhatTheFailureConcerns) {
  const FailureCase& c = GetParam();
  FeedServer server;
  Feeds feeds = workedExample(server);
  PromoWorld w(/*realWeb=*/true);
  // The order matters: the world must exist for the case to alter it, and serve() must follow so
  // that the altered feeds are the ones sent.
  if (c.alter) c.alter(feeds, server, w);
  serve(server, feeds);
  eng::LogCapture log;
  runChain(w, server.url("/main.plist"));

  std::vector<std::string> req;
  for (const std::string& u : server.requested()) req.push_back(u);
  std::vector<std::string> issued;
  for (const std::string& u : w.curl->issued)
    if (u.rfind(server.url("/"), 0) == 0) issued.push_back(u.substr(server.url("").size()));
  EXPECT_EQ(withoutBannerPictures(issued), c.requests);
  // Looks at what reached the server, not at what was issued, and compares only whether A was
  // asked for, since the number of requests is not fixed.
  EXPECT_EQ(std::count(req.begin(), req.end(), "/A.png") > 0, c.bannerRequested);
  if (*c.logLine) {
    std::string url = c.logLine;
    if (const auto p = url.find("$INT"); p != std::string::npos) url.replace(p, 4, server.url("/int.plist"));
    EXPECT_TRUE(log.contains(url)) << "missing log line: " << url;
  }
  for (const auto& [key, value] : c.prefs) {
    if (value) {
      EXPECT_EQ(w.services.prefs->getString(key), *value) << key;
    } else {
      // Asks for the key itself, so a value stored as an empty string would not pass for an absent
      // one.
      EXPECT_FALSE(w.services.prefs->hasKey(key)) << key;
    }
  }
  EXPECT_EQ(Ads::bannerPackages.size(), c.bannerEntries);
  EXPECT_EQ(Ads::bannerLinks.size(), c.bannerEntries);
  // The three interstitial lists must have the same length, because an entry is its package,
  // colour and picture at one position. An entry that fails halfway must leave nothing in any of
  // them.
  EXPECT_EQ(Ads::interstitialPackages.size(), c.interstitialEntries);
  EXPECT_EQ(Ads::bgColorsList.size(), c.interstitialEntries);
  EXPECT_EQ(Ads::interstitalLinks.size(), c.interstitialEntries);
  EXPECT_EQ(Ads::totalInterstitialLinks, c.totalInterstitial);
  if (c.placeholderPicture) {
    ASSERT_FALSE(Ads::interstitalLinks.empty());
    // Compares with the shared placeholder object itself, not with its pixels.
    EXPECT_EQ(Ads::interstitalLinks[0], bg::PromoPicture::placeholder());
  }
}

// These lists leave out /A.png and /B.png, because they are compared after
// withoutBannerPictures(). Whether the banner picture was requested is the separate
// bannerRequested flag.
const std::vector<std::string> kAll{"/main.plist", "/banner.plist", "/int.plist", "/C.png"};
// The interstitial feed was requested but no full-screen picture followed, whether the feed failed
// or no entry got as far as its picture.
const std::vector<std::string> kNoPicture{"/main.plist", "/banner.plist", "/int.plist"};
const std::vector<std::string> kMainOnly{"/main.plist"};
const std::vector<std::string> kUntilBanner{"/main.plist", "/banner.plist"};
using Pref = std::pair<std::string, std::optional<std::string>>;

INSTANTIATE_TEST_SUITE_P(
    Table, FeedFailure,
    testing::Values(
        FailureCase{"MainRequestErrorEndsTheChain", [](Feeds& f, FeedServer&, PromoWorld&) { f.mainRaw = {{404, "gone"}}; },
                    kMainOnly, false, "InterstialHTTP 404",
                    {Pref{"BannerLink", std::nullopt}, Pref{"InterstitialLink", std::nullopt}}, 0, 0, 0},
        FailureCase{"MainParseFailureStoresNothing",
                    [](Feeds& f, FeedServer&, PromoWorld&) {
                      // X is an ordinary string entry, yet nothing may be stored: the document is
                      // refused as a whole, not entry by entry.
                      f.mainRaw = {{200, "<dict><key>BannerLinks</key><true/><key>X</key><string>y</string></dict>"}};
                    },
                    kMainOnly, false, "", {Pref{"BannerLink", std::nullopt}, Pref{"InterstitialLink", std::nullopt}}, 0,
                    0, 0},
        FailureCase{"MainWithoutBannerLinksStillReachesTheInterstitialFeed",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.erase(f.main, "BannerLinks"); },
                    {"/main.plist", "/int.plist", "/C.png"}, false, "", {Pref{"BannerLink", std::nullopt}}, 0, 1, 1},
        FailureCase{"BannerRequestErrorGoesOnToTheInterstitialFeed",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.bannerRaw = {{500, "oops"}}; }, kAll, false, "",
                    {Pref{"NumberOfBannerGamesVar", std::nullopt}, Pref{"CPF", "true"}}, 0, 1, 1},
        FailureCase{"BannerParseFailureEndsTheChain",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.bannerRaw = {{200, "<key>A</key><key>B</key>"}}; },
                    kUntilBanner, false, "", {Pref{"NumberOfBannerGamesVar", std::nullopt}}, 0, 0, 0},
        FailureCase{"BannerCountThatIsNotAnIntegerEndsTheChain",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.set(f.banner, "NumberOfGames", "three"); }, kUntilBanner,
                    false, "", {Pref{"NumberOfBannerGamesVar", "three"}, Pref{"CPF", std::nullopt}}, 0, 0, 0},
        FailureCase{"TakenBannerEntryWithoutItsPictureEndsTheChain",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.erase(f.banner, "landBannerImage2"); }, kUntilBanner,
                    false, "", {Pref{"CPF", std::nullopt}}, 1, 0, 0},
        FailureCase{"InterstitialRequestErrorIsLoggedWithItsAddress",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.interRaw = {{404, ""}}; }, kNoPicture, true,
                    "Interstitial ERROR:HTTP 404   $INT", {Pref{"CPF", std::nullopt}}, 2, 0, 0},
        FailureCase{"InterstitialParseFailureStoresNothing",
                    [](Feeds& f, FeedServer&, PromoWorld&) {
                      // The same key appears twice, which must fail the parse. Neither value of
                      // "Repeat" may be stored, not even the first.
                      f.interRaw = {{200, "<key>Repeat</key><string>true</string><key>Repeat</key><string>x</string>"}};
                    },
                    kNoPicture, true, "", {Pref{"CPF", std::nullopt}, Pref{"Repeat", std::nullopt}}, 2, 0, 0},
        FailureCase{"InterstitialWithoutIntCrossPromoFirstLogsNoKey",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.erase(f.inter, "IntCrossPromoFirst"); }, kAll, true,
                    "Interstitial No Key", {Pref{"CPF", std::nullopt}, Pref{"Repeat", "true"}}, 2, 1, 1},
        FailureCase{"InterstitialCountMissingKeepsOnlyCpfAndRepeat",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.erase(f.inter, "NumberOfGames"); }, kNoPicture, true, "",
                    {Pref{"CPF", "true"}, Pref{"Repeat", "true"}, Pref{"NumberOfInterstitialGamesVar", std::nullopt}}, 2,
                    0, 0},
        FailureCase{"InterstitialCategoryBelowTheCountMissing",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.erase(f.inter, "Category1"); }, kNoPicture, true, "",
                    {Pref{"CPF", "true"}, Pref{"NumberOfInterstitialGamesVar", std::nullopt}}, 2, 0, 0},
        FailureCase{"WalkEndsAtAnEntryWithoutItsGameKeepingTheFeedCount",
                    [](Feeds& f, FeedServer&, PromoWorld&) {
                      // With a count of 3, indices 0 to 2 all need a category, so Category2 is
                      // added to get past that check. The walk then takes entry 0 and ends at the
                      // missing Game1, leaving one entry while the total stays 3.
                      f.set(f.inter, "NumberOfGames", "3");
                      f.erase(f.inter, "Game1");
                      f.set(f.inter, "Category2", "board");
                    },
                    kAll, true, "", {Pref{"NumberOfInterstitialGamesVar", "3"}}, 2, 1, 3},
        FailureCase{"TakenEntryWithoutItsColourIsNotAdded",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.erase(f.inter, "BgColor0"); }, kNoPicture, true, "", {}, 2,
                    0, 2},
        FailureCase{"ATakenEntryWhoseColourDoesNotConvertIsSkippedWithoutItsPicture",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.set(f.inter, "BgColor0", "#12345"); }, kNoPicture, true,
                    "promotion game.alpha skipped: its colour BgColor0 does not convert", {}, 2, 0, 0},
        FailureCase{"APictureThatDoesNotDecodeStillAddsItsEntry",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.pictureC = FeedServer::Reply{200, "not a picture", "text/plain"}; },
                    kAll, true, "", {}, 2, 1, 1, true},
        FailureCase{"APictureRequestErrorStillAddsItsEntry",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.pictureC = FeedServer::Reply{404, "", "text/plain"}; },
                    kAll, true, "", {}, 2, 1, 1, true},
        FailureCase{"AFeedAddressThatIsNotHttpIsNeverRequested",
                    [](Feeds& f, FeedServer&, PromoWorld&) { f.set(f.main, "InterstitialLinks", "file:///etc/passwd"); },
                    kUntilBanner, true, "Interstitial ERROR:not an http or https address   file:///etc/passwd",
                    {Pref{"CPF", std::nullopt}}, 2, 0, 0},
        FailureCase{"EveryGameInstalledLeavesAllListsEmpty",
                    [](Feeds&, FeedServer&, PromoWorld& w) {
                      // Set on the world, not in the feeds: all three documents stay valid and are
                      // fetched, but no entry is taken, so neither A nor C is requested.
                      w.services.packages.installed = {"game.alpha", "game.beta", "game.gamma"};
                    },
                    kNoPicture, false, "", {}, 0, 0, 0},
        FailureCase{"APackageQueryErrorCountsAsNotInstalled",
                    [](Feeds&, FeedServer&, PromoWorld& w) { w.packages.throws = true; },
                    kAll, true, "exception package manager gone", {}, 2, 1, 1}),
    [](const testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

}  // namespace
