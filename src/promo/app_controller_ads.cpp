#include "promo/app_controller_ads.h"
