/*
 * Turns questions about scene nodes into rule book positions and the answers back into nodes. Two
 * numberings meet here: board ids 0..23, which rise or fall with the side and the board direction,
 * and a side's own points, where moves always run down to 0. Selecting a checker reads the board
 * afresh, asks MoveGenerator for destinations, turns each into a node, writes the die on its point
 * and lights the list. That list is kept, because turning the lights off works from it alone. The
 * older id arithmetic, stack tests and home count work on the nodes directly.
 */
#include "game/pipe_points_controller.h"

#include "game/board_reader.h"
#include "game/checker_controller.h"
#include "game/game_play_manager_backgammon.h"
#include "game/move_generator.h"
#include "game/point_pipes.h"
#include "game/rules_option.h"
#include "game/sides.h"
#include "platform/engine.h"

namespace bg {

using App = AppController_BackGammon;

namespace {

Point_Pipes* pointOf(const eng::Node* n) { return n ? n->getComponent<Point_Pipes>() : nullptr; }

bool isTray(const eng::Node* n) { return n->tag == "BEAROFF_1" || n->tag == "BEAROFF_2"; }

}  // namespace

// True when the two flags agree: side one on a RIGHT board, or side two on a LEFT one (false ==
// false).
bool Pipe_PointsController::risesForSide(bool sideOne) const {
  const bool right = App::boardDirection == App::BoardDirection::RIGHT;
  return sideOne == right;
}

eng::Node* Pipe_PointsController::trayOf(const eng::Node* checker) const {
  return IsSideOne(*checker) ? player1BearOffBoard : player2BearOffBoard;
}

// Both values lie one step outside 0..23, so entering needs no special case: a 3 leads from -1 to
// id 2, and from 24 to id 21.
int Pipe_PointsController::GetStartingPointNumber(const eng::Node* pr_Checker) const {
  return risesForSide(IsSideOne(*pr_Checker)) ? -1 : 24;
}

const CheckerController* Pipe_PointsController::checkerController() const {
  eng::Node* n = engine().findNode("CheckersController");
  return n ? n->getComponent<CheckerController>() : nullptr;
}

BoardPosition Pipe_PointsController::ReadBoard() const { return BoardReader::ReadForRules(*this, checkerController()); }

// The tray is tested first because its number, 0, would fail the range check below. The bar (25)
// has no node here and gives null, as does an id beyond the end of all_Pipes.
eng::Node* Pipe_PointsController::NodeOf(int side, int ownPoint) const {
  if (ownPoint == BoardPosition::kOff) return side == 0 ? player1BearOffBoard : player2BearOffBoard;
  if (ownPoint < 1 || ownPoint > 24) return nullptr;
  const auto id = static_cast<std::size_t>(BoardReader::BoardId(side, ownPoint));
  return id < all_Pipes.size() ? all_Pipes[id] : nullptr;
}

// Points are matched by node identity, the index in all_Pipes serving as the board id. A null
// `where` matches neither a point nor a tray and so counts as the bar.
int Pipe_PointsController::ownPointOf(const eng::Node* checker, const eng::Node* where) const {
  const int side = IsSideOne(*checker) ? 0 : 1;
  for (std::size_t id = 0; id < all_Pipes.size() && id < 24; ++id)
    if (where && all_Pipes[id] == where) return BoardReader::OwnPoint(side, static_cast<int>(id));
  if (where && isTray(where)) return -1;
  return BoardPosition::kBar;
}

int Pipe_PointsController::GetCurrentPosition(const eng::Node* checker) const {
  if (auto* p = pointOf(checker->parent())) return p->Getpipe_Id();
  return GetStartingPointNumber(checker);
}

// Tells only where the die leads: who occupies the point is not looked at, so callers need a
// separate placement test.
eng::Node* Pipe_PointsController::GetDestination_Pipe(int Pr_currentPipeId, int Pr_diceNumber,
                                                      const eng::Node* checker) {
  const bool rising = risesForSide(IsSideOne(*checker));
  const int result = rising ? Pr_currentPipeId + Pr_diceNumber : Pr_currentPipeId - Pr_diceNumber;
  if (result >= 0 && result <= 23) return all_Pipes.at(static_cast<std::size_t>(result));
  // Only the far end counts as bearing off: a falling checker on id 3 with a 5 reaches -2 and
  // qualifies, while a rising one must reach 24 or more.
  const bool pastOff = rising ? result >= 24 : result <= -1;
  if (!pastOff || !GamePlayManager_Backgammon_Script) return nullptr;
  // The rule book's bear-off gate: the current side is all home.
  const int current = IsSideOneTurn(GamePlayManager_Backgammon_Script->GetCurrentPlayerTurn()) ? 0 : 1;
  // The count is for the player on turn but the tray returned is the checker's own, so the two
  // agree only for a checker of the side on turn.
  if (ReadBoard().homeCount(current) != 15) return nullptr;
  return trayOf(checker);
}

eng::Node* Pipe_PointsController::GetDestination_Pipe(int Pr_currentPipeId, int Pr_diceNumber,
                                                      const eng::Node* checker, bool canBearOff) {
  const bool rising = risesForSide(IsSideOne(*checker));
  const int result = rising ? Pr_currentPipeId + Pr_diceNumber : Pr_currentPipeId - Pr_diceNumber;
  if (result >= 0 && result <= 23) return all_Pipes.at(static_cast<std::size_t>(result));
  // Here a result off either end gives the tray once the flag is set; the caller answers for the
  // flag being right.
  return canBearOff ? trayOf(checker) : nullptr;
}

bool Pipe_PointsController::IsCheckerPlaceableOnPipe(const eng::Node* Pr_destinationPipe,
                                                     const eng::Node* Pr_topChecker) const {
  if (!Pr_destinationPipe) return false;
  const std::size_t n = Pr_destinationPipe->childCount();
  if (n == 0) return true;
  if (Pr_destinationPipe->child(0)->tag == Pr_topChecker->tag) return true;
  // Reached only when the bottom checker has another tag, so the single checker is an opposing
  // one.
  if (n == 1) return true;  // a lone opposing checker: it will be hit
  // Two or more opposing checkers block a point, but never a tray.
  return isTray(Pr_destinationPipe);
}

int Pipe_PointsController::getCheckerCount_OnHomeBoardPipes(PlayerTurn player) const {
  const bool sideOne = IsSideOneTurn(player);
  const auto& home = sideOne ? homeBoardPipes_player1 : homeBoardPipes_player2;
  int count = 0;
  for (eng::Node* p : home) {
    if (!p || p->childCount() == 0) continue;
    // The top checker decides whose point it is, and then the whole stack is counted.
    if (IsSideOne(*p->child(p->childCount() - 1)) != sideOne) continue;
    count += static_cast<int>(p->childCount());
  }
  if (eng::Node* tray = sideOne ? player1BearOffBoard : player2BearOffBoard) count += static_cast<int>(tray->childCount());
  return count;
}

// Ownership goes by the top checker, whereas IsCheckerPlaceableOnPipe goes by the bottom one; the
// two differ on a stack holding both sides.
std::vector<eng::Node*> Pipe_PointsController::GetAllPipeWithCheckers_ForPlayer(PlayerTurn playerTurn) const {
  const bool sideOne = IsSideOneTurn(playerTurn);
  std::vector<eng::Node*> kept;
  for (eng::Node* p : all_Pipes) {
    if (!p || p->childCount() == 0) continue;
    if (IsSideOne(*p->child(p->childCount() - 1)) == sideOne) kept.push_back(p);
  }
  return kept;
}

std::vector<eng::Node*> Pipe_PointsController::getTopChekcers_OnPipes(PlayerTurn player) const {
  std::vector<eng::Node*> tops;
  // Empty points were already dropped, so childCount() - 1 cannot wrap below zero.
  for (eng::Node* p : GetAllPipeWithCheckers_ForPlayer(player)) tops.push_back(p->child(p->childCount() - 1));
  return tops;
}

std::vector<eng::Node*> Pipe_PointsController::GetListOf_PlaceableDestinationPipes_WRT_DiceCombination(
    eng::Node* Pr_CurrenPipe, const std::vector<int>& Pr_DiceNosCombination, eng::Node* Pr_Checker) {
  // The rule book lists the destinations in dice order, repetitions kept: a double names its
  // point four times, two values that both bear off name the tray twice.
  std::vector<eng::Node*> list;
  const int side = IsSideOne(*Pr_Checker) ? 0 : 1;
  const int from = ownPointOf(Pr_Checker, Pr_CurrenPipe);
  if (from < 0) return list;  // a borne-off checker goes nowhere
  const auto moves = MoveGenerator::Destinations(ReadBoard(), side, MoveGenerator::Dice::Of(Pr_DiceNosCombination),
                                                 from, RulesOption::current);
  for (const MoveGenerator::Move& m : moves) {
    eng::Node* dest = NodeOf(side, m.to);
    if (!dest) continue;
    // The later value wins when several values lead to the same destination.
    if (auto* dp = pointOf(dest)) dp->diceIndexID = m.die;
    // A destination without a Point_Pipes is still listed; the highlighting loops pass over it.
    list.push_back(dest);
  }
  return list;
}

void Pipe_PointsController::HighLightActivatePipes_WRT_Checker(eng::Node* Pr_CurrentChecker,
                                                               const std::vector<int>& Pr_DiceNosCombination) {
  // The previous selection's list is replaced without being turned off, so call
  // Offlight_Deactivate_SelectedPoints first or points found only in the old list stay lit.
  destinationPipes = GetListOf_PlaceableDestinationPipes_WRT_DiceCombination(Pr_CurrentChecker->parent(),
                                                                             Pr_DiceNosCombination, Pr_CurrentChecker);
  HighLightActivate_Points(destinationPipes);
}

void Pipe_PointsController::HighLightActivate_Points(const std::vector<eng::Node*>& Pr_Points) {
  highlight_Activated_PipePointsList = Pr_Points;
  for (eng::Node* p : highlight_Activated_PipePointsList)
    if (auto* pp = pointOf(p)) pp->HighLight_Activate_Pointer();
}

void Pipe_PointsController::Offlight_Deactivate_Points(const std::vector<eng::Node*>* Pr_Points) {
  if (!Pr_Points) return;
  for (eng::Node* p : *Pr_Points)
    if (auto* pp = pointOf(p)) pp->OffLight_Deactivate_Pointer();
}

// The list is not emptied, so a second call goes over the same points again.
void Pipe_PointsController::Offlight_Deactivate_SelectedPoints() {
  Offlight_Deactivate_Points(&highlight_Activated_PipePointsList);
}

}  // namespace bg
