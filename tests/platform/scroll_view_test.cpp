// The scroll view through the real input path: scripted presses, moves, releases and wheel
// notches pushed into the input state and delivered by the engine's frame.

#include "platform/input/scroll_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/button.h"
#include "platform/render/graphics.h"
#include "support/harness.h"

using testing_support::Harness;

namespace {

// A 400 x 200 viewport in the middle of a 1280 x 720 canvas (one unit per pixel): on screen it
// spans x 440..840, y 260..460. The content is 1200 wide, its left edge on the viewport's, so
// its anchored x runs from 0 (start) to -800 (end).
struct ScrollFixture : ::testing::Test {
  Harness h;
  eng::ScrollView* view{nullptr};
  eng::Node* content{nullptr};
  eng::Button* button{nullptr};
  int clicks{0};
  std::vector<eng::Vec2> values;
  std::vector<int> pagesSettled;

  void build(bool paged) {
    h.engine->setScenes({{"S", [&, paged](eng::Scene& s) {
                            eng::Node& canvas = s.root().createChild("Canvas");
                            canvas.addComponent<eng::Canvas>();
                            eng::Node& v = canvas.createChild("View");
                            v.setRect(eng::RectTransform::centered({0, 0}, {400, 200}));
                            view = &v.addComponent<eng::ScrollView>();
                            view->vertical = false;
                            eng::Node& c = v.createChild("Content");
                            c.setRect(eng::RectTransform::anchored({0, 0.5f}, {0, 0}, {1200, 200}, {0, 0.5f}));
                            content = &c;
                            view->content = c.weak();
                            // A button near the content's left end: screen x 490..590.
                            eng::Node& b = c.createChild("Button");
                            b.setRect(eng::RectTransform::anchored({0, 0.5f}, {100, 0}, {100, 80}));
                            b.addComponent<eng::ImageWidget>();
                            button = &b.addComponent<eng::Button>();
                            button->onClick = [this] { ++clicks; };
                            if (paged) {
                              view->pages = {{300, 0}, {110, 0}};
                              c.rect().anchoredPosition = {300, 0};
                            }
                            view->onValueChanged = [this](eng::Vec2 n) { values.push_back(n); };
                            view->onPageChanged = [this](int p) { pagesSettled.push_back(p); };
                          }}});
    h.engine->loadScene(0);
    h.step();
  }
  float x() const { return content->rect().anchoredPosition.x; }
};

TEST_F(ScrollFixture, ADragMovesTheContentWithThePointerAndReportsTheNormalisedPosition) {
  build(false);
  h.drag({700, 360}, {600, 360}, 10, 20);
  EXPECT_FLOAT_EQ(x(), -100);
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(values.back().x, 100.0f / 800.0f, 1e-4);
  EXPECT_NEAR(view->normalizedPosition().x, 0.125f, 1e-4);
  EXPECT_TRUE(view->settled()) << "a release after holding still does not coast";
  // Vertical movement does nothing to a horizontal view.
  h.drag({700, 300}, {700, 400}, 5, 20);
  EXPECT_FLOAT_EQ(x(), -100);
}

TEST_F(ScrollFixture, AReleaseWithSpeedCoastsOnAndComesToRestInsideTheRange) {
  build(false);
  h.drag({800, 360}, {600, 360}, 4);
  const float released = x();
  EXPECT_LT(view->velocity().x, -1000) << "the release speed is kept";
  h.advance(0.5f);
  EXPECT_LT(x(), released - 100) << "it coasts on after the release";
  h.advance(5.0f);
  EXPECT_TRUE(view->settled());
  EXPECT_GE(x(), -800.0f);
  EXPECT_LE(x(), 0.0f);
}

TEST_F(ScrollFixture, DraggingPastAnEndFollowsPartOfTheWayAndSpringsBackExactly) {
  build(false);
  h.drag({600, 360}, {800, 360}, 10, 10, false);
  EXPECT_GT(x(), 0) << "past the start";
  EXPECT_LT(x(), 100) << "the rubber band gives less than the pointer's 200";
  h.engine->input().pushUp({800, 360});
  h.step();
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_TRUE(view->settled());
  // And past the far end.
  view->setNormalizedPosition({1, 0});
  EXPECT_FLOAT_EQ(x(), -800);
  h.drag({800, 360}, {500, 360}, 10, 10);
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), -800);
}

TEST_F(ScrollFixture, PagesSettleOnTheNearestOrAfterAQuickFlickOnTheNextOne) {
  build(true);
  ASSERT_FLOAT_EQ(x(), 300);
  EXPECT_EQ(view->currentPage(), 0);
  // A slow, short drag left settles back on the first page.
  h.drag({700, 360}, {640, 360}, 10, 30);
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), 300);
  // The same short way, flicked: the next page.
  h.drag({700, 360}, {640, 360}, 3);
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), 110);
  EXPECT_EQ(view->currentPage(), 1);
  EXPECT_EQ(pagesSettled, (std::vector<int>{1}));
  // A slow drag past the middle back towards the first page settles there.
  h.drag({600, 360}, {720, 360}, 10, 30);
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), 300);
  EXPECT_EQ(pagesSettled, (std::vector<int>{1, 0}));
}

TEST_F(ScrollFixture, AWheelNotchMovesOnePageOrOneStep) {
  build(true);
  h.wheel({640, 360}, {0, -1});
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), 110) << "towards the user: the next page";
  h.wheel({640, 360}, {0, -1});
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), 110) << "no page after the last";
  h.wheel({640, 360}, {0, 1});
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), 300);
  h.wheel({100, 100}, {0, -1});
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), 300) << "a wheel away from the view does nothing";
}

TEST_F(ScrollFixture, AWheelNotchWithoutPagesMovesAStepWithinTheRange) {
  build(false);
  h.wheel({640, 360}, {0, -1});
  EXPECT_FLOAT_EQ(x(), -view->wheelStep);
  h.wheel({640, 360}, {0, 3});
  EXPECT_FLOAT_EQ(x(), 0) << "kept within the range";
}

TEST_F(ScrollFixture, AButtonInsideIsClickedByATapButNotByADrag) {
  build(false);
  h.tap({540, 360});
  EXPECT_EQ(clicks, 1);
  h.drag({540, 360}, {500, 360}, 5, 0, false);
  EXPECT_FALSE(button->pressed()) << "the drag took the press over";
  h.engine->input().pushMove({540, 360});  // back over the button before letting go
  h.engine->input().pushUp({540, 360});
  h.step();
  EXPECT_EQ(clicks, 1);
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), 0) << "dragged, then back where it started";
  // A small wobble under the drag threshold is still a click.
  h.engine->input().pushDown({540, 360});
  h.engine->input().pushMove({543, 362});
  h.step();
  h.engine->input().pushUp({543, 362});
  h.step();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollFixture, ContentOutsideTheViewportCannotBePressed) {
  build(false);
  // Scrolled so that the button (content x 100..200) sits at screen x 390..490, half out.
  view->setContentPosition({-50, 0});
  h.tap({420, 360});
  EXPECT_EQ(clicks, 0) << "the part outside the viewport is clipped away";
  h.tap({470, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, ThePositionCanBeSetWithOrWithoutAnimation) {
  build(false);
  view->setNormalizedPosition({0.5f, 0}, true);
  h.step();
  EXPECT_GT(x(), -400);
  EXPECT_LT(x(), 0);
  h.advance(1.0f);
  EXPECT_FLOAT_EQ(x(), -400);
  view->setNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_NEAR(values.back().x, 0, 1e-5);
}

// A vertical list whose row is a horizontal carousel: each drag goes to the view that scrolls
// in its direction.
TEST(NestedScrollViews, EachDragGoesToTheViewThatScrollsItsWay) {
  Harness h;
  eng::ScrollView* list = nullptr;
  eng::ScrollView* row = nullptr;
  h.engine->setScenes({{"S", [&](eng::Scene& s) {
                          eng::Node& canvas = s.root().createChild("Canvas");
                          canvas.addComponent<eng::Canvas>();
                          eng::Node& lv = canvas.createChild("List");
                          lv.setRect(eng::RectTransform::centered({0, 0}, {400, 300}));
                          list = &lv.addComponent<eng::ScrollView>();
                          list->horizontal = false;
                          eng::Node& lc = lv.createChild("ListContent");
                          lc.setRect(eng::RectTransform::anchored({0.5f, 1}, {0, 0}, {400, 900}, {0.5f, 1}));
                          list->content = lc.weak();
                          eng::Node& rv = lc.createChild("Row");
                          rv.setRect(eng::RectTransform::anchored({0.5f, 1}, {0, -100}, {400, 150}));
                          row = &rv.addComponent<eng::ScrollView>();
                          row->vertical = false;
                          eng::Node& rc = rv.createChild("RowContent");
                          rc.setRect(eng::RectTransform::anchored({0, 0.5f}, {0, 0}, {1200, 150}, {0, 0.5f}));
                          row->content = rc.weak();
                        }}});
  h.engine->loadScene(0);
  h.step();
  // The row sits at screen y 235..385 (the list's top is at 210).
  h.drag({700, 300}, {600, 300}, 10, 20);
  EXPECT_FLOAT_EQ(row->contentPosition().x, -100);
  EXPECT_FLOAT_EQ(list->contentPosition().y, 0);
  h.drag({700, 300}, {700, 200}, 10, 20);
  EXPECT_FLOAT_EQ(list->contentPosition().y, 100) << "an upward drag on the row scrolls the list";
  EXPECT_FLOAT_EQ(row->contentPosition().x, -100);
}

}  // namespace
