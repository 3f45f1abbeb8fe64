/*
 * Turns each call into one log line and one request through UtilityAds_Cp.
 */
#include "promo/game_loop_end_ads.h"

#include "platform/log/log.h"
#include "promo/utility_ads_cp.h"

namespace bg {

void GameLoopEndAds::Fun() {
  eng::logInfo("GameLoopEndAds: game over, asking for an advertisement");
  UtilityAds_Cp::ShowAds_CP();
}

}  // namespace bg
