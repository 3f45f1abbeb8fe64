// Whole seeded games on the game board, in both play modes and under both rules: at every marking the marked checkers
// are exactly the ones the rule book lets the side move, and the points a selection highlights
// (and the destination list, in its order and with its repetitions) are exactly the rule book's
// destinations for that checker, whether a person or the computer selected it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/board_reader.h"
#include "game/move_generator.h"
#include "game/rules_option.h"
#include "game/sides.h"
#include "game/test_board.h"
#include "platform/render/animation.h"

namespace bgtest {
namespace {

using App = bg::AppController_BackGammon;
using bg::MoveGenerator;

struct Expected {
  std::set<eng::Node*> marked;
  std::map<eng::Node*, std::vector<eng::Node*>> destinations;  // per movable checker, in order
};

// What the rule book says for the board as it stands: the nodes of the movable checkers and,
// for each, the nodes of its destinations.
Expected ruleBookSays(const TestBoard& b) {
  Expected e;
  const bool sideOne = bg::IsSideOneTurn(b.gm->GetCurrentPlayerTurn());
  const int side = sideOne ? 0 : 1;
  const bg::BoardPosition pos = bg::BoardReader::ReadForRules(*b.rules, b.checkers);
  const auto dice = MoveGenerator::Dice::Of(b.gm->GetCurrentDiceNumbers());
  const auto& bar = sideOne ? b.checkers->KILLEDCHECKER_OFPLAYER1 : b.checkers->KILLEDCHECKER_OFPLAYER2;
  for (int own : MoveGenerator::Movable(pos, side, dice, bg::RulesOption::current)) {
    eng::Node* checker = nullptr;
    if (own == bg::BoardPosition::kBar) {
      checker = bar.empty() ? nullptr : bar.front();
    } else {
      eng::Node* point = b.pointNode(bg::BoardReader::BoardId(side, own));
      checker = point->childCount() ? point->child(point->childCount() - 1) : nullptr;
    }
    if (!checker) {
      ADD_FAILURE() << "the rule book moves from an empty place: " << own;
      continue;
    }
    e.marked.insert(checker);
    auto& list = e.destinations[checker];
    for (const auto& m : MoveGenerator::Destinations(pos, side, dice, own, bg::RulesOption::current))
      list.push_back(m.to == bg::BoardPosition::kOff ? (sideOne ? b.tray1 : b.tray2)
                                                     : b.pointNode(bg::BoardReader::BoardId(side, m.to)));
  }
  return e;
}

struct GameCase {
  const char* name;
  PlayMode mode;
  bg::Rules rules;
  std::uint64_t seed;
};

class RuleBookGames : public ::testing::TestWithParam<GameCase> {};

TEST_P(RuleBookGames, MarksAndHighlightsAreTheRuleBooksAtEveryMarking) {
  const GameCase& c = GetParam();
  TestBoard b({.mode = c.mode, .autoRoll = true});
  bg::RulesOption::current = c.rules;
  b.h.random.seed(c.seed);
  std::mt19937 person(static_cast<std::mt19937::result_type>(c.seed));
  auto pick = [&person](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(person); };

  int markings = 0, selections = 0, computerSelections = 0;
  bool computerPending = false;
  Expected pending;
  const float dt = 1.0f / 30.0f;
  for (int frame = 0; frame < 400000 && !b.winDialog->activeSelf(); ++frame) {
    const bool wasFlying = b.anyFlying();
    b.h.step(1, dt);
    if (b.winDialog->activeSelf()) break;
    const bool flying = b.anyFlying();
    // The computer selects and moves within one frame: its selection shows in the destination
    // list it left behind when the flight starts.
    if (computerPending && flying && !wasFlying) {
      eng::Node* chosen = App::selectedCheckertoMove.get();
      ASSERT_TRUE(pending.destinations.count(chosen)) << "the computer moved an unmarked checker";
      EXPECT_EQ(b.rules->GetDestinationPipesList(), pending.destinations[chosen]);
      ++computerSelections;
      computerPending = false;
    }
    if (flying) continue;
    const bool personToMove = c.mode == PlayMode::MULTI_PLAYER || b.gm->GetCurrentPlayerTurn() == PlayerTurn::PLAYER_1;
    const std::vector<eng::Node*> marked = b.marked();
    if (!marked.empty() && b.highlighted().empty()) {
      const Expected e = ruleBookSays(b);
      ASSERT_EQ(std::set<eng::Node*>(marked.begin(), marked.end()), e.marked) << "frame " << frame;
      ++markings;
      if (!personToMove) {
        pending = e;
        computerPending = true;
        continue;
      }
      eng::Node* checker = marked[pick(marked.size())];
      TestBoard::checker(checker)->ClickChecker();
      const std::vector<eng::Node*>& want = e.destinations.at(checker);
      ASSERT_EQ(b.rules->GetDestinationPipesList(), want) << "frame " << frame;
      const std::set<eng::Node*> lit(want.begin(), want.end());
      const std::vector<eng::Node*> shown = b.highlighted();
      ASSERT_EQ(std::set<eng::Node*>(shown.begin(), shown.end()), lit);
      ++selections;
      if (want.empty()) continue;
      want[pick(want.size())]->getComponent<bg::Point_Pipes>()->Clicked_Points();
      continue;
    }
    const bool rolling = b.diceNode->getComponent<eng::Animation>()->enabled();
    if (personToMove && marked.empty() && b.rollButton->activeSelf() && !rolling) b.dice->RollThe_Dice();
  }
  EXPECT_TRUE(b.winDialog->activeSelf()) << "the game came to an end";
  EXPECT_GT(markings, 40);
  EXPECT_GT(selections, 20);
  if (c.mode == PlayMode::AI) {
    EXPECT_GT(computerSelections, 20);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Seeded, RuleBookGames,
    ::testing::Values(GameCase{"AgainstTheComputerSeed1", PlayMode::AI, bg::Rules::kSimplified, 1},
                      GameCase{"AgainstTheComputerSeed2", PlayMode::AI, bg::Rules::kSimplified, 2},
                      GameCase{"TwoPlayersSeed1", PlayMode::MULTI_PLAYER, bg::Rules::kSimplified, 1},
                      GameCase{"TwoPlayersSeed2", PlayMode::MULTI_PLAYER, bg::Rules::kSimplified, 2},
                      GameCase{"StandardAgainstTheComputerSeed1", PlayMode::AI, bg::Rules::kStandard, 1},
                      GameCase{"StandardAgainstTheComputerSeed2", PlayMode::AI, bg::Rules::kStandard, 2},
                      GameCase{"StandardTwoPlayersSeed1", PlayMode::MULTI_PLAYER, bg::Rules::kStandard, 1},
                      GameCase{"StandardTwoPlayersSeed2", PlayMode::MULTI_PLAYER, bg::Rules::kStandard, 2}),
    [](const ::testing::TestParamInfo<GameCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bgtest
