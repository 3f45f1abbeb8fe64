/*
 * Shares the "Rated" key with the rating dialog's button, so whichever starts first creates it and
 * the other leaves it alone.
 */
#include "ui/rate_us_btn.h"

#include "game/app_controller_back_gammon.h"
#include "platform/engine.h"

namespace bg {

void RateUsBtn::start() {
  eng::PrefsStore& prefs = engine().prefs();
  if (prefs.hasKey("Rated")) return;
  prefs.setInt("Rated", 0);
  prefs.save();
}

void RateUsBtn::Clicked() {
  // While isExitDialoge is set, the press is neither stored nor logged.
  if (AppController_BackGammon::isExitDialoge) return;
  engine().prefs().setInt("Rated", 1);
  engine().prefs().save();
  engine().analytics().logEvent("Rate Clicked");
  engine().urls().open("market://details?id=" + GameId);
}

}  // namespace bg
