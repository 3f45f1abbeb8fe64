#include "promo/fetch_ads_data.h"

#include <algorithm>
#include <array>
#include <charconv>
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

}  // namespace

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
  node().markSurvivesSceneChange();
  eng::PrefsStore& prefs = engine().prefs();
  prefs.setInt("ShowRateUS", prefs.hasKey("ShowRateUS") ? 1 : 0);
  startTask(portLandCheck(mainPlistUrl));
}

std::vector<int> FetchAdsData::gameIndicesBelow(int count) const {
  constexpr std::string_view stem = "Game";
  std::vector<int> indices;
  for (const auto& entry : ratingDictionary) {
    const std::string_view k = entry.first;
    if (k.size() <= stem.size() || k.substr(0, stem.size()) != stem) continue;
    const std::string_view digits = k.substr(stem.size());
    int i = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    // Only the key key("Game", i) itself names entry i: no sign, no leading zero.
    if (ec != std::errc{} || end != digits.data() + digits.size() || i < 0 || i >= count || key("Game", i) != k)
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
  if (!r.ok) {
    eng::logInfo("Interstial" + r.error);
    finished_ = true;
    co_return;
  }
  auto doc = manipulateXMLString(r.body);
  if (!doc) {
    finished_ = true;
    co_return;
  }
  ratingDictionary = std::move(*doc);
  eng::PrefsStore& prefs = engine().prefs();
  if (has(InterstitialLinks)) prefs.setString("InterstitialLink", ratingDictionary[InterstitialLinks]);
  if (has(BannerLinks)) prefs.setString("BannerLink", ratingDictionary[BannerLinks]);
  startTask(GetBannerUrl(prefs.getString("BannerLink")));
}

eng::Task FetchAdsData::GetBannerUrl(std::string url) {
  eng::WebResponse r;
  if (PromoPicture::isWebAddress(url)) {
    r = co_await eng::webGet(url, eng::WebKind::Text);
  } else {
    r = refused(url);
  }
  eng::PrefsStore& prefs = engine().prefs();
  if (r.ok) {
    auto doc = manipulateXMLString(r.body);
    if (!doc) {
      finished_ = true;
      co_return;
    }
    ratingDictionary = std::move(*doc);
    if (has(NumberOfGames)) prefs.setString(NOBG, ratingDictionary[NumberOfGames]);
    if (has(BannerRefreshTime)) prefs.setString(BannerRefreshTime, ratingDictionary[BannerRefreshTime]);
    const std::optional<int> count = PlistCutParser::toInt(prefs.getString(NOBG));
    if (!count) {
      finished_ = true;
      co_return;
    }
    CP_AdsManager::totalBannerLinks = *count;
    for (int i : gameIndicesBelow(CP_AdsManager::totalBannerLinks)) {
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
  startTask(GetInterstitialUrl(prefs.getString("InterstitialLink")));
  if (CP_AdsManager* m = CP_AdsManager::cp.get()) m->RequestBanner();
}

eng::Task FetchAdsData::GetInterstitialUrl(std::string url) {
  eng::WebResponse r;
  if (PromoPicture::isWebAddress(url)) {
    r = co_await eng::webGet(url, eng::WebKind::Text);
  } else {
    r = refused(url);
  }
  if (!r.ok) {
    eng::logInfo("Interstitial ERROR:" + r.error + "   " + url);
    finished_ = true;
    co_return;
  }
  auto doc = manipulateXMLString(r.body);
  if (!doc) {
    finished_ = true;
    co_return;
  }
  ratingDictionary = std::move(*doc);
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
  for (int i = 0; i < *count; ++i)
    if (!has(key(Category, i))) {
      finished_ = true;
      co_return;
    }
  prefs.setString(NOIG, ratingDictionary[NumberOfGames]);
  myLocalCounter = 0;
  const std::optional<int> total = PlistCutParser::toInt(prefs.getString(NOIG));
  CP_AdsManager::totalInterstitialLinks = total.value_or(0);
  ReadAds();
}

void FetchAdsData::ReadAds() {
  for (;;) {
    const int n = myLocalCounter;
    const std::string game = key("Game", n), category = key(Category, n);
    if (!has(game) || !has(category)) {
      finished_ = true;
      return;
    }
    if (!CP_AdsManager::IsAppInstalled(ratingDictionary[game]) && passesCategory(ratingDictionary[category])) {
      const std::string colour = key(BgColor, n);
      const std::string picture = key(portrait() ? PortIntImage : landIntImage, n);
      if (!has(colour) || !has(picture)) {
        finished_ = true;
        return;
      }
      CP_AdsManager::interstitialPackages.push_back(ratingDictionary[game]);
      CP_AdsManager::bgColorsList.push_back(ratingDictionary[colour]);
      startTask(GetImage(ratingDictionary[picture]));
      return;
    }
    myLocalCounter = n + 1;
    if (myLocalCounter >= CP_AdsManager::totalInterstitialLinks) {
      CP_AdsManager::totalInterstitialLinks = static_cast<int>(CP_AdsManager::interstitalLinks.size());
      finished_ = true;
      return;
    }
  }
}

eng::Task FetchAdsData::GetImage(std::string url) {
  eng::WebResponse r;
  if (PromoPicture::isWebAddress(url)) {
    r = co_await eng::webGet(url, eng::WebKind::Text);
  } else {
    r = refused(url);
  }
  // Held for the whole process, so kept compressed and decoded only while it is in use.
  auto job = eng::ImageDecoder::shared().submitKept(std::move(r.body), url);
  while (!job->done()) co_await eng::nextFrame();
  CP_AdsManager::interstitalLinks.push_back(PromoPicture::fromJob(*job));
  if (CP_AdsManager::interstitalLinks.size() == 1)
    if (CP_AdsManager* m = CP_AdsManager::cp.get()) m->RequestInterstitial();
  ++myLocalCounter;
  eng::logInfo("promotion pictures: " + std::to_string(CP_AdsManager::interstitalLinks.size()));
  if (myLocalCounter < CP_AdsManager::totalInterstitialLinks) {
    ReadAds();
  } else {
    CP_AdsManager::totalInterstitialLinks = static_cast<int>(CP_AdsManager::interstitalLinks.size());
    finished_ = true;
  }
}

}  // namespace bg
