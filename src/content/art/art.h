#pragma once
// The game's procedural art. Every function paints a bitmap with eng::Painter and returns an
// image whose native size is in canvas units (1280x720 reference canvas): a W x H unit image is
// painted at W*pxPerUnit x H*pxPerUnit pixels, so pass pxPerUnit = window height / 720 to get
// textures drawn at the resolution they are shown. All functions are deterministic: the same
// arguments give the same pixels. No text is drawn here; the engine's text renderer writes on
// top of the plates and buttons.
//
// Images that carry a soft shadow are larger than the shape they show by a documented margin
// on every side, with the shape centred: place them by their centre.

#include <array>
#include <memory>

#include "content/board_layout.h"
#include "platform/core/bitmap.h"
#include "platform/core/math.h"
#include "platform/render/sliced_paint.h"

namespace content {

inline constexpr int kBoardThemeCount = 3;
enum BoardThemeId : int { kThemeWalnut = 0, kThemeTournamentGreen = 1, kThemeNight = 2 };

// What one board theme shows: board, background and the checker pair the theme uses.
struct ThemeArt {
  eng::ImageRef board;
  eng::ImageRef background;
  eng::ImageRef checkerSide1;
  eng::ImageRef checkerSide2;
};

// ---- board and background (board_art.cpp) ----
inline constexpr float kBoardShadowMargin = 14;  // board image = frame + this on every side
inline constexpr float kBackgroundWidth = 1600;  // backgrounds are 1600x900: they also cover
inline constexpr float kBackgroundHeight = 900;  // windows wider than 16:9
// Board of `theme` (0 walnut, 1 tournament green, 2 night): frame with grain, 24 points, bar,
// tray wells, inner shadows. Native size frame.w + 2*margin x frame.h + 2*margin; its centre is
// the frame's centre.
eng::ImageRef makeBoardImage(int theme, const BoardLayout& layout, float pxPerUnit);
// The same pixels, painted a band of rows at a time (platform/render/sliced_paint.h).
std::unique_ptr<eng::RowPainting> paintBoardInRows(int theme, const BoardLayout& layout, float pxPerUnit);
// Full-screen background of `theme`, 1600x900, meant to be centred on the canvas.
eng::ImageRef makeBackgroundImage(int theme, float pxPerUnit);
// The same pixels, painted a band of rows at a time (platform/render/sliced_paint.h).
std::unique_ptr<eng::RowPainting> paintBackgroundInRows(int theme, float pxPerUnit);
// Board, background and checkers (pair checkerPairForTheme(theme)) of one theme.
ThemeArt makeThemeArt(int theme, const BoardLayout& layout, float pxPerUnit);

// ---- checkers (checker_art.cpp) ----
inline constexpr float kCheckerImageSize = 52;      // image native size (square)
inline constexpr float kCheckerDiscDiameter = 48;   // visible disc, centred; the rest is shadow
// Pair 0 is used by theme 0 (ivory / ebony), pair 1 by every other theme (pearl / garnet).
int checkerPairForTheme(int theme);
// One turned checker: `pair` 0 or 1, `side` 0 = side one (light), 1 = side two (dark). 52x52.
eng::ImageRef makeCheckerImage(int pair, int side, float pxPerUnit);
// The four checker images in the game's order: [0] side one and [1] side two of theme 0,
// [2] side one and [3] side two of the other themes. Each 52x52.
std::array<eng::ImageRef, 4> makeCheckerSprites(float pxPerUnit);
// Glowing ring around a movable / selected checker, 52x52 (ring radius 23.7 on the checker's
// rim, glow fading out by the edge), white-gold; the engine pulses its scale and alpha.
eng::ImageRef makeHighlighterRing(float pxPerUnit);
// The selected checker's ring, 52x52: twice as wide and brighter than the marked one, with a
// dark inner edge, so the selection stands out among the marked checkers.
eng::ImageRef makeSelectedRing(float pxPerUnit);

// ---- highlights (board_art.cpp) ----
// Translucent glowing triangle over a point growing in `direction` (+1 up, -1 down) plus a
// small chevron marker on a dark disc 30 units from the tip (visible past a short stack).
// Native size = the point's width x height; its centre goes at the centre of the point's rect (base + (0, direction * height / 2)).
eng::ImageRef makePointHighlight(int direction, const BoardLayout& layout, float pxPerUnit);
// Glowing rounded outline filling a tray well, with a marker at its outer end. Native size =
// the tray well's size; `direction` is the tray's (+1 side one, -1 side two).
eng::ImageRef makeTrayHighlight(int direction, const BoardLayout& layout, float pxPerUnit);

// ---- dice (dice_art.cpp) ----
inline constexpr float kDieImageSize = 56;    // face and tumble images are 56x56
inline constexpr float kDieCubeSize = 48;     // visible cube of a face image, centred
inline constexpr int kDieTumbleFrames = 4;
// A die showing `value` 1..6 (rounded ivory cube, recessed pips, baked shadow). 56x56.
eng::ImageRef makeDieFace(int value, float pxPerUnit);
// Tumbling frame `frame` (0..kDieTumbleFrames-1): the cube turned and edge-on, motion
// blurred. 56x56; show them in a loop while the dice roll.
eng::ImageRef makeDieTumbleFrame(int frame, float pxPerUnit);

// ---- UI kit (ui_art.cpp) ----
inline constexpr float kPanelShadowMargin = 20;   // dialog panel image = size + this each side
inline constexpr float kButtonShadowMargin = 6;   // buttons and plates: size + this each side
enum class ButtonStyle { Primary, Secondary };
// Text colours that read on the kit's surfaces: on dialog bodies, and on title bands, buttons,
// plates and the top panel.
inline constexpr eng::Color kUiTextOnLight{0.23f, 0.15f, 0.09f, 1.0f};
inline constexpr eng::Color kUiTextOnDark{1.0f, 0.98f, 0.94f, 1.0f};
enum class Icon { Menu, SoundOn, SoundOff, Statistics, Replay, Back, Close, Quit, Records };

// Dialog panel of `size` with a title band `titleBand` high at its top, rounded, soft shadow.
// Native size (size.x + 2*margin) x (size.y + 2*margin).
eng::ImageRef makeDialogPanel(eng::Vec2 size, float titleBand, float pxPerUnit);
// The same pixels, painted a band of rows at a time (platform/render/sliced_paint.h).
std::unique_ptr<eng::RowPainting> paintDialogPanelInRows(eng::Vec2 size, float titleBand, float pxPerUnit);
// Dim layer behind dialogs: 16x16 translucent near-black; stretch it over the screen.
eng::ImageRef makeDimOverlay(float pxPerUnit);
// Pill button of `size` (primary: warm gold; secondary: slate), pressed = sunk and darker.
// Native size size + 2*kButtonShadowMargin.
eng::ImageRef makePillButton(eng::Vec2 size, ButtonStyle style, bool pressed, float pxPerUnit);
// Round button of `diameter` (dark glass disc with a rim) to carry an icon.
// Native size diameter + 2*kButtonShadowMargin.
eng::ImageRef makeRoundButton(float diameter, bool pressed, float pxPerUnit);
// Vector icon in a `size` x `size` square, drawn in `color`.
eng::ImageRef makeIcon(Icon icon, float size, eng::Color color, float pxPerUnit);
// Top panel bar: 1600x60 (wider than the canvas so wide windows are covered), centred on x.
eng::ImageRef makeTopPanelBar(float pxPerUnit);
// Plate behind a player's name and checker image; `active` glows for the side to move.
// Native size size + 2*kButtonShadowMargin.
eng::ImageRef makeTurnPlate(eng::Vec2 size, bool active, float pxPerUnit);
// Turn marker shown beside the active player's plate: a glowing gold dot with a ring, 24x24.
eng::ImageRef makeTurnMarker(float pxPerUnit);
// The roll button: a large primary pill of `size` with a die glyph on its left; the engine
// writes the label centred in the part right of the glyph (rollButtonTextCentre).
// Native size size + 2*kButtonShadowMargin.
eng::ImageRef makeRollButton(eng::Vec2 size, bool pressed, float pxPerUnit);
// Where the roll button's label goes, relative to the button's centre, for a button of `size`.
eng::Vec2 rollButtonTextCentre(eng::Vec2 size);

// ---- application icon (app_icon_art.cpp) ----
// The desktop icon at `sizePx` x `sizePx` pixels (transparent outside the board): a walnut
// board with points and two checkers. Drawn by the build tool into the installed PNG icons.
eng::Bitmap makeAppIconBitmap(int sizePx);

}  // namespace content
