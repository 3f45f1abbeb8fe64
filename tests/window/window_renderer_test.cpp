// The window's renderers (the accelerated one SDL picks, and the software one drawing into the
// window surface) clip and wrap as the off-screen software one does: the same calls, read back
// from a real window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/sdl_renderer.h"

namespace {

// Each test gets its own hidden 200x100 window and a renderer bound to it; the bool parameter goes
// straight to forWindow, where true is the software case.
struct WindowRenderer : ::testing::TestWithParam<bool> {
  SDL_Window* window{nullptr};
  std::unique_ptr<eng::SdlRenderer> r;
  void SetUp() override {
    // SDL reads this variable when video starts, so it has to be cleared before the init call or a
    // driver named in the environment would be used.
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("clip", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    r = eng::SdlRenderer::forWindow(window, GetParam());
    ASSERT_TRUE(r);
    std::printf("window renderer: %s\n", r->driverName().c_str());
  }
  void TearDown() override {
    // The renderer is released while its window still exists. TearDown also runs after a failed
    // ASSERT in SetUp, so either may still be null here.
    r.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

TEST_P(WindowRenderer, NestedClipsCutExactlyAtTheirEdges) {
  r->beginFrame({0, 0, 0, 1});
  r->pushClip({20, 0, 100, 100});
  // The fractional left edge must land on pixel 80, and the right edge, 180.4, is cut to 120 by
  // the outer clip.
  r->pushClip({80.4f, 20, 100, 60});  // together: x 80..120, y 20..80
  r->fillRect({0, 0, 200, 100}, {1, 0, 0, 1});
  r->popClip();
  r->popClip();
  eng::Bitmap frame;
  ASSERT_TRUE(r->readPixels(frame));  // before present: the back buffer is what was drawn
  r->present();
  const auto red = [&](int x, int y) { return frame.pixel(x, y)[0] > 200; };
  EXPECT_FALSE(red(79, 50));
  EXPECT_TRUE(red(80, 50));
  EXPECT_TRUE(red(119, 50));
  EXPECT_FALSE(red(120, 50));
  EXPECT_FALSE(red(100, 19));
  EXPECT_TRUE(red(100, 20));
  EXPECT_TRUE(red(100, 79));
  EXPECT_FALSE(red(100, 80));
}

TEST_P(WindowRenderer, WrappedTextMeasuresWithinItsWidth) {
  eng::TextStyle st{16, false, eng::TextAlign::Left};
  st.wrapWidth = 90;
  const auto lines = r->layoutLines("The quick brown fox jumps over the lazy dog", st);
  // Layout and measurement get the same style, so both have to honour wrapWidth.
  EXPECT_GE(lines.size(), 3u);
  EXPECT_LE(r->measureText("The quick brown fox jumps over the lazy dog", st).x, 90);
}

TEST_P(WindowRenderer, APartialFrameKeepsThePixelsOutsideItsRegionsWhereTheFrameIsKept) {
  if (!r->keepsFrame()) GTEST_SKIP() << "this renderer redraws whole frames";
  r->beginFrame({0, 0, 0, 1});
  r->fillRect({0, 0, 200, 100}, {1, 0, 0, 1});
  r->present();
  // No clear colour is passed: the red presented above must survive wherever the clip stops the
  // blue fill.
  r->beginPartialFrame();
  r->pushClip({40, 20, 30, 30});
  r->fillRect({0, 0, 200, 100}, {0, 0, 1, 1});
  r->popClip();
  r->presentRegions({{40, 20, 30, 30}});
  eng::Bitmap frame;
  ASSERT_TRUE(r->readPixels(frame));
  const auto blue = [&](int x, int y) { return frame.pixel(x, y)[2] > 200 && frame.pixel(x, y)[0] < 50; };
  const auto red = [&](int x, int y) { return frame.pixel(x, y)[0] > 200 && frame.pixel(x, y)[2] < 50; };
  // Far edges are exclusive: 40 + 30 = 70 and 20 + 30 = 50, so (69, 49) is the last blue pixel and
  // x = 70 is still red.
  EXPECT_TRUE(blue(40, 20));
  EXPECT_TRUE(blue(69, 49));
  EXPECT_TRUE(red(39, 20));
  EXPECT_TRUE(red(70, 49));
  EXPECT_TRUE(red(150, 80));
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowRenderer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Software" : "Accelerated"; });

}  // namespace
