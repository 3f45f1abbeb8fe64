// Confirm moves in the real game scene, played through the controls as a person plays: the
// Done and Undo controls show only while a press on them acts, a press on Undo right after a
// hit puts the board, the bar and the hit counter back as they were before the move, and Done
// (pressed, or Space) passes the turn; U presses Undo too. Off, neither control ever shows.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/game_play_manager_backgammon.h"
#include "game/point_pipes.h"
#include "game/scene_index.h"
#include "platform/render/animation.h"
#include "support/real_scenes.h"

namespace {

using App = bg::AppController_BackGammon;

struct Confirm : testing_support::RealScenes {
  // The mode, the stored settings and the seed are all in place before the scene loads, so the
  // game starts with them; the fixed seed keeps the dice the same from run to run.
  explicit Confirm(bool on) {
    App::gamePlayMode = App::PlayMode::MULTI_PLAYER;
    h.prefs->setInt("Accepted", 1);
    h.prefs->setInt(bg::GamePlayManager_Backgammon::kConfirmMovesKey, on ? 1 : 0);
    h.random.seed(7);
    h.engine->loadScene(bg::SceneIndex::Game);
    h.step(60);
  }
  bg::GamePlayManager_Backgammon& gm() { return *node("GamePlayManager").getComponent<bg::GamePlayManager_Backgammon>(); }
  eng::Node& board() { return node("Board"); }
  bool shows(const char* name) { return node(name).activeInHierarchy(); }

  // Every checker's holder and place, by checker name.
  std::map<std::string, std::pair<std::string, std::size_t>> picture() {
    std::map<std::string, std::pair<std::string, std::size_t>> out;
    for (std::size_t i = 0; i < board().childCount(); ++i) {
      eng::Node& holder = *board().child(i);
      // k counts every child of the holder, not just checkers, so a comparison of two pictures
      // also notices a checker that came back to the right holder at another place in its order.
      for (std::size_t k = 0; k < holder.childCount(); ++k)
        if (holder.child(k)->getComponent<bg::Checker>()) out[holder.child(k)->name] = {holder.name, k};
    }
    return out;
  }
  std::vector<eng::Node*> marked() {
    std::vector<eng::Node*> out;
    for (std::size_t i = 0; i < board().childCount(); ++i) {
      eng::Node& holder = *board().child(i);
      for (std::size_t k = 0; k < holder.childCount(); ++k)
        if (auto* c = holder.child(k)->getComponent<bg::Checker>(); c && c->isCheckerActivate) out.push_back(holder.child(k));
    }
    return out;
  }
  std::vector<eng::Node*> targets() {
    std::vector<eng::Node*> out;
    for (std::size_t i = 0; i < board().childCount(); ++i)
      if (auto* p = board().child(i)->getComponent<bg::Point_Pipes>(); p && p->isPointActivate) out.push_back(board().child(i));
    return out;
  }
  bool flying() {
    for (std::size_t i = 0; i < board().childCount(); ++i) {
      eng::Node& holder = *board().child(i);
      for (std::size_t k = 0; k < holder.childCount(); ++k)
        if (auto* c = holder.child(k)->getComponent<bg::Checker>(); c && c->isFlying()) return true;
    }
    return false;
  }
  // Waits for flights to end, but for at most 600 steps, so a checker that never lands cannot hang
  // the test.
  void settle() {
    for (int i = 0; i < 600 && flying(); ++i) h.step();
    h.step(2);
  }
  // Rolls when the roll control shows, closes the toss dialog when it shows.
  void rollIfAsked() {
    if (shows("RollButton")) {
      h.tapNode(node("RollButton"));
      h.advance(1.2f);
    }
    // The dialog may be absent or hidden, so both are checked before the tap.
    if (eng::Node* ok = h.engine->findNode("OkButton"); ok && ok->activeInHierarchy()) {
      h.tapNode(*ok);
      h.step(20);
    }
  }
  // One move through the controls: the first marked checker to its last target.
  bool playOne() {
    // Returns false when no checker is marked or the tapped one offers no target; the callers then
    // let time pass and try again.
    const auto m = marked();
    if (m.empty()) return false;
    h.tapNode(*m.front());
    h.step();
    const auto t = targets();
    if (t.empty()) return false;
    h.tapNode(*t.back());
    // This step lets the tap take effect first. Without it settle could find nothing flying yet
    // and return before the move had begun.
    h.step();
    settle();
    return true;
  }
  // Both bars are added up, so a hit shows whichever side made it.
  int barCount() { return static_cast<int>(node("Bar_Player1").childCount() + node("Bar_Player2").childCount()); }
  int hits() {
    return h.prefs->getInt("PLAYER_1MULTI_PLAYERKC") + h.prefs->getInt("PLAYER_2MULTI_PLAYERKC");
  }
};

TEST(ConfirmControls, UndoAfterAHitRestoresTheBoardAndDonePassesTheTurn) {
  Confirm c(true);
  EXPECT_FALSE(c.shows("DoneButton"));
  EXPECT_FALSE(c.shows("UndoButton"));
  bool undidAHit = false, keyedUndo = false, pressedDone = false, keyedDone = false;
  // Each round either ends a turn with Done or tries one move. The loop stops once all four
  // actions have been seen, and 3000 rounds bound it if one never comes up.
  for (int step = 0; step < 3000 && !(undidAHit && keyedUndo && pressedDone && keyedDone); ++step) {
    c.rollIfAsked();
    if (c.shows("DoneButton")) {
      const App::PlayerTurn before = c.gm().GetCurrentPlayerTurn();
      EXPECT_FALSE(c.shows("RollButton"));
      // The first Done is pressed with a tap and later ones with Space, so both routes are covered
      // in one game.
      if (!pressedDone) {
        c.h.tapNode(c.node("DoneButton"));
        pressedDone = true;
      } else {
        c.h.engine->input().pushKey(eng::Key::Space);
        keyedDone = true;
      }
      c.h.step(2);
      EXPECT_FALSE(c.shows("DoneButton"));
      EXPECT_NE(c.gm().GetCurrentPlayerTurn(), before);
      continue;
    }
    // Taken before each move, because only after it is known whether the move was a hit worth
    // undoing.
    const auto before = c.picture();
    const int barBefore = c.barCount(), hitsBefore = c.hits();
    const std::vector<int> diceBefore = c.gm().GetCurrentDiceNumbers();
    if (!c.playOne()) {
      c.h.step(10);
      continue;
    }
    EXPECT_TRUE(c.shows("UndoButton"));
    // A hit is recognised by a fuller bar. A checker that enters from the bar and hits leaves the
    // sum unchanged, 1 - 1 + 1, so such a move is not picked here.
    if (!undidAHit && c.barCount() > barBefore) {
      ASSERT_EQ(c.hits(), hitsBefore + 1);
      c.h.tapNode(c.node("UndoButton"));
      c.h.step(2);
      EXPECT_EQ(c.picture(), before);
      EXPECT_EQ(c.barCount(), barBefore);
      EXPECT_EQ(c.hits(), hitsBefore);
      EXPECT_EQ(c.gm().GetCurrentDiceNumbers(), diceBefore);
      EXPECT_FALSE(c.shows("DoneButton"));
      // With the dice given back there are moves to play again, so checkers must be marked and
      // Done must stay hidden.
      EXPECT_FALSE(c.marked().empty());
      undidAHit = true;
    } else if (undidAHit && !keyedUndo) {
      // The key is tried on a later move, hit or not, once the button has undone a hit; the rounds
      // after that leave their moves standing so that turns can finish.
      c.h.engine->input().pushKey(eng::Key::Undo);
      c.h.step(2);
      EXPECT_EQ(c.picture(), before);
      EXPECT_EQ(c.gm().GetCurrentDiceNumbers(), diceBefore);
      keyedUndo = true;
    }
  }
  EXPECT_TRUE(undidAHit) << "no hit came up to take back";
  EXPECT_TRUE(pressedDone);
  EXPECT_TRUE(keyedDone);
  EXPECT_TRUE(keyedUndo);
}

TEST(ConfirmControls, OffNeitherControlEverShows) {
  Confirm c(false);
  int turns = 0;
  for (int step = 0; step < 400; ++step) {
    c.rollIfAsked();
    EXPECT_FALSE(c.shows("DoneButton"));
    EXPECT_FALSE(c.shows("UndoButton"));
    if (c.playOne()) ++turns;
    else c.h.step(10);
  }
  // Counts completed moves. Without enough of them, the controls staying hidden would prove
  // nothing, since the game might not have advanced.
  EXPECT_GT(turns, 20);
}

}  // namespace
