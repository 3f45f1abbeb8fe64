#pragma once
// Which player plays the computer's side in AI mode: the casual one (random among the legal
// moves, always bearing off when it can) or the strong one (plans each roll with the move
// planner). Casual is the default. The choice is the preferences key "ComputerStrong" (0 or 1),
// read when a game scene starts; a run may force a choice for its whole length (autoplay), in
// which case the stored value is not read.

#include <optional>

namespace eng {
class PrefsStore;
}

namespace bg {

class ComputerPlayer {
 public:
  static constexpr const char* kPrefsKey = "ComputerStrong";

  inline static bool strong{false};
  // Set by a run that chooses the player itself; the preference is then ignored.
  inline static std::optional<bool> forced{};

  // At the start of a game scene: the forced choice, else the stored preference.
  static void LoadChoice(const eng::PrefsStore& prefs);
  // Stores the choice (for the options screen) and makes it current.
  static void SaveChoice(eng::PrefsStore& prefs, bool isStrong);
  static void ResetStatics();
};

}  // namespace bg
