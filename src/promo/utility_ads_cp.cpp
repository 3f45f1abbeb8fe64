#include "promo/utility_ads_cp.h"

#include "platform/engine.h"
#include "platform/render/canvas.h"

namespace bg {

void UtilityAds_Cp::MobileSettingsNEW(const std::string& ScreenOrientationType) {
  eng::Orientation o;
  if (ScreenOrientationType == potrait)
    o = eng::Orientation::Portrait;
  else if (ScreenOrientationType == landscape)
    o = eng::Orientation::LandscapeLeft;
  else
    return;
  if (eng::Engine* e = eng::Engine::current()) e->screen().setOrientation(o);
  if (eng::Camera* cam = eng::Camera::main()) cam->aspectOverride = 0.5625f;
}

}  // namespace bg
