#pragma once
// What the ad network is doing, as the advertisement manager needs to know it. Set only by the
// ad-network adapter's event handlers (and by ShowNetworkBanner / ShowInterstitial); read by the
// manager. The SDK delivers its events from the engine's pump, on the game's thread.

namespace bg {

class AppControllerAds {
 public:
  // The network banner has loaded and is taken to be on screen.
  inline static bool isNetworkBannerShowing{false};
  // A network interstitial was just sent to the screen and has not yet reported opened or
  // closed (or a load failed); meanwhile the network interstitial counts as unavailable.
  inline static bool isNetworkIntLoading{false};

  static void ResetStatics() {
    isNetworkBannerShowing = false;
    isNetworkIntLoading = false;
  }
};

}  // namespace bg
