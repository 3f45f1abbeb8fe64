// The review of a finished game on the real game scene: the result dialog's round button opens
// it over the result, and it shows the hand-checked game of tests/game (its missed close-out
// first among the marked moves, the forced entry nowhere) with a dot per turn in the chart.

#include <gtest/gtest.h>

#include <string>

#include "content/review_panel.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/match_record.h"
#include "game/statics.h"
#include "platform/input/button.h"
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
  g.h.step();
  EXPECT_EQ(g.node("ReviewChart").childCount(), 0u);
  EXPECT_EQ(g.text("ReviewLine0"), "No move marked doubtful or worse.");
}

}  // namespace
