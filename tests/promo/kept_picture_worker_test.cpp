// Kept pictures and the frame: the pixels are decoded on the worker only, so a frame that asks
// for them never decodes and never waits behind the worker's queue; and a picture whose decoding
// would cost too much (a JPEG of thousands of scans) is refused when it arrives and gets the
// placeholder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "platform/render/image_decoder.h"
#include "promo/promo_fixture.h"
#include "promo/promo_picture.h"

namespace {

using eng::ImageDecoder;

eng::ImageRef finished(std::shared_ptr<const ImageDecoder::Job> job) {
  while (!job->done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  return job->image;
}

std::string seed(const char* name) {
  std::ifstream in(std::filesystem::path(BG_SOURCE_DIR) / "fuzz" / "corpus" / "picture_decoder" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The progressive JPEG with its last scan repeated until it has `scans` scans: each repeat is
// one more pass over the picture for the decoder, which takes a repeated refinement for a
// warning, not an error.
std::string withScans(const std::string& jpeg, std::size_t scans) {
  const std::size_t last = jpeg.rfind("\xFF\xDA");
  const std::size_t end = jpeg.rfind("\xFF\xD9");
  std::size_t have = 0;
  for (std::size_t i = jpeg.find("\xFF\xDA"); i != std::string::npos; i = jpeg.find("\xFF\xDA", i + 2)) ++have;
  std::string out = jpeg.substr(0, end);
  for (std::size_t k = have; k < scans; ++k) out += jpeg.substr(last, end - last);
  return out + jpeg.substr(end);
}

TEST(KeptPictureWorker, AFrameAskingForAKeptPictureNeverWaitsForTheWorker) {
  const eng::ImageRef kept =
      finished(ImageDecoder::shared().submitKept(promo_test::pngBytes(400, 300, eng::Color::rgb8(1, 2, 3)), "kept"));
  ASSERT_TRUE(kept);
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  const auto busy = ImageDecoder::shared().submitWork([opened] { opened.wait(); });
  ImageDecoder::shared().prepare(kept);  // queued behind the busy worker
  // Asked on another thread, so that a wait shows as a failure instead of a hung test.
  auto asked = std::async(std::launch::async, [&] { return kept->pixels().empty(); });
  const bool answered = asked.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  gate.set_value();
  ASSERT_TRUE(answered) << "the frame waited for the worker";
  EXPECT_TRUE(asked.get()) << "no pixels until the worker has decoded them";
  for (int i = 0; i < 20000 && kept->painter; ++i) {
    (void)kept->pixels();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_EQ(kept->pixels().width, 400) << "the worker's pixels are taken once they are there";
  EXPECT_EQ(kept->pixels().pixel(10, 10)[2], 3);
}

TEST(KeptPictureWorker, AJpegOfThousandsOfScansIsRefusedAndGetsThePlaceholder) {
  const std::string progressive = seed("progressive_rgb.jpg");
  ASSERT_FALSE(progressive.empty());
  ASSERT_TRUE(ImageDecoder::decodeNow(progressive, "ten scans")) << "an ordinary progressive JPEG decodes";
  const std::string bomb = withScans(progressive, 3000);
  std::string why;
  EXPECT_FALSE(ImageDecoder::decodeNow(bomb, "bomb", &why));
  EXPECT_NE(why.find("scans"), std::string::npos) << why;
  const auto job = ImageDecoder::shared().submitKept(bomb, "bomb");
  EXPECT_FALSE(finished(job));
  EXPECT_EQ(bg::PromoPicture::fromJob(*job), bg::PromoPicture::placeholder());
  EXPECT_TRUE(ImageDecoder::decodeNow(withScans(progressive, ImageDecoder::kMaxJpegScans), "at the bound"))
      << "a JPEG of as many scans as the bound still decodes";
}

}  // namespace
