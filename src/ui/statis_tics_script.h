#pragma once
// Fills the statistics dialog each time its node becomes active: two rows, one per side of the
// current play mode, each with a side image and four counters read from the preferences store.
//   AI mode:           row 1 the computer ("AI..."), image [0]; row 2 the person, image [1]
//   MULTI_PLAYER mode: row 1 PLAYER_1, image [2];                 row 2 PLAYER_2, image [3]
// It writes nothing; while the dialog stays open its numbers do not follow new events.

#include <vector>

#include "platform/core/bitmap.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace bg {

class GamePlayManager_Backgammon;

class StatisTics_Script : public eng::Component {
 public:
  // Set by the scene.
  eng::Node* PlayerI{nullptr};  // ImageWidget of row 1
  eng::Node* Player2{nullptr};  // ImageWidget of row 2
  std::vector<eng::ImageRef> PlayerShowSpite;  // at least four
  eng::Node* GamePlayManager{nullptr};
  eng::TextLabel* TotalDiceWiningText_P1{nullptr};  // "DW"
  eng::TextLabel* TotalDiceWiningText_P2{nullptr};
  eng::TextLabel* TotalDiceRoll_P1{nullptr};  // "DR"
  eng::TextLabel* TotalDiceRoll_P2{nullptr};
  eng::TextLabel* TotalKillCheckers_P1{nullptr};  // "KC"
  eng::TextLabel* TotalKillCheckers_P2{nullptr};
  eng::TextLabel* TotalPlayerWinin_P1{nullptr};  // "PW"
  eng::TextLabel* TotalPlayerWinin_P2{nullptr};

  void checkerGamePlayModAndAssiningSprite_();
  void SettextValue_WRT_GamePlayMod();

 protected:
  void onEnable() override;

 private:
  GamePlayManager_Backgammon* GamePlayManager_BackgammonScripe{nullptr};
};

}  // namespace bg
