/*
 * Describes every image of the menu screens for one scale and shares the finished set among all
 * who ask for that scale. menuArtFor looks the set up by its rounded scale and has paintMenuArt
 * make it on a miss. There most images are only recipes: large ones go through the engine's bitmap
 * cache, the largest are also painted in bands of rows, and small ones are painted anew when first
 * drawn.
 */
#include "content/menu_art_set.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "content/art/art.h"
#include "content/art/menu_art.h"
#include "content/scene_art_extra.h"
#include "platform/engine.h"

namespace content {

namespace {

using namespace menu_size;

// The recipes run after this function has returned, so whatever they use, k above all, has to be
// captured by value; only the helper lambdas, called here alone, may capture by reference.
std::shared_ptr<MenuArt> paintMenuArt(float k) {
  auto a = std::make_shared<MenuArt>();
  a->pxPerUnit = k;
  // The scale in thousandths becomes part of the stored name: at k = 1.5 the emblem is
  // "menu_hero@1500", so art painted for another scale is not picked up by mistake.
  const std::string at = "@" + std::to_string(std::lround(k * 1000));
  // Large pieces: painted once, then read back from the art cache on later starts.
  const auto cached = [&](const std::string& key, float w, float h, std::function<eng::ImageRef()> paint) {
    const std::string full = "menu_" + key + at;
    return eng::makeDeferredImage(full, w, h, k, [full, paint] {
      // Looked up when the image is painted, not when the recipe is made; without an engine or a
      // cache the piece is simply painted and not stored.
      eng::BitmapCache* cache = eng::Engine::current() ? eng::Engine::current()->bitmapCache() : nullptr;
      if (cache)
        if (auto hit = cache->load(full)) return std::move(*hit);
      // Moves the bitmap out of the image, so paint has to return a freshly made one that nobody
      // else draws from.
      eng::Bitmap painted = std::move(paint()->bitmap);
      if (cache) cache->store(full, painted);
      return painted;
    });
  };
  // The largest, the table top and the prompts' panels, are painted a band of rows at a time
  // where the frames and the painting share one thread (the browser).
  const auto inRows = [&](const std::string& key, float w, float h, std::function<std::unique_ptr<eng::RowPainting>()> start) {
    const std::string full = "menu_" + key + at;
    const auto cache = [] { return eng::Engine::current() ? eng::Engine::current()->bitmapCache() : nullptr; };
    return eng::makeSlicedImage(
        full, w, h, k, std::move(start), eng::artSlicePixels(),
        [full, cache]() -> std::optional<eng::Bitmap> {
          // A miss and an absent cache both give an empty result, which leaves the piece to be
          // painted.
          if (eng::BitmapCache* c = cache()) return c->load(full);
          return std::nullopt;
        },
        [full, cache](const eng::Bitmap& painted) {
          if (eng::BitmapCache* c = cache()) c->store(full, painted);
        });
  };
  // Small pieces: painted when first drawn.
  const auto later = [&](const char* name, float w, float h, std::function<eng::ImageRef()> paint) {
    // The name is no key: six different pills share "pill", and it carries no scale, so these
    // pieces must not be stored under it.
    return eng::makeDeferredImage(name, w, h, k, [paint] { return std::move(paint()->bitmap); });
  };
  // The shadow's margin on both sides: an image is this much wider and higher than the button it
  // shows, and the size declared here has to match what the painter makes.
  const float bm = 2 * kButtonShadowMargin;
  const auto pill = [&](eng::Vec2 size, ButtonStyle style, bool pressed) {
    return later("pill", size.x + bm, size.y + bm, [=] { return makePillButton(size, style, pressed, k); });
  };
  const eng::Color light = eng::Color::rgb8(250, 240, 220);

  a->background = inRows("background", kMenuBackgroundWidth, kMenuBackgroundHeight,
                         [k] { return paintMenuBackgroundInRows(k); });
  a->hero = cached("hero", kHeroSize.x, kHeroSize.y, [k] { return makeMenuHero(k); });
  a->spinner = later("spinner", kSpinner, kSpinner, [k] { return makeSpinner(kSpinner, k); });
  a->ribbon = later("ribbon", kRibbon.x, kRibbon.y, [k] { return makeRibbon(kRibbon, k); });
  a->play = pill(kPlayButton, ButtonStyle::Primary, false);
  a->playPressed = pill(kPlayButton, ButtonStyle::Primary, true);
  a->primary = pill(kDialogButton, ButtonStyle::Primary, false);
  a->primaryPressed = pill(kDialogButton, ButtonStyle::Primary, true);
  a->secondary = pill(kDialogButton, ButtonStyle::Secondary, false);
  a->secondaryPressed = pill(kDialogButton, ButtonStyle::Secondary, true);
  a->round = later("round", kRoundButton + bm, kRoundButton + bm, [k] { return makeRoundButton(kRoundButton, false, k); });
  a->roundPressed = later("round", kRoundButton + bm, kRoundButton + bm, [k] { return makeRoundButton(kRoundButton, true, k); });
  a->iconPlay = later("icon", 30, 30, [=] { return makePlayIcon(30, light, k); });
  a->iconStar = later("icon", 26, 26, [=] { return makeStarIcon(26, eng::Color::rgb8(255, 214, 110), k); });
  a->iconSoundOn = later("icon", 26, 26, [=] { return makeIcon(Icon::SoundOn, 26, light, k); });
  a->iconSoundOff = later("icon", 26, 26, [=] { return makeIcon(Icon::SoundOff, 26, light, k); });
  a->iconBack = later("icon", 26, 26, [=] { return makeIcon(Icon::Back, 26, light, k); });
  a->card = cached("card", kModeCard.x + 2 * kCardMargin, kModeCard.y + 2 * kCardMargin,
                   [k] { return makeModeCard(kModeCard, true, k); });
  a->checkerLight = later("checker", kCheckerImageSize, kCheckerImageSize, [k] { return makeCheckerImage(0, 0, k); });
  a->checkerDark = later("checker", kCheckerImageSize, kCheckerImageSize, [k] { return makeCheckerImage(0, 1, k); });
  a->die = later("die", kDieImageSize, kDieImageSize, [k] { return makeDieFace(6, k); });
  a->ring = later("ring", kRing, kRing, [k] { return makeDashedRing(kRing, k); });
  a->dotCurrent = later("dot", 32, 32, [k] { return makePageDot(true, k); });
  a->dotOther = later("dot", 32, 32, [k] { return makePageDot(false, k); });
  a->switchOn = later("switch", kSwitchSize.x + bm, kSwitchSize.y + bm, [k] { return makeSwitch(true, k); });
  a->switchOff = later("switch", kSwitchSize.x + bm, kSwitchSize.y + bm, [k] { return makeSwitch(false, k); });
  a->optionPlate = later("plate", kOptionPlate.x + bm, kOptionPlate.y + bm, [k] { return makeOptionPlate(kOptionPlate, k); });
  a->dim = makeDimOverlay(k);
  // The same allowance for the panels, whose shadow has a margin of its own.
  const float pm = 2 * kPanelShadowMargin;
  // The prompts open over a menu a while after it is first shown: their panels are painted
  // between the frames before (in the browser).
  a->consentPanel = inRows("consent_panel", kConsentPanel.x + pm, kConsentPanel.y + pm,
                           [k] { return paintDialogPanelInRows(kConsentPanel, kTitleBand, k); });
  a->ratePanel = inRows("rate_panel", kRatePanel.x + pm, kRatePanel.y + pm,
                        [k] { return paintDialogPanelInRows(kRatePanel, kTitleBand, k); });
  eng::paintAhead(a->consentPanel);
  eng::paintAhead(a->ratePanel);
  a->checkBox = later("check_box", 36, 36, [k] { return makeCheckBox(k); });
  a->checkMark = later("check_mark", 36, 36, [k] { return makeCheckMark(k); });
  a->starRow = later("stars", 220, 44, [k] { return makeStarRow(k); });
  a->underline = later("underline", 150, 2, [k] { return makeUnderline(150, eng::Color::rgb8(250, 232, 196, 200), k); });
  return a;
}

}  // namespace

// Only the height counts: 1080 rows give 1.5 whatever the width. A height of zero or less gives 1,
// so the art never gets an empty scale.
float menuCanvasScale(float, float screenH) { return screenH > 0 ? screenH / 720.0f : 1.0f; }

// Scales that round to the same thousandth share one set, painted at the scale asked for first:
// 1.5 and 1.5004 both have key 1500. The key is at least 1. Sets stay in the map until the program
// ends.
std::shared_ptr<const MenuArt> menuArtFor(float pxPerUnit) {
  static std::mutex mutex;
  static std::map<int, std::shared_ptr<const MenuArt>> cache;
  const int key = std::max(1, static_cast<int>(std::lround(pxPerUnit * 1000)));
  // Held while the set is made, so two threads asking for the same scale cannot both make it. The
  // mutex is not recursive: nothing called from paintMenuArt may call back into this function.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto art = paintMenuArt(pxPerUnit);
  cache.emplace(key, art);
  return art;
}

}  // namespace content
