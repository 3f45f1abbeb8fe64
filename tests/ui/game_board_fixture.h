#pragma once
// The shared game test board (tests/game/test_board.h) with the real in-game screen on its
// "GamePlayUI" node and the statistics dialog's script: the board the in-game screen's tests
// play on. The game tests keep the board's stand-in screen and need no ui code.
//
//   UiBoard g({.mode = MULTI_PLAYER});   // as TestBoard; g.ui() is the screen
// Its wiring: toss dialog, winning dialog, reset warning and statistics dialog; the players'
// names on the turn indicators' child 0; the dialogs' sound; three themes (board image,
// background image) and the four checker images the turn indicators and checkers show.

#include "game/test_board.h"
#include "ui/ui_game_play_controller.h"

namespace bgtest {

class UiBoard : public TestBoard {
 public:
  explicit UiBoard(BoardOptions options = {});
  // The screen of the scene as built last (a reload builds a new one).
  bg::UIGamePlay_Controller* ui() const;
};

// The toss dialog's text.
inline eng::TextLabel* tossLabel(const TestBoard& b) {
  return b.tossDialog->child(0)->child(1)->getComponent<eng::TextLabel>();
}

}  // namespace bgtest
