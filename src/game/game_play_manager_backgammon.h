#pragma once
// The sequence of turns of a game scene (on the node "GamePlayManager").
//
// Creation: takes its four collaborators from the node fields, has the in-game screen draw a
// board theme (theemID) and keeps the screen awake. Scene start: PLAYER_1 holds the turn, the
// thirty checkers are placed from the opening layout, and the opening roll is opened.
//
// A turn: StartTurn opens a roll and passes the turn (Turn_Switch; in AI mode the computer's
// roll starts at once); the roll's end (afterDiceRolled) keeps the values, marks the movable
// checkers and shows whose turn it is. Each checker sent to a point gives up one value
// (RemoveDiceNumberUsed). The opening roll instead decides who starts: die one is side one's,
// die two side two's, the higher wins and plays both values.
//
// Confirm moves (confirmMoves, the stored option "ConfirmMoves", off by default): for a person
// (never the computer) the end of a turn waits for Done (ConfirmTurn) instead of opening the
// next roll, and until then Undo (UndoMove) takes the turn's moves back one at a time (see
// TurnUndo). The scene's DoneButton and UndoButton are shown while a press on them would act.
// Off, a turn's end opens the next roll at once, as it always has.
// Match play (MatchPlay, when a match length is chosen): the cube controls are shown before
// each roll of a side that may double; a double is offered to the other side (the computer
// answers by its CubeDecider, a person by the offer dialog's Take or Pass); a pass ends the game.
// The end of each game adds its points (a gammon 2, a backgammon 3, times the cube) to the score
// and says so in the winning dialog; the end of the match opens the match dialog over it and
// counts the match in "<side><mode>MW". A single game has none of this.
//
// Statistics: every display of the turn adds 1 to "<side><mode>DR" (so an ordinary turn adds 2:
// once when it is passed, once when its roll ends); the opening roll adds 1 to the starting
// side's "<side><mode>DW".

#include <optional>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/kept_game.h"
#include "game/turn_undo.h"
#include "game/game_play_screen.h"
#include "game/match_play.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace bg {

class CheckerController;
class Pipe_PointsController;
class RollTheDice_Controller;

class GamePlayManager_Backgammon : public eng::Component {
 public:
  using PlayerTurn = AppController_BackGammon::PlayerTurn;

  // Set by the scene.
  eng::Node* checkerController_obMnager{nullptr};   // CheckerController
  eng::Node* PointsController_ObjManager{nullptr};  // Pipe_PointsController
  eng::Node* DiceRollObject{nullptr};               // RollTheDice_Controller
  eng::Node* Gamplay_UIObj{nullptr};                // the in-game screen (a GamePlayScreen)
  // Turn indicators: an ImageWidget each, and a child 1 shown only during that side's turn.
  eng::Node* Player1TurnShow_Obj{nullptr};
  eng::Node* Player2TurnShow_Obj{nullptr};
  eng::Node* WiningDialoge{nullptr};
  eng::TextLabel* WiningText{nullptr};
  eng::TextLabel* WiningMesg{nullptr};
  // Match play; null in a single game (the scene makes them only for a match).
  eng::Node* DoubleButton{nullptr};         // shown while the side to roll may double
  eng::TextLabel* CubeText{nullptr};        // the cube's value and who holds it
  eng::Node* CubeOfferDialog{nullptr};      // "<side> doubles to N", Take / Pass
  eng::TextLabel* CubeOfferText{nullptr};
  eng::TextLabel* MatchLineText{nullptr};   // in the winning dialog: what was won, the score
  eng::Node* MatchEndDialog{nullptr};
  eng::TextLabel* MatchEndText{nullptr};
  eng::TextLabel* PlayerNames[2]{nullptr, nullptr};  // the name plates, which show the score

  // The confirm controls, inactive unless confirmMoves (set by the scene; may stay null).
  eng::Node* DoneButton{nullptr};
  eng::Node* UndoButton{nullptr};

  static constexpr const char* kConfirmMovesKey = "ConfirmMoves";
  // Read from the store when a game scene is created.
  inline static bool confirmMoves{false};

  // Raised for 0.5 s after each effective click on a checker; nothing here acts on it.
  bool isAnyWhereClick{false};

  // Opens the next roll and passes the turn (or, before the opening roll, opens that).
  void StartTurn();
  // A roll has ended with these values (two, or four equal ones after a double).
  void afterDiceRolled(const std::vector<int>& pr_DiceNumbers);
  void Turn_Switch();
  // A checker was sent off with this value: one die showing it is hidden and the value leaves
  // the remaining values.
  void RemoveDiceNumberUsed(int usedNumber);
  // The values of the current roll not used yet (empty before the first roll).
  [[nodiscard]] std::vector<int> GetCurrentDiceNumbers() const;
  [[nodiscard]] PlayerTurn GetCurrentPlayerTurn() const { return Current_Player_Turn; }
  // Marks the current side's movable checkers again and switches off the highlighted points;
  // does nothing before the first roll.
  void checkerHilightAfterClickAnyWhereWhenClickLeftOnChcker();
  void IsclickAny_WareFalse() { isAnyWhereClick = false; }

  // The side to move has played its turn (no move left for it): the next turn starts, or,
  // when the person confirms moves and made some, the game waits for Done.
  void TurnPlayed();
  // A checker is about to be sent off by a press on a point: kept for Undo when it applies.
  void NoteMoveStart(eng::Node* mover);
  // Done: the turn waiting for confirmation ends and the next starts.
  void ConfirmTurn();
  // Undo: the last move of the turn is taken back and the side may move again.
  void UndoMove();
  [[nodiscard]] bool AwaitingDone() const { return awaitingDone_; }

  // The back key leaves the game: a game under way (opening decided, not ended) is kept for
  // resuming (KeptGame). Returns whether it was kept.
  bool KeepForResume();
  [[nodiscard]] bool CanUndo() const;
  // A side has borne off its fifteenth checker: records the game, opens the winning dialog
  // and, in a match, scores it.
  void GameWon(bool sideOne);
  // Match play. The side to roll may double now (before its roll, the cube its own or in the
  // middle, not in the Crawford game, no offer pending).
  [[nodiscard]] bool CanDoubleNow() const;
  // The side to roll doubles (the Double control, key D; the computer by itself).
  void OfferDouble();
  // The side doubled takes or passes (the offer dialog's buttons).
  void AnswerDouble(bool take);
  [[nodiscard]] bool OfferPending() const { return offerPending_; }
  // The side a pending offer waits for: 0 side one, 1 side two.
  [[nodiscard]] int OfferedTo() const { return offeredTo_; }
  // A roll of the dice has begun: no double any more this turn.
  void OnRollStarted();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override;

 private:
  // `count`: the display adds to the side's "DR" counter (a resumed turn's was counted already).
  void ShowCurrentPlayer_Turn(PlayerTurn Pr_CurrentTurn, bool count = true);
  // Sets the game up from a kept one instead of the opening: its checkers, turn and dice.
  void ResumeFrom(const KeptGame::State& kept);
  void PlaceFrom(const BoardPosition& position);
  void Init_BoardData();
  void SpwingChecker(int Pr_number, int Pr_PointNumber1, int Pr_PointNumber2,
                     const std::vector<eng::Prefab>& Pr_PlayerCheckers1,
                     const std::vector<eng::Prefab>& Pr_PlayerCheckers2,
                     const std::vector<eng::Node*>& Pr_PlayerInitPoint);
  void SetChecktheemGotiSprite(eng::Node* Pr_checker1, eng::Node* Pr_checker2);
  void ShowWinDialog(bool sideOne);
  void ScoreGame(int winner, int points, bool passed);
  void ShowCubeControls();
  void ShowMatchPlates();
  [[nodiscard]] int SideToMove() const;
  [[nodiscard]] bool IsComputer(int side) const;
  [[nodiscard]] std::string SideName(int side, bool subject) const;

  eng::Weak<RollTheDice_Controller> diceControllerScript;
  eng::Weak<CheckerController> checkerControllerScript;
  eng::Weak<Pipe_PointsController> pipeControllerScript;
  // The in-game screen: the component's handle says whether it is still alive.
  eng::Weak<eng::Component> UiGamePlayerController;
  GamePlayScreen* uiScreen_{nullptr};
  GamePlayScreen* screen() const { return UiGamePlayerController ? uiScreen_ : nullptr; }

  PlayerTurn Current_Player_Turn{PlayerTurn::PLAYER_1};
  std::optional<std::vector<int>> CurrentTurn_PlayerDiceNumbers;  // none before the first roll
  bool isFirstTurn{true};
  bool awaitingRoll_{false};  // a turn has been passed and its roll not begun
  bool offerPending_{false};
  int offeredTo_{-1};
  bool gameOver_{false};
  MatchPlay::Win lastKind_{MatchPlay::Win::kSingle};
  int theemID{0};
  int PlayerCheckerArrayIndex{0};

  // Whether the side to move now confirms its moves (a person, with the option on).
  bool ConfirmApplies() const;
  TurnUndo::Board UndoBoard() const;
  TurnUndo turnUndo_;
  bool awaitingDone_{false};
  bool rolledThisTurn_{false};  // the side holding the turn has rolled
};

}  // namespace bg
