#pragma once
// The advertisement manager: the game's own full-screen promotion and banner, and the choice
// between them and the ad network's. One manager per process, on a node that survives scene
// changes; `cp` reaches it. Its state is almost all static, filled by the feed fetcher
// (FetchAdsData) and shared by every scene.
//
// Its node's ordered children, as the scene builds them: child 0 unused; child 1 the banner
// node (an image widget with a control bound to ClickBanner); child 2 the interstitial panel
// (an image widget in the promotion's background colour, inactive while no promotion shows)
// whose child 0 is the interstitial picture (bound to ClickInterstitial) and whose child 1 is
// the close control (bound to CancelInterstitial).
//
// Entry i of the full-screen promotion is interstitialPackages[i], bgColorsList[i] and
// interstitalLinks[i]; the picture list is one shorter while a picture downloads, and nothing
// here reads beyond it. Entry i of the banner is bannerPackages[i] with bannerLinks[i].
//
// Store links: "market://details?id=" and the package name, opened through the engine's URL
// opener, and only for a package name made of letters, digits, '.', '_' and '-' (a feed is
// outside input; any other name counts as not installed and its link is never opened).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/scene/component.h"
#include "platform/time/task.h"

namespace bg {

class CP_AdsManager : public eng::Component {
 public:
  // --- static state (see the fetcher for how the lists fill) ---
  inline static bool BannerShowed{false};
  inline static bool InterstitialShowed{false};
  inline static std::int32_t bannerlinkNumber{-1};
  inline static std::int32_t bannerShownID{0};
  inline static std::int32_t BannerFirstTime{0};
  inline static std::int32_t linkNumber{0};
  inline static eng::ImageRef LoadedInst{};
  inline static eng::ImageRef LoadedBanner{};
  inline static std::int32_t totalInterstitialLinks{0};
  inline static std::int32_t totalBannerLinks{0};
  inline static eng::Weak<CP_AdsManager> cp{};
  inline static std::vector<std::string> interstitialPackages{};
  inline static std::vector<eng::ImageRef> interstitalLinks{};
  inline static std::vector<std::string> bannerPackages{};
  inline static std::vector<std::string> bannerLinks{};
  inline static std::vector<std::string> bgColorsList{};
  // The address each full-screen picture came from, same index as interstitalLinks: a picture
  // dropped to bound memory (see KeepPicturesInShowingOrder) is fetched again from there.
  inline static std::vector<std::string> interstitialPictureUrls{};

  // How many full-screen pictures hold what they decode from, and how many bytes they may hold
  // together (the one at linkNumber always does): a feed of thousands of games with pictures of
  // several MiB would otherwise keep them all for the whole process.
  static constexpr int kKeptPromotions = 4;
  static constexpr std::size_t kKeptPromotionBytes = std::size_t(48) << 20;

  // The rating dialog (built by the main menu); the scene sets it.
  eng::Weak<eng::Node> rateUsDB;

  static void ResetStatics();

  // --- shared helpers ---
  static bool IsAppInstalled(const std::string& bundleID);
  static std::string StoreUrl(const std::string& package);  // empty for a name that is not plain

  struct Color32 {
    std::uint8_t r{0}, g{0}, b{0}, a{255};
    bool operator==(const Color32&) const = default;
  };
  // "#RRGGBB", "RRGGBBAA", "0x..." -> colour; throws std::invalid_argument when it does not convert.
  static Color32 hexToColor(const std::string& hex);

  // --- the full-screen promotion ---
  void RequestInterstitial();
  bool InterstitialIsLoaded() const { return LoadedInst != nullptr; }
  void ShowCustomInterstitial();
  bool InterstitialShowing() const { return InterstitialShowed; }
  void ClickInterstitial();
  void CancelInterstitial();
  void HideInterstitial();
  void UpdateIntList(int index);
  // Keeps the pictures of the next promotions in the order they are shown (from linkNumber on,
  // round to the start when "Repeat" is "true"), up to the bounds above; drops every other one
  // and fetches again, one at a time, a dropped one that comes within them.
  void KeepPicturesInShowingOrder();
  void ShowInterstitial();  // custom or network, by the feed's order of preference

  // --- the banner ---
  void RequestBanner();
  bool BannerIsLoaded() const { return LoadedBanner != nullptr; }
  void ShowBanner();
  bool BannerShowing() const { return BannerShowed; }
  void ClickBanner();
  void HideBanner();
  void UpdateBannerList(int index);

  // --- the rating dialog ---
  void ShowRateUsDB();
  void CloseRateUsDB();

  eng::Node* bannerNode() const { return node().child(1); }
  eng::Node* interstitialPanel() const { return node().child(2); }
  eng::Node* interstitialPicture() const {
    eng::Node* p = interstitialPanel();
    return p ? p->child(0) : nullptr;
  }

 protected:
  void awake() override;
  void update(float dt) override;

 private:
  void LoadingInterstitial();
  void ShowBannerVisual();
  eng::Task bannerImageLoading(std::string url);
  eng::Task refetchPicture(eng::ImageRef target, std::string url);
  void setAllVolumes(float v);
  void restoreBannerAfterPromotion();
  eng::ImageRef refetching_;  // the dropped picture being fetched again, if any
};

}  // namespace bg
