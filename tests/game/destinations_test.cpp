// Where a selected checker may go: bar entry, blocked points, bearing off with exact and
// higher values, the later value owning a shared destination, doubles and value 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sides.h"
#include "game/test_board.h"

namespace bgtest {
namespace {

// Feeds positions written as text to the move rules and compares what they return with tables. A
// position such as "1:22 1:18x14" is parsed onto a fresh board, then a checker from it goes to the
// destination search or the placement rule, while the home count and the top-checker search need
// only the side. Side one moves towards higher point ids and side two towards lower ones, so each
// row can be worked out by hand. The destination search leaves its result in a list on the rules
// object and also marks the points themselves, so both are checked after the call.
struct DestinationCase {
  const char* name;
  PlayerTurn side;
  const char* position;
  const char* from;  // point id or "bar": the checker whose destinations are computed
  // Used twice: to open the turn and as the argument of the destination search, so both work from
  // the same values.
  std::vector<int> dice;
  // The order and the repeats count: a double repeats its point, and two values that both bear off
  // name the tray twice. An empty list means that no move is open.
  std::vector<std::string> expected;  // destination node names, in dice order
  // Zero can stand for "not checked" because a die value of 0 never yields a destination in these
  // rows.
  int sharedValue;                    // diceIndexID of the first destination (0: not checked)
};

class Destinations : public ::testing::TestWithParam<DestinationCase> {};

// A "bar" row needs a checker of that side on the bar, since front() has no meaning on an empty
// list. Other text must be a number, and the result is then the top checker of that point.
eng::Node* pick(TestBoard& b, const DestinationCase& c) {
  const std::string from = c.from;
  if (from == "bar") {
    const bool sideOne = c.side == PlayerTurn::PLAYER_1;
    return (sideOne ? b.checkers->KILLEDCHECKER_OFPLAYER1 : b.checkers->KILLEDCHECKER_OFPLAYER2).front();
  }
  return b.top(std::stoi(from));
}

TEST_P(Destinations, HighlightsExactlyTheReachableOpenPoints) {
  const DestinationCase& c = GetParam();
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(c.side, c.position, c.dice);
  eng::Node* checker = pick(b, c);
  ASSERT_NE(checker, nullptr);

  // The search is called directly instead of through a press, so a checker on a point can be
  // examined even while another of its side waits on the bar, as in NoBearOffWithOneOnTheBar.
  b.rules->HighLightActivatePipes_WRT_Checker(checker, c.dice);

  std::vector<std::string> got;
  for (eng::Node* d : b.rules->GetDestinationPipesList()) got.push_back(d->name);
  // Comparing the vectors whole also catches an extra, missing or reordered destination.
  EXPECT_EQ(got, c.expected);
  for (eng::Node* d : b.rules->GetDestinationPipesList())
    EXPECT_TRUE(d->getComponent<bg::Point_Pipes>()->isPointActivate) << d->name;
  if (c.sharedValue != 0) {
    // Stops here on an empty list, because the next line reads its first element.
    ASSERT_FALSE(got.empty());
    // When two values reach the same node, it keeps the one handled last: from point 22 both 3 and
    // 5 reach the tray, so dice {3, 5} leave 5 on it and {5, 3} leave 3.
    EXPECT_EQ(b.rules->GetDestinationPipesList().front()->getComponent<bg::Point_Pipes>()->diceIndexID, c.sharedValue);
  }
}

const PlayerTurn P1 = PlayerTurn::PLAYER_1;
const PlayerTurn P2 = PlayerTurn::PLAYER_2;

// Side one enters from the bar on value - 1 (6 gives Point_5) and side two on 24 - value (1 gives
// Point_23). Bearing off needs all fifteen checkers at home or in the tray: 1 + 12 + 2 qualifies
// in HomeCountIncludesTheTray, while one on the bar leaves 14 and rules it out. A value above the
// exact distance also bears off, even with checkers further back: point 21 needs 3, and 6 works
// although 14 checkers stand on 18.
INSTANTIATE_TEST_SUITE_P(
    Rules, Destinations,
    ::testing::Values(
        DestinationCase{"SideOneEntersWithSixAndThree", P1, "1:bar 1:12x14 2:23x15", "bar", {6, 3},
                        {"Point_5", "Point_2"}, 0},
        DestinationCase{"SideOneEntryBlockedByTwo", P1, "1:bar 1:12x14 2:5x2 2:23x13", "bar", {6, 3}, {"Point_2"}, 0},
        DestinationCase{"SideOneEntryOntoLoneOpponent", P1, "1:bar 1:12x14 2:5 2:23x14", "bar", {6, 3},
                        {"Point_5", "Point_2"}, 0},
        DestinationCase{"SideTwoEntersWithOne", P2, "2:bar 2:12x14 1:0x15", "bar", {1}, {"Point_23"}, 0},
        DestinationCase{"SideTwoEntersWithSix", P2, "2:bar 2:12x14 1:0x15", "bar", {6, 4}, {"Point_18", "Point_20"}, 0},
        DestinationCase{"NoBearOffWhileNotAllHome", P1, "1:20 1:0x14 2:12x15", "20", {5}, {}, 0},
        DestinationCase{"NoBearOffWithOneOnTheBar", P1, "1:20x14 1:bar 2:12x15", "20", {5, 3}, {"Point_23"}, 0},
        DestinationCase{"LaterValueOwnsTheTray35", P1, "1:22 1:18x14 2:5x15", "22", {3, 5}, {"BearOff_Player1", "BearOff_Player1"},
                        5},
        DestinationCase{"LaterValueOwnsTheTray53", P1, "1:22 1:18x14 2:5x15", "22", {5, 3}, {"BearOff_Player1", "BearOff_Player1"},
                        3},
        DestinationCase{"ExactBearOff", P1, "1:18 1:19x14 2:5x15", "18", {6}, {"BearOff_Player1"}, 0},
        DestinationCase{"HigherValueBearsOffWithCheckerFurtherBack", P1, "1:21 1:18x14 2:5x15", "21", {6},
                        {"BearOff_Player1"}, 0},
        DestinationCase{"HomeCountIncludesTheTray", P1, "1:23 1:20x12 1:offx2 2:5x15", "23", {2}, {"BearOff_Player1"}, 0},
        DestinationCase{"OrdinaryMoveAndBearOff", P1, "1:22 1:18x14 2:5x15", "22", {1, 5},
                        {"Point_23", "BearOff_Player1"}, 0},
        DestinationCase{"SideTwoBearsOff", P2, "2:1 2:offx14 1:20x15", "1", {2, 5}, {"BearOff_Player2", "BearOff_Player2"}, 5},
        DestinationCase{"DoubleListsThePointFourTimes", P1, "1:3 1:20x14 2:12x15", "3", {4, 4, 4, 4},
                        {"Point_7", "Point_7", "Point_7", "Point_7"}, 4},
        DestinationCase{"ValueZeroGivesNothing", P1, "1:3 1:20x14 2:12x15", "3", {0, 2}, {"Point_5"}, 2},
        DestinationCase{"OwnStackIsOpen", P1, "1:3 1:7x4 1:20x10 2:12x15", "3", {4}, {"Point_7"}, 0},
        DestinationCase{"BothValuesBlocked", P1, "1:3 1:20x14 2:5x2 2:7x2 2:12x11", "3", {2, 4}, {}, 0}),
    [](const ::testing::TestParamInfo<DestinationCase>& i) { return std::string(i.param.name); });

// The placement rule on its own, in its order of tests.
struct PlacementCase {
  const char* name;
  // Must put a checker of the moving side on point 0, because the test takes its mover from there.
  const char* position;
  const char* destination;  // point id, "off1", "off2" or "none"
  bool sideOneChecker;
  bool expected;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, FollowsTheRule) {
  const PlacementCase& c = GetParam();
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.setPosition(c.position);
  const std::string d = c.destination;
  // "none" becomes a null destination, which the rule must answer with false. Text other than the
  // three names has to be a point id.
  eng::Node* dest = d == "none" ? nullptr : d == "off1" ? b.tray1 : d == "off2" ? b.tray2 : b.pointNode(std::stoi(d));
  eng::Node* mover = nullptr;
  // Matches both side and parent, so checkers that only dress the destination are not taken as the
  // mover.
  for (eng::Node* n : b.allCheckers())
    if (bg::IsSideOne(*n) == c.sideOneChecker && n->parent() == b.pointNode(0)) mover = n;
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(b.rules->IsCheckerPlaceableOnPipe(dest, mover), c.expected);
}

// The bottom checker decides whose point it is. In OpponentBottomDecides side two lies at the
// bottom with one side-one checker above it, and the point is closed to side one although its own
// checker is on top. A lone opponent leaves the point open, two close it, and the tray accepts a
// checker with seven already there.
INSTANTIATE_TEST_SUITE_P(
    Rules, Placement,
    ::testing::Values(PlacementCase{"NoDestination", "1:0", "none", true, false},
                      PlacementCase{"Empty", "1:0", "5", true, true},
                      PlacementCase{"OwnBottom", "1:0 1:5x3", "5", true, true},
                      PlacementCase{"LoneOpponent", "1:0 2:5", "5", true, true},
                      PlacementCase{"TwoOpponents", "1:0 2:5x2", "5", true, false},
                      PlacementCase{"OpponentBottomDecides", "1:0 2:5 1:5", "5", true, false},
                      PlacementCase{"SideTwoBlockedByTwo", "2:0 1:5x2", "5", false, false},
                      PlacementCase{"TrayAlwaysOpen", "1:0 1:offx7", "off1", true, true}),
    [](const ::testing::TestParamInfo<PlacementCase>& i) { return std::string(i.param.name); });

// Home-board counts: own checkers on points the side tops, plus the tray; nothing for a point
// topped by the other side or for a checker on the bar.
struct HomeCountCase {
  const char* name;
  const char* position;
  PlayerTurn side;
  int expected;
};

class HomeCount : public ::testing::TestWithParam<HomeCountCase> {};

// The count depends only on where checkers stand, so no turn is begun and no dice are given.
TEST_P(HomeCount, CountsHomePointsAndTray) {
  const HomeCountCase& c = GetParam();
  TestBoard b;
  b.setPosition(c.position);
  EXPECT_EQ(b.rules->getCheckerCount_OnHomeBoardPipes(c.side), c.expected);
}

// ThirteenHomeTwoOff adds 5 + 4 + 4 on the points and 2 in the tray to get 15. In
// PointToppedByOpponent the three checkers on 18 drop out because side two is on top, leaving the
// 2 on 19. Side two's home ends at point 5, so AiUsesSideTwoHome counts 5 + 5 and skips the five
// on 6.
INSTANTIATE_TEST_SUITE_P(
    Rules, HomeCount,
    ::testing::Values(HomeCountCase{"ThirteenHomeTwoOff", "1:18x5 1:20x4 1:23x4 1:offx2", PlayerTurn::PLAYER_1, 15},
                      HomeCountCase{"PointToppedByOpponent", "1:18x3 2:18 1:19x2", PlayerTurn::PLAYER_1, 2},
                      HomeCountCase{"OutsideHomeNotCounted", "1:17x3 1:19x2", PlayerTurn::PLAYER_1, 2},
                      HomeCountCase{"BarNotCounted", "1:18x14 1:bar", PlayerTurn::PLAYER_1, 14},
                      HomeCountCase{"AiUsesSideTwoHome", "2:0x5 2:5x5 2:6x5 1:23", PlayerTurn::AI, 10},
                      HomeCountCase{"Player2UsesSideTwoHome", "2:0x5 2:offx3", PlayerTurn::PLAYER_2, 8}),
    [](const ::testing::TestParamInfo<HomeCountCase>& i) { return std::string(i.param.name); });

// The position names point 3 before point 0, so the expected order shows that results follow point
// ids and not the order of placement. Point 9 holds both sides and goes to side two, whose checker
// was placed last.
TEST(TopCheckers, AreTheLastChildOfEachOwnPointInIdOrder) {
  TestBoard b;
  b.setPosition("1:3x2 2:5 1:9 2:9 1:0x3");
  const auto tops = b.rules->getTopChekcers_OnPipes(PlayerTurn::PLAYER_1);
  ASSERT_EQ(tops.size(), 2u);  // point 9 is topped by side two
  EXPECT_EQ(tops[0], b.top(0));
  EXPECT_EQ(tops[1], b.top(3));
  // AI asks for side two's checkers, the same ones PLAYER_2 plays with.
  EXPECT_EQ(b.rules->getTopChekcers_OnPipes(PlayerTurn::AI), (std::vector<eng::Node*>{b.top(5), b.top(9)}));
}

}  // namespace
}  // namespace bgtest
