/*
 * Handles the dialog's rate button; while isDialogue is set a press does nothing, not even marking
 * the game rated.
 */
#include "ui/rate_us.h"

#include "game/app_controller_back_gammon.h"
#include "platform/engine.h"
#include "ui/rating_key.h"

namespace bg {

void RateUs::start() { rating_key::NoteUnrated(engine().prefs()); }

void RateUs::RateUS_Fun() {
  if (AppController_BackGammon::isDialogue) return;
  rating_key::MarkRated(engine().prefs());
  engine().urls().open(rating_key::StorePage(GameId));
  if (dialog) dialog->setActive(false);
}

}  // namespace bg
