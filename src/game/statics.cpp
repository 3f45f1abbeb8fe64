#include "game/statics.h"

#include "game/app_controller_back_gammon.h"
#include "game/computer_player.h"
#include "game/data_manager.h"
#include "game/match_recorder.h"
#include "ui/player_pre_manager.h"  // header-only, so the game library may use it

namespace bg {

void resetAllStatics() {
  AppController_BackGammon::ResetStatics();
  DataManager::ResetStatics();
  ComputerPlayer::ResetStatics();
  MatchRecorder::ResetStatics();
  PlayerPreManager::ResetStatics();
}

}  // namespace bg
