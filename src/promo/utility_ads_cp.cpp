#include "promo/utility_ads_cp.h"

#include "promo/cp_ads_manager.h"

namespace bg {

void UtilityAds_Cp::ShowAds_CP() {
  if (CP_AdsManager* m = CP_AdsManager::cp.get()) m->ShowInterstitial();
}

}  // namespace bg
