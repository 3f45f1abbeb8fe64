// Promotion pictures decoded off the frame loop: limits on the declared size, scaling down of
// large pictures, the placeholder for a body that is no picture, results in submit order, and
// kept pictures, held compressed and decoded only while in use.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/image_decoder.h"
#include "platform/render/sdl_renderer.h"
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

// --- kept pictures: held compressed, decoded while in use ---

namespace {

eng::ImageRef finished(std::shared_ptr<const ImageDecoder::Job> job) {
  while (!job->done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  return job->image;
}

// A picture with a different colour in every pixel, so that any change of the pixels shows.
std::string patternPng(int w, int h) {
  eng::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = b.pixel(x, y);
      p[0] = std::uint8_t(x * 7 + y);
      p[1] = std::uint8_t(y * 3);
      p[2] = std::uint8_t(x ^ y);
      p[3] = std::uint8_t(128 + (x + y) % 128);
    }
  const auto path = std::filesystem::temp_directory_path() / ("kept_pattern_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(eng::savePng(b, path.string()));
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::filesystem::remove(path);
  return ss.str();
}

struct KeptCase {
  const char* name;
  int width, height;
  int keptWidth, keptHeight;
};

class KeptPictures : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptPictures, DecodeOnlyWhenAskedAndToThePixelsOfAnImmediateDecode) {
  const KeptCase& c = GetParam();
  const std::string body = patternPng(c.width, c.height);
  const eng::ImageRef now = ImageDecoder::decodeNow(body, "now");
  const eng::ImageRef kept = finished(ImageDecoder::shared().submitKept(body, "kept"));
  ASSERT_TRUE(now && kept);
  EXPECT_TRUE(kept->bitmap.empty()) << "no pixels before they are asked for";
  EXPECT_GT(ImageDecoder::keptBytes(*kept), 0u);
  EXPECT_LE(ImageDecoder::keptBytes(*kept), body.size()) << "never more than the body";
  EXPECT_EQ(kept->nativeWidth, float(c.keptWidth)) << "the size is known before the pixels";
  EXPECT_EQ(kept->nativeHeight, float(c.keptHeight));
  const eng::Bitmap& px = kept->pixels();
  EXPECT_EQ(px.width, c.keptWidth);
  EXPECT_EQ(px.height, c.keptHeight);
  EXPECT_TRUE(px.rgba == now->pixels().rgba) << "the same pixels as an immediate decode";
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeptPictures,
                         testing::Values(KeptCase{"FittingPicture", 300, 200, 300, 200},
                                         KeptCase{"WidePictureScaledDown", 3000, 600, 2048, 410},
                                         KeptCase{"TallPictureScaledDown", 500, 4096, 250, 2048}),
                         [](const testing::TestParamInfo<KeptCase>& i) { return std::string(i.param.name); });

TEST(KeptPicture, OnlyOneHoldsItsPixelsAndTheOneBeforeDecodesAgainToTheSamePixels) {
  const eng::ImageRef a = finished(ImageDecoder::shared().submitKept(patternPng(2600, 300), "a"));
  const eng::ImageRef b = finished(ImageDecoder::shared().submitKept(promo_test::pngBytes(64, 48, eng::Color::rgb8(9, 8, 7)), "b"));
  ASSERT_TRUE(a && b);
  const std::vector<std::uint8_t> first = a->pixels().rgba;
  EXPECT_EQ(b->pixels().width, 64);
  EXPECT_TRUE(a->bitmap.empty()) << "the first picture gave its pixels back";
  EXPECT_GT(ImageDecoder::keptBytes(*a), 0u);
  EXPECT_TRUE(a->pixels().rgba == first);
  EXPECT_TRUE(b->bitmap.empty());
}

TEST(KeptPicture, APreparedPictureGetsThePixelsDecodedOnTheWorker) {
  const std::string body = patternPng(2300, 700);
  const eng::ImageRef kept = finished(ImageDecoder::shared().submitKept(body, "prepared"));
  ASSERT_TRUE(kept);
  ImageDecoder::shared().prepare(kept);
  ImageDecoder::shared().prepare(kept);  // asked twice while under way: one decode
  EXPECT_TRUE(kept->pixels().rgba == ImageDecoder::decodeNow(body, "now")->pixels().rgba);
  ImageDecoder::shared().prepare(kept);  // it holds its pixels: nothing to do
  EXPECT_FALSE(kept->bitmap.empty());
  ImageDecoder::shared().prepare(bg::PromoPicture::placeholder());  // not a kept picture: ignored
}

struct UndecodableCase {
  const char* name;
  std::string body;
};

class KeptUndecodable : public testing::TestWithParam<UndecodableCase> {};

// The body is checked when it arrives, not when it is first shown: the entry gets the
// placeholder at once, as an immediately decoded picture would.
TEST_P(KeptUndecodable, BodiesGiveThePlaceholderWhenTheyArrive) {
  auto job = ImageDecoder::shared().submitKept(GetParam().body, "x");
  EXPECT_FALSE(finished(job));
  EXPECT_FALSE(job->why.empty());
  EXPECT_EQ(bg::PromoPicture::fromJob(*job), bg::PromoPicture::placeholder());
}

std::string truncatedPng() {
  std::string b = patternPng(200, 200);
  return b.substr(0, b.size() / 2);
}

std::string corruptJpeg() {
  // A frame header for 64 x 64 and then nothing a decoder can read.
  return std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x40\x00\x40\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 23);
}

INSTANTIATE_TEST_SUITE_P(Bodies, KeptUndecodable,
                         testing::Values(UndecodableCase{"HtmlPage", "<html>not found</html>"},
                                         UndecodableCase{"Empty", ""},
                                         UndecodableCase{"TruncatedPng", truncatedPng()},
                                         UndecodableCase{"HeaderOnlyJpeg", corruptJpeg()},
                                         UndecodableCase{"PngDeclaringTooMuch", pngClaiming(5000, 20)}),
                         [](const testing::TestParamInfo<UndecodableCase>& i) { return std::string(i.param.name); });

}  // namespace
