#pragma once
// The statistics counters in the preferences store. Each counter is one integer entry whose key
// is a side's name, a play mode's name and a two-letter suffix, joined with no separator
// ("PLAYER_1AIPW"). A writer first puts the key into the counter's static key field, reads the
// stored value (0 when absent) and then calls the counter's setter with that value plus one.
// Nothing here saves explicitly: the store makes every set durable at the end of its frame.
//
// It lives in game because the turns, hits and wins are counted here; the statistics screen
// above reads the same counters.

#include <string>

#include "platform/engine.h"

namespace bg {

class PlayerPreManager {
 public:
  // The key the next write of each counter goes to; empty at start.
  inline static std::string PlayerWiningKey{};       // "PW": games won
  inline static std::string PlayerKillCheckerKey{};  // "KC": opponent checkers hit
  inline static std::string PlayerWininDiceKey{};    // "DW": opening rolls won
  inline static std::string PlayerDiceRollKey{};     // "DR": turn displays

  static void SetPlayerWiningValue(int Pr_Value) { store().setInt(PlayerWiningKey, Pr_Value); }
  static void SetPlayerKillCheckerCounter(int Pr_Value) { store().setInt(PlayerKillCheckerKey, Pr_Value); }
  static void SetPlayerDiceWing_Counter(int Pr_Value) { store().setInt(PlayerWininDiceKey, Pr_Value); }
  static void SetPlayerDiceRollCounter(int Pr_Value) { store().setInt(PlayerDiceRollKey, Pr_Value); }

  [[nodiscard]] static int GetPlayerWiningValue(const std::string& key) { return store().getInt(key); }
  [[nodiscard]] static int GetPlayerKillCheckerCounter(const std::string& key) { return store().getInt(key); }
  [[nodiscard]] static int GetPlayerDiceWing_Counter(const std::string& Key) { return store().getInt(Key); }
  [[nodiscard]] static int GetPlayerDiceRollCounter(const std::string& key) { return store().getInt(key); }

  static void ResetStatics() {
    PlayerWiningKey.clear();
    PlayerKillCheckerKey.clear();
    PlayerWininDiceKey.clear();
    PlayerDiceRollKey.clear();
  }

 private:
  static eng::PrefsStore& store() { return eng::Engine::current()->prefs(); }
};

}  // namespace bg
