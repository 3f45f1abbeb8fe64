// The promotions drawn by the real off-screen renderer over a minimal scene, with the demo
// feed's pictures: the banner in the bottom strip, then the full-screen promotion above
// everything with its close control. The frames are written to promo_banner.png and
// promo_interstitial.png in the working directory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace
