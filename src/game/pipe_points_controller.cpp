/*
 * Turns a checker and the remaining dice values into the points or tray it can reach, and
 * highlights those points. The board is read from the scene tree: checkers are children of their
 * point or tray, and a point's last child is its top checker. For a selected checker, each value
 * is turned into a destination, tested for being open and collected; the resulting list is kept
 * for the click that follows and for switching the highlights off. The board direction is read
 * afresh on each call, so it decides which way a side moves at that moment.
 */
#include "game/pipe_points_controller.h"

#include "game/game_play_manager_backgammon.h"
#include "game/point_pipes.h"
#include "game/sides.h"

namespace bg {

using App = AppController_BackGammon;

namespace {

// Null for a null node or one without the component, so callers can tell points from other
// parents.
Point_Pipes* pointOf(const eng::Node* n) { return n ? n->getComponent<Point_Pipes>() : nullptr; }

bool isTray(const eng::Node* n) { return n->tag == "BEAROFF_1" || n->tag == "BEAROFF_2"; }

}  // namespace

// Side one rises when the direction is RIGHT, side two when it is not, so the two sides always
// move in opposite directions.
bool Pipe_PointsController::risesForSide(bool sideOne) const {
  const bool right = App::boardDirection == App::BoardDirection::RIGHT;
  return sideOne == right;
}

eng::Node* Pipe_PointsController::trayOf(const eng::Node* checker) const {
  return IsSideOne(*checker) ? player1BearOffBoard : player2BearOffBoard;
}

int Pipe_PointsController::GetStartingPointNumber(const eng::Node* pr_Checker) const {
  return risesForSide(IsSideOne(*pr_Checker)) ? -1 : 24;
}

int Pipe_PointsController::GetCurrentPosition(const eng::Node* checker) const {
  // A checker whose parent has no Point_Pipes is treated as waiting to enter.
  if (auto* p = pointOf(checker->parent())) return p->Getpipe_Id();
  return GetStartingPointNumber(checker);
}

eng::Node* Pipe_PointsController::GetDestination_Pipe(int Pr_currentPipeId, int Pr_diceNumber,
                                                      const eng::Node* checker) {
  const bool rising = risesForSide(IsSideOne(*checker));
  const int result = rising ? Pr_currentPipeId + Pr_diceNumber : Pr_currentPipeId - Pr_diceNumber;
  // Entering needs no special case: a rising side with a 3 goes from -1 to 2, a falling one from
  // 24 to 21.
  if (result >= 0 && result <= 23) return all_Pipes.at(static_cast<std::size_t>(result));
  // Any overshoot counts, so a rising checker on 20 with a 6 reaches 26 and is past the end.
  const bool pastOff = rising ? result >= 24 : result <= -1;
  if (!pastOff || !GamePlayManager_Backgammon_Script) return nullptr;
  // The count is for the side whose turn it is, not for the checker's own side, so the answer is
  // meaningful only for a checker of the side to move.
  if (getCheckerCount_OnHomeBoardPipes(GamePlayManager_Backgammon_Script->GetCurrentPlayerTurn()) != 15) return nullptr;
  return trayOf(checker);
}

// Does not consult the game manager or count home checkers; the caller must have settled
// canBearOff beforehand. Whether the destination is blocked is not tested here either.
eng::Node* Pipe_PointsController::GetDestination_Pipe(int Pr_currentPipeId, int Pr_diceNumber,
                                                      const eng::Node* checker, bool canBearOff) {
  const bool rising = risesForSide(IsSideOne(*checker));
  const int result = rising ? Pr_currentPipeId + Pr_diceNumber : Pr_currentPipeId - Pr_diceNumber;
  if (result >= 0 && result <= 23) return all_Pipes.at(static_cast<std::size_t>(result));
  return canBearOff ? trayOf(checker) : nullptr;
}

bool Pipe_PointsController::IsCheckerPlaceableOnPipe(const eng::Node* Pr_destinationPipe,
                                                     const eng::Node* Pr_topChecker) const {
  if (!Pr_destinationPipe) return false;
  const std::size_t n = Pr_destinationPipe->childCount();
  if (n == 0) return true;
  // The first child's tag stands for the whole stack, which relies on a point never holding both
  // sides' checkers.
  if (Pr_destinationPipe->child(0)->tag == Pr_topChecker->tag) return true;
  if (n == 1) return true;  // a lone opposing checker: it will be hit
  return isTray(Pr_destinationPipe);
}

int Pipe_PointsController::getCheckerCount_OnHomeBoardPipes(PlayerTurn player) const {
  const bool sideOne = IsSideOneTurn(player);
  const auto& home = sideOne ? homeBoardPipes_player1 : homeBoardPipes_player2;
  int count = 0;
  for (eng::Node* p : home) {
    if (!p || p->childCount() == 0) continue;
    // A home point topped by the other side adds nothing.
    if (IsSideOne(*p->child(p->childCount() - 1)) != sideOne) continue;
    count += static_cast<int>(p->childCount());
  }
  // Borne-off checkers are included so that the total stays at 15 while bearing off: 10 at home
  // and 5 in the tray still pass the test.
  if (eng::Node* tray = sideOne ? player1BearOffBoard : player2BearOffBoard) count += static_cast<int>(tray->childCount());
  return count;
}

std::vector<eng::Node*> Pipe_PointsController::GetAllPipeWithCheckers_ForPlayer(PlayerTurn playerTurn) const {
  const bool sideOne = IsSideOneTurn(playerTurn);
  std::vector<eng::Node*> kept;
  for (eng::Node* p : all_Pipes) {
    if (!p || p->childCount() == 0) continue;
    if (IsSideOne(*p->child(p->childCount() - 1)) == sideOne) kept.push_back(p);
  }
  return kept;
}

// Checkers on the bar are not included, since only all_Pipes is walked.
std::vector<eng::Node*> Pipe_PointsController::getTopChekcers_OnPipes(PlayerTurn player) const {
  std::vector<eng::Node*> tops;
  for (eng::Node* p : GetAllPipeWithCheckers_ForPlayer(player)) tops.push_back(p->child(p->childCount() - 1));
  return tops;
}

std::vector<eng::Node*> Pipe_PointsController::GetListOf_PlaceableDestinationPipes_WRT_DiceCombination(
    eng::Node* Pr_CurrenPipe, const std::vector<int>& Pr_DiceNosCombination, eng::Node* Pr_Checker) {
  // Position: the point's id, or the entry position when the checker is on its bar.
  auto* point = pointOf(Pr_CurrenPipe);
  const int position = point ? point->Getpipe_Id() : GetStartingPointNumber(Pr_Checker);
  std::vector<eng::Node*> list;
  for (int value : Pr_DiceNosCombination) {
    // A zero would lead a checker back to its own point, which passes the open test because its
    // own side stands there.
    if (value == 0) continue;
    eng::Node* dest = GetDestination_Pipe(position, value, Pr_Checker);
    if (!dest) continue;
    if (!IsCheckerPlaceableOnPipe(dest, Pr_Checker)) continue;
    // The later value wins when several values lead to the same destination.
    if (auto* dp = pointOf(dest)) dp->diceIndexID = value;
    // Repetitions stay in: a double with four 3s left adds the same point four times.
    list.push_back(dest);
  }
  return list;
}

// Replaces both lists without switching old highlights off. Call
// Offlight_Deactivate_SelectedPoints before selecting another checker, or points lit only for the
// previous one stay lit with no list naming them.
void Pipe_PointsController::HighLightActivatePipes_WRT_Checker(eng::Node* Pr_CurrentChecker,
                                                               const std::vector<int>& Pr_DiceNosCombination) {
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

void Pipe_PointsController::Offlight_Deactivate_SelectedPoints() {
  // The list is not emptied, so a second call goes over the same points again.
  Offlight_Deactivate_Points(&highlight_Activated_PipePointsList);
}

}  // namespace bg
