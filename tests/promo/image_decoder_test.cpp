// Promotion pictures decoded off the frame loop: limits on the declared size, scaling down of
// large pictures, the placeholder for a body that is no picture, and results in submit order.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/render/image_decoder.h"
#include "promo/promo_fixture.h"
#include "promo/promo_picture.h"

namespace {

using eng::ImageDecoder;

// A PNG whose header claims w x h (the pixel data is never reached when the claim is refused).
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
  std::string b = promo_test::pngBytes(1, 1, eng::Color::rgb8(1, 2, 3));
  for (int i = 0; i < 4; ++i) {
    b[16 + i] = char((w >> (24 - 8 * i)) & 0xff);
    b[20 + i] = char((h >> (24 - 8 * i)) & 0xff);
  }
  return b;
}

TEST(PromotionPictures, APictureDeclaringMoreThan4096PixelsOnASideIsNotDecoded) {
  std::string why;
  EXPECT_FALSE(ImageDecoder::decodeNow(pngClaiming(4097, 10), "big", &why));
  EXPECT_NE(why.find("4096"), std::string::npos);
  EXPECT_FALSE(ImageDecoder::decodeNow(pngClaiming(100000, 100000), "huge"));
}

TEST(PromotionPictures, APictureLargerThan2048IsKeptScaledDownToFit) {
  const auto img = ImageDecoder::decodeNow(promo_test::pngBytes(3000, 600, eng::Color::rgb8(10, 120, 200)), "wide");
  ASSERT_TRUE(img);
  EXPECT_EQ(img->pixels().width, 2048);
  EXPECT_EQ(img->pixels().height, 410);
  EXPECT_EQ(img->pixels().pixel(1000, 200)[2], 200) << "colours survive the scaling";
}

TEST(PromotionPictures, DeclaredSizesAreReadForEachSupportedFormat) {
  EXPECT_EQ(ImageDecoder::declaredSize(promo_test::pngBytes(7, 5, {}))->width, 7);
  std::string gif = "GIF89a";
  gif += std::string("\x10\x00\x20\x00", 4);
  EXPECT_EQ(ImageDecoder::declaredSize(gif)->height, 32);
  const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x01\x2C\x02\x58", 17);
  const auto j = ImageDecoder::declaredSize(jpeg);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->width, 600);
  EXPECT_EQ(j->height, 300);
  EXPECT_FALSE(ImageDecoder::declaredSize("hello"));
}

TEST(PromotionPictures, ABodyThatIsNoPictureGivesThePlaceholder) {
  auto job = ImageDecoder::shared().submit("<html>not found</html>", "x");
  while (!job->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(bg::PromoPicture::fromJob(*job), bg::PromoPicture::placeholder());
  EXPECT_GT(bg::PromoPicture::placeholder()->pixels().width, 0);
}

TEST(PromotionPictures, JobsFinishInTheOrderTheyWereSubmitted) {
  auto big = ImageDecoder::shared().submit(promo_test::pngBytes(1500, 1500, {}), "first");
  auto small = ImageDecoder::shared().submit(promo_test::pngBytes(2, 2, {}), "second");
  while (!small->done()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  EXPECT_TRUE(big->done());
  EXPECT_EQ(small->image->pixels().width, 2);
}

}  // namespace
