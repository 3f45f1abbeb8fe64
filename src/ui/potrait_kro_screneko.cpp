/*
 * Applies the consent state, sleep setting, frame rate and camera aspect on every activation, so
 * returning to the screen sets them again.
 */
#include "ui/potrait_kro_screneko.h"

#include "platform/engine.h"
#include "platform/render/canvas.h"
#include "ui/resolution_ratio.h"

namespace bg {

void PotraitKroScreneko::onEnable() {
  eng::Engine& e = engine();
  if (isConsent) {
    if (e.prefs().getInt("Accepted") != 0) {
      if (consentObj) consentObj->setActive(false);
      if (consentNext) consentNext->setActive(true);
    } else if (consentObj) {
      // consentNext is left as the scene has it.
      consentObj->setActive(true);
    }
  }
  e.screen().setSleepTimeout(sleepTime_On ? eng::SleepTimeout::NeverSleep : eng::SleepTimeout::SystemSetting);
  e.screen().setTargetFrameRate(60);
  // The ratio divides by the height, so zero must not reach it. 1920x1080 gives 16 / 9, about
  // 1.78.
  if (e.screen().height() > 0) {
    const eng::Vec2 ratio = AspectRatio::GetAspectRatio(e.screen().width(), e.screen().height());
    if (eng::Camera* cam = eng::Camera::main(); cam && ratio.y != 0) cam->setAspect(ratio.x / ratio.y);
  }
}

}  // namespace bg
