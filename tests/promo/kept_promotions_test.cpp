// A feed of many full-screen promotions: only the pictures of the next few promotions, in the
// order they are shown, hold what they decode from; the others are dropped and fetched again
// when their turn comes near, and every promotion still shows its own picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/graphics.h"
#include "platform/render/image_decoder.h"
#include "promo/cp_ads_manager.h"
#include "promo/promo_fixture.h"

namespace {

using Ads = bg::CP_AdsManager;
using promo_test::plist;
using promo_test::PromoWorld;

const std::string kHost = "http://feeds.test/";
constexpr int kGames = 10;

std::uint8_t redOfGame(int i) { return static_cast<std::uint8_t>(20 * i + 10); }

int held() {
  int n = 0;
  for (const eng::ImageRef& img : Ads::interstitalLinks) n += eng::ImageDecoder::shared().heldBytes(img) > 0 ? 1 : 0;
  return n;
}

TEST(KeptPromotions, OnlyTheNextFewInShowingOrderAreHeldAndTheOthersAreFetchedAgain) {
  PromoWorld w;
  std::vector<std::pair<std::string, std::string>> inter{
      {"IntCrossPromoFirst", "true"}, {"Repeat", "true"}, {"NumberOfGames", std::to_string(kGames)}};
  for (int i = 0; i < kGames; ++i) {
    const std::string k = std::to_string(i);
    inter.insert(inter.end(), {{"Game" + k, "game.g" + k},
                               {"Category" + k, "board"},
                               {"BgColor" + k, "#000000"},
                               {"landIntImage" + k, kHost + "i" + k + ".png"},
                               {"PortIntImage" + k, kHost + "i" + k + ".png"}});
    w.services.web.reply(kHost + "i" + k + ".png", promo_test::pngBytes(80, 60, eng::Color::rgb8(redOfGame(i), 90, 40)));
  }
  w.services.web.reply(kHost + "main.plist", plist({{"InterstitialLinks", kHost + "int.plist"}}));
  w.services.web.reply(kHost + "int.plist", plist(inter));
  w.createPromotions(kHost + "main.plist");
  int most = 0;
  ASSERT_TRUE(w.stepUntil([&] {
    most = std::max(most, held());
    return Ads::interstitalLinks.size() == std::size_t(kGames) && Ads::totalInterstitialLinks == kGames;
  }));
  EXPECT_LE(most, Ads::kKeptPromotions) << "the walk drops what lies beyond the bound as it goes";

  // Twice round every promotion: each shows its own picture, and the bound holds throughout.
  for (int shown = 0; shown < 2 * kGames; ++shown) {
    const int index = Ads::linkNumber;
    ASSERT_TRUE(w.stepUntil([] { return Ads::cp->InterstitialIsLoaded(); })) << shown;
    const eng::ImageRef picture = Ads::LoadedInst;
    Ads::cp->ShowInterstitial();
    ASSERT_TRUE(Ads::InterstitialShowed);
    ASSERT_TRUE(w.stepUntil([&] {
      (void)picture->pixels();  // as the frame drawing it asks
      return !picture->pixelsPending && !picture->pixels().empty();
    })) << "promotion " << index << " never got its pixels";
    EXPECT_EQ(picture->pixels().pixel(0, 0)[0], redOfGame(index)) << "promotion " << index;
    EXPECT_LE(held(), Ads::kKeptPromotions);
    Ads::cp->CancelInterstitial();
    w.step();
  }
  const std::vector<std::string> asked = w.services.web.requested();
  EXPECT_GE(std::count(asked.begin(), asked.end(), kHost + "i" + std::to_string(kGames - 1) + ".png"), 2)
      << "a dropped picture is fetched again when its turn comes near";
}

}  // namespace
