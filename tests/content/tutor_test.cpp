// The tutor on the real game scene, played through the controls: with "Confirm moves" and the
// tutor on, Done after a turn that loses more than 0.08 opens the dialog naming it and the better
// play; Undo there takes the whole turn back, Keep goes on as Done; a good turn's Done goes on at
// once. With the tutor off, or "Confirm moves" off, nothing of it happens. Also the threshold
// and the words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/board_reader.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/game_play_manager_backgammon.h"
#include "game/game_review.h"
#include "game/match_record.h"
#include "game/match_recorder.h"
#include "game/pipe_points_controller.h"
#include "game/play_ranking.h"
#include "game/point_pipes.h"
#include "game/rules_option.h"
#include "game/scene_index.h"
#include "game/sides.h"
#include "game/tutor.h"
#include "platform/render/graphics.h"
#include "support/real_scenes.h"

namespace {

using App = bg::AppController_BackGammon;

struct Tutored : testing_support::RealScenes {
  Tutored(bool confirm, bool tutor) {
    App::gamePlayMode = App::PlayMode::MULTI_PLAYER;
    h.prefs->setInt("Accepted", 1);
    h.prefs->setInt(bg::GamePlayManager_Backgammon::kConfirmMovesKey, confirm ? 1 : 0);
    h.prefs->setInt(bg::Tutor::kPrefsKey, tutor ? 1 : 0);
    h.random.seed(7);
    h.engine->loadScene(bg::SceneIndex::Game);
    h.step(60);
  }
  bg::GamePlayManager_Backgammon& gm() { return *node("GamePlayManager").getComponent<bg::GamePlayManager_Backgammon>(); }
  bg::Pipe_PointsController& pipes() { return *node("PipeController").getComponent<bg::Pipe_PointsController>(); }
  bg::CheckerController& checkers() { return *node("CheckersController").getComponent<bg::CheckerController>(); }
  bool shows(const char* name) {
    eng::Node* n = h.engine->findNode(name);
    return n && n->activeInHierarchy();
  }
  int side() { return bg::IsSideOneTurn(gm().GetCurrentPlayerTurn()) ? 0 : 1; }
  bg::BoardPosition board() { return bg::BoardReader::ReadForRules(pipes(), &checkers()); }
  bg::MoveGenerator::Dice dice() { return bg::MoveGenerator::Dice::Of(gm().GetCurrentDiceNumbers()); }
  void settle() { h.advance(1.6f); }

  // Rolls until a side has its values to play.
  void rollToAMove() {
    for (int i = 0; i < 20 && gm().GetCurrentDiceNumbers().empty(); ++i) {
      if (shows("RollButton")) {
        h.tapNode(node("RollButton"));
        h.advance(1.2f);
      }
      if (eng::Node* ok = h.engine->findNode("OkButton"); ok && ok->activeInHierarchy()) {
        h.tapNode(*ok);
        h.step(20);
      }
      h.step();
    }
  }
  // A whole play through the presses: each checker from the top of its point, to its point or
  // tray.
  void play(const std::vector<bg::MoveGenerator::Move>& moves) {
    const int s = side();
    for (const auto& m : moves) {
      eng::Node* from = m.from == bg::BoardPosition::kBar
                            ? (s == 0 ? checkers().KILLEDCHECKER_OFPLAYER1 : checkers().KILLEDCHECKER_OFPLAYER2).front()
                            : pipes().all_Pipes.at(static_cast<std::size_t>(bg::BoardReader::BoardId(s, m.from)));
      eng::Node* checker = m.from == bg::BoardPosition::kBar ? from : from->child(from->childCount() - 1);
      eng::Node* to = m.to == bg::BoardPosition::kOff
                          ? (s == 0 ? pipes().player1BearOffBoard : pipes().player2BearOffBoard)
                          : pipes().all_Pipes.at(static_cast<std::size_t>(bg::BoardReader::BoardId(s, m.to)));
      h.tapNode(*checker);
      h.step();
      h.tapNode(*to);
      settle();
    }
  }
  // The roll's plays as the tutor ranks them, best first, and the worst's loss.
  std::vector<bg::RankedPlay> plays() {
    return bg::RankPlaysAhead(board(), side(), dice(), bg::RulesOption::current, 8);
  }
  std::string text() { return node("TutorText").getComponent<eng::TextLabel>()->text; }
};

TEST(Tutor, NamesAMoveThatLosesMoreThanTheThresholdAndItsUndoTakesTheTurnBack) {
  Tutored t(true, true);
  t.rollToAMove();
  const int side = t.side();
  const bg::BoardPosition start = t.board();
  const auto plays = t.plays();
  ASSERT_GE(plays.size(), 3u);
  const bg::RankedPlay& worst = plays.back();
  ASSERT_GT(plays.front().equity - worst.equity, 0.3) << "the roll has a clear blunder to play";
  t.play(worst.moves);
  ASSERT_TRUE(t.shows("DoneButton"));
  EXPECT_FALSE(t.shows("TutorDialoge"));

  t.h.tapNode(t.node("DoneButton"));
  t.h.step(20);
  ASSERT_TRUE(t.shows("TutorDialoge")) << "Done waits for the tutor's word";
  EXPECT_EQ(t.side(), side) << "the turn has not passed";
  const std::string played = bg::MatchRecord::MovesText(bg::PlayMoves(start, side, worst.moves));
  EXPECT_NE(t.text().find("Your move " + played + " loses "), std::string::npos) << t.text();
  EXPECT_NE(t.text().find("Better: "), std::string::npos) << t.text();

  t.h.tapNode(t.node("TutorUndoButton"));
  t.h.step(20);
  EXPECT_FALSE(t.shows("TutorDialoge"));
  EXPECT_TRUE(t.board() == start) << "the whole turn is taken back";
  EXPECT_TRUE(bg::MatchRecorder::CurrentGame().turns.back().moves.empty());
  EXPECT_EQ(t.side(), side);
  EXPECT_FALSE(t.shows("DoneButton"));

  // The roll played well this time: Done goes on at once.
  const auto again = t.plays();
  t.play(again.front().moves);
  ASSERT_TRUE(t.shows("DoneButton"));
  t.h.tapNode(t.node("DoneButton"));
  t.h.step(20);
  EXPECT_FALSE(t.shows("TutorDialoge")) << "a good move is not named: " << t.text();
  EXPECT_NE(t.side(), side) << "the turn has passed";
}

TEST(Tutor, KeepGoesOnWithTheMoveAsDoneDoes) {
  Tutored t(true, true);
  t.rollToAMove();
  const int side = t.side();
  const auto plays = t.plays();
  ASSERT_GE(plays.size(), 3u);
  t.play(plays.back().moves);
  const bg::BoardPosition after = t.board();
  t.h.engine->input().pushKey(eng::Key::Space);  // Done by the key goes the same way
  t.h.step(20);
  ASSERT_TRUE(t.shows("TutorDialoge"));
  t.h.tapNode(t.node("TutorKeepButton"));
  t.h.step(20);
  EXPECT_FALSE(t.shows("TutorDialoge"));
  EXPECT_NE(t.side(), side) << "the turn has passed";
  EXPECT_TRUE(t.board() == after) << "with the move kept";
}

// The same blunder where the tutor must stay silent.
TEST(Tutor, DoesNothingWhenOffOrWithoutConfirmMoves) {
  struct Case {
    const char* name;
    bool confirm, tutor;
  };
  for (const Case& c : {Case{"tutor off", true, false}, Case{"confirm moves off", false, true}}) {
    Tutored t(c.confirm, c.tutor);
    t.rollToAMove();
    const int side = t.side();
    const auto plays = t.plays();
    ASSERT_GE(plays.size(), 3u) << c.name;
    t.play(plays.back().moves);
    if (c.confirm) {
      ASSERT_TRUE(t.shows("DoneButton")) << c.name;
      t.h.tapNode(t.node("DoneButton"));
    }
    t.h.step(20);
    EXPECT_FALSE(t.shows("TutorDialoge")) << c.name;
    EXPECT_NE(t.side(), side) << c.name << ": the turn has passed";
  }
}

TEST(Tutor, NamesOnlyAnUnforcedMoveThatLosesMoreThanPointZeroEight) {
  struct Case {
    double lost;
    int choices;
    bool named;
  };
  const Case cases[] = {{0.0, 10, false}, {0.08, 10, false}, {0.0801, 10, true}, {0.5, 10, true}, {0.5, 1, false}};
  for (const Case& c : cases) {
    bg::GameReview::Move m;
    m.equityLost = c.lost;
    m.choices = c.choices;
    EXPECT_EQ(bg::Tutor::Names(m), c.named) << c.lost << " with " << c.choices << " plays";
  }
  bg::GameReview::Move m;
  m.played = {{13, 7, false}, {6, 1, false}};
  m.best = {{{{8, 2, true}, {7, 2, false}}, 0.7, 0.4}};
  m.equityLost = 0.1824;
  EXPECT_EQ(bg::Tutor::Text(m), "Your move 13/7 6/1 loses 0.182 of equity.\nBetter: 8/2* 7/2.");
}

}  // namespace
