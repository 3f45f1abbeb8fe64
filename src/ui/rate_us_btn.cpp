/*
 * Handles the rate button outside the dialog; while isExitDialoge is set a press is dropped before
 * anything is marked, logged or opened.
 */
#include "ui/rate_us_btn.h"

#include "game/app_controller_back_gammon.h"
#include "platform/engine.h"
#include "ui/rating_key.h"

namespace bg {

void RateUsBtn::start() { rating_key::NoteUnrated(engine().prefs()); }

void RateUsBtn::Clicked() {
  if (AppController_BackGammon::isExitDialoge) return;
  rating_key::MarkRated(engine().prefs());
  engine().analytics().logEvent("Rate Clicked");
  engine().urls().open(rating_key::StorePage(GameId));
}

}  // namespace bg
