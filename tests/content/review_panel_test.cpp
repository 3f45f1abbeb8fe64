// The review of a finished game on the real game scene: the result dialog's round button opens
// it over the result, and it shows the hand-checked game of tests/game (its missed close-out
// first among the marked moves, the forced entry nowhere) with a dot per turn in the chart; a
// press on a listed move (or Enter on it with the keyboard) shows its position, Back the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/review_panel.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/match_record.h"
#include "game/statics.h"
#include "platform/input/button.h"
#include "platform/input/keyboard_focus.h"
#include "platform/render/graphics.h"
#include "support/harness.h"
#include "support/temp_files.h"

namespace {

using App = bg::AppController_BackGammon;

struct ReviewGame {
  testing_support::Harness h;
  explicit ReviewGame(App::PlayMode mode) {
    bg::resetAllStatics();
    App::gamePlayMode = mode;
    h.random.seed(4);
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(3);
    h.step(2);
  }
  ~ReviewGame() { bg::resetAllStatics(); }
  eng::Node& node(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    if (!n) ADD_FAILURE() << "no node " << name;
    return *n;
  }
  std::string text(const std::string& name) { return node(name).getComponent<eng::TextLabel>()->text; }
};

bg::MatchRecord::Game fixtureGame() {
  const auto r = bg::MatchRecord::Parse(
      testing_support::readFile(BG_SOURCE_DIR "/tests/game/fixtures/review-blunder.mat"));
  EXPECT_TRUE(r && !r->games.empty());
  return r && !r->games.empty() ? r->games.front() : bg::MatchRecord::Game{};
}

TEST(ReviewDialog, TheResultDialogsButtonOpensItOverTheResult) {
  ReviewGame g(App::PlayMode::AI);
  eng::Node& result = g.node("WiningDialoge");
  result.setActive(true);
  g.h.step(30);
  EXPECT_FALSE(g.node("ReviewDialoge").activeSelf()) << "closed until asked for";
  g.h.tapNode(*result.find("ReviewButton"));
  g.h.step(30);
  g.node("ReviewDialoge").getComponent<content::ReviewPanel>()->Finish();
  EXPECT_TRUE(g.node("ReviewDialoge").activeSelf());
  EXPECT_TRUE(result.activeSelf()) << "the result stays under it";
  EXPECT_EQ(g.text("ReviewSide0"), "Me: no move with a choice") << "a game not yet played";
  EXPECT_EQ(g.text("ReviewSide1"), "") << "against the computer only the person's moves";
  g.h.tapNode(g.node("ReviewCloseButton"));
  g.h.step(30);
  EXPECT_FALSE(g.node("ReviewDialoge").activeSelf());
  EXPECT_TRUE(result.activeSelf());
}

TEST(ReviewDialog, ShowsTheMarkedMovesWorstFirstAndADotPerTurn) {
  ReviewGame g(App::PlayMode::MULTI_PLAYER);
  auto* panel = g.node("ReviewDialoge").getComponent<content::ReviewPanel>();
  ASSERT_NE(panel, nullptr);
  panel->Fill(fixtureGame(), bg::Rules::kSimplified, true);
  panel->Finish();
  g.h.step();
  EXPECT_EQ(g.text("ReviewLine0").rfind("P1 16) 65: 13/7 6/1, best 8/2* 7/2 (very bad, ", 0), 0u)
      << g.text("ReviewLine0");
  for (std::size_t i = 0; i < content::ReviewPanel::kLines; ++i)
    EXPECT_EQ(g.text("ReviewLine" + std::to_string(i)).find("bar/23"), std::string::npos) << "the forced entry";
  EXPECT_EQ(g.text("ReviewSide0").rfind("P1: ", 0), 0u);
  EXPECT_NE(g.text("ReviewSide0").find("1 very bad"), std::string::npos) << g.text("ReviewSide0");
  EXPECT_EQ(g.text("ReviewSide1").rfind("P2: ", 0), 0u) << "both sides of a game of two people";
  EXPECT_EQ(g.node("ReviewChart").childCount(), 16u) << "one dot per turn";
  // Filled again (a later game), the chart holds that game's dots only.
  panel->Fill(bg::MatchRecord::Game{}, bg::Rules::kSimplified, true);
  panel->Finish();
  g.h.step();
  EXPECT_EQ(g.node("ReviewChart").childCount(), 0u);
  EXPECT_EQ(g.text("ReviewLine0"), "No move marked doubtful or worse.");
}

// The missed close-out of the hand-checked game (turn 16, side one 6-5): its position on the
// small board is the one before the move, with the roll's dice, and beside it the move played
// and the best play.
TEST(ReviewDialog, APressOnAListedMoveShowsItsPositionAndBackReturnsToTheList) {
  ReviewGame g(App::PlayMode::MULTI_PLAYER);
  eng::Node& dialog = g.node("ReviewDialoge");
  dialog.setActive(true);
  auto* panel = dialog.getComponent<content::ReviewPanel>();
  panel->Fill(fixtureGame(), bg::Rules::kSimplified, true);
  panel->Finish();
  g.h.step(30);
  const bg::GameReview::Move* blunder = panel->Listed(0);
  ASSERT_NE(blunder, nullptr);
  ASSERT_EQ(blunder->turn + 1, 16);
  EXPECT_FALSE(g.node("ReviewPosition").activeSelf());

  struct Press {
    const char* name;
    void (*press)(ReviewGame&);
  };
  const Press presses[] = {
      {"a tap", [](ReviewGame& r) { r.h.tapNode(r.node("ReviewMove0")); }},
      {"Enter on the focused move",
       [](ReviewGame& r) {
         for (int i = 0; i < 30; ++i) {
           r.h.engine->input().pushKey(eng::Key::Tab);
           r.h.step();
           const eng::Widget* f = eng::KeyboardFocus::Instance()->Focused();
           if (f && f->node().name == "ReviewMove0") break;
         }
         r.h.engine->input().pushKey(eng::Key::Enter);
       }},
  };
  for (const Press& p : presses) {
    p.press(g);
    g.h.step(2);
    ASSERT_TRUE(g.node("ReviewPosition").activeInHierarchy()) << p.name;
    EXPECT_FALSE(g.node("ReviewList").activeSelf()) << p.name << ": the position in place of the list";
    EXPECT_EQ(g.text("ReviewPositionLine0"), "Turn 16: P1 to play 6-5") << p.name;
    EXPECT_EQ(g.text("ReviewPositionLine1"), "Played: 13/7 6/1") << p.name;
    EXPECT_EQ(g.text("ReviewPositionLine2").rfind("Very bad, lost ", 0), 0u) << g.text("ReviewPositionLine2");
    EXPECT_EQ(g.text("ReviewPositionLine3").rfind("Best: 8/2* 7/2 (win\u00a0", 0), 0u) << g.text("ReviewPositionLine3");
    // The board: a checker image per checker before the move (up to five a stack), both dice.
    eng::Node& board = g.node("ReviewBoard");
    int checkers = 0, dice = 0;
    for (std::size_t i = 0; i < board.childCount(); ++i) {
      checkers += board.child(i)->name == "ReviewChecker";
      dice += board.child(i)->name == "ReviewDie";
    }
    int expected = 0;
    for (int side = 0; side < 2; ++side)
      for (int point = 0; point <= 25; ++point) expected += std::min(5, static_cast<int>(blunder->before.at(side, point)));
    EXPECT_EQ(checkers, expected) << p.name;
    EXPECT_EQ(dice, 2) << p.name;
    g.h.tapNode(g.node("ReviewBackButton"));
    g.h.step(2);
    EXPECT_FALSE(g.node("ReviewPosition").activeSelf()) << p.name;
    EXPECT_TRUE(g.node("ReviewList").activeSelf()) << p.name << ": back to the list";
  }
  // A line with no move listed on it shows nothing.
  ASSERT_EQ(panel->Listed(content::ReviewPanel::kLines - 1), nullptr);
  g.h.tapNode(g.node("ReviewMove" + std::to_string(content::ReviewPanel::kLines - 1)));
  g.h.step(2);
  EXPECT_FALSE(g.node("ReviewPosition").activeSelf());
}

// The small board is the game screen's as it looks now: a game shows one of several themes, and
// the position is shown on that theme's board with that theme's checkers.
TEST(ReviewDialog, APositionIsShownOnTheBoardAndWithTheCheckersOfTheThemeInPlay) {
  ReviewGame g(App::PlayMode::MULTI_PLAYER);
  eng::Node& dialog = g.node("ReviewDialoge");
  dialog.setActive(true);
  // Another theme's looks on the game screen: any images other than the first theme's will do.
  auto* gameBoard = g.node("Board").getComponent<eng::ImageWidget>();
  auto* side1 = g.node("Player1TurnShow").find("CheckerImg")->getComponent<eng::ImageWidget>();
  auto* side2 = g.node("Player2TurnShow").find("CheckerImg")->getComponent<eng::ImageWidget>();
  const eng::ImageRef board = g.node("Trophy").getComponent<eng::ImageWidget>()->image;
  const eng::ImageRef light = g.node("WinnerChecker").getComponent<eng::ImageWidget>()->image;
  const eng::ImageRef dark = g.node("HintButton").getComponent<eng::ImageWidget>()->image;
  ASSERT_TRUE(board && light && dark);
  gameBoard->image = board;
  side1->image = light;
  side2->image = dark;
  auto* panel = dialog.getComponent<content::ReviewPanel>();
  panel->Fill(fixtureGame(), bg::Rules::kSimplified, true);
  panel->Finish();
  g.h.step(30);
  g.h.tapNode(g.node("ReviewMove0"));
  g.h.step(2);
  ASSERT_TRUE(g.node("ReviewPosition").activeInHierarchy());
  eng::Node& small = g.node("ReviewBoard");
  EXPECT_EQ(small.getComponent<eng::ImageWidget>()->image, board);
  int lights = 0, darks = 0, others = 0;
  for (std::size_t i = 0; i < small.childCount(); ++i) {
    if (small.child(i)->name != "ReviewChecker") continue;
    const eng::ImageRef& look = small.child(i)->getComponent<eng::ImageWidget>()->image;
    (look == light ? lights : look == dark ? darks : others) += 1;
  }
  EXPECT_GT(lights, 0);
  EXPECT_GT(darks, 0);
  EXPECT_EQ(others, 0) << "checkers of another theme";
}

}  // namespace
