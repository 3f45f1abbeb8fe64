/*
 * Creates the ad-network adapter, the promotion manager with its banner and full-screen panel, and
 * the feed fetcher, and puts them under the persistent root or the scene being built.
 * ensurePromotions asks findPromotionManager whether that was already done and has
 * makePromotionManager build the visible part. Presses on the banner, the picture and the close
 * button go straight to the manager, a component on the root of the same subtree.
 */
#include "content/promotions.h"

#include <algorithm>

#include "content/art/art.h"
#include "content/picture_fit.h"
#include "content/ui_builder.h"
#include "platform/input/button.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "promo/cp_ads_manager.h"
#include "promo/fetch_ads_data.h"
#include "promo/network_ads_adapter.h"
#include "ui/quit_app.h"

#ifndef BG_AD_APP_ID
#define BG_AD_APP_ID ""
#endif
#ifndef BG_AD_BANNER_ID
#define BG_AD_BANNER_ID ""
#endif
#ifndef BG_AD_INTERSTITIAL_ID
#define BG_AD_INTERSTITIAL_ID ""
#endif
#ifndef BG_AD_REWARDED_ID
#define BG_AD_REWARDED_ID ""
#endif

namespace content {

namespace {
// Sorted above the scenes' canvases, so the promotions cover everything.
constexpr int kPromotionSortOrder = 1000;
constexpr float kBannerStrip = 1.0f / 8.0f;
}  // namespace

std::unique_ptr<eng::Node> makePromotionManager(float pxPerUnit) {
  auto root = std::make_unique<eng::Node>("CP_AdsManager");
  auto& canvas = root->addComponent<eng::Canvas>();
  canvas.sortOrder = kPromotionSortOrder;
  auto& scaler = root->addComponent<eng::CanvasScaler>();
  scaler.referenceResolution = {1280, 720};
  scaler.matchWidthOrHeight = 1;  // sizes follow the screen height, as the strip does
  auto& manager = root->addComponent<bg::CP_AdsManager>();
  // The button callbacks hold this raw pointer. Their nodes lie under the manager's own node, so
  // it stays valid when the finished subtree is handed to another parent.
  bg::CP_AdsManager* m = &manager;

  eng::Node& unused = root->createChild("Unused");
  unused.setActive(false);

  eng::Node& banner = root->createChild("CustomBanner");
  banner.setRect({{0, 0}, {1, kBannerStrip}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto& bannerImage = banner.addComponent<eng::ImageWidget>();
  bannerImage.preserveAspect = true;
  banner.addComponent<eng::Button>().onClick = [m] { m->ClickBanner(); };
  banner.setActive(false);

  eng::Node& panel = root->createChild("InterstitialPanel");
  panel.setRect(eng::RectTransform::stretch());
  panel.addComponent<eng::ImageWidget>().color = eng::Color::rgb8(32, 36, 44);
  panel.setActive(false);

  eng::Node& picture = panel.createChild("InterstitialPicture");
  // These anchors span 0.92 of the panel each way, the same as PictureFit's default area, so the
  // picture starts from the bounds it is then fitted within.
  picture.setRect({{0.04f, 0.04f}, {0.96f, 0.96f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto& pictureImage = picture.addComponent<eng::ImageWidget>();
  pictureImage.preserveAspect = true;
  picture.addComponent<PictureFit>();
  picture.addComponent<eng::Button>().onClick = [m] { m->ClickInterstitial(); };

  // The close control: a dark glass disc with a white cross in the top-right corner.
  ButtonSpec close{makeRoundButton(60, false, pxPerUnit), makeRoundButton(60, true, pxPerUnit), "", 0,
                   palette::kWhite, makeIcon(Icon::Close, 28, palette::kWhite, pxPerUnit), {0, 0}};
  eng::Node& closeBtn = addButton(panel, "CloseInterstitial", {0, 0}, close, [m] { m->CancelInterstitial(); });
  // The rectangle is changed in a copy, so nothing moves until setRect. With both anchors in the
  // panel's top-right corner, the offset of -48 each way points left and down into the panel at
  // any width.
  eng::RectTransform rt = *closeBtn.rectOrNull();
  rt.anchorMin = rt.anchorMax = {1, 1};
  rt.anchoredPosition = {-48, -48};
  closeBtn.setRect(rt);
  return root;
}

bg::CP_AdsManager* findPromotionManager(eng::Engine& engine, eng::Scene* building) {
  eng::Node* n = engine.persistentRoot().findChild("CP_AdsManager");
  if (!n && building) n = building->root().findChild("CP_AdsManager");
  return n ? n->getComponent<bg::CP_AdsManager>() : nullptr;
}

void ensurePromotions(eng::Engine& engine, const SceneOptions& options, eng::Scene* building) {
  // The main menu's back key leaves a shown promotion to the manager, which closes it. (A test
  // may have put its own stand-in there.)
  if (!bg::QuitAPP::interstitialShowed)
    bg::QuitAPP::interstitialShowed = [] { return bg::CP_AdsManager::InterstitialShowed; };
  // The manager stands for all three nodes: finding it under either root skips creating the
  // adapter and the fetcher too.
  if (findPromotionManager(engine, building)) return;
  eng::Node& survivors = building ? building->root() : engine.persistentRoot();
  // A screen 1080 high gives 1.5 pixels per unit; below 720 the value stays at 1.
  const float ppu = std::max(1.0f, engine.screen().height() / 720.0f);

  // The adapter and the manager first: the fetcher's chain calls them.
  auto adapterNode = std::make_unique<eng::Node>("NetworkAdsAdapter");
  auto& adapter = adapterNode->addComponent<bg::NetworkAdsAdapter>();
  adapter.appId = BG_AD_APP_ID;
  adapter.banner_ID = BG_AD_BANNER_ID;
  adapter.inter_ID = BG_AD_INTERSTITIAL_ID;
  adapter.rewarded_ID = BG_AD_REWARDED_ID;
  survivors.adoptChild(std::move(adapterNode));

  survivors.adoptChild(makePromotionManager(ppu));

  auto fetcherNode = std::make_unique<eng::Node>("FetchAdsData");
  auto& fetcher = fetcherNode->addComponent<bg::FetchAdsData>();
  // Set before the node is adopted, because the fetcher reads the address once it is awake.
  fetcher.mainPlistUrl = options.feedUrl;
  fetcher.GameCategoriesList = bg::FetchAdsData::gameCategories::board;
  survivors.adoptChild(std::move(fetcherNode));
}

}  // namespace content
