#include "ui/ui_game_play_controller.h"

#include "game/app_controller_back_gammon.h"
#include "game/game_play_manager_backgammon.h"
#include "game/match_play.h"
#include "game/scene_index.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log/log.h"

namespace bg {

using App = AppController_BackGammon;

void UIGamePlay_Controller::start() { ApplyStringPlayerNameToShowInGameMenu(); }

void UIGamePlay_Controller::update(float) {
  // No confirmation, whatever is on screen: the game in progress is dropped and nothing is
  // counted. A full-screen promotion that is up is closed by its own manager, which outlives
  // the scene and answers the same press half a second later. A game under way is kept so that
  // mode selection can offer to resume it.
  if (engine().input().backDown) {
    if (eng::Node* n = engine().findNode("GamePlayManager"))
      if (auto* gm = n->getComponent<GamePlayManager_Backgammon>()) gm->KeepForResume();
    engine().loadScene(SceneIndex::ModeSelection);
  }
}

void UIGamePlay_Controller::ApplyStringPlayerNameToShowInGameMenu() {
  // In a match the plates also show the score and the length.
  if (Player1Text) Player1Text->text = MatchPlay::PlateText(0);
  if (Player2Text) Player2Text->text = MatchPlay::PlateText(1);
}

void UIGamePlay_Controller::OpenPlayerTurn_Db(const std::string& Pr_WinnerString) {
  if (!PlayerTurnDb) return;
  PlayerTurnDb->setActive(true);
  DialogOPenSound();
  eng::Node* box = PlayerTurnDb->child(0);
  eng::Node* labelNode = box ? box->child(1) : nullptr;
  if (auto* label = labelNode ? labelNode->getComponent<eng::TextLabel>() : nullptr)
    label->text = Pr_WinnerString + " Win Toss ";
  invoke("CloseDB", 1.5f, [this] { CloseDB(); });
}

void UIGamePlay_Controller::onOkClicked() {
  if (PlayerTurnDb) PlayerTurnDb->setActive(false);
  eng::logDebug("toss dialog closed by OK");
}

void UIGamePlay_Controller::CloseDB() {
  if (PlayerTurnDb) PlayerTurnDb->setActive(false);
}

void UIGamePlay_Controller::CloseDB(eng::Node* Pr_DialogBox) {
  if (Pr_DialogBox) Pr_DialogBox->setActive(false);
}

void UIGamePlay_Controller::OpenDB(eng::Node* pr_Db) {
  DialogOPenSound();
  if (!pr_Db) return;
  if (pr_Db->name == "MenuDB" && pr_Db->activeInHierarchy())
    pr_Db->setActive(false);
  else
    pr_Db->setActive(true);
}

void UIGamePlay_Controller::RestStateValu_Fun() {
  if (ResetPlayerPrefabWarningDialoge) ResetPlayerPrefabWarningDialoge->setActive(true);
  DialogOPenSound();
  if (StatisticsDialoge) StatisticsDialoge->setActive(false);
}

void UIGamePlay_Controller::ResetPlayerPrePref_Value() {
  // The whole store goes, not only the statistics: the rating state, the consent flag and the
  // promotion feed's values with it.
  engine().prefs().deleteAll();
  if (ResetPlayerPrefabWarningDialoge) ResetPlayerPrefabWarningDialoge->setActive(false);
  DialogOPenSound();
  // Becoming active makes the statistics dialog read the store again, now all 0.
  if (StatisticsDialoge) StatisticsDialoge->setActive(true);
}

void UIGamePlay_Controller::RePlayGame() {
  if (WiningDialoge) WiningDialoge->setActive(false);
  // In a match that is not over, the next game goes on with its score (a match over starts anew).
  MatchPlay::continueMatch = MatchPlay::InMatch() && !MatchPlay::state.over;
  engine().loadScene(engine().activeSceneIndex());
}

void UIGamePlay_Controller::BackToModeSelection() {
  if (WiningDialoge) WiningDialoge->setActive(false);
  engine().loadScene(SceneIndex::ModeSelection);
}

void UIGamePlay_Controller::LoadMyScene(const std::string& name) { engine().loadScene(name); }

void UIGamePlay_Controller::APPLICATION_CLOSE() { engine().quit(); }

void UIGamePlay_Controller::ReportEvent(const std::string& reportEvent) { engine().analytics().logEvent(reportEvent); }

void UIGamePlay_Controller::DialogOPenSound() {
  // The dialogs of the game scene share the one "MySounds" source, silenced with the sound
  // switch; a scene without a dialog clip stays silent.
  if (!App::isMusic || !DialoOpenSound) return;
  eng::Node* sounds = engine().findNode("MySounds");
  auto* src = sounds ? sounds->getComponent<eng::AudioSource>() : nullptr;
  if (!src) return;
  src->clip = DialoOpenSound;
  src->play();
}

int UIGamePlay_Controller::SetTheems() {
  if (BoardSprite.empty()) return 0;
  const int a = engine().random().uniformInt(0, static_cast<int>(BoardSprite.size()) - 1);
  const auto i = static_cast<std::size_t>(a);
  if (Board) {
    if (auto* img = Board->getComponent<eng::ImageWidget>()) img->image = BoardSprite[i];
  }
  if (GamePlayBg && i < BackgroundSp.size()) {
    if (auto* sp = GamePlayBg->getComponent<eng::SpriteRenderer>()) sp->sprite = BackgroundSp[i];
  }
  eng::logDebug(a == 0 ? "zero " : "111  ");
  if (DiceDumSprite.size() >= 4) {
    if (a == 0)
      SetGotiesSprite(DiceDumSprite[0], DiceDumSprite[1]);
    else
      SetGotiesSprite(DiceDumSprite[2], DiceDumSprite[3]);
  }
  return a;
}

void UIGamePlay_Controller::SetGotiesSprite(const eng::ImageRef& sp1, const eng::ImageRef& sp2) {
  eng::logDebug("players' checker images set");
  if (DummyTurnshowPlayer1_Img) {
    DummyTurnshowPlayer1_Img->image = sp1;
    DummyTurnshowPlayer1_Img->setNativeSize();
  }
  if (DummyTurnshowPlayer2_Img) {
    DummyTurnshowPlayer2_Img->image = sp2;
    DummyTurnshowPlayer2_Img->setNativeSize();
  }
}

}  // namespace bg
