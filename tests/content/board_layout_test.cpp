#include "content/board_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using content::BoardLayout;
using content::makeBoardLayout;
using eng::Rect;
using eng::Vec2;

bool inside(const Rect& outer, const Rect& r) {
  return r.x >= outer.x - 1e-3f && r.y >= outer.y - 1e-3f && r.x + r.w <= outer.x + outer.w + 1e-3f &&
         r.y + r.h <= outer.y + outer.h + 1e-3f;
}
bool inside(const Rect& outer, Vec2 p) {
  return p.x >= outer.x && p.x <= outer.x + outer.w && p.y >= outer.y && p.y <= outer.y + outer.h;
}
// Square box of a checker (visible disc) centred at p.
Rect checkerBox(const BoardLayout& L, Vec2 p) {
  float r = L.checkerDiameter / 2;
  return {p.x - r, p.y - r, 2 * r, 2 * r};
}

class BoardLayoutTest : public ::testing::Test {
 protected:
  BoardLayout L = makeBoardLayout();
};

TEST_F(BoardLayoutTest, ScreenBandsLeaveBannerAndPanelFree) {
  Rect canvas{-640, -360, 1280, 720};
  EXPECT_FLOAT_EQ(L.bannerStrip.h, 90);
  EXPECT_FLOAT_EQ(L.bannerStrip.y, -360);
  EXPECT_FLOAT_EQ(L.topPanel.y + L.topPanel.h, 360);
  EXPECT_TRUE(inside(canvas, L.frame));
  EXPECT_FALSE(L.frame.overlaps(L.bannerStrip));
  EXPECT_FALSE(L.frame.overlaps(L.topPanel));
  for (const Rect& r : {L.leftHalf, L.rightHalf, L.bar, L.trayColumn}) EXPECT_TRUE(inside(L.frame, r));
  // Left half | bar | right half | tray column, from left to right without overlaps.
  EXPECT_LE(L.leftHalf.x + L.leftHalf.w, L.bar.x + 1e-3f);
  EXPECT_LE(L.bar.x + L.bar.w, L.rightHalf.x + 1e-3f);
  EXPECT_LT(L.rightHalf.x + L.rightHalf.w, L.trayColumn.x);
}

TEST_F(BoardLayoutTest, PointsFollowTheUShapedPath) {
  std::set<std::pair<int, int>> positions;
  const float bottom = L.field.y, top = L.field.y + L.field.h;
  for (int id = 0; id < 24; ++id) {
    const auto& p = L.point(id);
    EXPECT_EQ(p.id, id);
    positions.insert({static_cast<int>(p.base.x * 10), static_cast<int>(p.base.y * 10)});
    bool bottomRow = id >= 12;
    bool rightHalf = id <= 5 || id >= 18;
    EXPECT_EQ(p.direction, bottomRow ? 1 : -1) << id;
    EXPECT_FLOAT_EQ(p.base.y, bottomRow ? bottom : top) << id;
    EXPECT_TRUE(inside(rightHalf ? L.rightHalf : L.leftHalf, p.rect)) << id;
  }
  EXPECT_EQ(positions.size(), 24u);

  // Neighbouring ids are neighbouring columns, except where the path turns (11 -> 12) or crosses the bar.
  for (int id = 0; id < 23; ++id) {
    const auto& a = L.point(id);
    const auto& b = L.point(id + 1);
    if (id == 11) {
      EXPECT_FLOAT_EQ(a.base.x, b.base.x);  // the U turns at the far left
    } else if (id == 5 || id == 17) {
      EXPECT_GT(std::abs(a.base.x - b.base.x), a.width);  // across the bar
    } else {
      EXPECT_NEAR(std::abs(a.base.x - b.base.x), a.width, 1e-3f) << id;
    }
  }
  // Side one travels right to left along the top, left to right along the bottom.
  EXPECT_GT(L.point(0).base.x, L.point(11).base.x);
  EXPECT_LT(L.point(12).base.x, L.point(23).base.x);

  // Corners: 23 at the far bottom right next to side one's tray, 0 at the far top right, 11 and
  // 12 at the far left; 5, 6, 17, 18 next to the bar.
  float maxX = -1e9f, minX = 1e9f;
  for (const auto& p : L.points) {
    maxX = std::max(maxX, p.base.x);
    minX = std::min(minX, p.base.x);
  }
  EXPECT_FLOAT_EQ(L.point(23).base.x, maxX);
  EXPECT_FLOAT_EQ(L.point(0).base.x, maxX);
  EXPECT_FLOAT_EQ(L.point(11).base.x, minX);
  EXPECT_FLOAT_EQ(L.point(12).base.x, minX);
  for (int id : {6, 17}) EXPECT_NEAR(L.point(id).rect.x + L.point(id).width, L.bar.x, 1e-3f) << id;
  for (int id : {5, 18}) EXPECT_NEAR(L.point(id).rect.x, L.bar.x + L.bar.w, 1e-3f) << id;
  // Home boards: 18..23 bottom right, 0..5 top right.
  for (int id = 18; id < 24; ++id) EXPECT_EQ(L.point(id).quadrant, 3);
  for (int id = 0; id < 6; ++id) EXPECT_EQ(L.point(id).quadrant, 0);
}

TEST_F(BoardLayoutTest, PointsDoNotOverlapAndLeaveAMiddleGap) {
  for (int a = 0; a < 24; ++a)
    for (int b = a + 1; b < 24; ++b) {
      Rect ra = L.point(a).rect, rb = L.point(b).rect;
      // Shrink by a hair: neighbours share an edge.
      Rect sa{ra.x + 0.01f, ra.y + 0.01f, ra.w - 0.02f, ra.h - 0.02f};
      EXPECT_FALSE(sa.overlaps(rb)) << a << " vs " << b;
    }
  float bottomTip = L.field.y + L.point(12).height;
  float topTip = L.field.y + L.field.h - L.point(0).height;
  EXPECT_GT(topTip - bottomTip, L.dieSize);  // dice fit between opposing tips
}

TEST_F(BoardLayoutTest, FiveCheckersFitOnEveryStackingNode) {
  EXPECT_NEAR(L.checkerDiameter, L.checkerImageDiscDiameter * L.checkerScale, 1e-4f);
  EXPECT_GE(L.stackSpacing, L.checkerDiameter);  // a stack is a straight line of separate checkers
  for (const auto& p : L.points) {
    EXPECT_LE(L.checkerDiameter, p.width);
    const auto& offs = L.stackOffsets(p.direction);
    for (int k = 0; k < 5; ++k) {
      Vec2 c = p.base + offs[k];
      EXPECT_FLOAT_EQ(L.checkerPosition(p.id, k).y, c.y);
      EXPECT_FLOAT_EQ(offs[k].x, 0);
      EXPECT_TRUE(inside(p.rect, checkerBox(L, c))) << "point " << p.id << " checker " << k;
    }
    EXPECT_EQ(L.checkerPosition(p.id, 9), L.checkerPosition(p.id, 4));  // later checkers share the fifth place
  }
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(L.trayDirection[side], side == 0 ? 1 : -1);
    for (int k = 0; k < 5; ++k) {
      Vec2 c = L.trayNode[side] + L.traySlots[side][k];
      EXPECT_TRUE(inside(L.trayWell[side], checkerBox(L, c))) << "tray " << side << " slot " << k;
      Vec2 b = L.barNode[side] + L.barSlots[side][k];
      EXPECT_FLOAT_EQ(L.barSlots[side][k].x, 0);  // the bar target always aims at x = 0
      EXPECT_TRUE(inside(L.bar, checkerBox(L, b))) << "bar " << side << " slot " << k;
      EXPECT_EQ(b.y > L.middleY, side == 0);  // side one waits in the upper half
    }
  }
}

TEST_F(BoardLayoutTest, TraysSitBesideTheHomeBoards) {
  EXPECT_TRUE(inside(L.trayColumn, L.trayWell[0]));
  EXPECT_TRUE(inside(L.trayColumn, L.trayWell[1]));
  EXPECT_LT(L.trayWell[0].y, L.middleY);  // side one's at the bottom, next to 18..23
  EXPECT_GT(L.trayWell[1].y, L.middleY);
  EXPECT_FALSE(L.trayWell[0].overlaps(L.trayWell[1]));
  EXPECT_FLOAT_EQ(L.trayNode[0].y, L.field.y);
  EXPECT_FLOAT_EQ(L.trayNode[1].y, L.field.y + L.field.h);
}

TEST_F(BoardLayoutTest, DiceAndRollButtonShareTheRightHalfWithoutCoveringStacks) {
  EXPECT_TRUE(inside(L.rightHalf, L.diceArea));
  EXPECT_TRUE(inside(L.rightHalf, L.rollButton));
  EXPECT_FALSE(L.diceArea.overlaps(L.rollButton));
  for (int d = 0; d < 2; ++d) {
    Rect die{L.dieCentre[d].x - L.dieSize / 2, L.dieCentre[d].y - L.dieSize / 2, L.dieSize, L.dieSize};
    EXPECT_TRUE(inside(L.diceArea, die));
    for (const auto& p : L.points)
      for (int k = 0; k < 5; ++k) EXPECT_FALSE(die.overlaps(checkerBox(L, L.checkerPosition(p.id, k))));
  }
  Rect die0{L.dieCentre[0].x - L.dieSize / 2, L.dieCentre[0].y - L.dieSize / 2, L.dieSize, L.dieSize};
  Rect die1{L.dieCentre[1].x - L.dieSize / 2, L.dieCentre[1].y - L.dieSize / 2, L.dieSize, L.dieSize};
  EXPECT_FALSE(die0.overlaps(die1));
  for (const auto& p : L.points)
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(L.rollButton.overlaps(checkerBox(L, L.checkerPosition(p.id, k))));
}

TEST_F(BoardLayoutTest, TopPanelItemsStayInThePanel) {
  EXPECT_TRUE(inside(L.topPanel, L.menuButton));
  EXPECT_TRUE(inside(L.topPanel, L.soundButton));
  EXPECT_LT(L.menuButton.x, L.playerPlate[0].x);
  EXPECT_GT(L.soundButton.x, L.playerPlate[1].x + L.playerPlate[1].w);
  for (const Rect& r : L.playerPlate) EXPECT_TRUE(inside(L.topPanel, r));
  EXPECT_FALSE(L.playerPlate[0].overlaps(L.playerPlate[1]));
}

}  // namespace
