/*
 * Keeps the stored "Rated" flag in step with the dialog's button; start leaves an existing value
 * alone, so an earlier 1 survives.
 */
#include "ui/rate_us.h"

#include "game/app_controller_back_gammon.h"
#include "platform/engine.h"

namespace bg {

void RateUs::start() {
  eng::PrefsStore& prefs = engine().prefs();
  if (prefs.hasKey("Rated")) return;
  prefs.setInt("Rated", 0);
  prefs.save();
}

void RateUs::RateUS_Fun() {
  // While isDialogue is set a press changes nothing, not even the flag.
  if (AppController_BackGammon::isDialogue) return;
  engine().prefs().setInt("Rated", 1);
  engine().prefs().save();
  engine().urls().open("market://details?id=" + GameId);
  if (dialog) dialog->setActive(false);
}

}  // namespace bg
