// Which checkers are offered for a roll, the help prompter's marks, and the no-move sequence.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/sides.h"
#include "game/test_board.h"
#include "platform/render/animation.h"

namespace bgtest {
namespace {

using App = bg::AppController_BackGammon;

std::vector<std::string> names(const std::vector<eng::Node*>& nodes) {
  std::vector<std::string> out;
  for (eng::Node* n : nodes) out.push_back(n->parent()->name + "#" + std::to_string(n->siblingIndex()));
  std::sort(out.begin(), out.end());
  return out;
}

struct MovableCase {
  const char* name;
  PlayerTurn side;
  const char* position;
  std::vector<int> dice;
  std::vector<std::string> expected;  // "<parent>#<index>", sorted
};

class Movable : public ::testing::TestWithParam<MovableCase> {};

TEST_P(Movable, MarksExactlyTheCheckersThatCanUseAValue) {
  const MovableCase& c = GetParam();
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(c.side, c.position, c.dice);
  EXPECT_EQ(names(b.marked()), c.expected);
}

const PlayerTurn P1 = PlayerTurn::PLAYER_1;
const PlayerTurn P2 = PlayerTurn::PLAYER_2;

INSTANTIATE_TEST_SUITE_P(
    Rules, Movable,
    ::testing::Values(
        // Only the checker hit first may move, even though the board checkers could too.
        MovableCase{"OnlyFirstHitBarChecker", P1, "1:bar 1:bar 1:10x13 2:23x15", {3, 4}, {"Bar_Player1#0"}},
        // Only top checkers move; a point topped by the other side offers nothing.
        MovableCase{"TopCheckersOnly", P1, "1:0x3 1:4 2:4 1:12x11 2:20x14", {1},
                    {"Point_0#2", "Point_12#10"}},
        // All home: ordinary moves inside the home board are offered as well as bearing off.
        MovableCase{"AllHomeOffersOrdinaryAndBearOff", P1, "1:18x5 1:19x5 1:23x5 2:5x15", {1},
                    {"Point_18#4", "Point_19#4", "Point_23#4"}},
        MovableCase{"AllHomeHigherValueBearsOffFromAnywhere", P1, "1:18x5 1:21x10 2:0x15", {6},
                    {"Point_18#4", "Point_21#9"}},
        MovableCase{"SideTwoBlockedCheckerNotOffered", P2, "2:23x2 2:12x13 1:11x2 1:0x13", {1}, {"Point_23#1"}}),
    [](const ::testing::TestParamInfo<MovableCase>& i) { return std::string(i.param.name); });

TEST(MovableBar, SecondBarCheckerIsOfferedAfterTheFirstEnters) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:bar 1:bar 1:20x13 2:12x15", {3, 4});
  eng::Node* first = b.checkers->KILLEDCHECKER_OFPLAYER1[0];
  eng::Node* second = b.checkers->KILLEDCHECKER_OFPLAYER1[1];
  ASSERT_EQ(b.marked(), std::vector<eng::Node*>{first});

  b.move(first, b.pointNode(2));  // the 3 enters on point 2
  b.settle();
  EXPECT_EQ(first->parent(), b.pointNode(2));
  EXPECT_EQ(b.checkers->KILLEDCHECKER_OFPLAYER1, std::vector<eng::Node*>{second});
  EXPECT_EQ(b.marked(), std::vector<eng::Node*>{second});
}

TEST(MovableBar, BlockedBarCheckerFreezesTheSideAndTheTurnIsLost) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  // Points 0 and 1 are blocked; the checker on point 10 could move but may not.
  b.begin(PlayerTurn::PLAYER_1, "1:bar 1:10 1:20x13 2:0x2 2:1x2 2:12x11", {1, 2});
  EXPECT_TRUE(b.marked().empty());
  b.h.advance(1.5f);
  EXPECT_TRUE(b.noMoves->activeSelf());
}

TEST(MovableBar, ReClickingTheEnteringCheckerRepeatsTheSelection) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:bar 1:20x14 2:12x15", {3, 5});
  eng::Node* entering = b.checkers->KILLEDCHECKER_OFPLAYER1[0];
  TestBoard::checker(entering)->ClickChecker();
  EXPECT_TRUE(TestBoard::checker(entering)->isCheckerActivate);  // not in the unmarked list
  TestBoard::checker(entering)->ClickChecker();
  EXPECT_EQ(b.highlighted(), (std::vector<eng::Node*>{b.pointNode(2), b.pointNode(4)}));
  b.point(4)->Clicked_Points();
  EXPECT_EQ(b.gm->GetCurrentDiceNumbers(), std::vector<int>{3});
}

// The no-move message shows 1.5 s after the failed search, stays 1.5 s, then the turn passes.
TEST(NoMove, MessageAfterOnePointFiveSecondsForOnePointFiveThenTurnPasses) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  // Every point six ahead of side one's top checkers is blocked.
  b.begin(PlayerTurn::PLAYER_1, "1:0x8 1:3x7 2:6x2 2:9x2 2:20x11", {6, 6, 6, 6});
  EXPECT_TRUE(b.marked().empty());
  const std::size_t soundsBefore = b.h.audio.plays.size();

  b.h.advance(1.4f);
  EXPECT_FALSE(b.noMoves->activeSelf());
  b.h.advance(0.1f);
  EXPECT_TRUE(b.noMoves->activeSelf());
  ASSERT_GT(b.h.audio.plays.size(), soundsBefore);
  EXPECT_EQ(b.h.audio.plays.back().clip, "DialogOpen");
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_1);

  b.h.advance(1.4f);
  EXPECT_TRUE(b.noMoves->activeSelf());
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_1);
  b.h.advance(0.1f);
  EXPECT_FALSE(b.noMoves->activeSelf());
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_2);  // StartTurn passed the turn
  EXPECT_TRUE(b.rollButton->activeSelf());
}

TEST(NoMove, SilentWithSoundOff) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  App::isMusic = false;
  b.begin(PlayerTurn::PLAYER_1, "1:0x8 1:3x7 2:6x2 2:9x2 2:20x11", {6, 6, 6, 6});
  b.h.advance(3.1f);
  EXPECT_TRUE(b.h.audio.plays.empty());
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_2);
}

TEST(NoMove, NothingWhenATrayHoldsFifteen) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "2:offx15 1:0x8 1:3x7", {6, 6, 6, 6});
  b.h.advance(4.0f);
  EXPECT_FALSE(b.noMoves->activeSelf());
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_1);
}

// The help prompter decides whether a movable checker shows its mark; it reacts either way.
struct PrompterCase {
  const char* name;
  App::ShowHepPromoter option;
  bool markShown;
  bool selectedAnimates;
};

class Prompter : public ::testing::TestWithParam<PrompterCase> {};

TEST_P(Prompter, MarkAndSelectedLook) {
  const PrompterCase& c = GetParam();
  App::ShowHep_Promoter = c.option;  // the fixture resets statics first, so set it after
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  App::ShowHep_Promoter = c.option;
  b.begin(PlayerTurn::PLAYER_1, "1:0 1:20x14 2:12x15", {2});
  eng::Node* mover = b.top(0);
  bg::Checker* ch = TestBoard::checker(mover);
  ASSERT_TRUE(ch->isCheckerActivate);
  EXPECT_EQ(ch->highligter->activeSelf(), c.markShown);

  ch->ClickChecker();
  EXPECT_TRUE(ch->highligter->activeSelf());  // the selected look shows in both cases
  EXPECT_EQ(ch->highligter->getComponent<eng::Animation>()->enabled(), c.selectedAnimates);
  EXPECT_EQ(b.highlighted(), std::vector<eng::Node*>{b.pointNode(2)});
  EXPECT_EQ(App::selectedCheckertoMove.get(), mover);
}

INSTANTIATE_TEST_SUITE_P(Options, Prompter,
                         ::testing::Values(PrompterCase{"On", App::ShowHepPromoter::HeplPromoter_On, true, true},
                                           PrompterCase{"Off", App::ShowHepPromoter::HelpPromoter_Off, false, false}),
                         [](const ::testing::TestParamInfo<PrompterCase>& i) { return std::string(i.param.name); });

TEST(Selection, UnmarkedOrOpponentCheckerAndSecondClickChangeNothing) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:0x2 1:5 1:20x12 2:12x15", {2});
  TestBoard::checker(b.pointNode(0)->child(0))->ClickChecker();  // below the top: not marked
  TestBoard::checker(b.top(12))->ClickChecker();                 // opponent
  EXPECT_TRUE(b.highlighted().empty());
  EXPECT_EQ(App::selectedCheckertoMove.get(), nullptr);

  TestBoard::checker(b.top(0))->ClickChecker();
  EXPECT_TRUE(b.marked().empty());  // the other candidates stop reacting
  TestBoard::checker(b.top(5))->ClickChecker();
  EXPECT_EQ(App::selectedCheckertoMove.get(), b.top(0));
  EXPECT_EQ(b.highlighted(), std::vector<eng::Node*>{b.pointNode(2)});
}

TEST(Selection, AnyWhereClickFlagLastsHalfASecond) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:0 1:20x14 2:12x15", {2});
  TestBoard::checker(b.top(0))->ClickChecker();
  EXPECT_TRUE(b.gm->isAnyWhereClick);
  b.h.advance(0.45f);
  EXPECT_TRUE(b.gm->isAnyWhereClick);
  b.h.advance(0.06f);
  EXPECT_FALSE(b.gm->isAnyWhereClick);
}

}  // namespace
}  // namespace bgtest
