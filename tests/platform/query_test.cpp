// The engine's 2D queries over hit areas: the point query (the first hit is the topmost in
// drawing order), every hit area at a point, and the area query, with layers and a layer mask.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "support/hit_area_scene.h"

namespace {

using eng::LayerMask;
using eng::Vec2;

std::vector<std::string> names(const std::vector<eng::HitArea*>& areas) {
  std::vector<std::string> out;
  for (auto* a : areas) out.push_back(a->node().name);
  return out;
}

struct QueryCase {
  const char* name;
  bool area;  // an area query from `a` to `b`, else a point query at `a`
  Vec2 a, b;
  LayerMask mask;
  std::vector<std::string> hits;  // topmost first; the first is what the single query gives
};

class HitAreaQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(HitAreaQuery, FindsTheHitAreasInDrawingOrderFromTheTop) {
  const QueryCase& c = GetParam();
  testing_support::HitAreaScene s;
  eng::Engine& e = *s.h.engine;
  const auto all = c.area ? e.overlapAreaAll(c.a, c.b, c.mask) : e.overlapPointAll(c.a, c.mask);
  EXPECT_EQ(names(all), c.hits);
  eng::HitArea* first = c.area ? e.overlapArea(c.a, c.b, c.mask) : e.overlapPoint(c.a, c.mask);
  EXPECT_EQ(first ? first->node().name : std::string("none"), c.hits.empty() ? "none" : c.hits.front());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitAreaQuery,
    ::testing::Values(
        QueryCase{"PointOnTwoAreasGivesTheUpperFirst", false, {0.5f, 0}, {}, LayerMask::everything(), {"Over", "Under"}},
        QueryCase{"PointWithTheUpperLayerMaskedOut", false, {0.5f, 0}, {}, LayerMask::only(0), {"Under"}},
        QueryCase{"PointOnlyOnTheLowerArea", false, {-0.5f, 0}, {}, LayerMask::everything(), {"Under"}},
        QueryCase{"PointOnALoneArea", false, {3, 0.2f}, {}, LayerMask::everything(), {"Far"}},
        QueryCase{"PointOnNothing", false, {2, 0}, {}, LayerMask::everything(), {}},
        QueryCase{"PointOnAnAreaOfAnotherLayer", false, {3, 0}, {}, LayerMask::only(0).with(1), {}},
        QueryCase{"AreaOverlappingTwo", true, {-0.2f, -0.2f}, {0.2f, 0.2f}, LayerMask::everything(), {"Over", "Under"}},
        QueryCase{"AreaTouchingAnEdge", true, {1.5f, -0.1f}, {2.75f, 0.1f}, LayerMask::everything(), {"Far"}},
        QueryCase{"AreaCornersInAnyOrder", true, {2.8f, 0.1f}, {1.5f, -0.1f}, LayerMask::only(2), {"Far"}},
        QueryCase{"AreaMaskedToAnEmptyLayer", true, {-3, -3}, {4, 3}, LayerMask::only(5), {}}),
    [](const ::testing::TestParamInfo<QueryCase>& i) { return std::string(i.param.name); });

TEST(HitAreaQueries, AnAreasWorldBoundsFollowItsNodeAndSize) {
  testing_support::HitAreaScene s;
  const eng::Rect b = s.over->worldBounds();
  EXPECT_NEAR(b.x, 0, 1e-4);
  EXPECT_NEAR(b.y, -0.5f, 1e-4);
  EXPECT_NEAR(b.w, 1, 1e-4);
  EXPECT_NEAR(b.h, 1, 1e-4);
}

}  // namespace
