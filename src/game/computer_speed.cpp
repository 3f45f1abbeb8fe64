/*
 * Loads and resets the flag behind the computer's wait and flight rate; any nonzero stored value
 * means fast.
 */
#include "game/computer_speed.h"

#include "game/statics.h"
#include "platform/prefs/prefs_store.h"

namespace bg {

namespace {
[[maybe_unused]] const bool kResetRegistered = registerStaticsReset(&ComputerSpeed::ResetStatics);
}  // namespace

void ComputerSpeed::Load(const eng::PrefsStore& prefs) { fast = prefs.getInt(kPrefsKey) != 0; }

void ComputerSpeed::ResetStatics() { fast = false; }

}  // namespace bg
