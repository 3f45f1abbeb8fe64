#pragma once
// Geometry of the game screen on the 1280x720 reference canvas: canvas units, origin at the
// canvas centre, x right, y UP. The board art is painted to this geometry and the scene builder
// places the point, bar and tray nodes with it, so both always agree.
//
// The board (frame 794 x 558) is laid out about its own centre; where it sits on the window is
// the game scene's screen fitting (game_scene.cpp), which keeps the bottom eighth free for the
// promotion banner. The top panel, banner strip and plate rectangles below describe the 16:9
// reference sheet: a top panel of 60 units, the board, a strip of 90 units at the bottom.
//
// Point ids and directions of travel. Side one moves 0 -> 23 and bears off past 23 into its
// tray at the bottom right; side two moves 23 -> 0 and bears off below 0 into its tray at the
// top right. Each home board sits next to its own tray:
//
//        left half                bar        right half            tray
//   +---------------------------+-----+---------------------------+------+
//   | 11  10   9   8   7   6    |     |  5   4   3   2   1   0    |  T2  |  <- side two's
//   | v   v   v   v   v   v     | B1  |  v   v   v   v   v   v    |      |     home (0..5)
//   |                           |-----|        [roll]  [d1][d2]   |      |
//   | ^   ^   ^   ^   ^   ^     | B2  |  ^   ^   ^   ^   ^   ^    |      |
//   | 12  13  14  15  16  17    |     | 18  19  20  21  22  23    |  T1  |  <- side one's
//   +---------------------------+-----+---------------------------+------+     home (18..23)
//
//   side one:  0 (top right) -> 11 (top left) -> 12 (bottom left) -> 23 (bottom right) -> T1
//   side two:  23 -> 12 -> 11 -> 0 -> T2          (the same U, walked the other way)
//
// Node positions (what the offsets below are relative to):
// - a point node sits at its base centre, on the inner edge of the frame; its checkers grow
//   towards the board's middle line (direction +1 = up from the bottom edge, -1 = down from the
//   top edge);
// - a tray node sits the same way at the outer end of its well (side one's at the bottom edge,
//   growing up; side two's at the top edge, growing down);
// - both bar nodes sit at the centre of the bar (bar centre x, middle line y). Side one's
//   checkers wait in the upper half of the bar, next to the quadrant where they re-enter
//   (ids 0..5, top right); side two's in the lower half (re-entry into 18..23). Bar stacks grow
//   from the middle outwards. Every bar slot has x = 0, matching the bar target rule that
//   aims a flying checker at x = 0.
//
// Stacking: element k of a five-element array is the centre of the (k+1)-th checker; the sixth
// and later checkers sit on the fifth. Checkers are 52x52 images shown at local scale 0.9; the
// visible disc is 48 units across in the image (the rest holds the baked shadow), so 43.2 on the
// board, and a stack advances 44 units per checker.

#include <array>

#include "platform/core/math.h"

namespace content {

struct PointGeometry {
  int id{0};
  eng::Vec2 base{};      // base centre, on the frame's inner edge: where the point node sits
  int direction{1};      // +1: grows up from the bottom edge; -1: grows down from the top edge
  float width{0};        // base width of the triangle
  float height{0};       // base to tip
  eng::Rect rect{};      // the triangle's bounding box (base edge to tip)
  int quadrant{0};       // 0 top right (0..5), 1 top left (6..11), 2 bottom left (12..17), 3 bottom right (18..23)
};

struct BoardLayout {
  eng::Vec2 canvasSize{1280, 720};
  eng::Rect topPanel{};     // menu, player plates, sound switch
  eng::Rect bannerStrip{};  // kept free for the promotion banner
  eng::Rect frame{};        // outer edge of the board (frame included)
  float frameThickness{0};
  eng::Rect field{};        // playing surface inside the frame, both halves and the bar
  eng::Rect leftHalf{};     // points 6..17
  eng::Rect rightHalf{};    // points 0..5 and 18..23 (the home boards)
  eng::Rect bar{};          // vertical middle bar between the halves
  eng::Rect trayColumn{};   // column right of the right half, holding both tray wells
  float middleY{0};         // the board's horizontal middle line

  std::array<PointGeometry, 24> points{};

  // Checkers.
  float checkerImageSize{52};        // native size of a checker image
  float checkerScale{0.9f};          // local scale of checkers on the board
  float checkerImageDiscDiameter{48};  // visible disc inside the 52 image
  float checkerDiameter{0};          // visible disc on the board (disc * scale)
  float stackSpacing{44};            // distance between successive checker centres
  std::array<eng::Vec2, 5> stackUp{};    // offsets for a node whose stack grows up (+1)
  std::array<eng::Vec2, 5> stackDown{};  // offsets for a node whose stack grows down (-1)

  // Bars: [0] side one ("Bar_Player1"), [1] side two ("Bar_Player2").
  std::array<eng::Vec2, 2> barNode{};
  std::array<std::array<eng::Vec2, 5>, 2> barSlots{};

  // Trays: [0] side one (bottom right), [1] side two (top right).
  std::array<eng::Rect, 2> trayWell{};
  std::array<eng::Vec2, 2> trayNode{};
  std::array<int, 2> trayDirection{};
  std::array<std::array<eng::Vec2, 5>, 2> traySlots{};

  // Dice and the roll button, in the right half on the middle line.
  float dieSize{56};
  eng::Rect diceArea{};
  std::array<eng::Vec2, 2> dieCentre{};
  eng::Rect rollButton{};

  // Top panel items.
  eng::Vec2 menuButton{};
  eng::Vec2 soundButton{};
  float panelButtonSize{44};
  std::array<eng::Rect, 2> playerPlate{};  // [0] side one (left), [1] side two (right)

  const PointGeometry& point(int id) const { return points[static_cast<size_t>(id)]; }
  // Stacking offsets for a node growing in `direction` (+1 or -1).
  const std::array<eng::Vec2, 5>& stackOffsets(int direction) const { return direction > 0 ? stackUp : stackDown; }
  // Canvas position of the (k+1)-th checker (k = min(n, 5) - 1) on point `id`.
  eng::Vec2 checkerPosition(int id, int k) const;
};

// The layout for the 1280x720 reference canvas.
BoardLayout makeBoardLayout();

}  // namespace content
