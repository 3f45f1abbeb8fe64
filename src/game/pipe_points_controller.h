#pragma once
// The board's side of the rule book (on the node "PipeController"): the scene nodes of the
// points, trays and paths, and the highlighting of a selected checker's destinations. What is
// legal is decided by the pure rule book (MoveGenerator, under the rules in force, RulesOption)
// on the board as BoardReader reads it; this class maps its answers onto the nodes.
// Paths (boardDirection RIGHT): side one -1 (bar) -> 0..23 -> 24 (off); side two 24 -> 23..0
// -> -1. LEFT swaps the directions.
//
// When several dice values lead to one destination, the value written last into the point's
// diceIndexID (the later one in the dice array) is the one a click on it uses.

#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/board_position.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

namespace bg {

class GamePlayManager_Backgammon;
class CheckerController;

class Pipe_PointsController : public eng::Component {
 public:
  using PlayerTurn = AppController_BackGammon::PlayerTurn;

  // Set by the scene.
  std::vector<eng::Node*> all_Pipes;  // the 24 points, element i has id i
  std::vector<eng::Node*> homeBoardPipes_player1;
  std::vector<eng::Node*> homeBoardPipes_player2;
  eng::Node* player1BearOffBoard{nullptr};  // tray tagged "BEAROFF_1"
  eng::Node* player2BearOffBoard{nullptr};  // tray tagged "BEAROFF_2"
  GamePlayManager_Backgammon* GamePlayManager_Backgammon_Script{nullptr};
  eng::AudioClipRef PipeClick_Sound;

  // Destinations of the last selected checker, in dice order, repetitions included.
  std::vector<eng::Node*> destinationPipes;
  // The points now highlighted (after a selection: the same entries as destinationPipes).
  std::vector<eng::Node*> highlight_Activated_PipePointsList;

  // Entry position of the checker's side: -1 or 24.
  int GetStartingPointNumber(const eng::Node* pr_Checker) const;
  // Position of a checker: its point's id, or its side's entry position when not on a point.
  int GetCurrentPosition(const eng::Node* checker) const;
  // The board as the rule book sees it (the bars from the checker controller).
  BoardPosition ReadBoard() const;
  // The node of a side's own point (1..24) or, for 0, of the side's tray.
  eng::Node* NodeOf(int side, int ownPoint) const;
  // Destination of one die value, bear-off gated by the current side being all home.
  eng::Node* GetDestination_Pipe(int Pr_currentPipeId, int Pr_diceNumber, const eng::Node* checker);
  // The same movement, bear-off gated by the caller's flag.
  eng::Node* GetDestination_Pipe(int Pr_currentPipeId, int Pr_diceNumber, const eng::Node* checker,
                                 bool canBearOff);
  bool IsCheckerPlaceableOnPipe(const eng::Node* Pr_destinationPipe, const eng::Node* Pr_topChecker) const;
  // Checkers of the side on its home points (points topped by the side) plus its tray.
  // The placement rule on a stack of nodes (the bottom checker decides). The rule book applies
  // the same rule to positions, where no stack holds both sides.
  int getCheckerCount_OnHomeBoardPipes(PlayerTurn player) const;
  // Top checkers of the side's points, in id order.
  std::vector<eng::Node*> getTopChekcers_OnPipes(PlayerTurn player) const;
  // Asks the rule book for the destinations of the checker for the remaining dice values and
  // highlights them.
  void HighLightActivatePipes_WRT_Checker(eng::Node* Pr_CurrentChecker, const std::vector<int>& Pr_DiceNosCombination);
  std::vector<eng::Node*> GetDestinationPipesList() const { return destinationPipes; }
  void Offlight_Deactivate_SelectedPoints();

 private:
  std::vector<eng::Node*> GetAllPipeWithCheckers_ForPlayer(PlayerTurn playerTurn) const;
  std::vector<eng::Node*> GetListOf_PlaceableDestinationPipes_WRT_DiceCombination(
      eng::Node* Pr_CurrenPipe, const std::vector<int>& Pr_DiceNosCombination, eng::Node* Pr_Checker);
  void HighLightActivate_Points(const std::vector<eng::Node*>& Pr_Points);
  void Offlight_Deactivate_Points(const std::vector<eng::Node*>* Pr_Points);
  bool risesForSide(bool sideOne) const;
  eng::Node* trayOf(const eng::Node* checker) const;
  // A checker's own point for the rule book: 1..24 on a point, 25 elsewhere (its bar), -1 in a
  // tray.
  int ownPointOf(const eng::Node* checker, const eng::Node* where) const;
  const CheckerController* checkerController() const;
};

}  // namespace bg
