/*
 * Passes load, show and hide calls to the engine's ad SDK and turns the SDK's single event stream
 * into handler calls. Awake publishes the instance and fetches the SDK pointer, start installs the
 * event callback and makes the first requests, and update watches the consent preference. Requests
 * return without a result; their outcome arrives later through dispatch, whose banner and
 * interstitial handlers adjust the static flags in AppControllerAds. Most of the other handlers
 * only write to the log.
 */
#include "promo/network_ads_adapter.h"

#include "platform/engine.h"
#include "platform/log/log.h"
#include "promo/app_controller_ads.h"

namespace bg {

using eng::AdEvent;
using eng::AdFormat;

void NetworkAdsAdapter::awake() {
  node().markSurvivesSceneChange();
  // A weak reference, so the static pointer does not keep the adapter alive. It is set in awake
  // together with sdk_, since start and update use sdk_ without a null check.
  adNetwork = weakAs<NetworkAdsAdapter>();
  sdk_ = &engine().ads();
}

void NetworkAdsAdapter::start() {
  // The SDK is initialised first and the callback installed before the first load, so that no
  // early event is missed. The callback holds only a weak reference and does nothing once the
  // adapter is gone.
  sdk_->initialize(appId);
  // The SDK has one event stream; the adapter sorts it by object and event.
  sdk_->onEvent = [self = weakAs<NetworkAdsAdapter>()](const eng::AdEventInfo& e) {
    if (NetworkAdsAdapter* a = self.get()) a->dispatch(e);
  };
  // Set once here; RequestRewardBasedVideo starts further loads without replacing this record.
  rewardBasedVideo = AdObject{rewarded_ID, 0};
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
  tellConsent();
}

void NetworkAdsAdapter::update(float) {
  // Consent can be given (or, after a reset of the store, withdrawn) at any time: the partner
  // hears of every change.
  const int accepted = engine().prefs().getInt("Accepted") != 0 ? 1 : 0;
  // Compares with the value last told, so a steady preference causes no further calls: after 0 was
  // told, a change to 1 gives one call. An empty consentTold_ differs from both values and also
  // leads to a call.
  if (consentTold_ != accepted) tellConsent();
}

void NetworkAdsAdapter::onDestroy() {
  // The callback is cleared only by the instance adNetwork refers to, so destroying an older
  // adapter does not cut off a newer one.
  if (sdk_ && adNetwork.get() == this) sdk_->onEvent = nullptr;
}

// Reduces any nonzero preference to 1 and remembers it, which keeps update from telling the same
// value again on the next frame.
void NetworkAdsAdapter::tellConsent() {
  const int accepted = engine().prefs().getInt("Accepted") != 0 ? 1 : 0;
  consentTold_ = accepted;
  sdk_->setConsent(accepted != 0);
}

void NetworkAdsAdapter::RequestBanner() {
  // The SDK places its adaptive landscape banner at the bottom of the screen at the safe width.
  bannerView = AdObject{banner_ID, 0};
  (void)createAdRequest();
  sdk_->load(AdFormat::Banner, banner_ID);
}

void NetworkAdsAdapter::RequestInterstitial() {
  // Counts up from 1 with each request, while the banner and video records stay at generation 0.
  interstitial = AdObject{inter_ID, ++generation_};
  (void)createAdRequest();
  sdk_->load(AdFormat::Interstitial, inter_ID);
}

// The current interstitial is shown before the next is requested, because the request replaces its
// record. The loading flag goes up before the load starts, so a failure reported during that call
// can still lower it. Whether the advertisement has loaded is not checked here; InterstitialLoaded
// answers that.
void NetworkAdsAdapter::ShowInterstitial() {
  if (interstitial) sdk_->show(AdFormat::Interstitial);
  AppControllerAds::isNetworkIntLoading = true;
  RequestInterstitial();
}

// Gives false before awake has set sdk_ and before the first request has created a record, so it
// can be called early.
bool NetworkAdsAdapter::InterstitialLoaded() const {
  return interstitial.has_value() && sdk_ && sdk_->isLoaded(AdFormat::Interstitial);
}

void NetworkAdsAdapter::ShowNetworkBanner() {
  AppControllerAds::isNetworkBannerShowing = true;
  if (bannerView) sdk_->show(AdFormat::Banner);
}

void NetworkAdsAdapter::HideNetworkBanner() {
  if (bannerView) sdk_->hide(AdFormat::Banner);
}

void NetworkAdsAdapter::RequestRewardBasedVideo() {
  (void)createAdRequest();
  sdk_->load(AdFormat::RewardedVideo, rewarded_ID);
}

bool NetworkAdsAdapter::IsVideoLoaded() const { return sdk_ && sdk_->isLoaded(AdFormat::RewardedVideo); }

// When no video is ready this call only starts a load; nothing is shown once it arrives, and the
// caller has to ask again.
void NetworkAdsAdapter::ShowRewardBasedVideo() {
  if (IsVideoLoaded()) {
    sdk_->show(AdFormat::RewardedVideo);
  } else {
    eng::logInfo("Reward based video ad is not ready yet");
    RequestRewardBasedVideo();
  }
}

void NetworkAdsAdapter::ShowInterstitialRewarded() { eng::logInfo("ShowInterstitialRewarded"); }

// Sorts by format first, then by event; events without a case are dropped. Two events feed two
// handlers each: a banner's load also counts as its opening, and a rewarded video's opening also
// counts as its start.
void NetworkAdsAdapter::dispatch(const eng::AdEventInfo& e) {
  const std::string& m = e.message;
  switch (e.format) {
    case AdFormat::Banner:
      switch (e.event) {
        case AdEvent::Loaded:
          HandleAdLoaded(m);
          HandleAdOpened(m);
          break;
        case AdEvent::FailedToLoad: HandleAdFailedToLoad(m); break;
        case AdEvent::Closed: HandleAdClosed(m); break;
        case AdEvent::LeftApplication: HandleAdLeftApplication(m); break;
        default: break;
      }
      break;
    case AdFormat::Interstitial:
      switch (e.event) {
        case AdEvent::Loaded: HandleInterstitialLoaded(m); break;
        case AdEvent::FailedToLoad: HandleInterstitialFailedToLoad(m); break;
        case AdEvent::Opened: HandleInterstitialOpened(m); break;
        case AdEvent::Closed: HandleInterstitialClosed(m); break;
        case AdEvent::LeftApplication: HandleInterstitialLeftApplication(m); break;
        default: break;
      }
      break;
    case AdFormat::RewardedVideo:
      switch (e.event) {
        case AdEvent::Loaded: HandleRewardBasedVideoLoaded(m); break;
        case AdEvent::FailedToLoad: HandleRewardBasedVideoFailedToLoad(m); break;
        case AdEvent::Opened:
          HandleRewardBasedVideoOpened(m);
          HandleRewardBasedVideoStarted(m);
          break;
        case AdEvent::Rewarded: HandleRewardBasedVideoRewarded(m); break;
        case AdEvent::Closed: HandleRewardBasedVideoClosed(m); break;
        case AdEvent::LeftApplication: HandleRewardBasedVideoLeftApplication(m); break;
        default: break;
      }
      break;
  }
}

// A loaded banner counts as showing, without waiting for a separate opening event.
void NetworkAdsAdapter::HandleAdLoaded(const std::string&) {
  AppControllerAds::isNetworkBannerShowing = true;
  eng::logInfo("HandleAdLoaded event received");
}
void NetworkAdsAdapter::HandleAdFailedToLoad(const std::string& message) {
  AppControllerAds::isNetworkBannerShowing = false;
  eng::logInfo("HandleFailedToReceiveAd event received with message: " + message);
}
void NetworkAdsAdapter::HandleAdOpened(const std::string&) { eng::logInfo("HandleAdOpened event received"); }
void NetworkAdsAdapter::HandleAdClosed(const std::string&) { eng::logInfo("HandleAdClosed event received"); }
void NetworkAdsAdapter::HandleAdLeftApplication(const std::string&) {
  eng::logInfo("HandleAdLeftApplication event received");
}
void NetworkAdsAdapter::HandleInterstitialLoaded(const std::string&) {
  eng::logInfo("HandleInterstitialLoaded event received");
}
// Lowers the flag raised by ShowInterstitial, as the opened and closed handlers also do; the
// loaded handler leaves it unchanged.
void NetworkAdsAdapter::HandleInterstitialFailedToLoad(const std::string& message) {
  AppControllerAds::isNetworkIntLoading = false;
  eng::logInfo("HandleInterstitialFailedToLoad event received with message: " + message);
}
void NetworkAdsAdapter::HandleInterstitialOpened(const std::string&) {
  AppControllerAds::isNetworkIntLoading = false;
  eng::logInfo("HandleInterstitialOpened event received");
}
void NetworkAdsAdapter::HandleInterstitialClosed(const std::string&) {
  AppControllerAds::isNetworkIntLoading = false;
  eng::logInfo("HandleInterstitialClosed event received");
}
void NetworkAdsAdapter::HandleInterstitialLeftApplication(const std::string&) {
  eng::logInfo("HandleInterstitialLeftApplication event received");
}
void NetworkAdsAdapter::HandleRewardBasedVideoLoaded(const std::string&) {
  eng::logInfo("HandleRewardBasedVideoLoaded event received");
}
void NetworkAdsAdapter::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  eng::logInfo("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void NetworkAdsAdapter::HandleRewardBasedVideoOpened(const std::string&) {
  eng::logInfo("HandleRewardBasedVideoOpened event received");
}
void NetworkAdsAdapter::HandleRewardBasedVideoStarted(const std::string&) {
  eng::logInfo("HandleRewardBasedVideoStarted event received");
}
// Only logs: no reward is granted from here.
void NetworkAdsAdapter::HandleRewardBasedVideoRewarded(const std::string&) {
  eng::logInfo("HandleRewardBasedVideoRewarded event received");
}
void NetworkAdsAdapter::HandleRewardBasedVideoClosed(const std::string&) {
  eng::logInfo("HandleRewardBasedVideoClosed event received");
}
void NetworkAdsAdapter::HandleRewardBasedVideoLeftApplication(const std::string&) {
  eng::logInfo("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace bg
