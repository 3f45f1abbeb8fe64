// The in-game screen tests run on the shared game test board of tests/game. Each test folder
// builds its own executable from its own sources, so the board's definitions are compiled into
// this one here, and with them the helpers that draw its placeholder parts.
#include "game/test_board.cpp"  // NOLINT(bugprone-suspicious-include)

#include "ui/game_board_fixture.h"
#include "ui/statis_tics_script.h"

namespace bgtest {

namespace {

void buildScreen(TestBoard& b, eng::Node& node) {
  eng::Node& stats = *b.statsDialog;
  auto& st = stats.addComponent<bg::StatisTics_Script>();
  st.PlayerI = &uiNode(stats, "Row1", {-100, 60}, {52, 52});
  st.PlayerI->addComponent<eng::ImageWidget>();
  st.Player2 = &uiNode(stats, "Row2", {-100, -60}, {52, 52});
  st.Player2->addComponent<eng::ImageWidget>();
  for (int i = 0; i < 4; ++i) st.PlayerShowSpite.push_back(tinyImage("side" + std::to_string(i)));
  st.GamePlayManager = &b.gm->node();
  st.TotalDiceWiningText_P1 = &textNode(stats, "DW1", {0, 60});
  st.TotalDiceWiningText_P2 = &textNode(stats, "DW2", {0, -60});
  st.TotalDiceRoll_P1 = &textNode(stats, "DR1", {50, 60});
  st.TotalDiceRoll_P2 = &textNode(stats, "DR2", {50, -60});
  st.TotalKillCheckers_P1 = &textNode(stats, "KC1", {100, 60});
  st.TotalKillCheckers_P2 = &textNode(stats, "KC2", {100, -60});
  st.TotalPlayerWinin_P1 = &textNode(stats, "PW1", {150, 60});
  st.TotalPlayerWinin_P2 = &textNode(stats, "PW2", {150, -60});

  auto& ui = node.addComponent<bg::UIGamePlay_Controller>();
  ui.PlayerTurnDb = b.tossDialog;
  ui.WiningDialoge = b.winDialog;
  ui.ResetPlayerPrefabWarningDialoge = b.warnDialog;
  ui.StatisticsDialoge = &stats;
  ui.Player1Text = b.turnShow1->child(0)->getComponent<eng::TextLabel>();
  ui.Player2Text = b.turnShow2->child(0)->getComponent<eng::TextLabel>();
  ui.DialoOpenSound = b.checkers->DialoOpenSound;
  ui.Board = b.boardNode;
  ui.GamePlayBg = b.background;
  ui.DummyTurnshowPlayer1_Img = b.turnShow1->getComponent<eng::ImageWidget>();
  ui.DummyTurnshowPlayer2_Img = b.turnShow2->getComponent<eng::ImageWidget>();
  for (int i = 0; i < 3; ++i) {
    ui.BoardSprite.push_back(tinyImage("board" + std::to_string(i), 680));
    ui.BackgroundSp.push_back(tinyImage("background" + std::to_string(i)));
  }
  for (int i = 0; i < 4; ++i) ui.DiceDumSprite.push_back(tinyImage("checker_face" + std::to_string(i)));
}

BoardOptions withScreen(BoardOptions options) {
  options.screen = buildScreen;
  return options;
}

}  // namespace

UiBoard::UiBoard(BoardOptions options) : TestBoard(withScreen(std::move(options))) {}

bg::UIGamePlay_Controller* UiBoard::ui() const {
  return screenNode->getComponent<bg::UIGamePlay_Controller>();
}

}  // namespace bgtest
