#pragma once
// Every image the game scene shows, painted once per resolution. The art is painted at
// pxPerUnit = the canvas scale factor, so textures are drawn at the size they are shown; a
// replay (which rebuilds the scene) or a second scene at the same resolution reuses the cached
// set instead of painting again.

#include <array>
#include <memory>
#include <vector>

#include "content/board_layout.h"
#include "platform/core/bitmap.h"
#include "platform/core/math.h"

namespace content {

// Sizes of the UI pieces, in canvas units; the art and the scene builder share them.
namespace ui_size {
inline constexpr eng::Vec2 kPlate{90, 40};  // one player's plate in the top panel
inline constexpr float kPlateGap = 4;
inline constexpr eng::Vec2 kRollButton{132, 48};
inline constexpr eng::Vec2 kConfirmButton{132, 48};  // Done and Undo, with "Confirm moves" on
inline constexpr float kPanelButton = 44;
inline constexpr eng::Vec2 kDialogButton{210, 52};
inline constexpr eng::Vec2 kMenuItem{250, 50};
inline constexpr eng::Vec2 kTossPanel{460, 210};
inline constexpr eng::Vec2 kNoMovePanel{460, 190};
inline constexpr eng::Vec2 kWinPanel{540, 290};
inline constexpr eng::Vec2 kStatsPanel{700, 380};
inline constexpr eng::Vec2 kResetPanel{500, 250};
inline constexpr eng::Vec2 kMenuPanel{290, 438};
inline constexpr eng::Vec2 kDicePanel{700, 440};
inline constexpr float kTitleBand = 58;
}  // namespace ui_size

struct GameArt {
  float pxPerUnit{1};
  // Themes: [t] board and background; checkers in the game's order ([0]/[1] theme 0, [2]/[3]
  // the other themes).
  std::vector<eng::ImageRef> boards, backgrounds;
  std::array<eng::ImageRef, 4> checkers{};
  eng::ImageRef highlighter;
  eng::ImageRef selectedRing;  // the selected checker's ring (brighter, thicker)
  std::array<eng::ImageRef, 2> pointHighlight{};  // [0] grows up, [1] grows down
  std::array<eng::ImageRef, 2> trayHighlight{};   // [0] side one (up), [1] side two (down)
  std::vector<eng::ImageRef> dieFaces;            // values 1..6
  std::vector<eng::ImageRef> dieTumble;
  // UI kit.
  eng::ImageRef dim, plate, plateActive, marker;
  eng::ImageRef roundButton, roundButtonPressed;
  eng::ImageRef rollButton, rollButtonPressed;
  eng::ImageRef primary, primaryPressed, secondary, secondaryPressed;  // kDialogButton
  eng::ImageRef done, donePressed, undo, undoPressed;                  // kConfirmButton
  eng::ImageRef menuItem, menuItemPressed;                             // kMenuItem, secondary
  eng::ImageRef tossPanel, noMovePanel, winPanel, statsPanel, resetPanel, menuPanel, dicePanel;
  eng::ImageRef iconMenu, iconSoundOn, iconSoundOff, iconStats, iconReplay, iconBack, iconClose, iconQuit, iconRecords;
  eng::ImageRef iconSoundOnDark, iconSoundOffDark;  // for light surfaces
  // Extra pieces drawn by the scene itself (scene_art_extra.cpp).
  eng::ImageRef tableRowBand;   // soft band behind a statistics row
  eng::ImageRef trophy;         // emblem of the winning dialog
  // The player tools (scene_art_extra.cpp): the last turn's trail, the hint, number badges.
  eng::ImageRef trailStripe, trailDot, hitMark, hintRing, hintTarget, badge;
};

// The art for this resolution, painted on first use and cached for the rest of the run.
std::shared_ptr<const GameArt> gameArtFor(float pxPerUnit);

// The canvas scale the game uses for a screen of this size: the whole board always fits, and
// at 16:9 or wider the 720-unit reference height fills the screen.
float canvasScaleFor(float screenW, float screenH);
// The CanvasScaler match that yields canvasScaleFor() with the 1280x720 reference.
float canvasMatchFor(float screenW, float screenH);

}  // namespace content
