#pragma once
// A small but complete game scene for the game tests, wired the way the real game scene must
// be (the content author can copy the wiring; the art here is 4x4 placeholder images).
//
// Scene (build index 3 of a four-entry table; entries 0..2 are empty scenes):
//   Canvas (Canvas + CanvasScaler 1280x720)
//     Board (ImageWidget)                       parent of checkers between two stacks
//       Point_0 .. Point_23                     tag "Point_Pipes": Point_Pipes, ImageWidget
//                                               (disabled), Animation (flash, disabled),
//                                               Button -> Clicked_Points; 5 stacking slots
//       BearOff_Player1 / BearOff_Player2       tags "BEAROFF_1" / "BEAROFF_2", the same parts
//       Bar_Player1 / Bar_Player2               PosProvider with 5 slots (x != 0 on purpose)
//     PipeController, CheckersController, GamePlayManager, GamePlayUI (the in-game screen)
//     DiceParent_Controller                     RollTheDice_Controller, roll Animation (0.5 s),
//                                               AudioSource; 4 dice (SpriteRenderer + DiceID)
//     RollButton (Button -> RollThe_Dice), MySounds (AudioSource)
//     Player1TurnShow / Player2TurnShow         ImageWidget; child 0 name, child 1 marker
//     NoMovesDialoge, WiningDialoge (WiningMesg, WiningText), PlayerTurnDb (toss), MenuDB,
//     StatisticsDialoge, ResetWarningDialoge: all inactive at start
//   GamePlayBg (SpriteRenderer, world space)
// The in-game screen on "GamePlayUI" is a StandInScreen unless the options build another: the
// game tests need only what the turn manager asks of a screen; the ui tests build the real one
// (and the statistics dialog's script) with tests/ui/game_board_fixture.h.
// Checker templates: node tagged "PLAYER_1" (side one) or "PLAYER_2", ImageWidget face,
// Checker, Button -> ClickChecker; child 0 "Count" (TextLabel), child 1 "Highlighter"
// (ImageWidget + looping Animation).
// Sound clips are named: "CheckerClick", "CheckerMove", "KillChecker", "PipeClick",
// "DialogOpen", "DiceRoll" (see Harness::audio.plays).
//
// Use:
//   TestBoard b;                         // AI mode; statics reset; one frame stepped: the
//                                        // opening layout is placed, the opening roll opened
//   TestBoard b({.mode = MULTI_PLAYER}); // the automatic first roll of AI mode is cancelled
//                                        // unless .autoRoll = true
//   b.begin(PlayerTurn::PLAYER_1, "1:0x2 1:bar 2:5", {6, 3});
//       decides the opening for that side on an empty board (if not yet decided), lays out
//       the position, then hands the dice to the turn manager as a finished roll (roll button
//       hidden, dice one.. showing the values, as the roller leaves them), which marks
//       the movable checkers (and, for the computer, starts its move 0.5 s later).
//       One side per board: the opening is decided once, so a later begin() must name the
//       side that holds the turn (it throws otherwise).
//   Position text: whitespace-separated "<side>:<where>[x<n>]", side 1 or 2, where a point id
//   0..23, "bar" (appended to the side's bar list in order) or "off" (the side's tray).
//   Tokens are applied left to right, so "2:5 1:5" puts side two at the bottom of point 5.
//   Checkers not listed are parked under "Parking" and count nowhere (like a checker flying
//   to its bar).
//   b.setPosition(text) alone lays out a position without touching turn or dice.
//   b.settle() steps frames until no checker is flying (at most 5 s).

#include <functional>
#include <string>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/game_play_manager_backgammon.h"
#include "game/game_play_screen.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/pos_provider.h"
#include "game/roll_the_dice_controller.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"
#include "support/harness.h"

namespace bgtest {

using PlayerTurn = bg::AppController_BackGammon::PlayerTurn;
using PlayMode = bg::AppController_BackGammon::PlayMode;

class TestBoard;

// What the turn manager asks of the in-game screen, answered with game code only: theme 0
// always, four checker images, and every announced winner of the opening roll recorded.
class StandInScreen : public eng::Component, public bg::GamePlayScreen {
 public:
  std::vector<eng::ImageRef> faces;
  std::vector<std::string> tosses;  // the winners announced, in order (a PlayerTurn's text)

  int SetTheems() override { return 0; }
  void OpenPlayerTurn_Db(const std::string& winner) override { tosses.push_back(winner); }
  const std::vector<eng::ImageRef>& checkerImages() const override { return faces; }
};

// Puts the in-game screen on its node, once every other part of the scene stands and the
// board's node fields are set (on every build of the scene, reloads included).
using ScreenBuilder = std::function<void(TestBoard&, eng::Node& screenNode)>;

struct BoardOptions {
  PlayMode mode{PlayMode::AI};
  bool autoRoll{false};  // keep the AI mode's automatic opening roll after 1 s
  ScreenBuilder screen{};  // empty: a StandInScreen
};

class TestBoard {
 public:
  explicit TestBoard(BoardOptions options = {});
  ~TestBoard();
  TestBoard(const TestBoard&) = delete;
  TestBoard& operator=(const TestBoard&) = delete;

  testing_support::Harness h;

  // Filled by the scene builder (again after a reload of the scene).
  eng::Node* canvas{nullptr};
  eng::Node* background{nullptr};  // GamePlayBg
  eng::Node* boardNode{nullptr};
  eng::Node* points[24]{};
  eng::Node* tray1{nullptr};
  eng::Node* tray2{nullptr};
  eng::Node* bar1{nullptr};
  eng::Node* bar2{nullptr};
  eng::Node* parking{nullptr};
  eng::Node* mySounds{nullptr};
  eng::Node* noMoves{nullptr};
  eng::Node* winDialog{nullptr};
  eng::Node* tossDialog{nullptr};
  eng::Node* menuDialog{nullptr};
  eng::Node* warnDialog{nullptr};
  eng::Node* statsDialog{nullptr};
  eng::Node* rollButton{nullptr};
  eng::Node* diceNode{nullptr};
  eng::Node* turnShow1{nullptr};
  eng::Node* turnShow2{nullptr};
  eng::TextLabel* winMesg{nullptr};
  eng::TextLabel* winText{nullptr};
  bg::Pipe_PointsController* rules{nullptr};
  bg::CheckerController* checkers{nullptr};
  bg::GamePlayManager_Backgammon* gm{nullptr};
  bg::RollTheDice_Controller* dice{nullptr};
  eng::Node* screenNode{nullptr};   // GamePlayUI
  StandInScreen* standIn{nullptr};  // null when the options built the screen

  // Slot positions used by the scene, so tests can compare against them.
  // Points 0..11 form the top row (stacks grow down), 12..23 the bottom row (stacks grow up);
  // trays stack like the bottom row; bar slots have x = 7 so the bar's x = 0 aim shows.
  static eng::Vec3 pointSlot(int id, int k);
  static eng::Vec3 traySlot(int k);
  static eng::Vec3 barSlot(int k);

  // --- positions and turns ---
  void setPosition(const std::string& text);
  void begin(PlayerTurn side, const std::string& position, std::vector<int> diceValues);
  bool openingDecided() const { return openingDone_; }

  // --- queries ---
  std::vector<eng::Node*> allCheckers() const;
  eng::Node* pointNode(int id) const { return points[id]; }
  bg::Point_Pipes* point(int id) const;
  bg::Point_Pipes* trayOf(bool sideOne) const;
  int count(int id) const;
  eng::Node* top(int id) const;
  static bg::Checker* checker(eng::Node* n) { return n ? n->getComponent<bg::Checker>() : nullptr; }
  std::vector<eng::Node*> marked() const;       // checkers with isCheckerActivate
  std::vector<eng::Node*> highlighted() const;  // points and trays with isPointActivate
  bool anyFlying() const;
  std::vector<std::string> sounds() const;      // names of the clips played so far
  std::string label(eng::Node* checker) const;  // its count label's text

  // --- actions ---
  void settle(float maxSeconds = 5.0f);
  // Clicks the checker, then the destination (a point or tray node), as a person does.
  void move(eng::Node* checker, eng::Node* destination);

 private:
  void build(eng::Scene& scene);
  BoardOptions options_;
  bool openingDone_{false};
};

}  // namespace bgtest
