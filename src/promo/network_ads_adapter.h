#pragma once
// The game's one adapter over the ad-network SDK. On start it initialises the SDK, loads a
// banner, an interstitial and a rewarded video, and from then on keeps the two flags of
// AppControllerAds up to date from the SDK's events. The interstitial is reloaded after every
// show; a failed load is not retried here (the triggers ask again when they next want one).
//
// Consent: the mediation partner is told the consent the player recorded (preference
// "Accepted", nonzero once given), at start and again whenever that value changes.
//
// The SDK objects are modelled as plain records: the SDK interface has one banner, one
// interstitial and one rewarded video slot, and `interstitial` is replaced (a new generation)
// on every request.

#include <optional>
#include <string>

#include "platform/device/ad_network_sdk.h"
#include "platform/scene/component.h"

namespace bg {

class NetworkAdsAdapter : public eng::Component {
 public:
  struct AdObject {
    std::string unitId;
    int generation{0};
  };

  inline static eng::Weak<NetworkAdsAdapter> adNetwork{};

  std::string appId;  // the SDK's application identifier (a build setting)
  std::string banner_ID;
  std::string inter_ID;
  std::string rewarded_ID;
  std::string bannerIOS_ID, interIOS_ID, rewardedIOS_ID;  // another platform's; unused here
  std::optional<AdObject> bannerView;
  std::optional<AdObject> interstitial;
  std::optional<AdObject> rewardBasedVideo;

  void RequestBanner();
  void RequestInterstitial();
  struct AdRequest {};
  AdRequest createAdRequest() const { return {}; }
  void ShowInterstitial();
  void ShowNetworkBanner();
  void HideNetworkBanner();
  void RequestRewardBasedVideo();
  bool IsVideoLoaded() const;
  void ShowRewardBasedVideo();
  void ShowInterstitialRewarded();
  // Whether the current interstitial reports that it has loaded (the SDK's answer).
  bool InterstitialLoaded() const;

  static void ResetStatics() { adNetwork = {}; }

  // Event handlers (each writes a log line; see the header comment of AppControllerAds).
  void HandleAdLoaded(const std::string& message);
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened(const std::string& message);
  void HandleAdClosed(const std::string& message);
  void HandleAdLeftApplication(const std::string& message);
  void HandleInterstitialLoaded(const std::string& message);
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened(const std::string& message);
  void HandleInterstitialClosed(const std::string& message);
  void HandleInterstitialLeftApplication(const std::string& message);
  void HandleRewardBasedVideoLoaded(const std::string& message);
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened(const std::string& message);
  void HandleRewardBasedVideoStarted(const std::string& message);
  void HandleRewardBasedVideoRewarded(const std::string& message);
  void HandleRewardBasedVideoClosed(const std::string& message);
  void HandleRewardBasedVideoLeftApplication(const std::string& message);

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  void dispatch(const eng::AdEventInfo& e);
  void tellConsent();
  eng::AdNetworkSdk* sdk_{nullptr};
  int generation_{0};
  std::optional<int> consentTold_;
};

}  // namespace bg
