/*
 * Resets the game's static state: first the classes named here, in a fixed order, then the
 * functions registered from other source files.
 */
#include "game/statics.h"

#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/computer_player.h"
#include "game/data_manager.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/player_pre_manager.h"
#include "game/rules_option.h"

namespace bg {
namespace {
// A function-local list: registrations run during static initialisation, in any order.
std::vector<void (*)()>& registered() {
  static std::vector<void (*)()> list;
  return list;
}
}  // namespace

bool registerStaticsReset(void (*reset)()) {
  // Duplicates are not filtered out: a function registered twice runs twice, and resets run in the
  // order they were registered.
  registered().push_back(reset);
  return true;
}

void resetAllStatics() {
  AppController_BackGammon::ResetStatics();
  DataManager::ResetStatics();
  ComputerPlayer::ResetStatics();
  MatchPlay::ResetStatics();
  MatchRecorder::ResetStatics();
  PlayerPreManager::ResetStatics();
  RulesOption::ResetStatics();
  for (auto* reset : registered()) reset();
}

}  // namespace bg
