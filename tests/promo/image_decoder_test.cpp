// Promotion pictures decoded off the frame loop: limits on the declared size, scaling down of
// large pictures, the placeholder for a body that is no picture, results in submit order, and
// kept pictures, held compressed and decoded only while in use.

#include <gtest/gtest.h>


#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>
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

// A GIF with a logical screen of sw x sh and one frame of fw x fh, `extensions` before it. The
// frame's data is one pixel of colour 0 (the decoder leaves the rest at 0) unless `codeSize` is
// one no decoder takes.
std::string gifBytes(int sw, int sh, int fw, int fh, const std::string& extensions = "", int codeSize = 2) {
  auto le = [](int v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; };
  std::string b = "GIF89a" + le(sw) + le(sh) + std::string("\x80\x00\x00", 3) + std::string("\xff\x00\x00\x00\x00\xff", 6);
  b += extensions;
  b += "," + le(0) + le(0) + le(fw) + le(fh) + std::string(1, '\0');
  // Clear (4), colour 0, end (5), in 3-bit codes: 0x44 0x01.
  b += std::string{char(codeSize), 2, 0x44, 0x01, 0};
  return b + ";";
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
  // A GIF's frame comes whole from its own decoder and is shrunk the same way.
  const auto gif = ImageDecoder::decodeNow(gifBytes(3000, 10, 3000, 10), "wide gif");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->pixels().width, 2048);
  EXPECT_EQ(gif->pixels().height, 7);
  EXPECT_EQ(gif->pixels().pixel(1500, 3)[0], 255) << "colour 0 (red) survives the scaling";
}

TEST(PromotionPictures, DeclaredSizesAreReadForEachSupportedFormat) {
  EXPECT_EQ(ImageDecoder::declaredSize(promo_test::pngBytes(7, 5, {}))->width, 7);
  EXPECT_EQ(ImageDecoder::declaredSize(gifBytes(1, 1, 16, 32))->height, 32);
  const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x01\x2C\x02\x58", 17);
  const auto j = ImageDecoder::declaredSize(jpeg);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->width, 600);
  EXPECT_EQ(j->height, 300);
  EXPECT_FALSE(ImageDecoder::declaredSize("hello"));
}

// Headers whose size the decoder reads otherwise than a first look would: the size declared
// must be the size the decoder then produces, or none (and the body is not decoded), so that
// no small declared size can stand for a huge picture.
struct HeaderCase {
  const char* name;
  std::string bytes;
  std::optional<ImageDecoder::Size> declared;
  bool decodes;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class PictureHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeader, DeclaresTheSizeTheDecoderProducesOrNone) {
  const HeaderCase& c = GetParam();
  const auto declared = ImageDecoder::declaredSize(c.bytes);
  ASSERT_EQ(declared.has_value(), c.declared.has_value());
  if (declared) {
    EXPECT_EQ(declared->width, c.declared->width);
    EXPECT_EQ(declared->height, c.declared->height);
  }
  const auto image = ImageDecoder::decodeNow(c.bytes, c.name);
  ASSERT_EQ(image != nullptr, c.decodes);
  if (image) {
    EXPECT_EQ(image->pixels().width, c.declared->width);
    EXPECT_EQ(image->pixels().height, c.declared->height);
  }
}

// The oldest bitmap header: 12 bytes, with 16-bit width and height; 24-bit pixels.
std::string bmpCoreHeader(int w, int h) {
  auto le16 = [](int v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; };
  const int stride = (w * 3 + 3) & ~3;
  std::string b = "BM" + le16(26 + stride * h) + le16(0) + le16(0) + le16(0) + le16(26) + le16(0);
  b += le16(12) + le16(0) + le16(w) + le16(h) + le16(1) + le16(24);
  return b + std::string(std::size_t(stride) * h, '\x40');
}

// A JPEG whose bytes after the start are "FF 00" and a length: no marker to the decoder, which
// scans on and finds the frame header hidden behind it (65535 x 65535).
const std::string kJpegWithHiddenFrame = std::string("\xFF\xD8\xFF\x00\x00\x0D", 6) +
                                         std::string("\xFF\xC0\x00\x0B\x08\xFF\xFF\xFF\xFF\x01\x01", 11) +
                                         std::string("\xFF\xC0\x00\x0B\x08\x00\x02\x00\x02\x01\x01", 11);

// A graphic control block making colour 0 transparent, and a comment.
const std::string kControlAndComment = std::string("!\xF9\x04\x01\x00\x00\x00\x00", 8) + std::string("!\xFE\x02hi\x00", 6);

// A JPEG start and frame header (257 x 257), then an SVG drawing of 3000 x 3000 (no zero byte
// before it, so that the image library's search for "<svg" reaches it).
const std::string kJpegHeaderBeforeAnSvg =
    std::string("\xFF\xD8\xFF\xC3\x0B\x0B\x08\x01\x01\x01\x01\xBC\xBC\xBC\xBC") +
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3000\" height=\"3000\"><rect width=\"3000\" height=\"3000\"/></svg>";

const std::string kGifWithABadCode = std::string(
    "GIF87a\x03\x00\x03\x00\x80\x00\x00\xc8\x1e\x1e\x14\x28\xdc,\x00\x00\x00\x00\x03\x00\x00\x08\x04"
    "\x02\x03\x00\x43\x30\x04\x43\x30\x2f\x0b\x00;",
    41);

INSTANTIATE_TEST_SUITE_P(
    Table, PictureHeader,
    testing::Values(
        HeaderCase{"GifFrameSmallerThanItsScreen", gifBytes(10, 10, 4, 3), ImageDecoder::Size{4, 3}, true},
        HeaderCase{"GifFrameLargerThanItsScreen", gifBytes(1, 1, 5000, 1), ImageDecoder::Size{5000, 1}, false},
        HeaderCase{"GifAfterExtensions", gifBytes(2, 2, 3, 2, kControlAndComment), ImageDecoder::Size{3, 2}, true},
        HeaderCase{"GifWithoutAFrame", "GIF89a" + std::string("\x10\x00\x20\x00\x00\x00\x00;", 8), std::nullopt, false},
        HeaderCase{"GifWithStrayBytesBeforeItsFrame", "GIF89a" + std::string("\x01\x00\x01\x00\x00\x00\x00", 7) + "x" +
                                                          gifBytes(1, 1, 2, 2).substr(19),
                   std::nullopt, false},
        // The image library would skip such a frame and take any later ',' in the file, even
        // inside data, for the next frame.
        HeaderCase{"GifWhoseFirstFrameCannotStart", gifBytes(1, 1, 2, 2, "", 78), ImageDecoder::Size{2, 2}, false},
        // A code that the table does not hold yet (the image library's reader corrupts its
        // memory on this one).
        HeaderCase{"GifWithAMalformedCodeStream", kGifWithABadCode, ImageDecoder::Size{3, 2048}, false},
        HeaderCase{"JpegWithAFrameHeaderHiddenBehindFF00", kJpegWithHiddenFrame, std::nullopt, false},
        // The image library does not take this for a JPEG and, left to choose, would draw the
        // SVG it finds inside at the size that names.
        HeaderCase{"JpegHeaderBeforeAnSvg", kJpegHeaderBeforeAnSvg, ImageDecoder::Size{257, 257}, false},
        HeaderCase{"BmpWithTheOldestHeader", bmpCoreHeader(3, 2), ImageDecoder::Size{3, 2}, true}),
    [](const testing::TestParamInfo<HeaderCase>& i) { return std::string(i.param.name); });

TEST(PromotionPictures, AGifFrameTakesItsPaletteAndTransparentColour) {
  // Colour 0 (red) is written, the rest of the 3 x 1 frame stays colour 0 too.
  const auto opaque = ImageDecoder::decodeNow(gifBytes(3, 1, 3, 1), "opaque");
  ASSERT_TRUE(opaque);
  const std::uint8_t* px = opaque->pixels().pixel(2, 0);
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{255, 0, 0, 255}));
  const auto clear = ImageDecoder::decodeNow(gifBytes(3, 1, 3, 1, kControlAndComment), "clear");
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->pixels().pixel(0, 0)[3], 0) << "colour 0 is the transparent one";
}

TEST(PromotionPictures, ABodyThatIsNoPictureGivesThePlaceholder) {
  auto job = ImageDecoder::shared().submit("<html>not found</html>", "x");
  while (!job->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(bg::PromoPicture::fromJob(*job), bg::PromoPicture::placeholder());
  EXPECT_GT(bg::PromoPicture::placeholder()->pixels().width, 0);
}

// Under the leak checker this also shows that the decoder's thread leaves nothing behind: a
// picture the image library fails on makes it keep an error text for that thread.
TEST(PromotionPictures, APictureThatFailsToDecodeGivesThePlaceholder) {
  std::string broken = promo_test::pngBytes(4, 4, eng::Color::rgb8(1, 2, 3));
  broken.resize(40);
  auto job = ImageDecoder::shared().submit(broken, "broken");
  while (!job->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(job->why, "the picture does not decode");
  EXPECT_EQ(bg::PromoPicture::fromJob(*job), bg::PromoPicture::placeholder());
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
  std::string png = eng::encodePng(b);
  EXPECT_FALSE(png.empty());
  return png;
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
  const eng::Bitmap& px = promo_test::decodedPixels(kept);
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
  const std::vector<std::uint8_t> first = promo_test::decodedPixels(a).rgba;
  EXPECT_EQ(promo_test::decodedPixels(b).width, 64);
  EXPECT_TRUE(a->bitmap.empty()) << "the first picture gave its pixels back";
  EXPECT_GT(ImageDecoder::keptBytes(*a), 0u);
  EXPECT_TRUE(promo_test::decodedPixels(a).rgba == first);
  EXPECT_TRUE(b->bitmap.empty());
}

TEST(KeptPicture, APreparedPictureGetsThePixelsDecodedOnTheWorker) {
  const std::string body = patternPng(2300, 700);
  const eng::ImageRef kept = finished(ImageDecoder::shared().submitKept(body, "prepared"));
  ASSERT_TRUE(kept);
  ImageDecoder::shared().prepare(kept);
  ImageDecoder::shared().prepare(kept);  // asked twice while under way: one decode
  EXPECT_TRUE(promo_test::decodedPixels(kept).rgba == ImageDecoder::decodeNow(body, "now")->pixels().rgba);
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
                                         UndecodableCase{"PngDeclaringTooMuch", pngClaiming(5000, 20)},
                                         UndecodableCase{"GifWithAMalformedCodeStream", kGifWithABadCode},
                                         UndecodableCase{"GifFrameLargerThanItsScreen", gifBytes(1, 1, 5000, 1)}),
                         [](const testing::TestParamInfo<UndecodableCase>& i) { return std::string(i.param.name); });

TEST(KeptPicture, AGifIsKeptAndDecodesToThePixelsOfItsOwnDecoder) {
  const std::string body = gifBytes(3, 1, 3, 1, kControlAndComment);
  const eng::ImageRef kept = finished(ImageDecoder::shared().submitKept(body, "gif"));
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->bitmap.empty());
  EXPECT_TRUE(promo_test::decodedPixels(kept).rgba == ImageDecoder::decodeNow(body, "now")->pixels().rgba);
  EXPECT_EQ(promo_test::decodedPixels(kept).pixel(0, 0)[3], 0) << "colour 0 is the transparent one";
}

// Recorded and replayed runs set the decoder immediate: every job is done when it is returned,
// so which frame a picture is ready in never depends on the worker thread.
class ImmediateDecoder : public testing::Test {
 protected:
  void SetUp() override { ImageDecoder::shared().setImmediate(true); }
  void TearDown() override { ImageDecoder::shared().setImmediate(false); }
};

TEST_F(ImmediateDecoder, SubmittedJobsAreDoneWhenTheyAreReturned) {
  const auto plain = ImageDecoder::shared().submit(promo_test::pngBytes(5, 4, {}), "plain");
  ASSERT_TRUE(plain->done());
  ASSERT_TRUE(plain->image);
  EXPECT_EQ(plain->image->pixels().width, 5);
  const auto broken = ImageDecoder::shared().submit("<html>not found</html>", "broken");
  ASSERT_TRUE(broken->done());
  EXPECT_FALSE(broken->image);
  EXPECT_FALSE(broken->why.empty());
}

TEST_F(ImmediateDecoder, KeptPicturesAreDoneWhenReturnedAndPreparedAtOnce) {
  const std::string wide = patternPng(2600, 300), small = promo_test::pngBytes(64, 48, eng::Color::rgb8(9, 8, 7));
  const auto a = ImageDecoder::shared().submitKept(wide, "a");
  const auto b = ImageDecoder::shared().submitKept(small, "b");
  ASSERT_TRUE(a->done() && b->done());
  ASSERT_TRUE(a->image && b->image);
  EXPECT_TRUE(a->image->bitmap.empty()) << "kept compressed as on the worker";
  EXPECT_EQ(a->image->nativeWidth, 2048.0f);
  ImageDecoder::shared().prepare(a->image);
  EXPECT_TRUE(a->image->pixels().rgba == ImageDecoder::decodeNow(wide, "now")->pixels().rgba);
  ImageDecoder::shared().prepare(b->image);
  EXPECT_EQ(b->image->pixels().width, 64);
  EXPECT_TRUE(a->image->bitmap.empty()) << "one kept picture holds its pixels at a time";
  const auto bad = ImageDecoder::shared().submitKept(kGifWithABadCode, "bad");
  ASSERT_TRUE(bad->done());
  EXPECT_FALSE(bad->image);
}

}  // namespace
