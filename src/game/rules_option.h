#pragma once
// Which rules the rule book (MoveGenerator) applies in a game: the game's own simplified rules
// (the default) or the standard rules of backgammon. The choice is the preferences key
// "RulesStandard" (0 or 1), read when a game scene starts; a run may force a choice for its
// whole length (the command line), in which case the stored value is neither read nor written.

#include <optional>

#include "game/move_generator.h"

namespace eng {
class PrefsStore;
}

namespace bg {

class RulesOption {
 public:
  static constexpr const char* kPrefsKey = "RulesStandard";

  // The rules in force for the game on the board.
  inline static Rules current{Rules::kSimplified};
  // Set by a run that chooses the rules itself; the preference is then ignored.
  inline static std::optional<Rules> forced{};

  // At the start of a game scene: the forced choice, else the stored preference.
  static void LoadChoice(const eng::PrefsStore& prefs);
  // Stores the choice (for the options page) and makes it current.
  static void SaveChoice(eng::PrefsStore& prefs, bool standard);
  static bool Standard() { return current == Rules::kStandard; }
  static void ResetStatics();
};

}  // namespace bg
