#pragma once
// The ad-network SDK as the game's adapter needs it: initialise with an application id,
// banner / interstitial / rewarded video each with load, show, hide, is-loaded and events,
// and the consent call. Events are delivered from pump(), which the engine calls once per
// frame, so handlers run on the engine thread.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdEvent { Loaded, FailedToLoad, Opened, Closed, Clicked, LeftApplication, Rewarded };

struct AdEventInfo {
  AdFormat format{AdFormat::Banner};
  AdEvent event{AdEvent::Loaded};
  std::string message;
};

class AdNetworkSdk {
 public:
  virtual ~AdNetworkSdk() = default;
  virtual void initialize(const std::string& appId) = 0;
  virtual void setConsent(bool personalizedAds) = 0;
  virtual void load(AdFormat format, const std::string& unitId) = 0;
  virtual void show(AdFormat format) = 0;
  virtual void hide(AdFormat format) = 0;
  virtual bool isLoaded(AdFormat format) const = 0;
  virtual void pump() = 0;
  std::function<void(const AdEventInfo&)> onEvent;
};

// Desktop: there is no ad network. Every load fails on the next pump with the message
// "no ad network on this platform"; show and hide do nothing.
std::unique_ptr<AdNetworkSdk> makeDesktopAdNetworkSdk();

// Tests: records calls and delivers the events a test queues.
class ScriptedAdNetworkSdk : public AdNetworkSdk {
 public:
  void initialize(const std::string& appId) override { calls.push_back("initialize " + appId); }
  void setConsent(bool p) override { calls.push_back(p ? "consent personalized" : "consent non-personalized"); }
  void load(AdFormat f, const std::string& unit) override { calls.push_back("load " + name(f) + " " + unit); }
  void show(AdFormat f) override { calls.push_back("show " + name(f)); }
  void hide(AdFormat f) override { calls.push_back("hide " + name(f)); }
  bool isLoaded(AdFormat f) const override { return loaded[static_cast<int>(f)]; }
  void pump() override {
    while (!queued.empty()) {
      AdEventInfo e = queued.front();
      queued.pop_front();
      if (e.event == AdEvent::Loaded) loaded[static_cast<int>(e.format)] = true;
      if (onEvent) onEvent(e);
    }
  }
  static std::string name(AdFormat f) {
    return f == AdFormat::Banner ? "banner" : f == AdFormat::Interstitial ? "interstitial" : "rewarded";
  }
  std::vector<std::string> calls;
  std::deque<AdEventInfo> queued;
  bool loaded[3]{false, false, false};
};

}  // namespace eng
