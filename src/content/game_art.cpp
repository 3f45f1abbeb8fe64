#include "content/game_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <functional>
#include <mutex>
#include <optional>

#include "content/art/art.h"
#include "content/scene_art_extra.h"
#include "platform/engine.h"

namespace content {

namespace {

constexpr float kRefW = 1280, kRefH = 720;
// The narrowest canvas that still shows the whole board with a little felt around it.
constexpr float kMinCanvasWidth = 850;

std::shared_ptr<GameArt> paintGameArt(float k) {
  using namespace ui_size;
  auto a = std::make_shared<GameArt>();
  a->pxPerUnit = k;
  const BoardLayout L = makeBoardLayout();
  // A game shows one theme, drawn at random: each is painted only if it is ever drawn.
  const float m = kBoardShadowMargin;
  // The large pieces are also kept in the engine's art cache, so a later start reads them back.
  // They are painted a band of rows at a time where the frames and the painting share one thread
  // (the browser).
  const auto inRows = [k](std::string key, float w, float h, std::function<std::unique_ptr<eng::RowPainting>()> start) {
    key += "@" + std::to_string(std::lround(k * 1000));
    const auto cache = [] { return eng::Engine::current() ? eng::Engine::current()->bitmapCache() : nullptr; };
    return eng::makeSlicedImage(
        key, w, h, k, std::move(start), eng::artSlicePixels(),
        [key, cache]() -> std::optional<eng::Bitmap> {
          if (eng::BitmapCache* c = cache()) return c->load(key);
          return std::nullopt;
        },
        [key, cache](const eng::Bitmap& painted) {
          if (eng::BitmapCache* c = cache()) c->store(key, painted);
        });
  };
  for (int t = 0; t < kBoardThemeCount; ++t) {
    a->boards.push_back(inRows("board" + std::to_string(t), L.frame.w + 2 * m, L.frame.h + 2 * m,
                               [t, L, k] { return paintBoardInRows(t, L, k); }));
    a->backgrounds.push_back(inRows("background" + std::to_string(t), kBackgroundWidth, kBackgroundHeight,
                                    [t, k] { return paintBackgroundInRows(t, k); }));
  }
  a->checkers = makeCheckerSprites(k);
  a->highlighter = makeHighlighterRing(k);
  a->selectedRing = makeSelectedRing(k);
  a->pointHighlight = {makePointHighlight(1, L, k), makePointHighlight(-1, L, k)};
  a->trayHighlight = {makeTrayHighlight(1, L, k), makeTrayHighlight(-1, L, k)};
  // Small pieces that no first frame shows are painted when first drawn (not worth a file).
  const auto later = [k](const char* name, float w, float h, std::function<eng::ImageRef()> paint) {
    return eng::makeDeferredImage(name, w, h, k, [paint] { return std::move(paint()->bitmap); });
  };
  for (int v = 1; v <= 6; ++v)
    a->dieFaces.push_back(later("die", kDieImageSize, kDieImageSize, [v, k] { return makeDieFace(v, k); }));
  for (int f = 0; f < kDieTumbleFrames; ++f)
    a->dieTumble.push_back(later("tumble", kDieImageSize, kDieImageSize, [f, k] { return makeDieTumbleFrame(f, k); }));
  const float bm = 2 * kButtonShadowMargin;
  const auto pill = [&](eng::Vec2 size, ButtonStyle style, bool pressed) {
    return later("pill", size.x + bm, size.y + bm, [=] { return makePillButton(size, style, pressed, k); });
  };

  a->dim = makeDimOverlay(k);
  a->plate = makeTurnPlate(kPlate, false, k);
  a->plateActive = makeTurnPlate(kPlate, true, k);
  a->marker = makeTurnMarker(k);
  a->roundButton = makeRoundButton(kPanelButton, false, k);
  a->roundButtonPressed = later("round_pressed", kPanelButton + bm, kPanelButton + bm,
                                [k] { return makeRoundButton(kPanelButton, true, k); });
  a->rollButton = makeRollButton(kRollButton, false, k);
  a->rollButtonPressed = later("roll_pressed", kRollButton.x + bm, kRollButton.y + bm,
                               [k] { return makeRollButton(kRollButton, true, k); });
  a->primary = pill(kDialogButton, ButtonStyle::Primary, false);
  a->primaryPressed = pill(kDialogButton, ButtonStyle::Primary, true);
  a->secondary = pill(kDialogButton, ButtonStyle::Secondary, false);
  a->secondaryPressed = pill(kDialogButton, ButtonStyle::Secondary, true);
  a->done = pill(kConfirmButton, ButtonStyle::Primary, false);
  a->donePressed = pill(kConfirmButton, ButtonStyle::Primary, true);
  a->undo = pill(kConfirmButton, ButtonStyle::Secondary, false);
  a->undoPressed = pill(kConfirmButton, ButtonStyle::Secondary, true);
  a->menuItem = pill(kMenuItem, ButtonStyle::Secondary, false);
  a->menuItemPressed = pill(kMenuItem, ButtonStyle::Secondary, true);
  // Dialog panels are large and none is open when a game starts: they are painted a band at a
  // time between its first frames (in the browser), so that each is there when it opens.
  const auto panel = [&](eng::Vec2 size, float band) {
    eng::ImageRef img = inRows("panel" + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)),
                               size.x + 2 * kPanelShadowMargin, size.y + 2 * kPanelShadowMargin,
                               [size, band, k] { return paintDialogPanelInRows(size, band, k); });
    eng::paintAhead(img);
    return img;
  };
  a->tossPanel = panel(kTossPanel, kTitleBand);
  a->noMovePanel = panel(kNoMovePanel, kTitleBand);
  a->winPanel = panel(kWinPanel, kTitleBand);
  a->statsPanel = panel(kStatsPanel, kTitleBand);
  a->resetPanel = panel(kResetPanel, kTitleBand);
  a->menuPanel = panel(kMenuPanel, 0);
  a->dicePanel = panel(kDicePanel, kTitleBand);
  const eng::Color light = eng::Color::rgb8(240, 232, 214);
  const eng::Color dark = eng::Color::rgb8(70, 42, 24);
  a->iconMenu = makeIcon(Icon::Menu, 24, light, k);
  a->iconSoundOn = makeIcon(Icon::SoundOn, 24, light, k);
  a->iconSoundOff = makeIcon(Icon::SoundOff, 24, light, k);
  a->iconSoundOnDark = makeIcon(Icon::SoundOn, 24, dark, k);
  a->iconSoundOffDark = makeIcon(Icon::SoundOff, 24, dark, k);
  a->iconStats = makeIcon(Icon::Statistics, 24, light, k);
  a->iconReplay = makeIcon(Icon::Replay, 24, light, k);
  a->iconBack = makeIcon(Icon::Back, 24, light, k);
  a->iconClose = makeIcon(Icon::Close, 24, light, k);
  a->iconQuit = makeIcon(Icon::Quit, 24, light, k);
  a->iconRecords = makeIcon(Icon::Records, 24, light, k);
  a->tableRowBand = makeTableRowBand({kStatsPanel.x - 48, 56}, k);
  a->trophy = makeTrophyEmblem(k);
  a->trailStripe = makeTrailStripe(k);
  a->trailDot = makeTrailDot(k);
  a->hitMark = makeHitMark(k);
  a->hintRing = makeHintRing(k);
  a->hintTarget = makeHintTarget(k);
  a->badge = makeBadge(k);
  return a;
}

}  // namespace

float canvasScaleFor(float screenW, float screenH) {
  if (screenW <= 0 || screenH <= 0) return 1;
  // The smaller ratio wins, so neither direction overflows. 1280x720 gives min(1, 1.51) = 1;
  // 1000x1000 gives min(1.39, 1.18) = 1.18, limited by the width.
  return std::min(screenH / kRefH, screenW / kMinCanvasWidth);
}

float canvasMatchFor(float screenW, float screenH) {
  if (screenW <= 0 || screenH <= 0) return 1;
  const float s = canvasScaleFor(screenW, screenH);
  const float a = std::log2(screenW / kRefW), b = std::log2(screenH / kRefH);
  // At exactly 16:9 both ratios are equal and every match gives the same scale; returning early
  // avoids dividing by zero.
  if (std::fabs(b - a) < 1e-6f) return 1;
  // Solves log2(s) = a + match * (b - a). For 1000x1000, a = -0.356, b = 0.474 and log2(s) =
  // 0.234, so the match is about 0.71. When the height limits the scale, s equals 2^b and the
  // result is 1.
  return std::clamp((std::log2(s) - a) / (b - a), 0.0f, 1.0f);
}

std::shared_ptr<const GameArt> gameArtFor(float pxPerUnit) {
  // Keyed by thousandths: the same window size always finds its set again.
  static std::mutex mutex;
  static std::map<int, std::shared_ptr<const GameArt>> cache;
  const int key = std::max(1, static_cast<int>(std::lround(pxPerUnit * 1000)));
  // Held while painting too, so a second caller waits for the finished set instead of painting it
  // again. The mutex is not recursive: paintGameArt() must not call back into this function.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto art = paintGameArt(pxPerUnit);
  // Entries are never removed, so each distinct scale keeps its set in memory until the program
  // ends.
  cache.emplace(key, art);
  return art;
}

}  // namespace content
