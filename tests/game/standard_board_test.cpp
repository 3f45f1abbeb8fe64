// The standard rules on the game board: the marks and highlights follow the rule book under the
// rules in force, the choice is the stored option unless the run forces one, and a game scene
// reads it when it starts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/rules_option.h"
#include "game/test_board.h"
#include "platform/prefs/prefs_store.h"

namespace bgtest {
namespace {

std::vector<std::string> names(const std::vector<eng::Node*>& nodes) {
  std::vector<std::string> out;
  for (eng::Node* n : nodes) out.push_back(n->name);
  return out;
}

// Side one's own points 15, 13, 2 and 1 are the board ids 9, 11, 22 and 23; side two blocks
// side one's 4, 10, 16, 22 and 23 (ids 20, 14, 8, 2, 1). With 5-4, 13/9 would leave the 5 with
// nothing to play.
const char* kForced = "1:9 1:11 1:22 1:23x12 2:20x2 2:14x2 2:8x2 2:2x2 2:1x2";

struct BoardCase {
  const char* name;
  bg::Rules rules;
  std::vector<std::string> destinationsOf11;  // of the checker on id 11 (side one's 13)
  std::vector<std::string> highlighted;       // the points lit, in id order
};

class StandardBoard : public ::testing::TestWithParam<BoardCase> {};

TEST_P(StandardBoard, HighlightsOnlyTheMovesOfAMaximalPlay) {
  const BoardCase& c = GetParam();
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  bg::RulesOption::current = c.rules;
  b.begin(PlayerTurn::PLAYER_1, kForced, {5, 4});
  EXPECT_EQ(b.marked(), (std::vector<eng::Node*>{b.top(9), b.top(11)}));
  TestBoard::checker(b.top(11))->ClickChecker();
  EXPECT_EQ(names(b.rules->GetDestinationPipesList()), c.destinationsOf11);
  EXPECT_EQ(names(b.highlighted()), c.highlighted);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StandardBoard,
    ::testing::Values(BoardCase{"Simplified", bg::Rules::kSimplified, {"Point_16", "Point_15"}, {"Point_15", "Point_16"}},
                      BoardCase{"Standard", bg::Rules::kStandard, {"Point_16"}, {"Point_16"}}),
    [](const ::testing::TestParamInfo<BoardCase>& i) { return std::string(i.param.name); });

// With nothing home the game's own rules end the turn after one move; the standard rules play on.
TEST(StandardBoardTurn, GoesOnAfterAMoveWithNothingHome) {
  for (bg::Rules rules : {bg::Rules::kSimplified, bg::Rules::kStandard}) {
    TestBoard b({.mode = PlayMode::MULTI_PLAYER});
    bg::RulesOption::current = rules;
    b.begin(PlayerTurn::PLAYER_1, "1:0x15 2:12x15", {2, 3});
    b.move(b.top(0), b.pointNode(2));
    b.settle();
    const bool standard = rules == bg::Rules::kStandard;
    EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), standard ? PlayerTurn::PLAYER_1 : PlayerTurn::PLAYER_2);
    EXPECT_EQ(b.marked().empty(), !standard);
  }
}

TEST(RulesOptionChoice, IsThePreferenceUnlessARunForcesIt) {
  std::unique_ptr<eng::PrefsStore> prefs{eng::makeMemoryPrefs()};
  bg::RulesOption::ResetStatics();
  bg::RulesOption::LoadChoice(*prefs);
  EXPECT_EQ(bg::RulesOption::current, bg::Rules::kSimplified) << "simplified by default";
  prefs->setInt("RulesStandard", 1);
  bg::RulesOption::LoadChoice(*prefs);
  EXPECT_EQ(bg::RulesOption::current, bg::Rules::kStandard);
  bg::RulesOption::forced = bg::Rules::kSimplified;
  bg::RulesOption::LoadChoice(*prefs);
  EXPECT_EQ(bg::RulesOption::current, bg::Rules::kSimplified);
  bg::RulesOption::forced.reset();
  bg::RulesOption::SaveChoice(*prefs, false);
  EXPECT_EQ(prefs->getInt("RulesStandard"), 0);
  EXPECT_EQ(bg::RulesOption::current, bg::Rules::kSimplified);
  bg::RulesOption::ResetStatics();
}

TEST(RulesOptionChoice, IsReadFromThePreferencesWhenTheGameSceneStarts) {
  TestBoard b;
  EXPECT_EQ(bg::RulesOption::current, bg::Rules::kSimplified);
  b.h.prefs->setInt("RulesStandard", 1);
  b.h.engine->loadScene(3);  // the game scene again, as a replay builds it
  b.h.advance(0.1f);
  EXPECT_EQ(bg::RulesOption::current, bg::Rules::kStandard);
}

}  // namespace
}  // namespace bgtest
