#pragma once
// How quickly the computer plays its side: as designed (the default: it waits 0.5 s before each
// move and its checkers fly at the game's own pace) or fast (half the wait, and its checkers,
// with a checker it hits, fly in half the time). The choice is the preferences key
// "ComputerSpeedFast" (0 or 1), read when a game scene starts; the options page writes it.

namespace eng {
class PrefsStore;
}

namespace bg {

class ComputerSpeed {
 public:
  static constexpr const char* kPrefsKey = "ComputerSpeedFast";

  inline static bool fast{false};

  // At the start of a game scene: the stored preference.
  static void Load(const eng::PrefsStore& prefs);
  // The computer's wait before each of its moves, in seconds.
  static float Wait() { return fast ? 0.25f : 0.5f; }
  // How many times the game's own pace the computer's flights run at.
  static float FlightRate() { return fast ? 2.0f : 1.0f; }
  static void ResetStatics();
};

}  // namespace bg
