#pragma once
// Which player plays the computer's side in AI mode: the casual one (random among the legal
// moves, always bearing off when it can) or the strong one at one of its levels (plans each
// roll with the move planner; see ComputerLevel). Casual is the default. The choice is the
// preferences key "ComputerLevel" (0 casual, 1 Beginner ... 5 World class), read when a game
// scene starts; a store without it that holds the older "ComputerStrong" = 1 starts at World
// class. A run may force a choice for its whole length (autoplay), in which case the stored
// value is not read.

#include <optional>

#include "game/computer_level.h"

namespace eng {
class PrefsStore;
}

namespace bg {

class ComputerPlayer {
 public:
  static constexpr const char* kPrefsKey = "ComputerStrong";  // the older casual/strong choice
  static constexpr const char* kLevelKey = "ComputerLevel";

  // Whether a strong level plays, and which (Current() is the one to ask).
  inline static bool strong{false};
  inline static ComputerLevel level{ComputerLevel::Casual};
  // Set by a run that chooses the player itself; the preference is then ignored. `forced`
  // chooses between casual and World class, `forcedLevel` any level and comes first.
  inline static std::optional<bool> forced{};
  inline static std::optional<ComputerLevel> forcedLevel{};

  // At the start of a game scene: the forced choice, else the stored preference.
  static void LoadChoice(const eng::PrefsStore& prefs);
  // Stores the casual/strong choice (strong is World class) and makes it current.
  static void SaveChoice(eng::PrefsStore& prefs, bool isStrong);
  // Stores a level and makes it current.
  static void SaveLevel(eng::PrefsStore& prefs, ComputerLevel chosen);
  // The level that plays now: casual unless `strong`; World class when `strong` was set
  // without a level.
  static ComputerLevel Current();
  static void ResetStatics();
};

}  // namespace bg
