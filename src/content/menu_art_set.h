#pragma once
// Every image the splash, the main menu and the mode-selection screen show, for one canvas
// scale. Nothing is painted up front: each image is painted when first drawn, and the large
// ones (the table top, the emblem, the dialog panels) go through the engine's art cache so a
// later start reads them back. The set is kept per scale for the rest of the run.

#include <memory>

#include "platform/core/bitmap.h"
#include "platform/core/math.h"

namespace content {

// Sizes shared by the art and the scene builders, in canvas units.
namespace menu_size {
inline constexpr eng::Vec2 kPlayButton{300, 76};
inline constexpr eng::Vec2 kDialogButton{210, 52};
inline constexpr float kRoundButton = 52;
inline constexpr eng::Vec2 kModeCard{290, 300};
inline constexpr float kRing = 150;
inline constexpr eng::Vec2 kRibbon{760, 84};
inline constexpr eng::Vec2 kOptionPlate{410, 70};
inline constexpr eng::Vec2 kConsentPanel{660, 430};
inline constexpr eng::Vec2 kRatePanel{540, 330};
inline constexpr float kTitleBand = 58;
inline constexpr float kSpinner = 64;
}  // namespace menu_size

struct MenuArt {
  float pxPerUnit{1};
  eng::ImageRef background, hero, spinner, ribbon;
  eng::ImageRef play, playPressed, primary, primaryPressed, secondary, secondaryPressed;
  eng::ImageRef round, roundPressed;
  eng::ImageRef iconPlay, iconStar, iconSoundOn, iconSoundOff, iconBack;
  eng::ImageRef checkerLight, checkerDark, die;
  eng::ImageRef card, ring, dotCurrent, dotOther, switchOn, switchOff, optionPlate;
  eng::ImageRef dim, consentPanel, ratePanel, checkBox, checkMark, starRow, underline;
};

std::shared_ptr<const MenuArt> menuArtFor(float pxPerUnit);

// The menus' canvas scale for a screen: the 720-unit reference height always fills it.
float menuCanvasScale(float screenW, float screenH);

}  // namespace content
