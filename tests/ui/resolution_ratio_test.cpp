/*
 * Runs a table of resolutions through both overloads of GetAspectRatio, two ints and a Vec2, and
 * expects the same reduced ratio from each; a separate test checks that the debug line depends on
 * the flag.
 */
#include "ui/resolution_ratio.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace bg {
namespace {

struct RatioCase {
  const char* name;
  int x, y;
  float w, n;
};

class AspectRatioCases : public ::testing::TestWithParam<RatioCase> {};

// The second number counts up from 1 until the ratio times that number is whole. For 1280 x 800
// the ratio is 1.6, giving 1.6, 3.2, 4.8, 6.4 and then 8 at 5, hence 8:5.
TEST_P(AspectRatioCases, ReducesTheResolutionToTheFirstWholeMultiple) {
  const RatioCase& c = GetParam();
  const eng::Vec2 r = AspectRatio::GetAspectRatio(c.x, c.y);
  EXPECT_FLOAT_EQ(r.x, c.w);
  EXPECT_FLOAT_EQ(r.y, c.n);
  const eng::Vec2 f = AspectRatio::GetAspectRatio(eng::Vec2{static_cast<float>(c.x), static_cast<float>(c.y)});
  EXPECT_FLOAT_EQ(f.x, c.w);
  EXPECT_FLOAT_EQ(f.y, c.n);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, AspectRatioCases,
                         ::testing::Values(RatioCase{"FullHd", 1920, 1080, 16, 9}, RatioCase{"WideXga", 1280, 800, 8, 5},
                                           // At n = 3 the value is 6.5 to two decimals: not whole, so on to 6.
                                           RatioCase{"Phone19_5by9", 2340, 1080, 13, 6},
                                           RatioCase{"FourByThree", 1024, 768, 4, 3}, RatioCase{"Square", 800, 800, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AspectRatio, WritesItsDebugLineOnlyWhenAsked) {
  eng::LogCapture log;
  AspectRatio::GetAspectRatio(1920, 1080, false);
  EXPECT_TRUE(log.lines().empty());
  AspectRatio::GetAspectRatio(1920, 1080, true);
  EXPECT_TRUE(log.contains("Aspect ratio is 16:9 (Resolution: 1920x1080)"));
}

}  // namespace
}  // namespace bg
