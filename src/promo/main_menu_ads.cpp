/*
 * Logs the shared static flag on each start of the menu, then spends it: a set flag gives one
 * request through UtilityAds_Cp and is cleared.
 */
#include "promo/main_menu_ads.h"

#include "game/app_controller_back_gammon.h"
#include "platform/log/log.h"
#include "promo/utility_ads_cp.h"

namespace bg {

void MainMenuAds::start() {
  eng::logInfo(std::string("adsMainMenu ") + (AppController_BackGammon::adsMainMenu ? "True" : "False"));
  if (AppController_BackGammon::adsMainMenu) {
    eng::logInfo("MainMenuAds: back in the main menu, asking for an advertisement");
    UtilityAds_Cp::ShowAds_CP();
    AppController_BackGammon::adsMainMenu = false;
  }
}

}  // namespace bg
