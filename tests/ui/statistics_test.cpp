// The statistics store (PlayerPreManager) and the statistics dialog (StatisTics_Script).

#include <gtest/gtest.h>

#include "game/dice_script.h"
#include "game/data_manager.h"
#include "game/statics.h"
#include "game/player_pre_manager.h"
#include "ui/game_board_fixture.h"
#include "ui/statis_tics_script.h"

namespace {

using bg::AppController_BackGammon;
using bg::PlayerPreManager;
using Mode = AppController_BackGammon::PlayMode;
using TestBoard = bgtest::UiBoard;
using namespace turns_test;

// Goes through ui() on each call, so it follows the screen of the scene as built last.
bg::StatisTics_Script* stats(const TestBoard& b) {
  return b.ui()->StatisticsDialoge->getComponent<bg::StatisTics_Script>();
}

// The setters take no key: each writes under the static key of its own counter, while the getters
// are told which key to read. No store is passed either, and the values land in the harness's
// preferences, so a harness has to be alive.
TEST(PlayerPreManagerTest, WritesGoUnderTheCurrentKeyOfEachCounter) {
  testing_support::Harness h;
  PlayerPreManager::ResetStatics();
  EXPECT_EQ(PlayerPreManager::PlayerWiningKey, "");
  EXPECT_EQ(PlayerPreManager::PlayerDiceRollKey, "");
  EXPECT_EQ(PlayerPreManager::GetPlayerWiningValue("PLAYER_1AIPW"), 0) << "absent keys read 0";

  PlayerPreManager::PlayerWiningKey = "PLAYER_1AIPW";
  PlayerPreManager::PlayerKillCheckerKey = "AIAIKC";
  PlayerPreManager::PlayerWininDiceKey = "PLAYER_2MULTI_PLAYERDW";
  PlayerPreManager::PlayerDiceRollKey = "PLAYER_1MULTI_PLAYERDR";
  // Four different values under four unrelated keys, so a setter that used another counter's key
  // would be noticed. The entry count of 4 shows that nothing else was written.
  PlayerPreManager::SetPlayerWiningValue(1);
  PlayerPreManager::SetPlayerKillCheckerCounter(2);
  PlayerPreManager::SetPlayerDiceWing_Counter(3);
  PlayerPreManager::SetPlayerDiceRollCounter(4);
  EXPECT_EQ(h.prefs->getInt("PLAYER_1AIPW"), 1);
  EXPECT_EQ(h.prefs->getInt("AIAIKC"), 2);
  EXPECT_EQ(h.prefs->getInt("PLAYER_2MULTI_PLAYERDW"), 3);
  EXPECT_EQ(h.prefs->getInt("PLAYER_1MULTI_PLAYERDR"), 4);
  EXPECT_EQ(h.prefs->entries().size(), 4u);
  EXPECT_EQ(PlayerPreManager::GetPlayerKillCheckerCounter("AIAIKC"), 2);
  EXPECT_EQ(PlayerPreManager::GetPlayerDiceWing_Counter("PLAYER_2MULTI_PLAYERDW"), 3);
  EXPECT_EQ(PlayerPreManager::GetPlayerDiceRollCounter("PLAYER_1MULTI_PLAYERDR"), 4);

  PlayerPreManager::ResetStatics();
  EXPECT_EQ(PlayerPreManager::PlayerKillCheckerKey, "");
  EXPECT_EQ(PlayerPreManager::PlayerWininDiceKey, "");
}

// label -> key it shows, per mode.
struct Row {
  // A pointer to a data member, so one constant table serves the dialog of whichever board a test
  // builds, as in stats(g)->*r.label.
  eng::TextLabel* bg::StatisTics_Script::*label;
  const char* aiKey;
  const char* multiKey;
};
// A key is the side, the mode and a counter suffix joined together: "PLAYER_1" + "AI" + "DW".
// Against the computer the P1 labels show the AI's counters and the P2 labels show PLAYER_1's;
// with two players P1 shows PLAYER_1 and P2 shows PLAYER_2.
const std::vector<Row> kRows{
    {&bg::StatisTics_Script::TotalDiceWiningText_P1, "AIAIDW", "PLAYER_1MULTI_PLAYERDW"},
    {&bg::StatisTics_Script::TotalDiceWiningText_P2, "PLAYER_1AIDW", "PLAYER_2MULTI_PLAYERDW"},
    {&bg::StatisTics_Script::TotalDiceRoll_P1, "AIAIDR", "PLAYER_1MULTI_PLAYERDR"},
    {&bg::StatisTics_Script::TotalDiceRoll_P2, "PLAYER_1AIDR", "PLAYER_2MULTI_PLAYERDR"},
    {&bg::StatisTics_Script::TotalKillCheckers_P1, "AIAIKC", "PLAYER_1MULTI_PLAYERKC"},
    {&bg::StatisTics_Script::TotalKillCheckers_P2, "PLAYER_1AIKC", "PLAYER_2MULTI_PLAYERKC"},
    {&bg::StatisTics_Script::TotalPlayerWinin_P1, "AIAIPW", "PLAYER_1MULTI_PLAYERPW"},
    {&bg::StatisTics_Script::TotalPlayerWinin_P2, "PLAYER_1AIPW", "PLAYER_2MULTI_PLAYERPW"},
};

// Gives each of the sixteen keys its own value.
void fillStore(eng::PrefsStore& prefs) {
  // Row i gets 10 + 2i for the AI key and 11 + 2i for the other, so the values run from 10 to 25.
  // None is 0 and none repeats, so a label that reads a wrong or absent key cannot pass by chance.
  int v = 10;
  for (const Row& r : kRows) {
    prefs.setInt(r.aiKey, v++);
    prefs.setInt(r.multiKey, v++);
  }
}

class StatisticsDialog : public ::testing::TestWithParam<Mode> {};

TEST_P(StatisticsDialog, FreshInstallShowsZeroEverywhere) {
  TestBoard g({.mode = GetParam()});
  g.h.step();
  // The labels are filled as the dialog becomes active, so they can be read without another frame.
  g.ui()->StatisticsDialoge->setActive(true);
  for (const Row& r : kRows) EXPECT_EQ((stats(g)->*r.label)->text, "0");
}

TEST_P(StatisticsDialog, EachRowShowsItsSideOfTheCurrentMode) {
  const Mode mode = GetParam();
  TestBoard g({.mode = mode});
  g.h.step();
  // The store must be filled before the dialog opens; values written later would not show.
  fillStore(*g.h.prefs);
  g.ui()->StatisticsDialoge->setActive(true);
  for (const Row& r : kRows) {
    const char* key = mode == Mode::AI ? r.aiKey : r.multiKey;
    EXPECT_EQ((stats(g)->*r.label)->text, std::to_string(pref(g, key))) << key;
  }
  // The images come in pairs: 0 and 1 for a game against the computer, 2 and 3 for two players.
  const std::size_t first = mode == Mode::AI ? 0 : 2;
  EXPECT_EQ(stats(g)->PlayerI->getComponent<eng::ImageWidget>()->image, stats(g)->PlayerShowSpite[first]);
  EXPECT_EQ(stats(g)->Player2->getComponent<eng::ImageWidget>()->image, stats(g)->PlayerShowSpite[first + 1]);
}

INSTANTIATE_TEST_SUITE_P(BothModes, StatisticsDialog, ::testing::Values(Mode::AI, Mode::MULTI_PLAYER),
                         [](const auto& info) { return bg::ToString(info.param); });

TEST(StatisticsDialogTest, ReadsTheStoreAgainOnlyWhenReopened) {
  TestBoard g({.mode = Mode::AI});
  g.h.step();
  g.ui()->StatisticsDialoge->setActive(true);
  ASSERT_EQ(stats(g)->TotalPlayerWinin_P2->text, "0");
  g.h.prefs->setInt("PLAYER_1AIPW", 1);
  g.h.step();
  EXPECT_EQ(stats(g)->TotalPlayerWinin_P2->text, "0") << "an open dialog does not follow new events";
  // Closing and opening again is what brings the new value in, with no frame in between.
  g.ui()->StatisticsDialoge->setActive(false);
  g.ui()->StatisticsDialoge->setActive(true);
  EXPECT_EQ(stats(g)->TotalPlayerWinin_P2->text, "1");
  EXPECT_EQ(stats(g)->TotalPlayerWinin_P1->text, "0");
}

TEST(StatisticsDialogTest, SwitchingTheModeShowsTheOtherModesCounters) {
  TestBoard g({.mode = Mode::AI});
  g.h.step();
  fillStore(*g.h.prefs);
  g.ui()->StatisticsDialoge->setActive(true);
  ASSERT_EQ(stats(g)->TotalDiceRoll_P1->text, std::to_string(pref(g, "AIAIDR")));
  g.ui()->StatisticsDialoge->setActive(false);
  // The mode is a static that the dialog looks at when it opens, so the scene need not be rebuilt.
  // The dice roll label of P1 goes from 14 (AIAIDR) to 15 (PLAYER_1MULTI_PLAYERDR), and its side
  // image from 0 to 2.
  AppController_BackGammon::gamePlayMode = Mode::MULTI_PLAYER;
  g.ui()->StatisticsDialoge->setActive(true);
  EXPECT_EQ(stats(g)->TotalDiceRoll_P1->text, std::to_string(pref(g, "PLAYER_1MULTI_PLAYERDR")));
  EXPECT_EQ(stats(g)->PlayerI->getComponent<eng::ImageWidget>()->image, stats(g)->PlayerShowSpite[2]);
}

TEST(StatisticsDialogTest, CountsLeftByAnOpeningShowInTheDialog) {
  TestBoard g({.mode = Mode::MULTI_PLAYER});
  g.h.step();
  // The first die belongs to PLAYER_1 and the second to PLAYER_2, so 5 beats 2 and PLAYER_2 wins
  // the opening. The winner's roll counter then stands at 2, and the loser's counters stay at 0.
  rollWith(g, {2, 5});
  g.ui()->StatisticsDialoge->setActive(true);
  EXPECT_EQ(stats(g)->TotalDiceWiningText_P2->text, "1");
  EXPECT_EQ(stats(g)->TotalDiceRoll_P2->text, "2");
  EXPECT_EQ(stats(g)->TotalDiceWiningText_P1->text, "0");
  EXPECT_EQ(stats(g)->TotalDiceRoll_P1->text, "0");
}

}  // namespace

namespace {

TEST(FreshRun, ResetAllStaticsClearsTheCounterKeysAndTheLayoutInstance) {
  testing_support::Harness h;
  bg::PlayerPreManager::PlayerWiningKey = "PLAYER_1AIPW";
  bg::PlayerPreManager::PlayerKillCheckerKey = "AIAIKC";
  bg::PlayerPreManager::PlayerWininDiceKey = "AIAIDW";
  bg::PlayerPreManager::PlayerDiceRollKey = "AIAIDR";
  // Called for its effect on INSTANCE; without it the null check at the end could pass with
  // nothing to clear.
  bg::DataManager::INSTANCE_DataMnager();
  // This one call has to clear the four counter keys too, with no separate call to
  // PlayerPreManager::ResetStatics.
  bg::resetAllStatics();
  EXPECT_EQ(bg::PlayerPreManager::PlayerWiningKey, "");
  EXPECT_EQ(bg::PlayerPreManager::PlayerKillCheckerKey, "");
  EXPECT_EQ(bg::PlayerPreManager::PlayerWininDiceKey, "");
  EXPECT_EQ(bg::PlayerPreManager::PlayerDiceRollKey, "");
  EXPECT_EQ(bg::DataManager::INSTANCE, nullptr);
}

}  // namespace
