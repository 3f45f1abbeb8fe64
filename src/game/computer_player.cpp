/*
 * Settles which level plays the computer's side and keeps `strong` in step with `level`. Loading
 * tries the forced choices before the stored ones, and saving updates the store and the statics
 * together.
 */
#include "game/computer_player.h"

#include "platform/prefs/prefs_store.h"

namespace bg {

void ComputerPlayer::LoadChoice(const eng::PrefsStore& prefs) {
  if (forcedLevel) {
    level = *forcedLevel;
  } else if (forced) {
    level = *forced ? ComputerLevel::WorldClass : ComputerLevel::Casual;
  } else if (prefs.hasKey(kLevelKey)) {
    level = LevelFromNumber(prefs.getInt(kLevelKey));
  } else {
    level = prefs.getInt(kPrefsKey) != 0 ? ComputerLevel::WorldClass : ComputerLevel::Casual;
  }
  strong = level != ComputerLevel::Casual;
}

void ComputerPlayer::SaveChoice(eng::PrefsStore& prefs, bool isStrong) {
  prefs.setInt(kPrefsKey, isStrong ? 1 : 0);
  // The level key is written too, because LoadChoice prefers it and would otherwise ignore the
  // older key just stored.
  SaveLevel(prefs, isStrong ? ComputerLevel::WorldClass : ComputerLevel::Casual);
}

void ComputerPlayer::SaveLevel(eng::PrefsStore& prefs, ComputerLevel chosen) {
  prefs.setInt(kLevelKey, static_cast<int>(chosen));
  level = chosen;
  strong = level != ComputerLevel::Casual;
}

ComputerLevel ComputerPlayer::Current() {
  if (!strong) return ComputerLevel::Casual;
  return level == ComputerLevel::Casual ? ComputerLevel::WorldClass : level;
}

// Clears the forced choices as well, so the next LoadChoice reads the preferences again.
void ComputerPlayer::ResetStatics() {
  strong = false;
  level = ComputerLevel::Casual;
  forced.reset();
  forcedLevel.reset();
}

}  // namespace bg
