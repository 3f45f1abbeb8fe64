// Points and bars: ids from node names, stacking slots, count labels, bar slots, highlights.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "game/point_pipes.h"
#include "game/test_board.h"
#include "platform/render/animation.h"

namespace bgtest {
namespace {

using App = bg::AppController_BackGammon;

struct NameCase {
  const char* name;
  // Zero is also the result for a name with no digits, so an id of 0 alone does not prove that the
  // node is point 0.
  int id;
};

class NodeNameId : public ::testing::TestWithParam<NameCase> {};

TEST_P(NodeNameId, LastNumberInTheName) { EXPECT_EQ(bg::Point_Pipes::NodeNameNumber(GetParam().name), GetParam().id); }

// A minus sign is read as a separator, so Point-4 gives 4 and not -4. Leading zeros drop out, text
// after the digits does no harm, and of two numbers the later wins: Pipe 3 (19) gives 19.
INSTANTIATE_TEST_SUITE_P(Points, NodeNameId,
                         ::testing::Values(NameCase{"Point_7", 7}, NameCase{"Point_23", 23}, NameCase{"12", 12},
                                           NameCase{"Pipe 3 (19)", 19}, NameCase{"Point", 0}, NameCase{"", 0},
                                           NameCase{"Point-4", 4}, NameCase{"p007", 7},
                                           NameCase{"p5_99999999999", 5},  // too big for 32 bits: skipped
                                           NameCase{"a1b2c", 2}),
                         [](const ::testing::TestParamInfo<NameCase>& i) {
                           // GoogleTest accepts only letters, digits and underscores in a test
                           // name, so everything else becomes an underscore: Pipe 3 (19) turns
                           // into Pipe_3__19__Is19.
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return (n.empty() ? std::string("EmptyName") : n) + "_Is" + std::to_string(i.param.id);
                         });

TEST(Points, SceneIdsMatchTheirIndex) {
  // Moves are worked out from these ids, so a scene node whose name and place in the list disagree
  // would send checkers to the wrong point.
  TestBoard b;
  for (int id = 0; id < 24; ++id) EXPECT_EQ(b.point(id)->Getpipe_Id(), id);
}

// A checker arriving on a stack of n - 1 aims at slot min(n, 5) - 1; from six on its label
// shows the count, black on side one and white on side two.
struct StackCase {
  const char* name;
  const char* position;  // the arriving checker comes from point 8 (side one) or 16 (side two)
  PlayerTurn side;
  int expectedSlot;
  const char* expectedLabel;
  // Left empty in a case without a label, where the colour is not compared.
  eng::Color expectedColour;
};

class Stacking : public ::testing::TestWithParam<StackCase> {};

TEST_P(Stacking, ArrivingCheckerSlotAndLabel) {
  const StackCase& c = GetParam();
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  const bool sideOne = c.side == PlayerTurn::PLAYER_1;
  b.begin(c.side, c.position, {2});
  // Side one moves up the ids and side two down, so the single 2 reaches point 10 from 8 for one
  // and from 12 for the other.
  eng::Node* mover = b.top(sideOne ? 8 : 12);
  auto* label = mover->child(0)->getComponent<eng::TextLabel>();
  // Grey is neither expected colour, so the check below passes only if the arrival itself sets
  // black or white.
  label->color = {0.3f, 0.3f, 0.3f, 1};
  b.move(mover, b.pointNode(10));
  b.settle();
  EXPECT_EQ(mover->parent(), b.pointNode(10));
  EXPECT_EQ(mover->localPosition(), TestBoard::pointSlot(10, c.expectedSlot));
  EXPECT_EQ(label->text, c.expectedLabel);
  if (std::string(c.expectedLabel).size()) {
    EXPECT_EQ(label->color, c.expectedColour);
  }
}

const eng::Color kBlack{0, 0, 0, 1};
const eng::Color kWhite{1, 1, 1, 1};

// With three checkers waiting the arrival is the fourth: min(4, 5) - 1 is slot 3, and there is no
// label. With six waiting it is the seventh: min(7, 5) - 1 is slot 4, the same slot the fifth and
// sixth use, so only the label tells the height.
INSTANTIATE_TEST_SUITE_P(
    Points, Stacking,
    ::testing::Values(StackCase{"FourthGetsSlotThree", "1:10x3 1:8 1:20x11 2:0x15", PlayerTurn::PLAYER_1, 3, "", {}},
                      StackCase{"SixthSharesSlotFourBlack", "1:10x5 1:8 1:20x9 2:0x15", PlayerTurn::PLAYER_1, 4, "6", kBlack},
                      StackCase{"SixthSideTwoWhite", "2:10x5 2:12 2:3x9 1:23x15", PlayerTurn::PLAYER_2, 4, "6", kWhite},
                      StackCase{"SeventhShowsSeven", "1:10x6 1:8 1:20x8 2:0x15", PlayerTurn::PLAYER_1, 4, "7", kBlack}),
    [](const ::testing::TestParamInfo<StackCase>& i) { return std::string(i.param.name); });

// Each checker keeps the label for its own height, so the sixth must read right again once it is
// back on top. The three moves use three of the four 2s.
TEST(Points, SixthStillShowsSixWhenTheSeventhLeaves) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:10x5 1:8x2 1:20x8 2:0x15", {2, 2, 2, 2});
  eng::Node* sixth = b.top(8);
  b.move(sixth, b.pointNode(10));
  b.settle();
  // Looked up again because the first move has changed which checker is on top of point 8.
  eng::Node* seventh = b.top(8);
  b.move(seventh, b.pointNode(10));
  b.settle();
  EXPECT_EQ(b.label(seventh), "7");
  EXPECT_EQ(b.label(sixth), "6");
  b.move(seventh, b.pointNode(12));
  b.settle();
  EXPECT_EQ(b.top(10), sixth);
  EXPECT_EQ(b.label(sixth), "6");
  EXPECT_EQ(b.label(seventh), "");  // alone on point 12
}

// There is no settle between the call and the checks, so parent, slot and scale must all be set by
// the time the call returns.
TEST(Points, OpeningPlacementSeatsAtOnceAtScaleNineTenths) {
  TestBoard b;
  b.setPosition("");
  eng::Node* c = b.allCheckers().front();
  b.point(4)->initializeCheckerParameters(c);
  EXPECT_EQ(c->parent(), b.pointNode(4));
  EXPECT_EQ(c->localPosition(), TestBoard::pointSlot(4, 0));
  // The extra parentheses keep the macro from splitting the braced value at its commas.
  EXPECT_EQ(c->localScale(), (eng::Vec3{0.9f, 0.9f, 0.9f}));
}

struct BarCase {
  int checkers;
  // Slot of the topmost checker, counted from 0; from the fifth checker on it stays at 4.
  int slot;
};

class BarSlots : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarSlots, AimAtXZeroTidyToTheFullSlot) {
  TestBoard b;
  std::string pos;
  for (int i = 0; i < GetParam().checkers; ++i) pos += "1:bar ";
  b.setPosition(pos);
  auto* slots = b.bar1->getComponent<bg::PosProvider>();
  const eng::Vec3 slot = TestBoard::barSlot(GetParam().slot);
  // The aim takes height and depth from the slot but leaves x at 0; only the tidying below brings
  // in the slot's own x.
  EXPECT_EQ(slots->GetLocalPostion(), (eng::Vec3{0, slot.y, slot.z}));
  eng::Node* topChecker = b.bar1->child(b.bar1->childCount() - 1);
  // Pushed far off first, so that a tidy-up that does nothing cannot pass.
  topChecker->setLocalPosition({99, 99, 0});
  slots->UpdateBarChildPostion();
  EXPECT_EQ(topChecker->localPosition(), slot);
}

INSTANTIATE_TEST_SUITE_P(Points, BarSlots, ::testing::Values(BarCase{1, 0}, BarCase{2, 1}, BarCase{5, 4}, BarCase{8, 4}),
                         [](const ::testing::TestParamInfo<BarCase>& i) {
                           return std::to_string(i.param.checkers) + "CheckersTopOnSlot" + std::to_string(i.param.slot);
                         });

// Highlight options: invisible-but-clickable, and the flashing animation.
struct HighlightCase {
  const char* name;
  App::ShowLegalMoves legal;
  App::FlashLegalMove flash;
  // At 0 the image is still enabled and the point still takes the move; it just cannot be seen.
  float alpha;
  bool animates;
};

class Highlight : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(Highlight, ShowsPerOptionsAndStillMovesTheChecker) {
  const HighlightCase& c = GetParam();
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  // Set after the board is built, because building it resets the static options, and before the
  // checker is clicked, because that click lights the point.
  App::ShowLegal_Moves = c.legal;
  App::FlashLegal_Move = c.flash;
  b.begin(PlayerTurn::PLAYER_1, "1:0 1:20x14 2:12x15", {3});
  eng::Node* mover = b.top(0);
  TestBoard::checker(mover)->ClickChecker();
  eng::Node* dest = b.pointNode(3);
  auto* img = dest->getComponent<eng::ImageWidget>();
  auto* anim = dest->getComponent<eng::Animation>();
  EXPECT_TRUE(img->enabled());
  EXPECT_FLOAT_EQ(img->color.a, c.alpha);
  EXPECT_EQ(anim->enabled(), c.animates);

  b.point(3)->Clicked_Points();
  // Checked before settling: the highlight goes out with the click itself, not when the checker
  // lands.
  EXPECT_FALSE(img->enabled());
  EXPECT_FALSE(anim->enabled());
  EXPECT_FALSE(b.point(3)->isPointActivate);
  b.settle();
  EXPECT_EQ(mover->parent(), dest);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Highlight,
    ::testing::Values(
        HighlightCase{"Defaults", App::ShowLegalMoves::ShowLegalMoves_ON, App::FlashLegalMove::FlashLegalMove_ON, 1.0f, true},
        HighlightCase{"LegalOff", App::ShowLegalMoves::ShowLegalMoves_OFF, App::FlashLegalMove::FlashLegalMove_ON, 0.0f, true},
        HighlightCase{"FlashOff", App::ShowLegalMoves::ShowLegalMoves_ON, App::FlashLegalMove::FlashLegalMove_OFF, 1.0f, false}),
    [](const ::testing::TestParamInfo<HighlightCase>& i) { return std::string(i.param.name); });

// The 3 takes the checker from point 0 to point 3 only, so point 5 is out of reach. The stray
// click must neither spend the die nor start a flight, and point 3 must stay open for the real
// move.
TEST(Points, ClickOnAPointThatIsNotHighlightedDoesNothing) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:0 1:20x14 2:12x15", {3});
  TestBoard::checker(b.top(0))->ClickChecker();
  b.point(5)->Clicked_Points();
  EXPECT_EQ(b.gm->GetCurrentDiceNumbers(), std::vector<int>{3});
  EXPECT_TRUE(b.point(3)->isPointActivate);
  EXPECT_FALSE(b.anyFlying());
}

}  // namespace
}  // namespace bgtest
