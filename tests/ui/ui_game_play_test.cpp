// The in-game screen: names, the toss dialog, dialogs and the menu, the statistics reset, the
// back key and the scene changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/turns_scene.h"

namespace {

using bg::AppController_BackGammon;
using Mode = AppController_BackGammon::PlayMode;
using turns_test::GameHarness;

TEST(PlayerNames, FollowThePlayMode) {
  struct Case {
    Mode mode;
    const char* one;
    const char* two;
  };
  for (const Case& c : {Case{Mode::AI, "Me", "CPU"}, Case{Mode::MULTI_PLAYER, "P1", "P2"}}) {
    GameHarness g(c.mode);
    g.h.step();
    EXPECT_EQ(g.r.ui->Player1Text->text, c.one);
    EXPECT_EQ(g.r.ui->Player2Text->text, c.two);
  }
}

struct InGame : ::testing::Test {
  GameHarness g{Mode::MULTI_PLAYER};
  void SetUp() override { g.h.step(); }
  int plays(const char* clip) const {
    return static_cast<int>(std::count_if(g.h.audio.plays.begin(), g.h.audio.plays.end(),
                                          [&](const auto& p) { return p.clip == clip; }));
  }
};

TEST_F(InGame, TossDialogNamesTheWinnerAndClosesAfterOneAndAHalfSeconds) {
  g.r.ui->OpenPlayerTurn_Db("AI");
  EXPECT_TRUE(g.r.tossDialog->activeSelf());
  EXPECT_EQ(g.r.tossLabel->text, "AI Win Toss ");
  EXPECT_TRUE(g.r.ui->isInvoking("CloseDB"));
  g.h.advance(1.45f);
  EXPECT_TRUE(g.r.tossDialog->activeSelf());
  g.h.advance(0.1f);
  EXPECT_FALSE(g.r.tossDialog->activeSelf());
}

TEST_F(InGame, OkClosesTheTossDialogAndTheLateCloseIsHarmless) {
  g.r.ui->OpenPlayerTurn_Db("PLAYER_1");
  g.r.ui->onOkClicked();
  EXPECT_FALSE(g.r.tossDialog->activeSelf());
  g.h.advance(2.0f);
  EXPECT_FALSE(g.r.tossDialog->activeSelf());
  EXPECT_EQ(g.r.tossLabel->text, "PLAYER_1 Win Toss ");
}

TEST_F(InGame, MenuTogglesOtherDialogsOnlyOpen) {
  g.r.ui->OpenDB(g.r.menu);
  EXPECT_TRUE(g.r.menu->activeSelf());
  g.r.ui->OpenDB(g.r.menu);
  EXPECT_FALSE(g.r.menu->activeSelf()) << "the menu button closes an open menu";
  g.r.ui->OpenDB(g.r.statsDialog);
  g.r.ui->OpenDB(g.r.statsDialog);
  EXPECT_TRUE(g.r.statsDialog->activeSelf()) << "any other dialog stays open";
  g.r.ui->CloseDB(g.r.statsDialog);
  EXPECT_FALSE(g.r.statsDialog->activeSelf());
}

TEST_F(InGame, DialogSoundFollowsTheSoundSwitch) {
  g.r.ui->OpenDB(g.r.menu);
  EXPECT_EQ(plays("dialog"), 1);
  AppController_BackGammon::isMusic = false;
  g.r.ui->OpenDB(g.r.statsDialog);
  g.r.ui->OpenPlayerTurn_Db("AI");
  EXPECT_EQ(plays("dialog"), 1);
}

TEST_F(InGame, ResetDeletesTheWholeStoreAndShowsZeros) {
  g.rollWith({2, 5});  // leaves "DW" and "DR" counts
  g.h.prefs->setInt("Rated", 1);
  g.h.prefs->setInt("ShowRateUS", 3);
  g.h.prefs->setString("CPF", "1");
  g.r.ui->OpenDB(g.r.statsDialog);
  ASSERT_EQ(g.r.stats->TotalDiceRoll_P2->text, "2");

  g.r.ui->RestStateValu_Fun();
  EXPECT_TRUE(g.r.resetWarning->activeSelf());
  EXPECT_FALSE(g.r.statsDialog->activeSelf());

  g.r.ui->ResetPlayerPrePref_Value();
  EXPECT_TRUE(g.h.prefs->entries().empty());
  EXPECT_FALSE(g.r.resetWarning->activeSelf());
  EXPECT_TRUE(g.r.statsDialog->activeSelf());
  for (auto* label : {g.r.stats->TotalDiceWiningText_P1, g.r.stats->TotalDiceWiningText_P2, g.r.stats->TotalDiceRoll_P1,
                      g.r.stats->TotalDiceRoll_P2, g.r.stats->TotalKillCheckers_P1, g.r.stats->TotalKillCheckers_P2,
                      g.r.stats->TotalPlayerWinin_P1, g.r.stats->TotalPlayerWinin_P2})
    EXPECT_EQ(label->text, "0");
}

TEST_F(InGame, BackKeyGoesToModeSelectionEvenUnderADialog) {
  g.r.ui->OpenDB(g.r.menu);
  g.h.engine->input().pushBack(true);
  g.h.step();
  EXPECT_EQ(g.h.engine->activeSceneIndex(), 2);
  EXPECT_EQ(g.pref("PLAYER_1MULTI_PLAYERPW") + g.pref("PLAYER_2MULTI_PLAYERPW"), 0);
}

TEST_F(InGame, ReplayRebuildsTheGameSceneInTheSameMode) {
  g.rollWith({2, 5});
  g.r.winDialog->setActive(true);
  g.r.ui->RePlayGame();
  g.h.step();
  EXPECT_EQ(g.h.engine->activeSceneIndex(), 3);
  EXPECT_EQ(g.builds, 2);
  g.h.step();
  EXPECT_FALSE(g.r.winDialog->activeSelf());
  EXPECT_TRUE(g.r.rollButton->activeSelf()) << "a new opening roll is open";
  EXPECT_TRUE(g.r.manager->GetCurrentDiceNumbers().empty());
  EXPECT_EQ(g.r.ui->Player1Text->text, "P1");
  g.rollWith({6, 3});
  EXPECT_EQ(g.pref("PLAYER_1MULTI_PLAYERDW"), 1) << "the new game has its own opening roll";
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
      {"LoadMyScene", [](auto& ui) { ui.LoadMyScene("MainMenue"); }, 1, false},
  };
  for (const Case& c : cases) {
    GameHarness g(Mode::AI);
    g.h.step();
    g.r.winDialog->setActive(true);
    c.act(*g.r.ui);
    EXPECT_EQ(g.r.winDialog->activeSelf(), !c.closesWinDialog) << c.name;
    g.h.step();
    EXPECT_EQ(g.h.engine->activeSceneIndex(), c.scene) << c.name;
  }
}

TEST_F(InGame, QuitAndAnalyticsEvents) {
  g.r.ui->ReportEvent("Menu Opened");
  EXPECT_EQ(g.h.analytics.events, (std::vector<std::string>{"Menu Opened"}));
  EXPECT_FALSE(g.h.engine->quitRequested());
  g.r.ui->APPLICATION_CLOSE();
  EXPECT_TRUE(g.h.engine->quitRequested());
}

}  // namespace
