// The promotions drawn by the real off-screen renderer over a minimal scene, with the demo
// feed's pictures: the banner in the bottom strip, then the full-screen promotion above
// everything with its close control (the frames are written to promo_banner.png and
// promo_interstitial.png in the working directory); and the full-screen pictures decoded only
// while they are on screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/render/image_decoder.h"
#include "platform/render/sdl_renderer.h"
#include "promo/cp_ads_manager.h"
#include "promo/promo_fixture.h"
#include "promo/utility_ads_cp.h"

namespace {

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PromotionRender, BannerInTheBottomStripAndTheFullScreenPromotionAboveEverything) {
  const auto dir = std::filesystem::temp_directory_path() / ("promo_render_" + std::to_string(::getpid()));
  const std::string base = "http://127.0.0.1:8000";
  ASSERT_EQ(std::system((std::string(BG_MAKE_FEED) + " " + dir.string() + " " + base + " > /dev/null").c_str()), 0);

  auto renderer = eng::SdlRenderer::offscreen(1280, 720);
  ASSERT_TRUE(renderer);
  promo_test::PromoWorld w(false, renderer.get());
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    w.services.web.reply(base + "/" + entry.path().filename().string(), readFile(entry.path()));
  w.createPromotions(base + "/main.plist");
  ASSERT_TRUE(w.stepUntil([&] { return w.banner().activeSelf() && bg::CP_AdsManager::LoadedInst != nullptr; }));
  w.step();

  eng::Bitmap frame;
  ASSERT_TRUE(renderer->readPixels(frame));
  EXPECT_TRUE(eng::savePng(frame, "promo_banner.png"));
  // The strip's middle shows the banner; above the strip the scene's green is untouched.
  const std::uint8_t* inStrip = frame.pixel(640, 720 - 45);
  const std::uint8_t* above = frame.pixel(640, 720 - 100);
  EXPECT_EQ(above[1], 90);
  EXPECT_NE(inStrip[1], 90);

  bg::UtilityAds_Cp::ShowAds_CP();
  w.step();
  ASSERT_TRUE(renderer->readPixels(frame));
  EXPECT_TRUE(eng::savePng(frame, "promo_interstitial.png"));
  // The panel in the first game's colour (#1B2A4A) fills the margins; the banner is gone.
  const std::uint8_t* corner = frame.pixel(8, 710);
  EXPECT_NEAR(corner[0], 0x1B, 2);
  EXPECT_NEAR(corner[1], 0x2A, 2);
  EXPECT_NEAR(corner[2], 0x4A, 2);
  // The picture, kept compressed until now, is drawn over the middle of the panel.
  const std::uint8_t* middle = frame.pixel(640, 400);
  EXPECT_GT(std::abs(middle[0] - 0x1B) + std::abs(middle[1] - 0x2A) + std::abs(middle[2] - 0x4A), 12);
  std::filesystem::remove_all(dir);
}

// The full-screen pictures are kept compressed: each gets its pixels when it is first drawn and
// gives them back when the next one is, so only the promotion on screen holds decoded pixels.
TEST(PromotionRender, OnlyTheFullScreenPictureOnScreenHoldsDecodedPixels) {
  const std::string host = "http://feeds.test/";
  auto renderer = eng::SdlRenderer::offscreen(1280, 720);
  ASSERT_TRUE(renderer);
  promo_test::PromoWorld w(false, renderer.get());
  w.services.web.reply(host + "main.plist", promo_test::plist({{"InterstitialLinks", host + "int.plist"}}));
  w.services.web.reply(host + "int.plist",
                       promo_test::plist({{"IntCrossPromoFirst", "true"}, {"Repeat", "true"}, {"NumberOfGames", "2"},
                                          {"Game0", "game.alpha"}, {"Category0", "board"}, {"BgColor0", "#000000"},
                                          {"landIntImage0", host + "red.png"}, {"Game1", "game.beta"},
                                          {"Category1", "board"}, {"BgColor1", "#000000"},
                                          {"landIntImage1", host + "blue.png"}}));
  w.services.web.reply(host + "red.png", promo_test::pngBytes(1280, 720, eng::Color::rgb8(230, 20, 20)));
  w.services.web.reply(host + "blue.png", promo_test::pngBytes(1280, 720, eng::Color::rgb8(20, 20, 230)));
  w.createPromotions(host + "main.plist");
  using Ads = bg::CP_AdsManager;
  ASSERT_TRUE(w.stepUntil([] { return Ads::interstitalLinks.size() == 2 && Ads::LoadedInst != nullptr; }));
  const eng::ImageRef red = Ads::interstitalLinks[0], blue = Ads::interstitalLinks[1];
  EXPECT_TRUE(red->bitmap.empty() && blue->bitmap.empty()) << "nothing decoded before it is shown";
  EXPECT_GT(eng::ImageDecoder::keptBytes(*blue), 0u);

  eng::Bitmap frame;
  auto centreRed = [&] {
    EXPECT_TRUE(renderer->readPixels(frame));
    return int(frame.pixel(640, 360)[0]);
  };
  // A kept picture is decoded on the worker only: the frames wait for nothing, and it is drawn
  // from the frame its pixels are there.
  bg::UtilityAds_Cp::ShowAds_CP();
  EXPECT_TRUE(w.stepUntil([&] { return centreRed() == 230; }));
  EXPECT_FALSE(red->bitmap.empty());
  EXPECT_TRUE(blue->bitmap.empty());

  w.tapNode(*w.panel().child(1));  // the close control: the next promotion is prepared
  EXPECT_EQ(Ads::LoadedInst, blue);
  bg::UtilityAds_Cp::ShowAds_CP();
  EXPECT_TRUE(w.stepUntil([&] { return centreRed() == 20; }));
  EXPECT_FALSE(blue->bitmap.empty());
  EXPECT_TRUE(red->bitmap.empty()) << "the picture shown before gave its pixels back";
  EXPECT_GT(eng::ImageDecoder::keptBytes(*red), 0u);
}

}  // namespace
