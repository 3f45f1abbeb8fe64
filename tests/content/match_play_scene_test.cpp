// Match play in the real game scene on the headless engine, every step a press on the real
// controls: a whole match between two people with a double and a take, a pass that ends the
// game at the cube's value, the computer answering a person's double, a resignation accepted
// or declined (by a person in the dialog, by the computer by its decider), and a single game
// that has none of the match's controls.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/board_reader.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/cube_decider.h"
#include "game/game_play_manager_backgammon.h"
#include "game/kept_game.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/statics.h"
#include "platform/render/animation.h"
#include "platform/render/canvas.h"
#include "support/harness.h"
#include "support/temp_files.h"

namespace {

using App = bg::AppController_BackGammon;
using bg::MatchPlay;
using testing_support::Harness;
using testing_support::TempDir;

constexpr float kStep = 0.1f;

struct MatchScene {
  Harness h;
  TempDir dir;

  // `choice`: the stored match option (0 a single game, 1 three points, ...).
  // `fresh`: false to keep what the test set up before (a kept game to resume).
  MatchScene(App::PlayMode mode, int choice, bool fresh = true) {
    if (fresh) bg::resetAllStatics();
    App::gamePlayMode = mode;
    h.prefs->setInt(MatchPlay::kPrefsKey, choice);
    bg::MatchRecorder::recordsDirectory = dir.sub("records");
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(3);
    h.step(2);
  }
  ~MatchScene() { bg::resetAllStatics(); }

  eng::Node* find(const std::string& name) { return h.engine->findNode(name); }
  bool shown(const std::string& name) {
    eng::Node* n = find(name);
    return n && n->activeInHierarchy();
  }
  bg::GamePlayManager_Backgammon& manager() {
    return *find("GamePlayManager")->getComponent<bg::GamePlayManager_Backgammon>();
  }
  std::string text(const std::string& name) {
    eng::Node* n = find(name);
    auto* label = n ? n->getComponent<eng::TextLabel>() : nullptr;
    return label ? label->text : "";
  }
  bool rolling() { return find("DiceParent_Controller")->getComponent<eng::Animation>()->enabled(); }

  // One press of a player who moves the first marked checker to its first highlighted point,
  // and rolls when nothing is marked. False when there was nothing to press.
  bool playOnePress() {
    for (const char* tag : {"Point_Pipes", "BEAROFF_1", "BEAROFF_2"})
      for (eng::Node* n : h.engine->findNodesWithTag(tag))
        if (auto* p = n->getComponent<bg::Point_Pipes>(); p && p->isPointActivate) {
          h.tapNode(*n);
          return true;
        }
    for (const char* tag : {"PLAYER_1", "PLAYER_2"})
      for (eng::Node* n : h.engine->findNodesWithTag(tag))
        if (auto* c = n->getComponent<bg::Checker>(); c && c->isCheckerActivate && !c->isFlying()) {
          h.tapNode(*n);
          return true;
        }
    if (shown("RollButton") && !rolling()) {
      h.tapNode(*find("RollButton"));
      return true;
    }
    return false;
  }
  // Plays on until the winning dialog shows (or `frames` run out).
  bool playToTheEndOfTheGame(int frames = 40000) {
    for (int i = 0; i < frames; ++i) {
      if (shown("WiningDialoge")) return true;
      if (!playOnePress()) h.step(1, kStep);
    }
    return false;
  }
  // Plays until the side to roll may double (its first chance after the opening roll).
  bool playToTheFirstDouble(int frames = 4000) {
    for (int i = 0; i < frames; ++i) {
      if (shown("DoubleButton")) return true;
      if (!playOnePress()) h.step(1, kStep);
    }
    return false;
  }
  std::string record() {
    std::string all;
    for (const auto& f : std::filesystem::directory_iterator(dir.sub("records"))) all += testing_support::readFile(f.path());
    return all;
  }
};

TEST(MatchScene, AWholeMatchBetweenTwoPeopleWithADoubleAndATakeGoesToTheMatchDialog) {
  MatchScene m(App::PlayMode::MULTI_PLAYER, 3);  // seven points
  ASSERT_TRUE(MatchPlay::InMatch());
  EXPECT_EQ(m.text("CubeText"), "Cube 1");
  EXPECT_EQ(m.text("Name"), "P1 0/7") << "the first plate shows the score and the length";

  ASSERT_TRUE(m.playToTheFirstDouble());
  const int doubler = m.manager().GetCurrentPlayerTurn() == App::PlayerTurn::PLAYER_1 ? 0 : 1;
  m.h.tapNode(*m.find("DoubleButton"));
  ASSERT_TRUE(m.shown("CubeOfferDialog"));
  EXPECT_EQ(m.text("OfferText"), std::string(doubler == 0 ? "Player 1" : "Player 2") + " doubles to 2.");
  EXPECT_FALSE(m.shown("RollButton")) << "no roll while the double is answered";
  m.h.tapNode(*m.find("TakeButton"));
  EXPECT_FALSE(m.shown("CubeOfferDialog"));
  EXPECT_EQ(MatchPlay::state.cube, 2);
  EXPECT_EQ(MatchPlay::state.owner, 1 - doubler);
  EXPECT_EQ(m.text("CubeText"), std::string("Cube 2: ") + (doubler == 0 ? "P2" : "P1"));
  EXPECT_TRUE(m.shown("RollButton")) << "the doubler rolls on";
  // The move line still shows the last roll, the other side's, named as its plate names it
  // without the score: the double and the take are no turn of their own.
  const std::string moved = m.text("LastTurnText");
  EXPECT_EQ(moved.rfind(std::string(doubler == 0 ? "P2" : "P1") + ": ", 0), 0u) << moved;
  EXPECT_FALSE(m.shown("DoubleButton")) << "the cube is the taker's now";

  // Game by game to the match's end: each game at least doubles the cube's worth in game 1.
  std::vector<int> before{0, 0};
  std::vector<std::string> scoreLines;  // each game's names line as the match file should have it
  int games = 0;
  while (!MatchPlay::state.over && games < 20) {
    std::string names = " Player1 : " + std::to_string(before[0]);
    names.resize(33, ' ');
    scoreLines.push_back("\n Game " + std::to_string(games + 1) + "\n" + names + "Player2 : " + std::to_string(before[1]) + "\n");
    ASSERT_TRUE(m.playToTheEndOfTheGame()) << "game " << games + 1 << " did not end";
    ++games;
    const auto& score = MatchPlay::state.score;
    const int won = score[0] + score[1] - before[0] - before[1];
    EXPECT_GE(won, games == 1 ? 2 : 1);
    EXPECT_NE(m.text("MatchLine").find(" to 7"), std::string::npos) << m.text("MatchLine");
    before = {score[0], score[1]};
    if (MatchPlay::state.over) break;
    EXPECT_FALSE(m.shown("MatchEndDialog"));
    m.h.tapNode(*m.find("ReplayButton"));
    m.h.step(2);
    EXPECT_EQ(MatchPlay::state.cube, 1) << "a new game starts with the cube in the middle";
  }
  ASSERT_TRUE(MatchPlay::state.over);
  ASSERT_TRUE(m.shown("MatchEndDialog"));
  const int winner = MatchPlay::state.winner;
  EXPECT_GE(MatchPlay::state.score[static_cast<std::size_t>(winner)], 7);
  EXPECT_EQ(m.text("MatchEndText").rfind(std::string(winner == 0 ? "Player 1" : "Player 2") + " wins the match ", 0), 0u)
      << m.text("MatchEndText");
  EXPECT_EQ(m.h.prefs->getInt(winner == 0 ? "PLAYER_1MULTI_PLAYERMW" : "PLAYER_2MULTI_PLAYERMW"), 1);
  EXPECT_EQ(m.h.prefs->getInt(winner == 0 ? "PLAYER_2MULTI_PLAYERMW" : "PLAYER_1MULTI_PLAYERMW"), 0);

  const std::string rec = m.record();
  EXPECT_NE(rec.find("\n 7 point match\n"), std::string::npos);
  EXPECT_NE(rec.find("Doubles => 2"), std::string::npos);
  EXPECT_NE(rec.find(" Takes"), std::string::npos);
  EXPECT_NE(rec.find("\n Game " + std::to_string(games) + "\n"), std::string::npos);
  EXPECT_EQ(rec.find("\n Game " + std::to_string(games + 1) + "\n"), std::string::npos);
  EXPECT_GT(games, 1);
  for (const std::string& line : scoreLines) EXPECT_NE(rec.find(line), std::string::npos) << line << rec;

  // "New match" starts again from 0-0.
  m.h.tapNode(*m.find("NewMatchButton"));
  m.h.step(2);
  EXPECT_FALSE(MatchPlay::state.over);
  EXPECT_EQ(MatchPlay::state.score[0] + MatchPlay::state.score[1], 0);
  EXPECT_EQ(m.text("Name"), "P1 0/7");
}

TEST(MatchScene, APassEndsTheGameAtTheCubesValueAndCountsTheGameWon) {
  MatchScene m(App::PlayMode::MULTI_PLAYER, 2);  // five points
  ASSERT_TRUE(m.playToTheFirstDouble());
  const int doubler = m.manager().GetCurrentPlayerTurn() == App::PlayerTurn::PLAYER_1 ? 0 : 1;
  // The key D doubles as the control does; a second D while the offer is open does nothing.
  for (int i = 0; i < 2; ++i) {
    m.h.engine->input().pushKey(eng::Key::D, false);
    m.h.step();
  }
  ASSERT_TRUE(m.shown("CubeOfferDialog"));
  EXPECT_EQ(MatchPlay::state.cube, 1);
  m.h.tapNode(*m.find("PassButton"));
  ASSERT_TRUE(m.shown("WiningDialoge"));
  EXPECT_EQ(MatchPlay::state.score[static_cast<std::size_t>(doubler)], 1);
  const std::string who = doubler == 0 ? "Player 1" : "Player 2";
  const std::string passer = doubler == 0 ? "Player 2" : "Player 1";
  EXPECT_EQ(m.text("MatchLine"), passer + " passes: " + who + " wins 1 point, 1\u20130 to 5");
  EXPECT_EQ(m.text("WiningText"), who + " Win.!") << "the winning dialog's own text stays";
  EXPECT_EQ(m.h.prefs->getInt(doubler == 0 ? "PLAYER_1MULTI_PLAYERPW" : "PLAYER_2MULTI_PLAYERPW"), 1);
  EXPECT_FALSE(m.shown("RollButton"));
  const std::string rec = m.record();
  EXPECT_NE(rec.find(" Drops"), std::string::npos) << rec;
  EXPECT_NE(rec.find("Wins 1 point"), std::string::npos) << rec;
}

TEST(MatchScene, TheComputerAnswersAPersonsDoubleAndThePersonRollsOn) {
  MatchScene m(App::PlayMode::AI, 3);  // seven points
  for (int i = 0; i < 4000 && !(m.shown("DoubleButton") && m.manager().GetCurrentPlayerTurn() == App::PlayerTurn::PLAYER_1); ++i)
    if (!m.playOnePress()) m.h.step(1, kStep);
  ASSERT_TRUE(m.shown("DoubleButton"));
  m.h.tapNode(*m.find("DoubleButton"));
  EXPECT_FALSE(m.shown("CubeOfferDialog")) << "the computer decides by itself";
  if (m.shown("WiningDialoge")) {
    EXPECT_EQ(MatchPlay::state.score[0], 1) << "a pass gives the person the cube's value";
  } else {
    EXPECT_EQ(MatchPlay::state.cube, 2);
    EXPECT_EQ(m.text("CubeText"), "Cube 2: CPU");
    EXPECT_TRUE(m.shown("RollButton"));
  }
}

TEST(MatchScene, AResignationOfAGammonAcceptedInTheDialogEndsTheGameAtTwiceTheCube) {
  MatchScene m(App::PlayMode::MULTI_PLAYER, 3);  // seven points
  ASSERT_TRUE(m.playToTheFirstDouble());
  const int resigner = m.manager().GetCurrentPlayerTurn() == App::PlayerTurn::PLAYER_1 ? 0 : 1;
  const int winner = 1 - resigner;
  // As if the side to roll had taken a double earlier: the cube at 2, its own.
  MatchPlay::Doubled(MatchPlay::state, resigner);
  ASSERT_TRUE(m.shown("ResignButton"));
  m.h.tapNode(*m.find("ResignButton"));
  ASSERT_TRUE(m.shown("ResignDialog"));
  EXPECT_EQ(m.text("ResignText"), "Resign: a single game 2 points, a gammon 4 points, a backgammon 6 points.");
  EXPECT_FALSE(m.shown("RollButton")) << "no roll while the choice is open";
  EXPECT_FALSE(m.shown("DoubleButton"));
  m.h.tapNode(*m.find("ResignCancelButton"));
  EXPECT_FALSE(m.shown("ResignDialog"));
  EXPECT_TRUE(m.shown("RollButton")) << "Cancel gives the roll back";

  m.h.tapNode(*m.find("ResignButton"));
  m.h.tapNode(*m.find("ResignGammonButton"));
  EXPECT_FALSE(m.shown("ResignDialog"));
  ASSERT_TRUE(m.shown("ResignOfferDialog")) << "the other person answers";
  EXPECT_EQ(m.text("ResignOfferText"),
            std::string(resigner == 0 ? "Player 1" : "Player 2") + " resigns a gammon: 4 points.");
  EXPECT_FALSE(m.shown("RollButton"));
  m.h.tapNode(*m.find("AcceptButton"));
  m.h.step(2);
  EXPECT_FALSE(m.shown("ResignOfferDialog"));
  EXPECT_TRUE(m.shown("WiningDialoge"));
  EXPECT_EQ(MatchPlay::state.score[static_cast<std::size_t>(winner)], 4);
  EXPECT_EQ(MatchPlay::state.score[static_cast<std::size_t>(resigner)], 0);
  EXPECT_EQ(m.text("MatchLine"), std::string(resigner == 0 ? "Player 1 resigns a gammon: Player 2"
                                                           : "Player 2 resigns a gammon: Player 1") +
                                     " wins 4 points, 4\u20130 to 7");
  EXPECT_FALSE(m.shown("ResignButton"));
  // The match file has the game won for those points.
  const std::string record = m.record();
  EXPECT_NE(record.find("Wins 4 points"), std::string::npos) << record;
}

TEST(MatchScene, AResignationDeclinedInTheDialogLetsTheResignerRollOn) {
  MatchScene m(App::PlayMode::MULTI_PLAYER, 1);  // three points
  ASSERT_TRUE(m.playToTheFirstDouble());
  const auto turn = m.manager().GetCurrentPlayerTurn();
  m.h.tapNode(*m.find("ResignButton"));
  m.h.tapNode(*m.find("ResignBackgammonButton"));
  ASSERT_TRUE(m.shown("ResignOfferDialog"));
  EXPECT_FALSE(m.shown("DoubleButton")) << "no double while a resignation is answered";
  m.h.tapNode(*m.find("DeclineButton"));
  EXPECT_FALSE(m.shown("ResignOfferDialog"));
  EXPECT_FALSE(m.shown("WiningDialoge"));
  EXPECT_EQ(MatchPlay::state.score, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(m.manager().GetCurrentPlayerTurn(), turn);
  EXPECT_TRUE(m.shown("RollButton"));
  EXPECT_TRUE(m.shown("DoubleButton")) << "the side may still double before its roll";
  m.h.tapNode(*m.find("RollButton"));
  m.h.step(30, kStep);
  EXPECT_FALSE(m.shown("ResignButton")) << "no resigning once the dice are rolled";
}

TEST(MatchScene, TheComputerAcceptsASingleGameNearTheOpening) {
  MatchScene m(App::PlayMode::AI, 3);
  // The person's first turn to roll after the opening.
  for (int i = 0; i < 4000 && !(m.shown("ResignButton")); ++i)
    if (!m.playOnePress()) m.h.step(1, kStep);
  ASSERT_TRUE(m.shown("ResignButton"));
  EXPECT_EQ(m.manager().GetCurrentPlayerTurn(), App::PlayerTurn::PLAYER_1);
  // Near the opening a single game is worth more to the computer than playing on: accepted.
  // The key R opens the choice as the control does; a second R while it is open does nothing.
  for (int i = 0; i < 2; ++i) {
    m.h.engine->input().pushKey(eng::Key::R, false);
    m.h.step();
  }
  ASSERT_TRUE(m.shown("ResignDialog"));
  m.h.tapNode(*m.find("ResignSingleButton"));
  m.h.step(2);
  EXPECT_FALSE(m.shown("ResignDialog"));
  EXPECT_TRUE(m.shown("WiningDialoge"));
  EXPECT_EQ(MatchPlay::state.score, (std::array<int, 2>{0, 1}));
  EXPECT_EQ(m.text("MatchLine"), "You resign: the computer wins 1 point, 1\u20130 to 7");
}

// A game of a match taken up where the computer is sure of a gammon (the person's fifteen
// checkers on its midpoint against the computer's last three): a single game is declined, and
// the choice stays open for more; a gammon is accepted.
TEST(MatchScene, TheComputerDeclinesASingleGameWhenAGammonIsSureAndAcceptsTheGammon) {
  bg::resetAllStatics();
  TempDir kept;
  bg::KeptGame::directory = kept.path.string();
  bg::KeptGame::State state;
  state.mode = App::PlayMode::AI;
  state.turn = App::PlayerTurn::PLAYER_1;
  state.position = bg::BoardPosition::FromText("0:13x15 1:1x3 1:offx12");
  bg::MatchState match;
  match.length = 7;
  match.games = 1;
  state.match = match;
  ASSERT_TRUE(bg::KeptGame::Save(state));
  App::gamePlayMode = App::PlayMode::AI;
  bg::KeptGame::resumeRequested = true;
  MatchScene m(App::PlayMode::AI, 0, false);
  ASSERT_TRUE(MatchPlay::InMatch());
  ASSERT_TRUE(m.shown("ResignButton"));
  m.h.tapNode(*m.find("ResignButton"));
  m.h.tapNode(*m.find("ResignSingleButton"));
  m.h.step(2);
  EXPECT_TRUE(m.shown("ResignDialog")) << "declined: the choice stays open";
  EXPECT_EQ(m.text("ResignText"), "The computer declines a single game. Offer more, or play on.");
  EXPECT_FALSE(m.shown("WiningDialoge"));
  m.h.tapNode(*m.find("ResignGammonButton"));
  m.h.step(2);
  EXPECT_FALSE(m.shown("ResignDialog"));
  EXPECT_TRUE(m.shown("WiningDialoge"));
  EXPECT_EQ(MatchPlay::state.score, (std::array<int, 2>{0, 2}));
}

TEST(MatchScene, ASingleGameHasNoCubeNoScoreAndNoMatchDialogs) {
  MatchScene m(App::PlayMode::AI, 0);
  EXPECT_FALSE(MatchPlay::InMatch());
  for (const char* name : {"DoubleButton", "CubeText", "CubeOfferDialog", "MatchEndDialog", "MatchLine",
                           "ResignButton", "ResignDialog", "ResignOfferDialog"})
    EXPECT_EQ(m.find(name), nullptr) << name;
  EXPECT_EQ(m.text("Name"), "Me");
}

// Before the roll of a person who may double, the hint names the cube action alone, as the
// strong player's cube judgement gives it; it goes once the person rolls.
TEST(MatchScene, TheHintBeforeARollThatMayBeDoubledIsTheCubeAction) {
  MatchScene m(App::PlayMode::MULTI_PLAYER, 3);
  ASSERT_TRUE(m.playToTheFirstDouble());
  const int side = m.manager().GetCurrentPlayerTurn() == App::PlayerTurn::PLAYER_1 ? 0 : 1;
  const bg::BoardPosition board =
      bg::BoardReader::ReadForRules(*m.find("PipeController")->getComponent<bg::Pipe_PointsController>(),
                                    m.find("CheckersController")->getComponent<bg::CheckerController>());
  const bg::CubefulDecider judge;
  const std::string expected =
      std::string("Hint: ") + bg::CubefulDecider::ActionText(judge.Judge(board, side, MatchPlay::state).action);
  m.h.tapNode(*m.find("HintButton"));
  m.h.step();
  eng::Node* line = m.find("HintMarks")->findChild("HintLine");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getComponent<eng::TextLabel>()->text, expected);
  EXPECT_EQ(m.find("HintMarks")->findChild("HintChecker"), nullptr) << "no checker to mark before the roll";
  m.h.tapNode(*m.find("RollButton"));
  m.h.step(3, kStep);
  EXPECT_EQ(m.find("HintMarks")->findChild("HintLine"), nullptr) << "the cube line goes with the roll";
}

}  // namespace
