/*
 * Holds the computer's strength in a static flag; a forced choice wins on load, while saving sets
 * the flag regardless of it.
 */
#include "game/computer_player.h"

#include "platform/prefs/prefs_store.h"

namespace bg {

void ComputerPlayer::LoadChoice(const eng::PrefsStore& prefs) {
  strong = forced ? *forced : prefs.getInt(kPrefsKey) != 0;
}

void ComputerPlayer::SaveChoice(eng::PrefsStore& prefs, bool isStrong) {
  prefs.setInt(kPrefsKey, isStrong ? 1 : 0);
  strong = isStrong;
}

void ComputerPlayer::ResetStatics() {
  strong = false;
  forced.reset();
}

}  // namespace bg
