#pragma once
// The screen around the board in the game scene (build index 3): the players' names, the toss
// dialog that names the winner of the opening roll, the in-game menu ("MenuDB", toggled by
// OpenDB), the winning dialog's buttons, the statistics dialog and its reset, the back key
// (straight back to mode selection, build index 2, keeping a game under way for resuming), and the board themes: SetTheems draws a
// theme that picks the board image, the background image and the pair of checker images.
//
// Checker images by theme: DiceDumSprite[0] side one / [1] side two for theme 0, [2] / [3] for
// every other theme.

#include <string>
#include <vector>

#include "game/game_play_screen.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/bitmap.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace bg {

class UIGamePlay_Controller : public eng::Component, public GamePlayScreen {
 public:
  // Set by the scene.
  eng::Node* PlayerTurnDb{nullptr};  // toss dialog; child 1 of its child 0 holds the TextLabel
  eng::Node* WiningDialoge{nullptr};
  eng::Node* ResetPlayerPrefabWarningDialoge{nullptr};
  eng::Node* StatisticsDialoge{nullptr};  // carries StatisTics_Script
  eng::TextLabel* Player1Text{nullptr};
  eng::TextLabel* Player2Text{nullptr};
  eng::AudioClipRef DialoOpenSound;
  // Board themes.
  eng::Node* Board{nullptr};       // ImageWidget showing the board image
  eng::Node* GamePlayBg{nullptr};  // SpriteRenderer showing the background image
  eng::ImageWidget* DummyTurnshowPlayer1_Img{nullptr};
  eng::ImageWidget* DummyTurnshowPlayer2_Img{nullptr};
  std::vector<eng::ImageRef> BackgroundSp;   // one per theme
  std::vector<eng::ImageRef> BoardSprite;    // one per theme; its length is the theme count
  std::vector<eng::ImageRef> DiceDumSprite;  // the four checker images

  void ApplyStringPlayerNameToShowInGameMenu();
  // Shows "<winner> Win Toss " and closes the dialog 1.5 s later ("CloseDB").
  void OpenPlayerTurn_Db(const std::string& Pr_WinnerString) override;
  void onOkClicked();
  void CloseDB();
  void CloseDB(eng::Node* Pr_DialogBox);
  // Opens a dialog; the in-game menu ("MenuDB") is toggled instead.
  void OpenDB(eng::Node* pr_Db);
  void RestStateValu_Fun();
  // Deletes every entry of the preferences store and shows the emptied statistics.
  void ResetPlayerPrePref_Value();
  void RePlayGame();
  void BackToModeSelection();
  void LoadMyScene(const std::string& name);
  void APPLICATION_CLOSE();
  void ReportEvent(const std::string& reportEvent);
  void showDialog(const std::string& /*text*/) {}
  void showDialog_returnToControl(const std::string& /*text*/) {}
  void DialogOPenSound();
  // Draws a theme, shows its board and background and the players' checker images; returns it.
  int SetTheems() override;
  const std::vector<eng::ImageRef>& checkerImages() const override { return DiceDumSprite; }

 protected:
  void start() override;
  void update(float dt) override;

 private:
  void SetGotiesSprite(const eng::ImageRef& sp1, const eng::ImageRef& sp2);
};

}  // namespace bg
