// The in-game screen: names, the toss dialog, dialogs and the menu, the statistics reset, the
// back key and the scene changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/dice_script.h"
#include "game/player_pre_manager.h"
#include "ui/game_board_fixture.h"
#include "ui/statis_tics_script.h"

namespace {

using bg::AppController_BackGammon;
using Mode = AppController_BackGammon::PlayMode;
using TestBoard = bgtest::UiBoard;
using namespace turns_test;

bg::StatisTics_Script* stats(const TestBoard& b) {
  return b.ui()->StatisticsDialoge->getComponent<bg::StatisTics_Script>();
}
// Looked up by name on each call. The lookup also finds the menu while it is closed, which the
// toggle test relies on.
eng::Node* menu(TestBoard& b) { return b.h.engine->findNode("MenuDB"); }

TEST(PlayerNames, FollowThePlayMode) {
  struct Case {
    Mode mode;
    const char* one;
    const char* two;
  };
  for (const Case& c : {Case{Mode::AI, "Me", "CPU"}, Case{Mode::MULTI_PLAYER, "P1", "P2"}}) {
    TestBoard g({.mode = c.mode});
    g.h.step();
    EXPECT_EQ(g.ui()->Player1Text->text, c.one);
    EXPECT_EQ(g.ui()->Player2Text->text, c.two);
  }
}

// Each test gets a two-player board of its own, with one frame already run before its body starts.
// The sound count therefore covers everything played since that board was built.
struct InGame : ::testing::Test {
  TestBoard g{{.mode = Mode::MULTI_PLAYER}};
  void SetUp() override { g.h.step(); }
  int plays(const char* clip) const {
    return static_cast<int>(std::count_if(g.h.audio.plays.begin(), g.h.audio.plays.end(),
                                          [&](const auto& p) { return p.clip == clip; }));
  }
};

TEST_F(InGame, TossDialogNamesTheWinnerAndClosesAfterOneAndAHalfSeconds) {
  g.ui()->OpenPlayerTurn_Db("AI");
  EXPECT_TRUE(g.tossDialog->activeSelf());
  // The trailing space is part of the text the dialog shows.
  EXPECT_EQ(tossLabel(g)->text, "AI Win Toss ");
  EXPECT_TRUE(g.ui()->isInvoking("CloseDB"));
  // The pending CloseDB is due at 1.5 s. The checks sit on both sides of it: still open at 1.45 s,
  // closed at 1.55 s.
  g.h.advance(1.45f);
  EXPECT_TRUE(g.tossDialog->activeSelf());
  g.h.advance(0.1f);
  EXPECT_FALSE(g.tossDialog->activeSelf());
}

// The turn manager's announcement of the opening roll's winner reaches this screen's dialog.
TEST(TossDialog, NamesTheWinnerOfTheOpeningRoll) {
  struct Case {
    Mode mode;
    std::vector<int> dice;
    const char* text;
  };
  // Nothing here calls the screen; the roll alone must open the dialog. The higher die wins, the
  // second one being PLAYER_2's or the AI's. The dialog uses the side's name, such as "PLAYER_2",
  // not the "P2" of the turn label.
  for (const Case& c : {Case{Mode::MULTI_PLAYER, {2, 5}, "PLAYER_2 Win Toss "}, Case{Mode::AI, {1, 6}, "AI Win Toss "}}) {
    TestBoard g({.mode = c.mode});
    g.h.step();
    rollWith(g, c.dice);
    EXPECT_TRUE(g.tossDialog->activeSelf()) << c.text;
    EXPECT_EQ(tossLabel(g)->text, c.text);
  }
}

TEST_F(InGame, OkClosesTheTossDialogAndTheLateCloseIsHarmless) {
  g.ui()->OpenPlayerTurn_Db("PLAYER_1");
  g.ui()->onOkClicked();
  EXPECT_FALSE(g.tossDialog->activeSelf());
  // Two seconds go past the 1.5 s at which the dialog would close by itself. The text stays as it
  // was, since closing does not clear it.
  g.h.advance(2.0f);
  EXPECT_FALSE(g.tossDialog->activeSelf());
  EXPECT_EQ(tossLabel(g)->text, "PLAYER_1 Win Toss ");
}

// OpenDB treats the menu differently from other dialogs: a second call closes the menu but leaves
// the statistics open, so those need CloseDB.
TEST_F(InGame, MenuTogglesOtherDialogsOnlyOpen) {
  g.ui()->OpenDB(menu(g));
  EXPECT_TRUE(menu(g)->activeSelf());
  g.ui()->OpenDB(menu(g));
  EXPECT_FALSE(menu(g)->activeSelf()) << "the menu button closes an open menu";
  g.ui()->OpenDB(g.ui()->StatisticsDialoge);
  g.ui()->OpenDB(g.ui()->StatisticsDialoge);
  EXPECT_TRUE(g.ui()->StatisticsDialoge->activeSelf()) << "any other dialog stays open";
  g.ui()->CloseDB(g.ui()->StatisticsDialoge);
  EXPECT_FALSE(g.ui()->StatisticsDialoge->activeSelf());
}

TEST_F(InGame, DialogSoundFollowsTheSoundSwitch) {
  g.ui()->OpenDB(menu(g));
  EXPECT_EQ(plays("DialogOpen"), 1);
  // isMusic is the switch that silences this sound, and both ways of opening a dialog obey it: the
  // count stays at 1 after two more openings.
  AppController_BackGammon::isMusic = false;
  g.ui()->OpenDB(g.ui()->StatisticsDialoge);
  g.ui()->OpenPlayerTurn_Db("AI");
  EXPECT_EQ(plays("DialogOpen"), 1);
}

TEST_F(InGame, ResetDeletesTheWholeStoreAndShowsZeros) {
  rollWith(g, {2, 5});  // leaves "DW" and "DR" counts
  // These keys have nothing to do with the statistics but live in the same store. The reset wipes
  // them too, so afterwards the rating is forgotten as well.
  g.h.prefs->setInt("Rated", 1);
  g.h.prefs->setInt("ShowRateUS", 3);
  g.h.prefs->setString("CPF", "1");
  g.ui()->OpenDB(g.ui()->StatisticsDialoge);
  // Makes sure there is a count to lose; otherwise the zeros at the end would prove nothing.
  ASSERT_EQ(stats(g)->TotalDiceRoll_P2->text, "2");

  // The reset takes two steps. This first one only has to swap the statistics for the warning; the
  // next call deletes the store, closes the warning and opens the statistics again, which makes
  // the labels read the emptied store.
  g.ui()->RestStateValu_Fun();
  EXPECT_TRUE(g.ui()->ResetPlayerPrefabWarningDialoge->activeSelf());
  EXPECT_FALSE(g.ui()->StatisticsDialoge->activeSelf());

  g.ui()->ResetPlayerPrePref_Value();
  EXPECT_TRUE(g.h.prefs->entries().empty());
  EXPECT_FALSE(g.ui()->ResetPlayerPrefabWarningDialoge->activeSelf());
  EXPECT_TRUE(g.ui()->StatisticsDialoge->activeSelf());
  for (auto* label : {stats(g)->TotalDiceWiningText_P1, stats(g)->TotalDiceWiningText_P2, stats(g)->TotalDiceRoll_P1,
                      stats(g)->TotalDiceRoll_P2, stats(g)->TotalKillCheckers_P1, stats(g)->TotalKillCheckers_P2,
                      stats(g)->TotalPlayerWinin_P1, stats(g)->TotalPlayerWinin_P2})
    EXPECT_EQ(label->text, "0");
}

TEST_F(InGame, BackKeyGoesToModeSelectionEvenUnderADialog) {
  g.ui()->OpenDB(menu(g));
  g.h.engine->input().pushBack(true);
  g.h.step();
  EXPECT_EQ(g.h.engine->activeSceneIndex(), 2);
  // Leaving a game in this way counts as a win for neither side.
  EXPECT_EQ(pref(g, "PLAYER_1MULTI_PLAYERPW") + pref(g, "PLAYER_2MULTI_PLAYERPW"), 0);
}

TEST_F(InGame, ReplayRebuildsTheGameSceneInTheSameMode) {
  rollWith(g, {2, 5});
  g.winDialog->setActive(true);
  // The old turn manager must hold dice here, or the empty list after the reload would not show
  // that the manager is new.
  ASSERT_FALSE(g.gm->GetCurrentDiceNumbers().empty());
  g.ui()->RePlayGame();
  // This frame carries out the scene change and the next one starts the new scene. From here on
  // g.ui() returns the new screen, so a pointer taken before the replay must not be used.
  g.h.step();
  EXPECT_EQ(g.h.engine->activeSceneIndex(), 3);
  g.h.step();
  EXPECT_FALSE(g.winDialog->activeSelf());
  EXPECT_TRUE(g.rollButton->activeSelf()) << "a new opening roll is open";
  EXPECT_TRUE(g.gm->GetCurrentDiceNumbers().empty()) << "a fresh turn manager";
  EXPECT_EQ(g.ui()->Player1Text->text, "P1");
  // The first opening went to PLAYER_2 with 5 against 2. This one goes to PLAYER_1 with 6 against
  // 3, so the count of 1 can only come from the new game.
  rollWith(g, {6, 3});
  EXPECT_EQ(pref(g, "PLAYER_1MULTI_PLAYERDW"), 1) << "the new game has its own opening roll";
}

TEST(LeavingTheGame, WinningDialogButtonsAndNamedScenes) {
  struct Case {
    const char* name;
    std::function<void(bg::UIGamePlay_Controller&)> act;
    int scene;
    bool closesWinDialog;
  };
  const std::vector<Case> cases{
      {"BackToModeSelection", [](auto& ui) { ui.BackToModeSelection(); }, 2, true},
      {"LoadMyScene", [](auto& ui) { ui.LoadMyScene("Empty1"); }, 1, false},
  };
  for (const Case& c : cases) {
    TestBoard g({.mode = Mode::AI});
    g.h.step();
    g.winDialog->setActive(true);
    c.act(*g.ui());
    // Checked before the next frame, while the old scene is still there: BackToModeSelection
    // closes the winning dialog itself, whereas LoadMyScene leaves it open and only changes the
    // scene.
    EXPECT_EQ(g.winDialog->activeSelf(), !c.closesWinDialog) << c.name;
    g.h.step();
    EXPECT_EQ(g.h.engine->activeSceneIndex(), c.scene) << c.name;
  }
}

TEST_F(InGame, QuitAndAnalyticsEvents) {
  g.ui()->ReportEvent("Menu Opened");
  // Compares the whole list, so the event must arrive unchanged and nothing else may have been
  // reported since the board was built.
  EXPECT_EQ(g.h.analytics.events, (std::vector<std::string>{"Menu Opened"}));
  EXPECT_FALSE(g.h.engine->quitRequested());
  // On the headless engine this only leaves a request that can be read back; the test process goes
  // on.
  g.ui()->APPLICATION_CLOSE();
  EXPECT_TRUE(g.h.engine->quitRequested());
}

}  // namespace
