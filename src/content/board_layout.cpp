#include "content/board_layout.h"

namespace content {

namespace {

// The few numbers everything else follows from (canvas units).
constexpr float kFrame = 18;        // wooden frame around the board, also the halves/tray divider
constexpr float kPointWidth = 52;   // six per half
constexpr float kPointHeight = 224; // five checkers of 43.2 at 44 spacing, from a 2-unit margin
constexpr float kBarWidth = 56;
constexpr float kTrayWidth = 60;
constexpr float kBoardHeight = 558;
constexpr float kTopPanel = 60;
constexpr float kBanner = 90;
constexpr float kEdgeMargin = 2;    // gap between a stack's first checker and the frame
constexpr float kBarStart = 28;     // first bar checker's distance from the middle line
constexpr float kTrayGap = 42;      // between the two tray wells

}  // namespace

eng::Vec2 BoardLayout::checkerPosition(int id, int k) const {
  const PointGeometry& p = point(id);
  return p.base + stackOffsets(p.direction)[static_cast<size_t>(std::clamp(k, 0, 4))];
}

BoardLayout makeBoardLayout() {
  BoardLayout L;
  const float W = L.canvasSize.x, H = L.canvasSize.y;
  L.topPanel = {-W / 2, H / 2 - kTopPanel, W, kTopPanel};
  L.bannerStrip = {-W / 2, -H / 2, W, kBanner};

  // The board sits centred between the banner strip and the top panel.
  const float half = 6 * kPointWidth;
  const float boardW = kFrame + half + kBarWidth + half + kFrame + kTrayWidth + kFrame;
  const float bandBottom = -H / 2 + kBanner, bandTop = H / 2 - kTopPanel;
  const float cy = (bandBottom + bandTop) / 2;
  L.frame = {-boardW / 2, cy - kBoardHeight / 2, boardW, kBoardHeight};
  L.frameThickness = kFrame;
  const float inH = kBoardHeight - 2 * kFrame;
  const float inY = L.frame.y + kFrame;
  const float x0 = L.frame.x + kFrame;
  L.leftHalf = {x0, inY, half, inH};
  L.bar = {x0 + half, inY, kBarWidth, inH};
  L.rightHalf = {x0 + half + kBarWidth, inY, half, inH};
  L.field = {x0, inY, 2 * half + kBarWidth, inH};
  L.trayColumn = {L.rightHalf.x + half + kFrame, inY, kTrayWidth, inH};
  L.middleY = inY + inH / 2;

  L.checkerDiameter = L.checkerImageDiscDiameter * L.checkerScale;
  for (int k = 0; k < 5; ++k) {
    float d = kEdgeMargin + L.checkerDiameter / 2 + L.stackSpacing * k;
    L.stackUp[k] = {0, d};
    L.stackDown[k] = {0, -d};
    float b = kBarStart + L.stackSpacing * k;
    L.barSlots[0][k] = {0, b};   // side one: upper half of the bar
    L.barSlots[1][k] = {0, -b};  // side two: lower half
  }
  L.barNode[0] = L.barNode[1] = {L.bar.x + kBarWidth / 2, L.middleY};

  const float bottom = inY, top = inY + inH;
  for (int id = 0; id < 24; ++id) {
    PointGeometry& p = L.points[static_cast<size_t>(id)];
    p.id = id;
    p.width = kPointWidth;
    p.height = kPointHeight;
    int column = 0;  // 0..5 from the left edge of its half
    const eng::Rect* halfRect = &L.rightHalf;
    if (id <= 5) {  // top right, 0 at the far right
      p.quadrant = 0;
      column = 5 - id;
    } else if (id <= 11) {  // top left, 6 next to the bar, 11 at the far left
      p.quadrant = 1;
      column = 11 - id;
      halfRect = &L.leftHalf;
    } else if (id <= 17) {  // bottom left, 12 at the far left
      p.quadrant = 2;
      column = id - 12;
      halfRect = &L.leftHalf;
    } else {  // bottom right, 18 next to the bar, 23 at the far right
      p.quadrant = 3;
      column = id - 18;
    }
    float x = halfRect->x + kPointWidth * (column + 0.5f);
    p.direction = id <= 11 ? -1 : 1;
    p.base = {x, p.direction > 0 ? bottom : top};
    p.rect = {x - kPointWidth / 2, p.direction > 0 ? bottom : top - kPointHeight, kPointWidth, kPointHeight};
  }

  const float wellH = (inH - kTrayGap) / 2;
  const float trayX = L.trayColumn.x + kTrayWidth / 2;
  L.trayWell[0] = {L.trayColumn.x, bottom, kTrayWidth, wellH};
  L.trayWell[1] = {L.trayColumn.x, top - wellH, kTrayWidth, wellH};
  L.trayNode[0] = {trayX, bottom};
  L.trayNode[1] = {trayX, top};
  L.trayDirection = {1, -1};
  L.traySlots[0] = L.stackUp;
  L.traySlots[1] = L.stackDown;

  // Right half, middle line: the roll button on the left, the two dice on the right, so the
  // button never covers the dice whatever is visible.
  const float gapH = inH - 2 * kPointHeight;  // between opposing tips
  const float rbW = 132, rbH = 48;
  L.rollButton = {L.rightHalf.x + 20, L.middleY - rbH / 2, rbW, rbH};
  const float diceW = 2 * L.dieSize + 16;
  L.diceArea = {L.rightHalf.x + half - 12 - diceW, L.middleY - gapH / 2, diceW, gapH};
  L.dieCentre[0] = {L.diceArea.x + L.dieSize / 2 + 4, L.middleY};
  L.dieCentre[1] = {L.diceArea.x + diceW - L.dieSize / 2 - 4, L.middleY};

  const float panelY = L.topPanel.y + kTopPanel / 2;
  L.menuButton = {-W / 2 + 40, panelY};
  L.soundButton = {W / 2 - 40, panelY};
  const float plateW = 300, plateH = 44;
  L.playerPlate[0] = {-200 - plateW / 2, panelY - plateH / 2, plateW, plateH};
  L.playerPlate[1] = {200 - plateW / 2, panelY - plateH / 2, plateW, plateH};
  return L;
}

}  // namespace content
