#include "promo/cp_ads_manager.h"

#include <exception>

#include "game/statics.h"
#include "platform/audio/audio_source.h"
#include "platform/device/package_query.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "platform/render/image_decoder.h"
#include "promo/app_controller_ads.h"
#include "promo/network_ads_adapter.h"
#include "promo/plist_cut_parser.h"
#include "promo/promo_picture.h"
#include "promo/promo_statics.h"

namespace bg {

namespace {
// The manager is linked into every program that has promotions, so its file registers the
// whole module's statics with the run-start reset.
[[maybe_unused]] const bool kResetRegistered = registerStaticsReset(&PromoStatics::Reset);

// May return null when there is no adapter, so callers test the result before using it.
NetworkAdsAdapter* adapter() { return NetworkAdsAdapter::adNetwork.get(); }

// Visits a node before its children, inactive ones included; any filtering is left to fn.
void forEachNode(eng::Node& n, const std::function<void(eng::Node&)>& fn) {
  fn(n);
  for (std::size_t i = 0; i < n.childCount(); ++i) forEachNode(*n.child(i), fn);
}

}  // namespace

void CP_AdsManager::ResetStatics() {
  BannerShowed = false;
  InterstitialShowed = false;
  bannerlinkNumber = -1;
  bannerShownID = 0;
  BannerFirstTime = 0;
  linkNumber = 0;
  LoadedInst = nullptr;
  LoadedBanner = nullptr;
  totalInterstitialLinks = 0;
  totalBannerLinks = 0;
  cp = {};
  interstitialPackages.clear();
  interstitalLinks.clear();
  bannerPackages.clear();
  bannerLinks.clear();
  bgColorsList.clear();
  interstitialPictureUrls.clear();
}

void CP_AdsManager::awake() {
  node().markSurvivesSceneChange();
  cp = weakAs<CP_AdsManager>();
}

// ---------------------------------------------------------------- shared helpers

bool CP_AdsManager::IsAppInstalled(const std::string& bundleID) {
  if (!eng::isPlainPackageName(bundleID)) return false;
  eng::Engine* e = eng::Engine::current();
  if (!e) return false;
  try {
    return e->packages().hasLaunchIntent(bundleID);
  } catch (const std::exception& ex) {
    eng::logInfo(std::string("exception") + ex.what());
    return false;
  }
}

// An empty result means there is no page to open; both click handlers check for it.
std::string CP_AdsManager::StoreUrl(const std::string& package) {
  if (!eng::isPlainPackageName(package)) return {};
  return "market://details?id=" + package;
}

CP_AdsManager::Color32 CP_AdsManager::hexToColor(const std::string& hexIn) {
  const std::string hex = PlistCutParser::withoutAll(PlistCutParser::withoutAll(hexIn, "0x"), "#");
  if (hex.size() < 6) throw std::invalid_argument("colour \"" + hexIn + "\" has fewer than six hexadecimal digits");
  auto digit = [&](std::size_t i) -> int {
    const char c = hex[i];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("colour \"" + hexIn + "\" has a character that is not a hexadecimal digit");
  };
  auto pair = [&](std::size_t i) { return static_cast<std::uint8_t>(digit(i) * 16 + digit(i + 1)); };
  Color32 c;
  c.r = pair(0);
  c.g = pair(2);
  c.b = pair(4);
  c.a = hex.size() == 8 ? pair(6) : 255;
  return c;
}

// Sets every audio source on nodes active in the hierarchy, in both the scene and the persistent
// tree. Sources on inactive nodes keep the volume they had.
void CP_AdsManager::setAllVolumes(float v) {
  eng::Engine& e = engine();
  auto apply = [v](eng::Node& n) {
    if (!n.activeInHierarchy()) return;
    for (const auto& c : n.components())
      if (auto* s = dynamic_cast<eng::AudioSource*>(c.get())) s->setVolume(v);
  };
  if (eng::Scene* s = e.activeScene()) forEachNode(s->root(), apply);
  forEachNode(e.persistentRoot(), apply);
}

// ---------------------------------------------------------------- per frame

void CP_AdsManager::update(float) {
  if (engine().input().backDown && InterstitialShowed) {
    // Every press schedules one more cancel: two quick presses skip a promotion.
    invoke("CancelInterstitial", 0.5f, [this] { CancelInterstitial(); });
  }
  // Checked every frame, so an own banner that was brought up while the network banner is showing
  // goes down again at the next update, along with its rotation timer.
  if (AppControllerAds::isNetworkBannerShowing) HideBanner();
}

// ---------------------------------------------------------------- full-screen promotion

void CP_AdsManager::RequestInterstitial() {
  if (totalInterstitialLinks <= 0) return;
  // The index has run past the last entry: with three links it goes 0, 1, 2 and then 3. If
  // "Repeat" is "true" it starts over at 0; otherwise the zeroed total makes later requests return
  // at the first check.
  if (linkNumber == totalInterstitialLinks) {
    if (engine().prefs().getString("Repeat") == "true") {
      linkNumber = 0;
    } else {
      totalInterstitialLinks = 0;
      return;
    }
  }
  if (linkNumber < 0 || linkNumber >= static_cast<int>(interstitalLinks.size())) return;
  if (IsAppInstalled(interstitialPackages[linkNumber])) {
    // UpdateIntList removes the entry and calls back here, so installed apps are skipped one after
    // another. The recursion ends because each round shortens the lists.
    UpdateIntList(linkNumber);
    return;
  }
  LoadingInterstitial();
}

void CP_AdsManager::LoadingInterstitial() {
  LoadedInst = nullptr;
  if (linkNumber >= 0 && linkNumber < static_cast<int>(interstitalLinks.size())) LoadedInst = interstitalLinks[linkNumber];
  KeepPicturesInShowingOrder();
  // The pictures are kept compressed: decode this one on the worker now, so that it is ready
  // when the promotion is shown.
  eng::ImageDecoder::shared().prepare(LoadedInst);
}

void CP_AdsManager::KeepPicturesInShowingOrder() {
  eng::ImageDecoder& decoder = eng::ImageDecoder::shared();
  const int n = static_cast<int>(interstitalLinks.size());
  if (n == 0) return;
  const bool wraps = engine().prefs().getString("Repeat") == "true";
  std::vector<bool> keep(static_cast<std::size_t>(n), false);
  std::size_t bytes = 0;
  int kept = 0;
  for (int k = 0; k < n && kept < kKeptPromotions; ++k) {
    long long i = static_cast<long long>(std::max(linkNumber, 0)) + k;
    if (i >= n) {
      if (!wraps) break;
      i %= n;
    }
    const eng::ImageRef& img = interstitalLinks[static_cast<std::size_t>(i)];
    const std::size_t held = decoder.heldBytes(img);
    if (kept > 0 && bytes + held > kKeptPromotionBytes) break;
    keep[static_cast<std::size_t>(i)] = true;
    bytes += held;
    ++kept;
  }
  std::size_t wanted = interstitalLinks.size();  // the first dropped one to fetch again
  for (std::size_t i = 0; i < interstitalLinks.size(); ++i) {
    const eng::ImageRef& img = interstitalLinks[i];
    if (!keep[i]) {
      if (img != LoadedInst) decoder.dropKept(img);
    } else if (eng::ImageDecoder::isDroppedKept(*img) && wanted == interstitalLinks.size()) {
      wanted = i;
    }
  }
  if (refetching_ || wanted == interstitalLinks.size() || wanted >= interstitialPictureUrls.size()) return;
  refetching_ = interstitalLinks[wanted];
  startTask(refetchPicture(refetching_, interstitialPictureUrls[wanted]));
}

eng::Task CP_AdsManager::refetchPicture(eng::ImageRef target, std::string url) {
  eng::WebResponse r;
  if (PromoPicture::isWebAddress(url)) r = co_await eng::webGet(url, eng::WebKind::Text);
  auto job = eng::ImageDecoder::shared().submitKept(std::move(r.body), url);
  while (!job->done()) co_await eng::nextFrame();
  refetching_ = nullptr;
  // A picture that no longer decodes stays without pixels (its panel shows its colour only).
  if (!job->image || !eng::ImageDecoder::shared().adoptKept(target, job->image))
    eng::logInfo("promotion picture fetched again does not decode: " + url);
  // The next dropped one within the bounds, if the promotions moved on meanwhile.
  if (job->image) KeepPicturesInShowingOrder();
}

void CP_AdsManager::UpdateIntList(int index) {
  if (index < 0 || index >= static_cast<int>(interstitalLinks.size())) return;
  interstitalLinks.erase(interstitalLinks.begin() + index);
  if (index < static_cast<int>(interstitialPictureUrls.size()))
    interstitialPictureUrls.erase(interstitialPictureUrls.begin() + index);
  interstitialPackages.erase(interstitialPackages.begin() + index);
  bgColorsList.erase(bgColorsList.begin() + index);
  totalInterstitialLinks = static_cast<int>(interstitalLinks.size());
  RequestInterstitial();
}

void CP_AdsManager::ShowCustomInterstitial() {
  if (!InterstitialIsLoaded()) return;
  // Everything that can fail is decided before anything changes, so a promotion comes up whole
  // or not at all: applied step by step, a colour that did not convert left a blank panel over
  // a muted game. A failure is logged and leaves the promotion ready, as it was.
  eng::Node* panel = interstitialPanel();
  eng::Node* picture = interstitialPicture();
  auto* pictureWidget = picture ? picture->getComponent<eng::ImageWidget>() : nullptr;
  std::string failure;
  Color32 colour;
  if (!panel) {
    failure = "the manager has no interstitial panel";
  } else if (!pictureWidget) {
    failure = "the interstitial panel has no picture";
  } else if (linkNumber < 0 || linkNumber >= static_cast<int>(bgColorsList.size())) {
    failure = "the promotion has no colour";
  } else {
    try {
      colour = hexToColor(bgColorsList[linkNumber]);
    } catch (const std::invalid_argument& ex) {
      failure = ex.what();
    }
  }
  if (!failure.empty()) {
    eng::logInfo("Error " + failure);
    return;
  }
  setAllVolumes(0);
  InterstitialShowed = true;
  if (NetworkAdsAdapter* a = adapter()) a->HideNetworkBanner();
  HideBanner();
  panel->setActive(true);
  if (auto* w = panel->getComponent<eng::ImageWidget>()) w->color = eng::Color::rgb8(colour.r, colour.g, colour.b, colour.a);
  pictureWidget->overrideImage = LoadedInst;
  pictureWidget->preserveAspect = true;
  LoadedInst = nullptr;
}

// The network banner takes precedence; the own banner returns only when the network's is not
// showing and a picture is ready.
void CP_AdsManager::restoreBannerAfterPromotion() {
  if (AppControllerAds::isNetworkBannerShowing) {
    if (NetworkAdsAdapter* a = adapter()) a->ShowNetworkBanner();
  } else if (BannerIsLoaded()) {
    ShowBanner();
  }
}

void CP_AdsManager::ClickInterstitial() {
  LoadedInst = nullptr;
  // The store page must be looked up before linkNumber is advanced below, or the click would open
  // the next promotion's page.
  if (linkNumber >= 0 && linkNumber < static_cast<int>(interstitialPackages.size())) {
    const std::string url = StoreUrl(interstitialPackages[linkNumber]);
    if (!url.empty()) engine().urls().open(url);
  }
  setAllVolumes(1);
  if (eng::Camera* cam = eng::Camera::main())
    if (auto* l = cam->node().getComponent<eng::AudioListener>()) l->setEnabled(true);
  InterstitialShowed = false;
  ++linkNumber;
  restoreBannerAfterPromotion();
  RequestInterstitial();
  if (eng::Node* panel = interstitialPanel()) panel->setActive(false);
}

// Skips to the next promotion without opening the store: restores the sound and the banner, closes
// the panel and prepares the following picture.
void CP_AdsManager::CancelInterstitial() {
  ++linkNumber;
  LoadedInst = nullptr;
  setAllVolumes(1);
  if (eng::Camera* cam = eng::Camera::main())
    if (auto* l = cam->node().getComponent<eng::AudioListener>()) l->setEnabled(true);
  InterstitialShowed = false;
  restoreBannerAfterPromotion();
  if (eng::Node* panel = interstitialPanel()) panel->setActive(false);
  RequestInterstitial();
}

void CP_AdsManager::HideInterstitial() {
  if (eng::Node* panel = interstitialPanel()) panel->setActive(false);
}

void CP_AdsManager::ShowInterstitial() {
  NetworkAdsAdapter* net = adapter();
  // True only if the adapter exists, so the calls guarded by it need no null check of their own.
  const bool networkReady = net && net->InterstitialLoaded() && !AppControllerAds::isNetworkIntLoading;
  // With "CPF" set to "true" the own promotion goes first and the network is the fallback;
  // otherwise the network goes first.
  if (engine().prefs().getString("CPF") == "true") {
    if (InterstitialIsLoaded()) {
      ShowCustomInterstitial();
      return;
    }
    // Nothing of our own is ready, so prepare a picture for a later call and let the network fill
    // this one if it can.
    RequestInterstitial();
    if (net) {
      if (networkReady) {
        net->ShowInterstitial();
      } else {
        net->RequestInterstitial();
      }
    }
    return;
  }
  if (networkReady) {
    net->ShowInterstitial();
    return;
  }
  if (net) net->RequestInterstitial();
  // Does nothing when no own picture is loaded.
  ShowCustomInterstitial();
}

// ---------------------------------------------------------------- banner

void CP_AdsManager::RequestBanner() {
  if (totalBannerLinks <= 0 || AppControllerAds::isNetworkBannerShowing) return;
  ++bannerlinkNumber;
  // Wraps around, so three links are requested as 0, 1, 2, 0 and so on.
  if (bannerlinkNumber >= totalBannerLinks) bannerlinkNumber = 0;
  if (bannerlinkNumber >= static_cast<int>(bannerPackages.size())) return;
  if (IsAppInstalled(bannerPackages[bannerlinkNumber])) {
    UpdateBannerList(bannerlinkNumber);
    return;
  }
  startTask(bannerImageLoading(bannerLinks[bannerlinkNumber]));
}

// Downloads the picture, then decodes it, yielding a frame at a time until the job is done so that
// the game keeps running. The address is taken by value so that the coroutine has its own copy,
// whatever happens to the link list while it is suspended.
eng::Task CP_AdsManager::bannerImageLoading(std::string url) {
  eng::WebResponse r;
  if (PromoPicture::isWebAddress(url)) {
    r = co_await eng::webGet(url, eng::WebKind::Text);
  } else {
    eng::logInfo("banner picture address is not http or https: " + url);
  }
  auto job = eng::ImageDecoder::shared().submit(std::move(r.body), url);
  while (!job->done()) co_await eng::nextFrame();
  LoadedBanner = PromoPicture::fromJob(*job);
  // Only the first load to finish may put the banner up by itself. Later pictures wait in
  // LoadedBanner until ShowBanner is called.
  if (BannerFirstTime == 1) co_return;
  BannerFirstTime = 1;
  if (!AppControllerAds::isNetworkBannerShowing && BannerIsLoaded()) ShowBanner();
}

void CP_AdsManager::ShowBannerVisual() {
  if (eng::Node* b = bannerNode()) b->setActive(true);
}

void CP_AdsManager::ShowBanner() {
  eng::Node* banner = bannerNode();
  if (banner) banner->setActive(false);
  if (totalBannerLinks <= 0) return;
  // Drops a pending rotation call, so that showing the banner by another route does not leave two
  // timers running.
  cancelInvoke("ShowBanner");
  if (BannerIsLoaded()) {
    BannerShowed = true;
    // RequestBanner at the end moves bannerlinkNumber on to the next entry, so the index of the
    // visible picture is kept apart for ClickBanner.
    bannerShownID = bannerlinkNumber;
    if (banner)
      if (auto* w = banner->getComponent<eng::ImageWidget>()) {
        w->image = LoadedBanner;
        w->preserveAspect = true;
      }
    LoadedBanner = nullptr;
    if (!AppControllerAds::isNetworkBannerShowing) ShowBannerVisual();
    const std::optional<int> seconds = PlistCutParser::toInt(engine().prefs().getString("BannerRefreshTime"));
    if (!seconds) return;  // the picture stays; no rotation, no next picture
    // With a refresh time of "30" this picture stays for 30 seconds, while the RequestBanner call
    // below fetches its successor.
    invoke("ShowBanner", static_cast<float>(*seconds), [this] { ShowBanner(); });
  } else {
    BannerShowed = false;
  }
  RequestBanner();
}

void CP_AdsManager::ClickBanner() {
  if (bannerShownID < 0 || bannerShownID >= static_cast<int>(bannerPackages.size())) return;
  const std::string url = StoreUrl(bannerPackages[bannerShownID]);
  if (!url.empty()) engine().urls().open(url);
}

// Stops the rotation as well as hiding the node. LoadedBanner is left alone, so a picture already
// fetched can be used by the next ShowBanner.
void CP_AdsManager::HideBanner() {
  BannerShowed = false;
  cancelInvoke("ShowBanner");
  if (eng::Node* b = bannerNode()) b->setActive(false);
}

void CP_AdsManager::UpdateBannerList(int index) {
  if (index < 0 || index >= static_cast<int>(bannerLinks.size())) return;
  bannerLinks.erase(bannerLinks.begin() + index);
  bannerPackages.erase(bannerPackages.begin() + index);
  // RequestBanner relies on this total, and returns at once when it has dropped to zero.
  totalBannerLinks = static_cast<int>(bannerLinks.size());
  if (totalBannerLinks == 0) {
    cancelInvoke("ShowBanner");
    HideBanner();
  }
  RequestBanner();
}

// ---------------------------------------------------------------- rating dialog

void CP_AdsManager::ShowRateUsDB() {
  eng::PrefsStore& p = engine().prefs();
  // The dialog opens only while it is switched on and the player has not been recorded as having
  // rated.
  if (p.getInt("ShowRateUS") == 1 && p.getInt("Rated") == 0)
    if (eng::Node* d = rateUsDB.get()) d->setActive(true);
}

void CP_AdsManager::CloseRateUsDB() {
  if (eng::Node* d = rateUsDB.get()) d->setActive(false);
}

}  // namespace bg
