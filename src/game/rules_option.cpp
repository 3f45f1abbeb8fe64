/*
 * Moves the rules choice between the preferences and the static current. Any nonzero stored number
 * loads as standard, while saving writes only 1 or 0.
 */
#include "game/rules_option.h"

#include "platform/prefs/prefs_store.h"

namespace bg {

void RulesOption::LoadChoice(const eng::PrefsStore& prefs) {
  current = forced ? *forced : prefs.getInt(kPrefsKey) != 0 ? Rules::kStandard : Rules::kSimplified;
}

void RulesOption::SaveChoice(eng::PrefsStore& prefs, bool standard) {
  prefs.setInt(kPrefsKey, standard ? 1 : 0);
  current = standard ? Rules::kStandard : Rules::kSimplified;
}

void RulesOption::ResetStatics() {
  current = Rules::kSimplified;
  forced.reset();
}

}  // namespace bg
