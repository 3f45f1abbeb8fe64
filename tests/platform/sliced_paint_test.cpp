// Pictures painted a band of rows at a time: each request for the pixels paints one slice of a
// count of pixels, the picture is pending (and has no pixels) until the last row is painted, a
// kept copy is used without painting, and the engine draws the frames in between until the whole
// picture is on the screen, then stops.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sliced_paint.h"
#include "support/harness.h"

namespace {

// A picture whose every pixel tells its own place, painted from the top; it keeps the size of
// each slice.
struct StripesPainting : eng::RowPainting {
  StripesPainting(int w, int h, std::vector<int>* slices) : bmp(w, h), slices(slices) {}
  static void paintRow(eng::Bitmap& b, int y) {
    for (int x = 0; x < b.width; ++x) {
      std::uint8_t* p = b.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 5);
      p[1] = static_cast<std::uint8_t>(y * 9);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = 255;
    }
  }
  static eng::Bitmap whole(int w, int h) {
    eng::Bitmap b(w, h);
    for (int y = 0; y < h; ++y) paintRow(b, y);
    return b;
  }
  bool paintRows(std::size_t pixels) override {
    const int rows = std::max<int>(1, static_cast<int>(std::min<std::size_t>(pixels / bmp.width, bmp.height)));
    const int end = std::min(bmp.height, y + rows);
    if (slices) slices->push_back(end - y);
    for (; y < end; ++y) paintRow(bmp, y);
    return y >= bmp.height;
  }
  eng::Bitmap take() override { return std::move(bmp); }
  eng::Bitmap bmp;
  std::vector<int>* slices;
  int y{0};
};

struct SliceCase {
  std::string name;
  std::size_t slicePixels;
  std::vector<int> slices;  // rows painted by each request
};
void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.name; }
struct EachSliceSize : ::testing::TestWithParam<SliceCase> {};

TEST_P(EachSliceSize, IsPendingWithoutPixelsUntilTheLastSliceThenHasThePaintingsPixels) {
  constexpr int kPicW = 10, kPicH = 7;
  std::vector<int> slices;
  int started = 0, stored = 0;
  eng::Bitmap kept;
  eng::ImageRef img = eng::makeSlicedImage(
      "stripes", kPicW, kPicH, 1,
      [&] {
        ++started;
        return std::make_unique<StripesPainting>(kPicW, kPicH, &slices);
      },
      GetParam().slicePixels, [] { return std::optional<eng::Bitmap>{}; },
      [&](const eng::Bitmap& b) {
        ++stored;
        kept = b;
      });
  EXPECT_FLOAT_EQ(img->nativeWidth, kPicW);
  EXPECT_FLOAT_EQ(img->nativeHeight, kPicH);
  const std::size_t asks = GetParam().slices.size();
  for (std::size_t i = 0; i + 1 < asks; ++i) {
    EXPECT_TRUE(img->pixels().empty()) << "request " << i;
    EXPECT_TRUE(img->pixelsPending) << "request " << i;
  }
  const eng::Bitmap& px = img->pixels();
  EXPECT_FALSE(img->pixelsPending);
  EXPECT_EQ(px.rgba, StripesPainting::whole(kPicW, kPicH).rgba);
  EXPECT_EQ(slices, GetParam().slices);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(kept.rgba, px.rgba) << "what is kept is what was painted";
  // Done: later requests neither paint nor store again.
  EXPECT_EQ(img->pixels().rgba, px.rgba);
  EXPECT_EQ(slices.size(), asks);
  EXPECT_EQ(stored, 1);
}

INSTANTIATE_TEST_SUITE_P(SlicedImage, EachSliceSize,
                         ::testing::Values(SliceCase{"LessThanARowPaintsOneRow", 3, {1, 1, 1, 1, 1, 1, 1}},
                                           SliceCase{"TwoAndAHalfRowsPaintTwo", 25, {2, 2, 2, 1}},
                                           SliceCase{"ExactlyThreeRows", 30, {3, 3, 1}},
                                           SliceCase{"MoreThanThePicturePaintsItAtOnce", 1000, {7}},
                                           SliceCase{"NoLimitPaintsItAtOnce", ~std::size_t{0}, {7}}),
                         [](const auto& info) { return info.param.name; });

TEST(SlicedImage, AKeptCopyIsUsedAtTheFirstRequestWithoutPaintingOrStoring) {
  int started = 0, stored = 0;
  const eng::Bitmap copy = StripesPainting::whole(4, 3);
  eng::ImageRef img = eng::makeSlicedImage(
      "kept", 4, 3, 1,
      [&] {
        ++started;
        return std::make_unique<StripesPainting>(4, 3, nullptr);
      },
      1, [&] { return std::optional<eng::Bitmap>{copy}; }, [&](const eng::Bitmap&) { ++stored; });
  EXPECT_EQ(img->pixels().rgba, copy.rgba);
  EXPECT_FALSE(img->pixelsPending);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(stored, 0);
}

TEST(SlicedImage, PaintAllRowsGivesTheWholePicture) {
  StripesPainting p(9, 5, nullptr);
  EXPECT_EQ(eng::paintAllRows(p).rgba, StripesPainting::whole(9, 5).rgba);
}

// A full-screen picture under a canvas, painted a few rows a frame: every frame until it is
// complete is drawn, the last shows exactly the whole picture, and then drawing stops.
constexpr int kW = 64, kH = 40;

TEST(SlicedImage, TheEngineDrawsEachFrameUntilThePictureIsCompleteThenStops) {
  testing_support::Harness h;
  std::unique_ptr<eng::SdlRenderer> r = eng::SdlRenderer::offscreen(kW, kH);
  ASSERT_TRUE(r);
  h.engine->setRenderer(r.get());
  const eng::ImageRef sliced = eng::makeSlicedImage(
      "stripes", kW, kH, 1, [] { return std::make_unique<StripesPainting>(kW, kH, nullptr); }, kW * 9);
  const auto sceneWith = [&](eng::ImageRef art) {
    return [art](eng::Scene& s) {
      eng::Node& canvas = s.root().createChild("Canvas");
      canvas.addComponent<eng::Canvas>();
      eng::Node& n = canvas.createChild("Picture");
      n.setRect(eng::RectTransform::centered({0, 0}, {kW, kH}));
      n.addComponent<eng::ImageWidget>().image = art;
    };
  };
  h.engine->setScenes({{"S", sceneWith(sliced)}});
  h.engine->loadScene(0);
  int drawn = 0;
  for (int i = 0; i < 10; ++i) {
    h.step();
    if (h.engine->lastFrameDraw() != eng::Engine::FrameDraw::None) ++drawn;
  }
  // Five slices of nine rows (the last of four), then the frame after the last slice, which
  // records the picture as no longer pending.
  EXPECT_EQ(drawn, 6);
  EXPECT_FALSE(sliced->pixelsPending);
  eng::Bitmap got;
  ASSERT_TRUE(r->readPixels(got));

  testing_support::Harness h2;
  std::unique_ptr<eng::SdlRenderer> r2 = eng::SdlRenderer::offscreen(kW, kH);
  h2.engine->setRenderer(r2.get());
  h2.engine->setScenes({{"S", sceneWith(eng::makeImage("whole", StripesPainting::whole(kW, kH)))}});
  h2.engine->loadScene(0);
  h2.step();
  eng::Bitmap want;
  ASSERT_TRUE(r2->readPixels(want));
  EXPECT_EQ(got.rgba, want.rgba);
}

}  // namespace
