/*
 * Rebuilds both rows on every activation from the current play mode and the stored counters. The
 * mode decides twice, once for the pair of images and once for the keys, and both choices must put
 * the same side in the same row.
 */
#include "ui/statis_tics_script.h"

#include <string>

#include "game/app_controller_back_gammon.h"
#include "game/game_play_manager_backgammon.h"
#include "platform/engine.h"

namespace bg {

using App = AppController_BackGammon;

void StatisTics_Script::onEnable() {
  GamePlayManager_BackgammonScripe = GamePlayManager ? GamePlayManager->getComponent<GamePlayManager_Backgammon>() : nullptr;
  checkerGamePlayModAndAssiningSprite_();
  SettextValue_WRT_GamePlayMod();
}

void StatisTics_Script::checkerGamePlayModAndAssiningSprite_() {
  // The images lie in pairs, AI mode at 0 and 1, the other mode at 2 and 3.
  const std::size_t first = App::gamePlayMode == App::PlayMode::AI ? 0 : 2;
  auto show = [&](eng::Node* row, std::size_t index) {
    auto* img = row ? row->getComponent<eng::ImageWidget>() : nullptr;
    // A list that is too short leaves the row's old image in place.
    if (img && index < PlayerShowSpite.size()) img->image = PlayerShowSpite[index];
  };
  show(PlayerI, first);
  show(Player2, first + 1);
}

void StatisTics_Script::SettextValue_WRT_GamePlayMod() {
  using Turn = App::PlayerTurn;
  const bool ai = App::gamePlayMode == App::PlayMode::AI;
  const std::string mode = ToString(App::gamePlayMode);
  // A key is side, then mode, then counter suffix. PLAYER_1 is row 2 against the computer but row
  // 1 otherwise, and the mode part keeps those two counts apart.
  const std::string row1 = ToString(ai ? Turn::AI : Turn::PLAYER_1) + mode;
  const std::string row2 = ToString(ai ? Turn::PLAYER_1 : Turn::PLAYER_2) + mode;
  const eng::PrefsStore& prefs = engine().prefs();
  auto show = [&](eng::TextLabel* label, const std::string& key) {
    if (label) label->text = std::to_string(prefs.getInt(key));
  };
  show(TotalDiceWiningText_P1, row1 + "DW");
  show(TotalDiceWiningText_P2, row2 + "DW");
  show(TotalDiceRoll_P1, row1 + "DR");
  show(TotalDiceRoll_P2, row2 + "DR");
  show(TotalKillCheckers_P1, row1 + "KC");
  show(TotalKillCheckers_P2, row2 + "KC");
  show(TotalPlayerWinin_P1, row1 + "PW");
  show(TotalPlayerWinin_P2, row2 + "PW");
}

}  // namespace bg
