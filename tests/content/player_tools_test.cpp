// The player tools on the real game scene, through the controls: the pip counts in the name
// plates, the hint (which marks the strong player's move and changes no statistic), the last
// turn's trail and line, and the board aids, which are off by default and then leave the
// board's pixels exactly as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/dice_panel.h"
#include "content/move_hint.h"
#include "content/review_panel.h"
#include "content/scenes.h"
#include "content/turn_trail.h"
#include "game/app_controller_back_gammon.h"
#include "game/board_reader.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/computer_level.h"
#include "game/dice_statistics.h"
#include "game/game_play_manager_backgammon.h"
#include "game/match_record.h"
#include "game/match_recorder.h"
#include "game/pip_count.h"
#include "game/pipe_points_controller.h"
#include "game/play_ranking.h"
#include "game/point_pipes.h"
#include "game/records_folder.h"
#include "game/rules_option.h"
#include "game/sides.h"
#include "game/statics.h"
#include "game/strong_player.h"
#include "platform/render/animation.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "platform/render/sdl_renderer.h"
#include "support/harness.h"
#include "support/temp_files.h"
#include "ui/board_aids.h"

namespace {

using App = bg::AppController_BackGammon;

// Runs the real game scene headlessly for the tests below and drives it through the same presses a
// person makes. The constructor resets the statics, sets the play mode, seeds the random source
// and loads scene 3, and the helpers then find nodes, roll, pick a marked checker and send it to a
// highlighted point. A test usually calls roll(), then moveOnce() or its own taps, and reads the
// outcome from labels, components or the recorder. The mode, the selection and the recorder's game
// are statics shared by the whole process, so the destructor resets them again for the next test.
struct ToolsGame {
  testing_support::Harness h;
  explicit ToolsGame(App::PlayMode mode = App::PlayMode::MULTI_PLAYER) {
    // The reset has to come before the mode is set and the scene is loaded: afterwards it could
    // undo both, and without it a test would start from whatever an earlier one left in the
    // statics.
    bg::resetAllStatics();
    App::gamePlayMode = mode;
    // A fixed seed makes every run roll the same dice, so a failure can be repeated.
    h.random.seed(4);
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(3);
    // Two frames let the freshly loaded scene settle before a test reads its labels or presses
    // anything.
    h.step(2);
  }
  ~ToolsGame() { bg::resetAllStatics(); }

  eng::Node& node(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    if (!n) ADD_FAILURE() << "no node " << name;
    return *n;
  }
  // A node that does not exist counts as not shown and records no failure, unlike node(). An
  // existing one must be active together with all its parents, so a button inside a closed dialog
  // is not shown either.
  bool shown(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    return n && n->activeInHierarchy();
  }
  bg::Pipe_PointsController& pipes() { return *node("PipeController").getComponent<bg::Pipe_PointsController>(); }
  bg::CheckerController& checkers() { return *node("CheckersController").getComponent<bg::CheckerController>(); }
  bg::GamePlayManager_Backgammon& manager() { return *node("GamePlayManager").getComponent<bg::GamePlayManager_Backgammon>(); }
  // The dice count as rolling for as long as the animation component on their parent is enabled;
  // roll() waits on this instead of on a fixed time.
  bool rolling() { return node("DiceParent_Controller").getComponent<eng::Animation>()->enabled(); }
  std::string text(eng::Node& n) { return n.getComponent<eng::TextLabel>()->text; }
  // The pip label is looked up below the given side's own plate, because both plates have a child
  // called "Pips" and a search of the whole scene could not tell them apart.
  std::string pips(int side) { return text(*node(side == 0 ? "Player1TurnShow" : "Player2TurnShow").find("Pips")); }
  std::string line() { return text(node("LastTurnText")); }
  // Counted afresh from the checkers on the board, independently of the label, so that a test can
  // compare the two.
  int pipCount(int side) { return bg::PipCount(bg::BoardReader::Read(pipes(), checkers()), side); }

  // Presses the roll button and steps until the dice animation ends. The extra frame afterwards
  // lets the scene react to the finished roll, and the turn dialog, which is not up after every
  // roll, is pressed away so that the caller goes on with the board. On return the dice are known
  // and the playable checkers, if there are any, are marked.
  void roll() {
    h.step();
    h.tapNode(node("RollButton"));
    while (rolling()) h.step();
    h.step();
    if (node("PlayerTurnDb").activeSelf()) h.tapNode(*node("PlayerTurnDb").find("OkButton"));
  }
  // Gathers the checkers that may be moved now, side one's before side two's. The list is empty
  // before a roll and when a roll cannot be played, so callers check it before taking front().
  std::vector<bg::Checker*> marked() {
    std::vector<bg::Checker*> out;
    for (const char* tag : {"PLAYER_1", "PLAYER_2"})
      for (eng::Node* n : h.engine->findNodesWithTag(tag))
        if (auto* c = n->getComponent<bg::Checker>(); c && c->isCheckerActivate) out.push_back(c);
    return out;
  }
  // Looks for the first active point. The vector is a copy of the board's list, so adding the two
  // bear-off trays leaves the controller's own list alone, and since they come last a tray is
  // chosen only when no point on the board is active. Returns null when nothing is highlighted,
  // for instance before a checker has been pressed.
  eng::Node* firstHighlighted() {
    auto& p = pipes();
    std::vector<eng::Node*> all = p.all_Pipes;
    all.push_back(p.player1BearOffBoard);
    all.push_back(p.player2BearOffBoard);
    for (eng::Node* n : all)
      if (n->getComponent<bg::Point_Pipes>()->isPointActivate) return n;
    return nullptr;
  }
  // One move through the presses: a marked checker, then its first highlighted point; then
  // the flight lands.
  void moveOnce() {
    auto m = marked();
    // A failed ASSERT returns from moveOnce() only, not from the test that called it, so the
    // caller goes on with the failure already recorded.
    ASSERT_FALSE(m.empty());
    h.tapNode(m.front()->node());
    eng::Node* target = firstHighlighted();
    ASSERT_NE(target, nullptr);
    h.tapNode(*target);
    // Long enough for the checker's flight to end. The count, the record and the next marks are
    // read after this, and a shorter wait would read them while the checker is still in the air.
    h.advance(1.6f);
  }
  int side() { return manager().GetCurrentPlayerTurn() == App::PlayerTurn::PLAYER_1 ? 0 : 1; }
};

TEST(PipCounts, ThePlatesShowEachSidesCountAndFollowEveryArrival) {
  ToolsGame g;
  // The starting count of either side: two checkers on 24, five on 13, three on 8 and five on 6
  // make 48 + 65 + 24 + 30 = 167.
  EXPECT_EQ(g.pips(0), "167");
  EXPECT_EQ(g.pips(1), "167");
  g.roll();
  const int mover = g.side();
  const int before = g.pipCount(mover);
  auto m = g.marked();
  ASSERT_FALSE(m.empty());
  g.h.tapNode(m.front()->node());
  eng::Node* target = g.firstHighlighted();
  ASSERT_NE(target, nullptr);
  // The highlighted point carries the pips that a move to it uses, and that is what the mover's
  // count must fall by. With a 5, for example, 167 becomes 162. It is read before the tap, because
  // the highlight belongs to the position before the move.
  const int die = target->getComponent<bg::Point_Pipes>()->diceIndexID;
  g.h.tapNode(*target);
  g.h.step();
  EXPECT_EQ(g.pips(mover), std::to_string(before)) << "the count changes on arrival, not on setting off";
  g.h.advance(1.6f);
  EXPECT_EQ(g.pips(mover), std::to_string(before - die));
  // The other side's count can only grow by a hit, and the starting position has no single checker
  // to hit, so it must still read 167.
  EXPECT_EQ(g.pips(1 - mover), "167");
}

TEST(Hint, MarksTheStrongPlayersMoveAndChangesNoStatistic) {
  ToolsGame g;
  g.h.tapNode(g.node("HintButton"));
  EXPECT_EQ(g.node("HintMarks").childCount(), 0u) << "nothing to hint before a roll";
  g.roll();
  // Every statistic is a stored integer whose key joins who, mode and what, such as
  // "PLAYER_1AIPW". The three loops give 3 x 2 x 4 = 24 keys, and their values are noted before
  // the press and compared one by one after it.
  std::vector<std::string> keys;
  for (const char* who : {"PLAYER_1", "PLAYER_2", "AI"})
    for (const char* mode : {"AI", "MULTI_PLAYER"})
      for (const char* what : {"PW", "KC", "DW", "DR"}) keys.push_back(std::string(who) + mode + what);
  std::vector<int> before;
  for (const auto& k : keys) before.push_back(g.h.prefs->getInt(k));
  // Copies of the analytics events and of the game record, taken with the selected checker before
  // the press. They have to be copies: a reference would follow a change and the comparisons below
  // could not fail.
  const auto events = g.h.analytics.events;
  const auto game = bg::MatchRecorder::CurrentGame();
  eng::Node* selected = App::selectedCheckertoMove.get();
  // The strong player is asked directly for the same board, side and dice, before the hint is
  // pressed. Its answer is both the checker that the ring must land on and the move played at the
  // end of the test.
  const auto expected = bg::StrongPlayer::NextMove(g.pipes(), g.checkers(), g.manager().GetCurrentPlayerTurn(),
                                                   g.manager().GetCurrentDiceNumbers());
  ASSERT_TRUE(expected);

  g.h.tapNode(g.node("HintButton"));
  g.h.step();
  eng::Node& marks = g.node("HintMarks");
  // The first press of a game ranks on the worker: the marks come once the ranking is due, a
  // fixed time of the game's clock later, so the frame thread never waits out the search.
  auto& hint = *marks.getComponent<content::MoveHint>();
  EXPECT_TRUE(hint.Coming());
  EXPECT_EQ(marks.findChild("HintChecker"), nullptr) << "not before the ranking is due";
  // Stops 0.05 seconds short of the delay to show that the marks are still absent, and the 0.1
  // seconds that follow carry the clock past it. The two checks together pin the moment to the
  // delay itself, not just to some time after the press.
  g.h.advance(content::MoveHint::kDelay - 0.05f);
  EXPECT_EQ(marks.findChild("HintChecker"), nullptr) << "not before the ranking is due";
  g.h.advance(0.1f);
  EXPECT_FALSE(hint.Coming());
  ASSERT_NE(marks.findChild("HintChecker"), nullptr);
  ASSERT_NE(marks.findChild("HintTarget"), nullptr);
  // Positions are compared on the screen with a tolerance of less than one unit on each axis,
  // because the ring and the checker hang under different parents and their transforms may round
  // differently.
  auto near = [](eng::Vec2 a, eng::Vec2 b) { return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1; };
  EXPECT_TRUE(near(eng::screenPointOf(*marks.findChild("HintChecker")), eng::screenPointOf(*expected->checker)))
      << "the ring is on the checker the strong player moves";
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(g.h.prefs->getInt(keys[i]), before[i]) << keys[i];
  EXPECT_EQ(g.h.analytics.events, events);
  EXPECT_EQ(bg::MatchRecorder::CurrentGame(), game) << "the record is untouched";
  EXPECT_EQ(App::selectedCheckertoMove.get(), selected) << "the selection is untouched";

  // Playing the hinted move: the marks go once it is made.
  g.h.tapNode(*expected->checker);
  g.h.tapNode(*expected->destination);
  g.h.step();
  EXPECT_EQ(marks.findChild("HintChecker"), nullptr);
}

// Asked for and not yet shown, a hint is for the position it was asked in: a move made
// meanwhile drops it instead of marking the next one unasked.
TEST(Hint, AMoveMadeBeforeTheMarksComeDropsThem) {
  ToolsGame g;
  g.roll();
  const auto expected = bg::StrongPlayer::NextMove(g.pipes(), g.checkers(), g.manager().GetCurrentPlayerTurn(),
                                                   g.manager().GetCurrentDiceNumbers());
  ASSERT_TRUE(expected);
  auto& hint = *g.node("HintMarks").getComponent<content::MoveHint>();
  g.h.tapNode(g.node("HintButton"));
  g.h.step();
  ASSERT_TRUE(hint.Coming());
  // The move is made while the ranking is still pending. The clock then runs past the moment when
  // the marks would have come, so a hint that was merely late would be caught here as well as one
  // that was never dropped.
  g.h.tapNode(*expected->checker);
  g.h.tapNode(*expected->destination);
  g.h.advance(content::MoveHint::kDelay + 0.1f);
  EXPECT_FALSE(hint.Coming());
  EXPECT_FALSE(hint.Showing());
  EXPECT_EQ(g.node("HintMarks").findChild("HintChecker"), nullptr);
}

TEST(Hint, NamesTheWholeMoveAndTheNextTwoWithTheirChancesAboveTheBoard) {
  ToolsGame g;
  g.roll();
  const int side = bg::IsSideOneTurn(g.manager().GetCurrentPlayerTurn()) ? 0 : 1;
  // The position and dice are read in the form that the rules code works with, so that the test
  // can rank the plays itself and compare them with the text of the line.
  const bg::BoardPosition position = bg::BoardReader::ReadForRules(g.pipes(), &g.checkers());
  const auto dice = bg::MoveGenerator::Dice::Of(g.manager().GetCurrentDiceNumbers());
  // The hint ranks the plays as World class chooses them.
  const auto plan = bg::StrongPlayer::PlanTurn(position, side, dice, bg::ComputerLevel::WorldClass, bg::RulesOption::current);
  ASSERT_FALSE(plan.moves.empty());
  const auto plays = bg::RankPlaysAsWorldClass(position, side, dice, bg::RulesOption::current);
  ASSERT_GE(plays.size(), 3u) << "an opening roll has many plays";

  g.h.tapNode(g.node("HintButton"));
  g.h.step();
  g.h.advance(content::MoveHint::kDelay);
  eng::Node* line = g.node("HintMarks").findChild("HintLine");
  ASSERT_NE(line, nullptr);
  const std::string text = g.text(*line);
  const std::string best = bg::MatchRecord::MovesText(bg::PlayMoves(position, side, plan.moves));
  // rfind with start 0 looks at the beginning of the text only, so this is a test of the prefix.
  // The space after the move matters: without it "24/18" would also match a line that begins
  // "24/18*".
  EXPECT_EQ(text.rfind("Hint: " + best + " ", 0), 0u) << "World class's whole move comes first: " << text;
  // Two separators mean three plays, and three percent signs mean one chance for each of them.
  EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 2) << "and two alternatives: " << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '%'), 3) << text;
  EXPECT_NE(text.find(bg::MatchRecord::MovesText(bg::PlayMoves(position, side, plays[1].moves))), std::string::npos);
  // The results are compared, not the lists of moves, because the same two moves played in either
  // order can end in the same position.
  EXPECT_EQ(plays.front().result, plan.result) << "the ranking and World class agree on the best play";

  // The line goes with the marks once a move is made.
  const auto choice = bg::StrongPlayer::NextMove(g.pipes(), g.checkers(), g.manager().GetCurrentPlayerTurn(),
                                                 g.manager().GetCurrentDiceNumbers());
  ASSERT_TRUE(choice);
  g.h.tapNode(*choice->checker);
  g.h.tapNode(*choice->destination);
  g.h.step();
  EXPECT_EQ(g.node("HintMarks").findChild("HintLine"), nullptr);
}

// Once a person has asked for the hint, each later roll's ranking is made while the dice are
// looked at (before any press); a game without a hint asked spends nothing on it. Whatever the
// roll, the ring and the line's first play are World class's move.
TEST(Hint, OnceAskedTheNextRollIsRankedBeforeThePressAndTheFirstPlayIsWorldClasses) {
  ToolsGame g;
  auto& hint = *g.node("HintMarks").getComponent<content::MoveHint>();
  // The position, side and dice that a ranking belongs to. They are read anew at each call, since
  // all three change from turn to turn.
  auto here = [&] {
    return std::tuple{bg::BoardReader::ReadForRules(g.pipes(), &g.checkers()), g.side(),
                      bg::MoveGenerator::Dice::Of(g.manager().GetCurrentDiceNumbers())};
  };
  g.roll();
  // The same three frames follow each later roll at the end of the loop, so the check that nothing
  // is prepared here and the check that something is prepared there are made after equal waits.
  g.h.step(3);
  {
    const auto [position, side, dice] = here();
    EXPECT_FALSE(hint.PreparedFor(position, side, dice)) << "nothing is ranked before the hint is asked for";
  }
  // Three turns in a row. On turn 0 the hint is asked for the first time, so Show() comes first
  // and the delay after it. On turns 1 and 2 the ranking was begun by the roll, so the delay is
  // waited out first and Show() must put up the marks with no further time passing.
  for (int turn = 0; turn < 3; ++turn) {
    const auto [position, side, dice] = here();
    if (turn > 0) {
      EXPECT_TRUE(hint.PreparedFor(position, side, dice)) << "turn " << turn << ": ranked on the roll";
    }
    if (turn > 0) {
      g.h.advance(content::MoveHint::kDelay);
      ASSERT_TRUE(hint.Show()) << "turn " << turn;
      EXPECT_TRUE(hint.Showing()) << "turn " << turn << ": ranked on the roll and due by the press: shown at once";
    } else {
      ASSERT_TRUE(hint.Show()) << "turn " << turn;
      g.h.advance(content::MoveHint::kDelay);
    }
    ASSERT_TRUE(hint.Showing()) << "turn " << turn;
    const auto plan = bg::StrongPlayer::PlanTurn(position, side, dice, bg::ComputerLevel::WorldClass,
                                                 bg::RulesOption::current);
    ASSERT_FALSE(plan.moves.empty());
    const std::string best = bg::MatchRecord::MovesText(bg::PlayMoves(position, side, plan.moves));
    EXPECT_EQ(hint.Line().rfind("Hint: " + best + " ", 0), 0u) << "turn " << turn << ": " << hint.Line();
    const auto expected = bg::StrongPlayer::NextMove(g.pipes(), g.checkers(), g.manager().GetCurrentPlayerTurn(),
                                                     g.manager().GetCurrentDiceNumbers());
    ASSERT_TRUE(expected);
    EXPECT_EQ(hint.MarkedChecker(), expected->checker) << "turn " << turn << ": the ring is on World class's checker";
    // The whole turn played as hinted, then the other side's roll.
    while (g.side() == side && !g.manager().GetCurrentDiceNumbers().empty() && g.marked().size() > 0) {
      // Asked again before every single move, because the board and the remaining dice have
      // changed since the last one. An empty answer means that nothing more can be played, and the
      // loop ends even if some dice are left.
      const auto next = bg::StrongPlayer::NextMove(g.pipes(), g.checkers(), g.manager().GetCurrentPlayerTurn(),
                                                   g.manager().GetCurrentDiceNumbers());
      if (!next) break;
      g.h.tapNode(*next->checker);
      g.h.tapNode(*next->destination);
      g.h.advance(1.6f);
    }
    // Gives the change of turn time to finish before the roll button is pressed for the other
    // side.
    g.h.advance(1.0f);
    g.roll();
    g.h.step(3);
  }
}

// The line says who moved, in side one's numbering (the point numbers' one), and it and the
// trail stay in view through the next side's roll, until that side's first move.
TEST(LastTurn, TheTrailAndTheLineShowTheTurnInPointNotationUntilTheNextSideMoves) {
  ToolsGame g;
  EXPECT_EQ(g.line(), "");
  g.roll();
  EXPECT_EQ(g.line(), "") << "a roll without a move yet shows nothing";
  const int mover = g.side();
  // Builds the expected line from the record itself, for example "P1: " followed by the moves. The
  // turn's moves go through FromTheBottom first, as the record holds them in the mover's own
  // numbering and the line uses side one's.
  auto said = [&](const bg::MatchRecord::Turn& t) {
    return std::string(t.side == 0 ? "P1" : "P2") + ": " +
           bg::MatchRecord::MovesText(content::TurnTrail::FromTheBottom(t.side, t.moves));
  };
  g.moveOnce();
  const auto& turn = bg::MatchRecorder::CurrentGame().turns.back();
  ASSERT_EQ(turn.moves.size(), 1u);
  EXPECT_EQ(g.line(), said(turn));
  EXPECT_NE(g.node("LastTurnTrail").findChild("TrailEnd1"), nullptr);
  while (g.side() == mover && !g.shown("RollButton")) g.moveOnce();
  ASSERT_TRUE(g.shown("RollButton"));
  // A copy, because it is compared again after the next side has rolled and the recorder may have
  // added a turn by then.
  const bg::MatchRecord::Turn played = bg::MatchRecorder::CurrentGame().turns.back();
  EXPECT_EQ(g.line(), said(played)) << "the turn stays in view while the next side has not rolled";
  EXPECT_NE(g.node("LastTurnTrail").findChild("TrailEnd1"), nullptr);
  g.roll();
  EXPECT_EQ(g.line(), said(played)) << "and while it has rolled but not moved";
  EXPECT_NE(g.node("LastTurnTrail").findChild("TrailEnd1"), nullptr);
  if (g.marked().empty()) return;  // a roll that cannot be played passes the turn
  const int next = g.side();
  g.moveOnce();
  const auto& now = bg::MatchRecorder::CurrentGame().turns.back();
  ASSERT_EQ(now.side, next);
  EXPECT_EQ(g.line(), said(now)) << "the next side's first move takes its place";
  EXPECT_EQ(g.node("LastTurnTrail").findChild("TrailEnd2"), nullptr) << "only the new turn's one move is marked";
}

// One turn in two numberings: the mover's own, as it is recorded, and the one seen from side one
// at the bottom of the board.
struct BottomCase {
  const char* name;
  int side;
  std::vector<bg::MatchRecord::Move> own, bottom;
};
class MovesFromTheBottom : public ::testing::TestWithParam<BottomCase> {};
TEST_P(MovesFromTheBottom, AreSideOnesPointsWhoeverMoved) {
  EXPECT_EQ(content::TurnTrail::FromTheBottom(GetParam().side, GetParam().own), GetParam().bottom);
}
// Side one's moves stay as they are. For side two a point p becomes 25 - p, so 24/18 turns into
// 1/7 and 13/11 into 12/14. The ends of the board are not mirrored: 25 (the bar) stays 25 and 0
// (borne off) stays 0, so 25/22 becomes 25/3 and 6/0 becomes 19/0. The flag is carried over
// unchanged. The names become parts of the test names, which is why they are plain letters.
INSTANTIATE_TEST_SUITE_P(
    Moves, MovesFromTheBottom,
    ::testing::Values(BottomCase{"SideOneAsItPlayed", 0, {{24, 18, false}, {13, 11, true}}, {{24, 18, false}, {13, 11, true}}},
                      BottomCase{"SideTwoMirrored", 1, {{24, 18, false}, {13, 11, true}}, {{1, 7, false}, {12, 14, true}}},
                      BottomCase{"SideTwoFromTheBar", 1, {{25, 22, true}}, {{25, 3, true}}},
                      BottomCase{"SideTwoBearingOff", 1, {{6, 0, false}, {1, 0, false}}, {{19, 0, false}, {24, 0, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The text of the moves so far, whether the turn is over, and the line expected for the two. The
// flag matters only when there are no moves: a passed turn says "no move", a turn still under way
// says nothing.
struct LineCase {
  const char* name;
  const char* moves;
  bool over;
  const char* shown;
};
class LastTurnLine : public ::testing::TestWithParam<LineCase> {};
TEST_P(LastTurnLine, SaysWhatTheSidePlayed) {
  EXPECT_EQ(content::TurnTrail::LineText(GetParam().moves, GetParam().over), GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(Lines, LastTurnLine,
                         ::testing::Values(LineCase{"Moves", "24/18 13/11*", true, "24/18 13/11*"},
                                           LineCase{"MovesSoFar", "bar/20", false, "bar/20"},
                                           LineCase{"NoMoveOnceTheTurnPassed", "", true, "no move"},
                                           LineCase{"NothingWhileTheTurnIsYoung", "", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardAids, ShowOnlyWhenSwitchedOnAndCountFromTheBottomSideWhoeverMoves) {
  ToolsGame g;
  EXPECT_FALSE(g.shown("PointNumber0"));
  // The switch is a static that the scene follows by the next frame, hence the step before the
  // node is looked at.
  bg::BoardAids::pointNumbers = true;
  g.h.step();
  ASSERT_TRUE(g.shown("PointNumber0"));
  // Side one's numbering (the side at the bottom), whoever is to move.
  EXPECT_EQ(g.text(g.node("PointNumber0")), std::to_string(bg::BoardReader::OwnPoint(0, 0)));
  EXPECT_EQ(g.text(g.node("PointNumber23")), std::to_string(bg::BoardReader::OwnPoint(0, 23)));
  g.roll();
  bg::BoardAids::dieValues = true;
  auto m = g.marked();
  ASSERT_FALSE(m.empty());
  g.h.tapNode(m.front()->node());
  g.h.step();
  eng::Node* target = g.firstHighlighted();
  ASSERT_NE(target, nullptr);
  const int id = target->getComponent<bg::Point_Pipes>()->Getpipe_Id();
  const bool tray = target->tag != "Point_Pipes";
  // Badges on the board are named after the point's id. The trays take the two numbers after the
  // last point, 24 for the one tagged BEAROFF_1 and 25 for the other, so the tag has to be looked
  // at before the id can be used.
  const std::string badge = tray ? std::string("DieValue") + (target->tag == "BEAROFF_1" ? "24" : "25")
                                 : "DieValue" + std::to_string(id);
  ASSERT_TRUE(g.shown(badge));
  EXPECT_EQ(g.text(*g.node(badge).child(0)), std::to_string(target->getComponent<bg::Point_Pipes>()->diceIndexID));
  // Index 0 is side one's 24 point and index 23 its 1 point. The literal numbers are checked again
  // after the roll, since either side may be to move now and the numbering must not turn round
  // with it.
  EXPECT_EQ(g.text(g.node("PointNumber0")), "24") << "side " << g.side() + 1 << " to move";
  EXPECT_EQ(g.text(g.node("PointNumber23")), "1");
}

// The real off-screen renderer: with the aids off (the default) the board's pixels are exactly
// those of a board without the aids' nodes at all; switched on, the numbers reach the pixels.
TEST(BoardAids, OffByDefaultTheyLeaveTheBoardsPixelsAsTheyAre) {
  testing_support::Harness services{false};
  // Declared before the engine, which holds only a plain pointer to it. Locals are destroyed in
  // reverse order, so the engine goes first and never outlives its renderer.
  std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::offscreen(1280, 720);
  if (!renderer) GTEST_SKIP() << "no off-screen renderer";
  bg::resetAllStatics();
  App::gamePlayMode = App::PlayMode::MULTI_PLAYER;
  eng::Services s = services.serviceSet();
  s.renderer = renderer.get();
  // The screen has to match the renderer's 1280 x 720, or the scene would be laid out for a size
  // other than the one whose pixels are read.
  services.screen.setSize(1280, 720);
  auto engine = std::make_unique<eng::Engine>(s);
  engine->setScenes(content::makeSceneTable({}));
  engine->loadScene(3);
  // Advances the game by a sixtieth of a second and returns the pixels just drawn. Each call moves
  // the clock, so two bitmaps can only be equal while nothing on the board is in motion; that is
  // why no dice are rolled in this test.
  auto frame = [&] {
    engine->step(1.0f / 60);
    eng::Bitmap b;
    renderer->readPixels(b);
    return b;
  };
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FALSE(bg::BoardAids::pointNumbers);
  EXPECT_FALSE(bg::BoardAids::dieValues);
  // Counts differing channel values, not pixels, so one pixel can add up to 4. It walks the size
  // of the first bitmap, and the second must be at least as large; the sizes are therefore
  // asserted before the exact comparison at the end.
  auto differing = [](const eng::Bitmap& a, const eng::Bitmap& b) {
    long n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        for (int c = 0; c < 4; ++c) n += a.pixel(x, y)[c] != b.pixel(x, y)[c];
    return n;
  };
  const eng::Bitmap withAidsOff = frame();
  bg::BoardAids::pointNumbers = true;
  const eng::Bitmap withNumbers = frame();
  // At least some 20 channel values for each of the 24 numbers, 480 in all, so that a stray pixel
  // or two cannot pass for the numbers.
  EXPECT_GT(differing(withAidsOff, withNumbers), 24 * 20) << "the point numbers do not show";
  bg::BoardAids::pointNumbers = false;
  frame();
  // The whole node of the aids is removed to get a board that never draws them. One frame is
  // thrown away after the switch goes off and another after the removal, so that the picture
  // compared comes from a settled scene.
  engine->findNode("BoardAids")->destroy();
  frame();
  const eng::Bitmap withoutAids = frame();
  ASSERT_EQ(withAidsOff.width, withoutAids.width);
  ASSERT_EQ(withAidsOff.height, withoutAids.height);
  EXPECT_EQ(differing(withAidsOff, withoutAids), 0);
  bg::resetAllStatics();
}

}  // namespace

namespace {

// A records folder of its own for a test, removed afterwards.
struct TempRecords {
  // The name has a space in it so that opening the folder also exercises the escaping of the
  // address. Only the parent is made here; the folder itself is left to the code under test or to
  // RecordsFolder::Ensure.
  std::string dir;
  TempRecords() {
    // mkdtemp writes the unique name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/bg-records-XXXXXX";
    dir = std::string(mkdtemp(tmpl)) + "/rec ords";
    // Tests make this object after ToolsGame, whose constructor resets the statics; the other way
    // round that reset could undo the directory set here.
    bg::MatchRecorder::recordsDirectory = dir;
  }
  ~TempRecords() { std::filesystem::remove_all(std::filesystem::path(dir).parent_path()); }
};

TEST(InGameMenu, GameRecordsOpensTheRecordsFolderAsAFileAddress) {
  ToolsGame g;
  TempRecords rec;
  g.h.tapNode(g.node("MenuButton"));
  g.h.step(12);
  g.h.tapNode(g.node("RecordsItem"));
  g.h.step(12);
  // The item opens the list of recorded games; its "Open folder" opens the folder.
  EXPECT_TRUE(g.shown("RecordsDialoge"));
  // Opening the list must not open the folder as well, so the addresses are checked once before
  // the button is pressed and once after.
  EXPECT_TRUE(g.h.urls.opened.empty());
  g.h.tapNode(g.node("RecordsFolderButton"));
  ASSERT_EQ(g.h.urls.opened.size(), 1u);
  EXPECT_EQ(g.h.urls.opened[0], bg::RecordsFolder::FileUrl(rec.dir));
  EXPECT_EQ(g.h.urls.opened[0].rfind("file:///tmp/bg-records-", 0), 0u);
  EXPECT_NE(g.h.urls.opened[0].find("/rec%20ords"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(rec.dir)) << "created so that there is something to open";
  EXPECT_FALSE(g.shown("MenuDB"));
}

// The list of recorded games, newest first: a press on one opens its review over the list, of
// both sides for a game of two people and of the person's moves for a game against the computer.
TEST(InGameMenu, GameRecordsListsTheRecordedGamesAndAPressOnOneOpensItsReview) {
  ToolsGame g;
  TempRecords rec;
  // The folder does not exist yet, and an output stream creates a file but not the directory it
  // lies in.
  ASSERT_TRUE(bg::RecordsFolder::Ensure(rec.dir));
  const std::string blunder = testing_support::readFile(BG_SOURCE_DIR "/tests/game/fixtures/review-blunder.mat");
  std::string againstTheComputer = blunder;
  // The second record is the same game with its mode changed: the 12 characters of "MULTI_PLAYER"
  // give way to "AI". Any difference between the two reviews below therefore comes from the mode
  // alone.
  againstTheComputer.replace(againstTheComputer.find("MULTI_PLAYER"), 12, "AI");
  // The streams are temporaries and close at the end of their statements, so both files are
  // complete before the menu reads the folder.
  std::ofstream(rec.dir + "/20260101-100000.mat") << blunder;
  std::ofstream(rec.dir + "/20260102-100000.mat") << againstTheComputer;
  g.h.tapNode(g.node("MenuButton"));
  g.h.step(12);
  g.h.tapNode(g.node("RecordsItem"));
  g.h.step(12);
  ASSERT_TRUE(g.shown("RecordsDialoge"));
  EXPECT_EQ(g.text(g.node("RecordsLine0")), "20260102-100000.mat, game 1: Player1 - Player2")
      << "the newest first";
  EXPECT_EQ(g.text(g.node("RecordsLine1")).rfind("20260101-100000.mat, game 1: ", 0), 0u);
  // Two files with one game each fill two rows, and the row after them has to stay blank.
  EXPECT_EQ(g.text(g.node("RecordsLine2")), "");

  struct Case {
    const char* row;
    const char* sideOne;   // how side one's line starts
    bool sideTwo;          // whether side two is reviewed
  };
  // The first row is the newer file, the game against the computer, so side two's line must be
  // empty there. The second row is the game of two people, and both lines must be filled.
  for (const Case& c : {Case{"RecordsRow0", "Player1: ", false}, Case{"RecordsRow1", "Player1: ", true}}) {
    g.h.tapNode(g.node(c.row));
    g.h.step(2);
    auto* review = g.node("ReviewDialoge").getComponent<content::ReviewPanel>();
    ASSERT_NE(review, nullptr);
    // Completes the review here, so the test does not depend on how many frames the ranking of the
    // moves would take; the steps after it let the panel show the result.
    review->Finish();
    g.h.step(30);
    EXPECT_TRUE(g.shown("ReviewDialoge")) << c.row;
    EXPECT_TRUE(g.shown("RecordsDialoge")) << c.row << ": the list stays under it";
    EXPECT_EQ(g.text(g.node("ReviewSide0")).rfind(c.sideOne, 0), 0u) << c.row << ": " << g.text(g.node("ReviewSide0"));
    EXPECT_EQ(g.text(g.node("ReviewSide1")).empty(), !c.sideTwo) << c.row << ": " << g.text(g.node("ReviewSide1"));
    // Both plays use the same roll, 6-5: 13/7 and 6/1 were played, 8/2 and 7/2 would have been
    // best.
    EXPECT_NE(g.text(g.node("ReviewLine0")).find("13/7 6/1, best 8/2* 7/2 (very bad"), std::string::npos)
        << c.row << ": " << g.text(g.node("ReviewLine0"));
    // The review lies over the list, so it is closed before the next row is pressed.
    g.h.tapNode(g.node("ReviewCloseButton"));
    g.h.step(30);
  }
}

struct UrlCase {
  const char* name;
  const char* path;
  const char* url;
};
class RecordsUrl : public ::testing::TestWithParam<UrlCase> {};
TEST_P(RecordsUrl, EscapesEveryCharacterThatCouldChangeTheAddress) {
  EXPECT_EQ(bg::RecordsFolder::FileUrl(GetParam().path), GetParam().url);
}
// Slashes stay, and other special characters become a percent sign and two hex digits: # gives
// %23, ? gives %3F, and % itself gives %25. A letter outside ASCII is escaped byte by byte, so the
// two bytes C3 B6 give %C3%B6. Dot segments are folded first, so /x/./y/../records becomes
// /x/records.
INSTANTIATE_TEST_SUITE_P(
    Paths, RecordsUrl,
    ::testing::Values(UrlCase{"Plain", "/home/a/records", "file:///home/a/records"},
                      UrlCase{"Space", "/home/a b/records", "file:///home/a%20b/records"},
                      UrlCase{"HashAndQuestionMark", "/x/#1?/records", "file:///x/%231%3F/records"},
                      UrlCase{"PercentAndQuote", "/x/100%'\"/r", "file:///x/100%25%27%22/r"},
                      UrlCase{"Utf8", "/home/j\xc3\xb6rg/r", "file:///home/j%C3%B6rg/r"},
                      UrlCase{"DotsFolded", "/x/./y/../records", "file:///x/records"}),
    [](const auto& info) { return std::string(info.param.name); });

// The dice panel shows the records: the games of the files in the records folder and the games
// of this run, each with the game under way, and nothing it counted itself.
TEST(InGameMenu, TheDicePanelShowsTheCountsAndTestsOfTheRecords) {
  ToolsGame g;
  TempRecords rec;
  bg::MatchRecorder::seedText = "77";
  bg::MatchRecord file;
  bg::MatchRecord::Game old;
  // Each turn is the side, the two dice and its moves, which are left empty because only the dice
  // matter here. Each copy of the game has one 6-6 for side two and one 2-2 for side one.
  old.turns = {{0, 3, 1, {}}, {1, 6, 6, {}}, {0, 2, 2, {}}, {1, 5, 4, {}}, {0, 6, 1, {}}};
  old.winner = 1;
  file.games = {old, old};
  ASSERT_TRUE(bg::RecordsFolder::Ensure(rec.dir));
  {
    std::ofstream out(rec.dir + "/20260101-000000.mat");
    out << file.ToText();
  }
  g.roll();
  g.moveOnce();  // a game under way, with its opening roll
  auto open = [&] {
    g.h.tapNode(g.node("MenuButton"));
    g.h.step(12);
    g.h.tapNode(g.node("DiceItem"));
    g.h.step(12);
  };
  open();
  ASSERT_TRUE(g.shown("DiceDialoge"));
  const auto current = bg::MatchRecorder::CurrentGame();
  // The expected counts are worked out from the same games that the panel must find: the file's
  // two and the one under way for the upper table, the one under way alone for this run's.
  const bg::DiceStatistics all = bg::DiceStatistics::Of({old, old, current});
  const bg::DiceStatistics run = bg::DiceStatistics::Of({current});
  // A cell's name is made of the table (0 for all records, 1 for this run), the side and the
  // column. Columns 0 to 5 hold the values 1 to 6, column 6 the doubles, and columns 7 and 8 the
  // tests of the values and of the doubles.
  auto cell = [&](int scope, int side, int c) {
    return g.text(g.node("DiceCell" + std::to_string(scope) + std::to_string(side) + std::to_string(c)));
  };
  for (int side = 0; side < 2; ++side) {
    for (int v = 1; v <= 6; ++v) {
      EXPECT_EQ(cell(0, side, v - 1), std::to_string(all.sides[side].values[v])) << "side " << side << " value " << v;
      EXPECT_EQ(cell(1, side, v - 1), std::to_string(run.sides[side].values[v])) << "side " << side << " value " << v;
    }
    EXPECT_EQ(cell(0, side, 7), content::DicePanel::TestText(all.sides[side].valuesChiSquare, all.sides[side].valuesPValue));
    EXPECT_EQ(cell(0, side, 8),
              content::DicePanel::TestText(all.sides[side].doublesChiSquare, all.sides[side].doublesPValue));
  }
  EXPECT_EQ(cell(0, 1, 6), "2") << "the two 6-6 of the file (the opening roll is never a double)";
  EXPECT_EQ(cell(0, 0, 6), "2") << "the two 2-2";
  // The game under way adds its rolls but not to the count of games: only finished ones count.
  EXPECT_EQ(g.text(g.node("DiceScope0")), "All recorded games (2 games)");
  EXPECT_EQ(g.text(g.node("DiceScope1")), "Since the game was started (0 games)");
  EXPECT_EQ(g.text(g.node("DiceSeed")), "Seed of this game: 77");

  // It reads the records again each time: a file that appears later is counted.
  g.h.tapNode(g.node("DiceCloseButton"));
  g.h.step(12);
  {
    std::ofstream out(rec.dir + "/20260102-000000.mat");
    out << file.ToText();
  }
  open();
  EXPECT_EQ(g.text(g.node("DiceScope0")), "All recorded games (4 games)");
  // The second file holds the same two games, so the games go from 2 to 4 and side two's doubles
  // from 2 to 4 as well.
  EXPECT_EQ(cell(0, 1, 6), "4");
}

// A folder of many games: the panel opens in the frame it is asked for, says that it is still
// reading, and its counts grow a slice per frame until they are the records' own. A count of six
// digits or more is drawn small enough to stay inside its cell.
TEST(InGameMenu, TheDicePanelOpensAtOnceOverALargeFolderAndCountsItAsItReads) {
  ToolsGame g;
  TempRecords rec;
  ASSERT_TRUE(bg::RecordsFolder::Ensure(rec.dir));
  // One long game of 6-6 for side one and 5-4 for side two: six-digit counts of sixes.
  bg::MatchRecord file;
  bg::MatchRecord::Game game;
  game.turns.push_back({0, 3, 1, {}});
  // Side one rolls 6-6 60,000 times in each of the two games, 120,000 rolls in all, which gives
  // its sixes at least six digits.
  for (int i = 0; i < 60000; ++i) {
    game.turns.push_back({1, 5, 4, {}});
    game.turns.push_back({0, 6, 6, {}});
  }
  game.winner = 0;
  file.games = {game, game};
  {
    std::ofstream out(rec.dir + "/20260101-000000.mat");
    out << file.ToText();
  }
  const bg::DiceStatistics want = bg::DiceStatistics::Of(file.games);
  ASSERT_GE(want.sides[0].values[6], 100000);

  g.h.tapNode(g.node("MenuButton"));
  g.h.step(12);
  g.h.tapNode(g.node("DiceItem"));
  // No step stands between the press and these two checks: the panel must be open and say that it
  // is still reading before the file has been counted.
  EXPECT_TRUE(g.shown("DiceDialoge")) << "the panel waited for the records";
  EXPECT_EQ(g.text(g.node("DiceScope0")).rfind("All recorded games (reading the records: ", 0), 0u)
      << g.text(g.node("DiceScope0"));
  // The limit of 600 frames makes a reading that never ends fail at the assertion below instead of
  // hanging the test.
  for (int frame = 0; frame < 600 && g.text(g.node("DiceScope0")) != "All recorded games (2 games)"; ++frame) g.h.step();
  ASSERT_EQ(g.text(g.node("DiceScope0")), "All recorded games (2 games)");
  // The return type is written out because a lambda would otherwise deduce a plain Node and try to
  // copy it.
  auto cell = [&](int side, int c) -> eng::Node& {
    return g.node("DiceCell0" + std::to_string(side) + std::to_string(c));
  };
  EXPECT_EQ(g.text(cell(0, 5)), std::to_string(want.sides[0].values[6]));
  EXPECT_EQ(g.text(cell(1, 3)), std::to_string(want.sides[1].values[4]));

  // Used only to measure text with real fonts, so its size does not matter and the scene is never
  // drawn on it.
  std::unique_ptr<eng::SdlRenderer> fonts = eng::SdlRenderer::offscreen(64, 64);
  if (!fonts) GTEST_SKIP() << "no off-screen renderer";
  for (int side = 0; side < 2; ++side) {
    for (int c = 0; c < static_cast<int>(content::DicePanel::kCells); ++c) {
      eng::Node& n = cell(side, c);
      const auto* label = n.getComponent<eng::TextLabel>();
      // The label's font size is in canvas units. Multiplied by the canvas scale and the node's
      // own world scale it becomes the size in pixels, the same unit as the cell's bounds on the
      // screen. The half pixel allowed below is for rounding.
      const float k = eng::canvasOf(n)->scaleFactor() * n.localToWorld().scale().y;
      const eng::Rect box = eng::screenBounds(n, n.localRect(), eng::canvasOf(n));
      const eng::Vec2 size = fonts->measureText(label->text, {label->fontSize * k, label->bold, label->align});
      EXPECT_LE(size.x, box.w + 0.5f) << n.name << ": \"" << label->text << "\" is " << size.x << " px in " << box.w;
    }
  }
}

struct TestTextCase {
  const char* name;
  double chi, p;
  const char* text;
};
class DiceTestText : public ::testing::TestWithParam<TestTextCase> {};
TEST_P(DiceTestText, ShowsTheStatisticAndItsPValue) {
  EXPECT_EQ(content::DicePanel::TestText(GetParam().chi, GetParam().p), GetParam().text);
}
// The statistic is shown with two decimals and the p-value with three: 3.2149 and 0.66723 give
// "3.21, 0.667". With no rolls the statistic is 0 and the p-value 1, and a p-value of 0 is still
// written out in full.
INSTANTIATE_TEST_SUITE_P(Texts, DiceTestText,
                         ::testing::Values(TestTextCase{"NoRolls", 0, 1, "0.00, 1.000"},
                                           TestTextCase{"Typical", 3.2149, 0.66723, "3.21, 0.667"},
                                           TestTextCase{"Loaded", 1234.5, 0.0, "1234.50, 0.000"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
