#pragma once
// Scripted dice for tests on the shared game board: a seed search that makes the harness's
// random source (a seeded mt19937_64) draw chosen values, and small readers of the dice and
// the statistics store.

#include <cstdint>
#include <string>
#include <vector>

#include "game/dice_id.h"
#include "game/test_board.h"
#include "platform/render/animation.h"

namespace turns_test {

// A seed for which a fresh eng::Random gives exactly these uniformInt(1, 6) values first.
inline std::uint64_t seedForDice(const std::vector<int>& values) {
  for (std::uint64_t s = 1;; ++s) {
    eng::Random r(s);
    bool ok = true;
    for (int v : values)
      if (r.uniformInt(1, 6) != v) {
        ok = false;
        break;
      }
    if (ok) return s;
  }
}

inline bool animationRunning(const bgtest::TestBoard& b) {
  return b.diceNode->getComponent<eng::Animation>()->enabled();
}

// Makes the next draws of the roller these values, then lets the running roll end.
inline void finishRollWith(bgtest::TestBoard& b, const std::vector<int>& values) {
  b.h.random.seed(seedForDice(values));
  for (int i = 0; i < 600 && animationRunning(b); ++i) b.h.step();
}

// Starts a roll through the button's operation and ends it with these values.
inline void rollWith(bgtest::TestBoard& b, const std::vector<int>& values) {
  b.dice->RollThe_Dice();
  finishRollWith(b, values);
}

inline std::vector<bool> diceShown(const bgtest::TestBoard& b) {
  std::vector<bool> v;
  for (std::size_t i = 0; i < 4; ++i) v.push_back(b.diceNode->child(i)->activeSelf());
  return v;
}

inline std::vector<int> diceValues(const bgtest::TestBoard& b) {
  std::vector<int> v;
  for (std::size_t i = 0; i < 4; ++i) v.push_back(b.diceNode->child(i)->getComponent<bg::DiceID>()->diceIDValue);
  return v;
}

inline int pref(const bgtest::TestBoard& b, const std::string& key) { return b.h.prefs->getInt(key); }

}  // namespace turns_test
