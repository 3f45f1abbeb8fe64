#include "game/statics.h"

#include "game/app_controller_back_gammon.h"

namespace bg {

void resetAllStatics() {
  AppController_BackGammon::ResetStatics();
}

}  // namespace bg
