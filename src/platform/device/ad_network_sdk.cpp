// Desktop ad network: none. Loads fail, but only on the next pump, so callers see the same
// asynchronous shape as on a platform with a real SDK (no events re-entering load()).
#include <deque>

#include "platform/device/ad_network_sdk.h"
#include "platform/log/log.h"

namespace eng {
namespace {

class DesktopAdNetworkSdk : public AdNetworkSdk {
 public:
  void initialize(const std::string& appId) override { logDebug("ads: initialize " + appId + " (desktop, no network)"); }
  void setConsent(bool personalizedAds) override {
    logDebug(std::string("ads: consent ") + (personalizedAds ? "personalized" : "non-personalized"));
  }
  void load(AdFormat format, const std::string& /*unitId*/) override {
    queued_.push_back(AdEventInfo{format, AdEvent::FailedToLoad, "no ad network on this platform"});
  }
  void show(AdFormat) override {}
  void hide(AdFormat) override {}
  bool isLoaded(AdFormat) const override { return false; }
  void pump() override {
    // Deliver only what was queued before this pump; a handler that loads again gets its
    // answer on the following pump.
    std::deque<AdEventInfo> batch;
    batch.swap(queued_);
    for (const AdEventInfo& e : batch)
      if (onEvent) onEvent(e);
  }

 private:
  std::deque<AdEventInfo> queued_;
};

}  // namespace

std::unique_ptr<AdNetworkSdk> makeDesktopAdNetworkSdk() { return std::make_unique<DesktopAdNetworkSdk>(); }

}  // namespace eng
