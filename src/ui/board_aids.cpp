/*
 * Mirrors two stored preferences in static flags. Load fills both, and each save function writes
 * the store before its flag, so a change takes effect without another Load.
 */
#include "ui/board_aids.h"

#include "game/statics.h"
#include "platform/prefs/prefs_store.h"

namespace bg {
namespace {
[[maybe_unused]] const bool kResetRegistered = registerStaticsReset(&BoardAids::ResetStatics);
}  // namespace

void BoardAids::Load(const eng::PrefsStore& prefs) {
  // Any value other than 0 counts as on.
  pointNumbers = prefs.getInt(kPointNumbersKey) != 0;
  dieValues = prefs.getInt(kDieValuesKey) != 0;
}

void BoardAids::SavePointNumbers(eng::PrefsStore& prefs, bool on) {
  prefs.setInt(kPointNumbersKey, on ? 1 : 0);
  prefs.save();
  pointNumbers = on;
}

void BoardAids::SaveDieValues(eng::PrefsStore& prefs, bool on) {
  prefs.setInt(kDieValuesKey, on ? 1 : 0);
  prefs.save();
  dieValues = on;
}

void BoardAids::ResetStatics() {
  pointNumbers = false;
  dieValues = false;
}

}  // namespace bg
