// Turn flow: the opening roll deciding who starts, turn switching in both modes, the "DW" and
// "DR" counters, and giving up used dice values.

#include <gtest/gtest.h>

#include "game/turns_scene.h"

namespace {

using bg::AppController_BackGammon;
using Mode = AppController_BackGammon::PlayMode;
using Turn = AppController_BackGammon::PlayerTurn;
using turns_test::GameHarness;

const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Runs the scene's start and the opening roll with these dice (AI mode rolls by itself).
void playOpening(GameHarness& g, const std::vector<int>& dice) {
  g.h.step();
  if (AppController_BackGammon::gamePlayMode == Mode::AI) {
    g.h.advance(1.0f);
    ASSERT_TRUE(g.animationRunning()) << "the opening roll against the computer starts by itself";
  } else {
    g.r.dice->RollThe_Dice();
  }
  g.finishRollWith(dice);
}

struct OpeningCase {
  const char* name;
  Mode mode;
  std::vector<int> dice;
  Turn starter;
  const char* tossText;
  const char* dwKey;
  const char* drKey;
  int drGrowth;
  const char* loserDrKey;
};

class OpeningRoll : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningRoll, HigherDieStartsAndPlaysBothValues) {
  const OpeningCase& c = GetParam();
  GameHarness g(c.mode);
  playOpening(g, c.dice);

  EXPECT_EQ(g.r.manager->GetCurrentPlayerTurn(), c.starter);
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), c.dice);
  EXPECT_EQ(g.diceValues()[0], c.dice[0]) << "die one is side one's";
  EXPECT_EQ(g.diceValues()[1], c.dice[1]);
  EXPECT_TRUE(g.r.tossDialog->activeSelf());
  EXPECT_EQ(g.r.tossLabel->text, c.tossText);
  EXPECT_EQ(g.pref(c.dwKey), 1);
  EXPECT_EQ(g.pref(c.drKey), c.drGrowth);
  EXPECT_EQ(g.pref(c.loserDrKey), 0);
  // The starter's indicator is lit and marked, the other greyed.
  const bool sideOne = c.starter == Turn::PLAYER_1;
  eng::Node* lit = sideOne ? g.r.player1Turn : g.r.player2Turn;
  eng::Node* dim = sideOne ? g.r.player2Turn : g.r.player1Turn;
  EXPECT_EQ(lit->getComponent<eng::ImageWidget>()->color, kWhite);
  EXPECT_EQ(dim->getComponent<eng::ImageWidget>()->color, kGrey);
  EXPECT_TRUE(lit->child(1)->activeSelf());
  EXPECT_FALSE(dim->child(1)->activeSelf());
  // The winner plays the opening values: no further roll is started, the button is gone.
  EXPECT_FALSE(g.animationRunning());
  EXPECT_FALSE(g.r.rollButton->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Examples, OpeningRoll,
    ::testing::Values(
        OpeningCase{"Multi2v5", Mode::MULTI_PLAYER, {2, 5}, Turn::PLAYER_2, "PLAYER_2 Win Toss ",
                    "PLAYER_2MULTI_PLAYERDW", "PLAYER_2MULTI_PLAYERDR", 2, "PLAYER_1MULTI_PLAYERDR"},
        OpeningCase{"Multi5v2", Mode::MULTI_PLAYER, {5, 2}, Turn::PLAYER_1, "PLAYER_1 Win Toss ",
                    "PLAYER_1MULTI_PLAYERDW", "PLAYER_1MULTI_PLAYERDR", 1, "PLAYER_2MULTI_PLAYERDR"},
        OpeningCase{"Ai6v1", Mode::AI, {6, 1}, Turn::PLAYER_1, "PLAYER_1 Win Toss ", "PLAYER_1AIDW",
                    "PLAYER_1AIDR", 1, "AIAIDR"},
        OpeningCase{"Ai1v6", Mode::AI, {1, 6}, Turn::AI, "AI Win Toss ", "AIAIDW", "AIAIDR", 2, "PLAYER_1AIDR"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpeningRollTest, EqualDiceAreDrawnAgainUntilTheyDiffer) {
  GameHarness g(Mode::MULTI_PLAYER);
  g.h.step();
  g.r.dice->RollThe_Dice();
  // A seed whose first draw is 4 and 4; what follows it decides the opening.
  const std::uint64_t seed = turns_test::seedForDice({4, 4});
  eng::Random sim(seed);
  int a = sim.uniformInt(1, 6), b = sim.uniformInt(1, 6);
  ASSERT_EQ(a, b);
  while (a == b) {
    a = sim.uniformInt(1, 6);
    b = sim.uniformInt(1, 6);
  }
  g.h.random.seed(seed);
  while (g.animationRunning()) g.h.step();

  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), (std::vector<int>{a, b}));
  EXPECT_EQ(g.diceValues()[0], a);
  EXPECT_EQ(g.diceValues()[1], b);
  EXPECT_EQ(g.pref(a > b ? "PLAYER_1MULTI_PLAYERDW" : "PLAYER_2MULTI_PLAYERDW"), 1);
}

TEST(OpeningRollTest, TwoPlayersWaitForTheRollButton) {
  GameHarness g(Mode::MULTI_PLAYER);
  g.h.step();
  EXPECT_TRUE(g.r.rollButton->activeSelf());
  g.h.advance(3.0f);
  EXPECT_FALSE(g.animationRunning());
  EXPECT_TRUE(g.r.manager->GetCurrentDiceNumbers().empty());
  EXPECT_EQ(g.pref("PLAYER_1MULTI_PLAYERDR"), 0) << "the indicators are not touched before the roll";
}

TEST(OpeningRollTest, PressBeforeTheAutomaticRollDoesNotRollTheOpeningTwice) {
  GameHarness g(Mode::AI);
  g.h.step();
  g.r.dice->RollThe_Dice();  // the player presses before the 1 s automatic roll
  g.finishRollWith({6, 1});
  ASSERT_EQ(g.r.manager->GetCurrentDiceNumbers(), (std::vector<int>{6, 1}));
  g.h.advance(1.0f);
  EXPECT_FALSE(g.animationRunning());
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), (std::vector<int>{6, 1}));
  EXPECT_EQ(g.pref("PLAYER_1AIDW") + g.pref("AIAIDW"), 1);
}

TEST(TurnSwitch, TwoPlayersAlternateAndEachPressesForTheirRoll) {
  GameHarness g(Mode::MULTI_PLAYER);
  playOpening(g, {2, 5});
  ASSERT_EQ(g.r.manager->GetCurrentPlayerTurn(), Turn::PLAYER_2);

  g.r.manager->StartTurn();
  EXPECT_EQ(g.r.manager->GetCurrentPlayerTurn(), Turn::PLAYER_1);
  EXPECT_TRUE(g.r.rollButton->activeSelf());
  EXPECT_FALSE(g.animationRunning());
  EXPECT_EQ(g.diceShown(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(g.r.player1Turn->getComponent<eng::ImageWidget>()->color, kWhite);
  EXPECT_EQ(g.pref("PLAYER_1MULTI_PLAYERDR"), 1);

  g.rollWith({3, 4});
  EXPECT_EQ(g.pref("PLAYER_1MULTI_PLAYERDR"), 2) << "an ordinary turn adds 2";
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), (std::vector<int>{3, 4}));

  g.r.manager->StartTurn();
  EXPECT_EQ(g.r.manager->GetCurrentPlayerTurn(), Turn::PLAYER_2);
  EXPECT_FALSE(g.animationRunning());
  EXPECT_EQ(g.pref("PLAYER_2MULTI_PLAYERDR"), 3);
  EXPECT_EQ(g.pref("PLAYER_1MULTI_PLAYERDW"), 0);
  EXPECT_EQ(g.pref("PLAYER_2MULTI_PLAYERDW"), 1) << "only the opening roll counts as won";
}

TEST(TurnSwitch, ComputerRollsByItselfAndHandsBackToTheButton) {
  GameHarness g(Mode::AI);
  playOpening(g, {6, 1});
  ASSERT_EQ(g.r.manager->GetCurrentPlayerTurn(), Turn::PLAYER_1);
  EXPECT_EQ(g.pref("PLAYER_1AIDR"), 1);

  g.r.manager->StartTurn();
  EXPECT_EQ(g.r.manager->GetCurrentPlayerTurn(), Turn::AI);
  EXPECT_TRUE(g.animationRunning()) << "the computer's roll starts without a press";
  EXPECT_EQ(g.pref("AIAIDR"), 1);

  // The computer plays its two values by itself; the turn then comes back to the person.
  g.finishRollWith({3, 2});
  EXPECT_EQ(g.pref("AIAIDR"), 2);
  for (int i = 0; i < 600 && g.r.manager->GetCurrentPlayerTurn() == Turn::AI; ++i) g.h.step();
  ASSERT_EQ(g.r.manager->GetCurrentPlayerTurn(), Turn::PLAYER_1);
  EXPECT_TRUE(g.r.manager->GetCurrentDiceNumbers().empty());
  EXPECT_EQ(g.pref("PLAYER_1AIDR"), 2);

  g.h.advance(2.0f);
  EXPECT_FALSE(g.animationRunning()) << "the person's roll waits for the button";
  EXPECT_TRUE(g.r.rollButton->activeSelf());

  g.rollWith({5, 3});
  EXPECT_EQ(g.pref("PLAYER_1AIDR"), 3);
  EXPECT_EQ(g.pref("AIAIDR"), 2);
  EXPECT_EQ(g.pref("PLAYER_1AIDW"), 1);
  EXPECT_EQ(g.pref("AIAIDW"), 0);
  for (const char* key : {"PLAYER_1MULTI_PLAYERDR", "PLAYER_2MULTI_PLAYERDR", "PLAYER_1MULTI_PLAYERDW",
                          "PLAYER_2MULTI_PLAYERDW", "PLAYER_2AIDR", "AIMULTI_PLAYERDR"})
    EXPECT_FALSE(g.h.prefs->hasKey(key)) << key;
}

TEST(TurnSwitch, ComputerWinningTheOpeningMovesWithoutAnotherRoll) {
  GameHarness g(Mode::AI);
  playOpening(g, {1, 6});
  ASSERT_EQ(g.r.manager->GetCurrentPlayerTurn(), Turn::AI);
  // Its first move follows half a second after the marking: one value is used, one die hidden.
  g.h.advance(0.4f);
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers().size(), 2u);
  g.h.advance(0.2f);
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers().size(), 1u);
  EXPECT_FALSE(g.animationRunning());
}

struct RemoveCase {
  const char* name;
  std::vector<int> roll;  // the ordinary roll (two values; equal ones give a double)
  int used;
  std::vector<int> left;
  std::vector<bool> shown;
};

class RemoveDice : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveDice, UsedValueLeavesAndOneDieHides) {
  const RemoveCase& c = GetParam();
  GameHarness g(Mode::MULTI_PLAYER);
  playOpening(g, {2, 5});
  g.r.manager->StartTurn();
  g.rollWith(c.roll);
  g.r.manager->RemoveDiceNumberUsed(c.used);
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), c.left);
  EXPECT_EQ(g.diceShown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RemoveDice,
    ::testing::Values(RemoveCase{"FourOfADouble", {4, 4}, 4, {4, 4, 4}, {false, true, true, true}},
                      RemoveCase{"SecondOfTwo", {5, 2}, 2, {5}, {true, false, false, false}},
                      RemoveCase{"FirstOfTwo", {5, 2}, 5, {2}, {false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoveDiceTest, ADoubleIsUsedUpDieByDie) {
  GameHarness g(Mode::MULTI_PLAYER);
  playOpening(g, {2, 5});
  g.r.manager->StartTurn();
  g.rollWith({6, 6});
  const std::vector<std::vector<bool>> shown{
      {false, true, true, true}, {false, false, true, true}, {false, false, false, true}, {false, false, false, false}};
  for (std::size_t i = 0; i < 4; ++i) {
    g.r.manager->RemoveDiceNumberUsed(6);
    EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers().size(), 3 - i);
    EXPECT_EQ(g.diceShown(), shown[i]) << "after " << i + 1 << " values";
  }
}

TEST(RehighlightTest, DoesNothingBeforeTheFirstRoll) {
  GameHarness g(Mode::MULTI_PLAYER);
  g.h.step();
  g.r.manager->checkerHilightAfterClickAnyWhereWhenClickLeftOnChcker();
  for (eng::Node* p : g.r.points)
    for (std::size_t i = 0; i < p->childCount(); ++i)
      EXPECT_FALSE(p->child(i)->getComponent<bg::Checker>()->isCheckerActivate);
}

TEST(RehighlightTest, MarksTheCurrentSideAgainAndSwitchesOffPoints) {
  GameHarness g(Mode::MULTI_PLAYER);
  playOpening(g, {5, 2});
  ASSERT_EQ(g.r.manager->GetCurrentPlayerTurn(), Turn::PLAYER_1);
  eng::Node* top = g.r.points[0]->child(1);
  ASSERT_TRUE(top->getComponent<bg::Checker>()->isCheckerActivate);
  top->getComponent<bg::Checker>()->ClickChecker();
  ASSERT_FALSE(g.r.pipes->highlight_Activated_PipePointsList.empty());
  ASSERT_FALSE(top->getComponent<bg::Checker>()->isCheckerActivate);

  g.r.manager->checkerHilightAfterClickAnyWhereWhenClickLeftOnChcker();
  EXPECT_TRUE(top->getComponent<bg::Checker>()->isCheckerActivate);
  for (eng::Node* p : g.r.pipes->highlight_Activated_PipePointsList)
    EXPECT_FALSE(p->getComponent<bg::Point_Pipes>()->isPointActivate);
}

TEST(ClickFlag, IsclickAnyWareFalseClearsIt) {
  GameHarness g(Mode::MULTI_PLAYER);
  g.h.step();
  g.r.manager->isAnyWhereClick = true;
  g.r.manager->IsclickAny_WareFalse();
  EXPECT_FALSE(g.r.manager->isAnyWhereClick);
}

}  // namespace
