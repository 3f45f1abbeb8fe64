#include "promo/fetch_ads_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "platform/device/screen.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/image_decoder.h"
#include "promo/cp_ads_manager.h"
#include "promo/plist_cut_parser.h"
#include "promo/promo_picture.h"

namespace bg {

namespace {

// Indexed by the enum's numeric value, so the order here must follow gameCategories; names are
// compared exactly, capitals included.
constexpr std::array<const char*, 12> kCategoryNames{"kids",  "board",   "puzzle",  "hypercasual",
                                                     "racing", "simulator", "doctor", "dressUp",
                                                     "coloring", "maker", "shooting", "card"};

std::string key(const std::string& stem, int i) { return stem + std::to_string(i); }

// A request for an address taken from a feed: only http and https go out; anything else is
// answered at once as a failed request.
eng::WebResponse refused(const std::string& url) {
  eng::WebResponse r;
  r.url = url;
  r.error = "not an http or https address";
  return r;
}

// A request for an address taken from a feed, as a task awaits it: http and https go out
// through the engine's web client, anything else is answered at once by refused().
struct FeedGet {
  eng::WebGet get;
  bool allowed;
  bool await_ready() const noexcept { return !allowed; }
  void await_suspend(eng::Task::Handle h) { get.await_suspend(h); }
  eng::WebResponse await_resume() { return allowed ? get.await_resume() : refused(get.url); }
};
FeedGet feedGet(const std::string& url) { return FeedGet{eng::webGet(url, eng::WebKind::Text), PromoPicture::isWebAddress(url)}; }

// How many feed entries one frame examines: a feed of tens of thousands of games is read over
// a few hundred frames instead of stalling one. A count, not a time, so that what is read in
// which frame does not depend on the machine.
constexpr int kEntriesPerFrame = 200;
constexpr int kKeysPerFrame = 4000;

}  // namespace

// A document read on the picture worker (reading several MiB takes longer than a frame), with
// the indices its "Game<i>" keys name, in increasing order.
struct FetchAdsData::ReadDocument {
  std::optional<std::map<std::string, std::string>> doc;
  std::vector<int> gameIndices;
  std::shared_ptr<const eng::ImageDecoder::Work> work;
  bool done() const { return work->done(); }
};

std::shared_ptr<FetchAdsData::ReadDocument> FetchAdsData::readOffFrame(std::string body) {
  auto read = std::make_shared<ReadDocument>();
  read->work = eng::ImageDecoder::shared().submitWork([read, body = std::move(body)] {
    read->doc = manipulateXMLString(body);
    if (read->doc) read->gameIndices = gameIndicesOf(*read->doc);
  });
  return read;
}

const char* FetchAdsData::categoryName(gameCategories c) { return kCategoryNames[static_cast<int>(c)]; }

std::optional<FetchAdsData::gameCategories> FetchAdsData::categoryFromName(const std::string& name) {
  for (std::size_t i = 0; i < kCategoryNames.size(); ++i)
    if (name == kCategoryNames[i]) return static_cast<gameCategories>(i);
  return std::nullopt;
}

std::optional<std::map<std::string, std::string>> FetchAdsData::manipulateXMLString(const std::string& xmlFile) {
  PlistCutParser::Result r = PlistCutParser::parse(xmlFile);
  if (!r.ok) return std::nullopt;
  return std::move(r.entries);
}

void FetchAdsData::awake() {
  CP_AdsManager::interstitialPackages = {};
  CP_AdsManager::interstitalLinks = {};
  CP_AdsManager::bannerPackages = {};
  CP_AdsManager::bannerLinks = {};
  CP_AdsManager::bgColorsList = {};
  CP_AdsManager::interstitialPictureUrls = {};
  node().markSurvivesSceneChange();
  eng::PrefsStore& prefs = engine().prefs();
  prefs.setInt("ShowRateUS", prefs.hasKey("ShowRateUS") ? 1 : 0);
  startTask(portLandCheck(mainPlistUrl));
}

std::vector<int> FetchAdsData::gameIndicesOf(const std::map<std::string, std::string>& doc) {
  constexpr std::string_view stem = "Game";
  std::vector<int> indices;
  for (const auto& entry : doc) {
    const std::string_view k = entry.first;
    if (k.size() <= stem.size() || k.substr(0, stem.size()) != stem) continue;
    const std::string_view digits = k.substr(stem.size());
    int i = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    // Only the key key("Game", i) itself names entry i: no sign, no leading zero.
    if (ec != std::errc{} || end != digits.data() + digits.size() || i < 0 || key("Game", i) != k)
      continue;
    indices.push_back(i);
  }
  std::sort(indices.begin(), indices.end());
  return indices;
}

bool FetchAdsData::passesCategory(const std::string& category) const {
  return PlistCutParser::trim(category) == categoryName(GameCategoriesList);
}

bool FetchAdsData::portrait() const { return engine().screen().orientation() == eng::Orientation::Portrait; }

eng::Task FetchAdsData::portLandCheck(std::string url) {
  const eng::WebResponse r = co_await eng::webGet(url, eng::WebKind::Text);
  if (!r.ok) co_return ended("Interstial" + r.error);
  const auto read = readOffFrame(std::move(r.body));
  while (!read->done()) co_await eng::nextFrame();
  if (!takeDocument(*read)) co_return;
  eng::PrefsStore& prefs = engine().prefs();
  if (has(InterstitialLinks)) prefs.setString("InterstitialLink", ratingDictionary[InterstitialLinks]);
  if (has(BannerLinks)) prefs.setString("BannerLink", ratingDictionary[BannerLinks]);
  startTask(GetBannerUrl(prefs.getString("BannerLink")));
}

eng::Task FetchAdsData::GetBannerUrl(std::string url) {
  eng::WebResponse r = co_await feedGet(url);
  if (r.ok) {
    const auto read = readOffFrame(std::move(r.body));
    while (!read->done()) co_await eng::nextFrame();
    if (!takeDocument(*read)) co_return;
    eng::PrefsStore& prefs = engine().prefs();
    if (has(NumberOfGames)) prefs.setString(NOBG, ratingDictionary[NumberOfGames]);
    if (has(BannerRefreshTime)) prefs.setString(BannerRefreshTime, ratingDictionary[BannerRefreshTime]);
    const std::optional<int> count = PlistCutParser::toInt(prefs.getString(NOBG));
    if (!count) {
      finished_ = true;
      co_return;
    }
    CP_AdsManager::totalBannerLinks = *count;
    int examined = 0;
    for (int i : read->gameIndices) {
      if (i >= *count) break;
      if (++examined % kEntriesPerFrame == 0) co_await eng::nextFrame();
      const std::string game = key("Game", i), category = key(Category, i);
      if (!has(category)) continue;
      if (CP_AdsManager::IsAppInstalled(ratingDictionary[game])) continue;
      if (!passesCategory(ratingDictionary[category])) continue;
      const std::string picture = key(portrait() ? PortBannerImage : landBannerImage, i);
      if (!has(picture)) {
        finished_ = true;
        co_return;
      }
      CP_AdsManager::bannerPackages.push_back(ratingDictionary[game]);
      CP_AdsManager::bannerLinks.push_back(ratingDictionary[picture]);
    }
    CP_AdsManager::totalBannerLinks = static_cast<int>(CP_AdsManager::bannerLinks.size());
  }
  startTask(GetInterstitialUrl(engine().prefs().getString("InterstitialLink")));
  if (CP_AdsManager* m = CP_AdsManager::cp.get()) m->RequestBanner();
}

eng::Task FetchAdsData::GetInterstitialUrl(std::string url) {
  eng::WebResponse r = co_await feedGet(url);
  if (!r.ok) co_return ended("Interstitial ERROR:" + r.error + "   " + url);
  const auto read = readOffFrame(std::move(r.body));
  while (!read->done()) co_await eng::nextFrame();
  if (!takeDocument(*read)) co_return;
  eng::PrefsStore& prefs = engine().prefs();
  if (has(IntCrossPromoFirst)) {
    prefs.setString(CPF, ratingDictionary[IntCrossPromoFirst]);
  } else {
    eng::logInfo("Interstitial No Key");
  }
  if (has(Repeat)) prefs.setString(Repeat, ratingDictionary[Repeat]);
  const std::optional<int> count =
      has(NumberOfGames) ? PlistCutParser::toInt(ratingDictionary[NumberOfGames]) : std::nullopt;
  if (!count) {
    finished_ = true;
    co_return;
  }
  for (int i = 0; i < *count; ++i) {
    if (!has(key(Category, i))) {
      finished_ = true;
      co_return;
    }
    if ((i + 1) % kKeysPerFrame == 0) co_await eng::nextFrame();
  }
  prefs.setString(NOIG, ratingDictionary[NumberOfGames]);
  myLocalCounter = 0;
  const std::optional<int> total = PlistCutParser::toInt(prefs.getString(NOIG));
  CP_AdsManager::totalInterstitialLinks = total.value_or(0);
  startTask(ReadAds());
}

eng::Task FetchAdsData::ReadAds() {
  for (int examined = 1;; ++examined) {
    // A long run of skipped entries is read over several frames.
    if (examined % kEntriesPerFrame == 0) co_await eng::nextFrame();
    const int n = myLocalCounter;
    const std::string game = key("Game", n), category = key(Category, n);
    if (!has(game) || !has(category)) {
      finished_ = true;
      co_return;
    }
    if (!CP_AdsManager::IsAppInstalled(ratingDictionary[game]) && passesCategory(ratingDictionary[category])) {
      const std::string colour = key(BgColor, n);
      const std::string picture = key(portrait() ? PortIntImage : landIntImage, n);
      if (!has(colour) || !has(picture)) {
        finished_ = true;
        co_return;
      }
      if (!colourConverts(ratingDictionary[colour])) {
        // A promotion that could only come up as a blank panel is skipped like a game of
        // another category: its picture is not fetched and the walk goes on.
        eng::logInfo("promotion " + ratingDictionary[game] + " skipped: its colour " + colour + " does not convert");
        if (!advanceWalk(n)) co_return;
        continue;
      }
      CP_AdsManager::interstitialPackages.push_back(ratingDictionary[game]);
      CP_AdsManager::bgColorsList.push_back(ratingDictionary[colour]);
      startTask(GetImage(ratingDictionary[picture]));
      co_return;
    }
    if (!advanceWalk(n)) co_return;
  }
}

void FetchAdsData::ended(const std::string& logLine) {
  if (!logLine.empty()) eng::logInfo(logLine);
  finished_ = true;
}

bool FetchAdsData::takeDocument(ReadDocument& read) {
  if (!read.doc) {
    ended();
    return false;
  }
  ratingDictionary = std::move(*read.doc);
  return true;
}

bool FetchAdsData::advanceWalk(int n) {
  myLocalCounter = n + 1;
  if (myLocalCounter < CP_AdsManager::totalInterstitialLinks) return true;
  CP_AdsManager::totalInterstitialLinks = static_cast<int>(CP_AdsManager::interstitalLinks.size());
  finished_ = true;
  return false;
}

bool FetchAdsData::colourConverts(const std::string& text) {
  try {
    (void)CP_AdsManager::hexToColor(text);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

eng::Task FetchAdsData::GetImage(std::string url) {
  eng::WebResponse r = co_await feedGet(url);
  // Held for the whole process, so kept compressed and decoded only while it is in use.
  auto job = eng::ImageDecoder::shared().submitKept(std::move(r.body), url);
  while (!job->done()) co_await eng::nextFrame();
  CP_AdsManager::interstitalLinks.push_back(PromoPicture::fromJob(*job));
  CP_AdsManager::interstitialPictureUrls.push_back(url);
  if (CP_AdsManager::interstitalLinks.size() == 1) {
    if (CP_AdsManager* m = CP_AdsManager::cp.get()) m->RequestInterstitial();
  } else if (CP_AdsManager* m = CP_AdsManager::cp.get()) {
    m->KeepPicturesInShowingOrder();  // a picture beyond the bounds is dropped at once
  }
  ++myLocalCounter;
  eng::logInfo("promotion pictures: " + std::to_string(CP_AdsManager::interstitalLinks.size()));
  if (myLocalCounter < CP_AdsManager::totalInterstitialLinks) {
    startTask(ReadAds());
  } else {
    CP_AdsManager::totalInterstitialLinks = static_cast<int>(CP_AdsManager::interstitalLinks.size());
    finished_ = true;
  }
}

}  // namespace bg
