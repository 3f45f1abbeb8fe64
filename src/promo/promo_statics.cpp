/*
 * Passes one reset call on to the three promotion classes in turn.
 */
#include "promo/promo_statics.h"

#include "promo/app_controller_ads.h"
#include "promo/cp_ads_manager.h"
#include "promo/network_ads_adapter.h"

namespace bg {

void PromoStatics::Reset() {
  CP_AdsManager::ResetStatics();
  AppControllerAds::ResetStatics();
  NetworkAdsAdapter::ResetStatics();
}

}  // namespace bg
