/*
 * Turns the rule book's movable points into marked checker nodes and plays the computer's turn
 * through the checkers' and points' own click methods. HighLight_MoveableChecker gathers the
 * candidates, then either marks them, which on the computer's turn also starts the waiting task
 * that ends in a click, or schedules the no-move message, whose closing passes the turn. The bar
 * lists and the stored top-checker list are shared between these steps. awake has to run first,
 * since pipes() and manager() come from the references it fills.
 */
#include "game/checker_controller.h"

#include <algorithm>

#include "game/board_reader.h"
#include "game/checker.h"
#include "game/computer_player.h"
#include "game/computer_speed.h"
#include "game/game_play_manager_backgammon.h"
#include "game/pipe_points_controller.h"
#include "game/move_generator.h"
#include "game/point_pipes.h"
#include "game/rules_option.h"
#include "game/sides.h"
#include "game/strong_player.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log/log.h"

namespace bg {

using App = AppController_BackGammon;

namespace {

// A null node gives null, so callers need one test for a missing node and a missing component.
Checker* checkerOf(eng::Node* n) { return n ? n->getComponent<Checker>() : nullptr; }

}  // namespace

void CheckerController::awake() {
  if (PipeController)
    if (auto* c = PipeController->getComponent<Pipe_PointsController>()) pipeController_ = c->weakAs<Pipe_PointsController>();
  if (gameManager)
    if (auto* c = gameManager->getComponent<GamePlayManager_Backgammon>()) gameManager_ = c->weakAs<GamePlayManager_Backgammon>();
  KILLEDCHECKER_OFPLAYER1.clear();
  KILLEDCHECKER_OFPLAYER2.clear();
  // Which player takes the computer's side is chosen once per game scene.
  ComputerPlayer::LoadChoice(engine().prefs());
  // So are the rules the rule book applies, and how quickly the computer plays.
  RulesOption::LoadChoice(engine().prefs());
  ComputerSpeed::Load(engine().prefs());
  // Has to follow LoadChoice, which sets `strong`.
  if (ComputerPlayer::strong) StrongPlayer::WarmUp();
}

// Gives the live list of the side's own hit checkers, not a copy. KilledChecker takes the hitter
// instead: when side one hits, the checker goes to the list returned here for side two.
std::vector<eng::Node*>& CheckerController::GetAll_KilledChecker(PlayerTurn Player) {
  return IsSideOneTurn(Player) ? KILLEDCHECKER_OFPLAYER1 : KILLEDCHECKER_OFPLAYER2;
}

bool CheckerController::IsAllCheckerIn_HomeBoard(PlayerTurn Player) const {
  return BoardReader::ReadForRules(*pipes(), this).homeCount(IsSideOneTurn(Player) ? 0 : 1) == 15;
}

// The board is read anew on each call, so the answer fits the nodes as they stand now. pipes()
// must be set, as it is dereferenced here.
std::vector<int> CheckerController::RuleBookMovable(PlayerTurn Player, const std::vector<int>& Pr_DiceNoList) const {
  return MoveGenerator::Movable(BoardReader::ReadForRules(*pipes(), this), IsSideOneTurn(Player) ? 0 : 1,
                                MoveGenerator::Dice::Of(Pr_DiceNoList), RulesOption::current);
}

std::vector<eng::Node*> CheckerController::getKilledChecker_FeasibleToMove(PlayerTurn Player,
                                                                           const std::vector<int>& Pr_DiceNoList) {
  // Only the checker hit first may enter, and only when the rule book lets the bar move.
  std::vector<eng::Node*> list;
  auto& bar = GetAll_KilledChecker(Player);
  if (bar.empty()) return list;
  const std::vector<int> movable = RuleBookMovable(Player, Pr_DiceNoList);
  // The bar appears among the movable points as the entry kBar. KilledChecker appends, so the
  // front of the list is the earliest hit.
  if (std::find(movable.begin(), movable.end(), BoardPosition::kBar) != movable.end()) list.push_back(bar.front());
  return list;
}

std::vector<eng::Node*> CheckerController::RuleBookTopCheckers(PlayerTurn Player, const std::vector<int>& Pr_DiceNoList) {
  // The top checker of each point the rule book lets the side move from, in id order.
  const int side = IsSideOneTurn(Player) ? 0 : 1;
  std::vector<std::pair<int, eng::Node*>> byId;
  for (int own : RuleBookMovable(Player, Pr_DiceNoList)) {
    // Leaves out the bar, which has no stack of its own here: movable points 25 and 6 leave only
    // 6.
    if (own < 1 || own > 24) continue;
    eng::Node* point = pipes()->NodeOf(side, own);
    // The last child is the top of the stack, index 2 of three checkers; on an empty point that
    // index would be -1.
    if (point && point->childCount() > 0)
      byId.emplace_back(BoardReader::BoardId(side, own), point->child(point->childCount() - 1));
  }
  std::sort(byId.begin(), byId.end());
  std::vector<eng::Node*> tops;
  for (const auto& [id, top] : byId) tops.push_back(top);
  return tops;
}

std::vector<eng::Node*> CheckerController::getBearOffChecker_FeasibleToMove(PlayerTurn Player,
                                                                           const std::vector<int>& Pr_DiceNoList) {
  // Stored as well as returned, so that Offlight_Deactivate_TopCheckers can later unmark the same
  // checkers. Bearing off needs no separate search, because the rule book's answer already covers
  // it.
  topCheckersList_forCurrentPlayer = RuleBookTopCheckers(Player, Pr_DiceNoList);
  return topCheckersList_forCurrentPlayer;
}

std::vector<eng::Node*> CheckerController::getTopChecker_FeasibleToMove(PlayerTurn Player,
                                                                        const std::vector<int>& Pr_DiceNoList) {
  topCheckersList_forCurrentPlayer = RuleBookTopCheckers(Player, Pr_DiceNoList);
  return topCheckersList_forCurrentPlayer;
}

void CheckerController::HighLight_MoveableChecker(PlayerTurn Player, const std::vector<int>& Pr_DiceNoList) {
  std::vector<eng::Node*> candidates;
  // The bar comes first: a side with a hit checker gets that checker or no candidate at all, and
  // does not fall through to its board points.
  if (!GetAll_KilledChecker(Player).empty()) {
    candidates = getKilledChecker_FeasibleToMove(Player, Pr_DiceNoList);
  } else if (IsAllCheckerIn_HomeBoard(manager()->GetCurrentPlayerTurn())) {
    eng::logDebug("all checkers home: bear-off candidates");
    candidates = getBearOffChecker_FeasibleToMove(Player, Pr_DiceNoList);
  } else {
    candidates = getTopChecker_FeasibleToMove(Player, Pr_DiceNoList);
  }
  if (!candidates.empty()) {
    Highlight_Activate_Checkers(candidates);
    return;
  }
  // A finished game also leaves no candidates. With fifteen checkers on either bear-off node the
  // message is held back, and with it the TurnPlayed call that would follow.
  const bool gameOver = (bearofPlayer1 && bearofPlayer1->childCount() == 15) ||
                        (bearoffPlayer2 && bearoffPlayer2->childCount() == 15);
  if (!gameOver) ScheduleNoMoveMessage();
}

void CheckerController::ScheduleNoMoveMessage() {
  // The name is the handle by which CancelNoMoveMessage finds this call, so both strings must stay
  // the same.
  invoke("NoMoveDialogeTrue", 1.5f, [this] { NoMoveDialogeTrue(); });
}

void CheckerController::Highlight_Activate_Checkers(const std::vector<eng::Node*>& Pr_Checkers) {
  for (eng::Node* n : Pr_Checkers)
    if (Checker* c = checkerOf(n)) c->HighLight_Activate_Checker();
  // Only the computer's turn goes on by itself from here; for other players the marked checkers
  // wait for a click.
  if (manager() && manager()->GetCurrentPlayerTurn() == PlayerTurn::AI) startTask(FindAI_CheckerMove(Pr_Checkers));
}

void CheckerController::Offlight_Deactivate_Checkers(const std::vector<eng::Node*>& Pr_Checkers) {
  for (eng::Node* n : Pr_Checkers)
    if (Checker* c = checkerOf(n)) c->OffLight_Deactivate_Checker();
}

// Works from the list stored by the last search, so it must run before another search replaces
// that list.
void CheckerController::Offlight_Deactivate_TopCheckers() { Offlight_Deactivate_Checkers(topCheckersList_forCurrentPlayer); }

void CheckerController::KilledChecker(PlayerTurn Player, eng::Node* checker_Killed) {
  if (IsSideOneTurn(Player))
    KILLEDCHECKER_OFPLAYER2.push_back(checker_Killed);
  else
    KILLEDCHECKER_OFPLAYER1.push_back(checker_Killed);
}

// Erases from both lists, so the caller need not know the side; a checker in neither list changes
// nothing.
void CheckerController::UnLockCheckerAndClearFromList(eng::Node* checkerUnLocked) {
  std::erase(KILLEDCHECKER_OFPLAYER2, checkerUnLocked);
  std::erase(KILLEDCHECKER_OFPLAYER1, checkerUnLocked);
}

void CheckerController::CancelNoMoveMessage() {
  cancelInvoke("NoMoveDialogeTrue");
  // The closing call must go too, or it would still pass the turn after the message was withdrawn.
  cancelInvoke("NoMovesDialoge_False");
  if (noMovesDialogeBox) noMovesDialogeBox->setActive(false);
}

void CheckerController::NoMoveDialogeTrue() {
  if (noMovesDialogeBox) noMovesDialogeBox->setActive(true);
  DialogOPenSound();
  // Scheduled only once the box opens, so the turn passes 1.5 + 1.5 = 3 s after
  // ScheduleNoMoveMessage.
  invoke("NoMovesDialoge_False", 1.5f, [this] { NoMovesDialoge_False(); });
}

void CheckerController::NoMovesDialoge_False() {
  if (noMovesDialogeBox) noMovesDialogeBox->setActive(false);
  if (manager()) manager()->TurnPlayed();
}

void CheckerController::DialogOPenSound() {
  if (!App::isMusic) return;
  eng::Node* mySounds = engine().findNode("MySounds");
  auto* source = mySounds ? mySounds->getComponent<eng::AudioSource>() : nullptr;
  if (!source) return;
  // Assigned on each call, so the clip the source held before does not matter.
  source->clip = DialoOpenSound;
  source->play();
}

// The list is taken by value because the task outlives its caller's local vector; a reference
// would dangle after the first wait.
eng::Task CheckerController::FindAI_CheckerMove(std::vector<eng::Node*> Pr_Checkers) {
  // The strong player thinks during the wait (on a worker thread), not in the frame that moves.
  if (ComputerPlayer::strong && pipes() && manager())
    StrongPlayer::Prepare(*pipes(), *this, manager()->GetCurrentPlayerTurn(), manager()->GetCurrentDiceNumbers(),
                          ComputerPlayer::Current());
  co_await eng::waitSeconds(ComputerSpeed::Wait());
  // The opening roll's announcement stays its 1.5 s (or until OK): the computer's first move
  // waits for it to close instead of playing under it.
  while (openingRollDialoge && openingRollDialoge->activeInHierarchy()) co_await eng::nextFrame();
  FindAI_CheckerToMove(Pr_Checkers);
}

void CheckerController::FindAI_CheckerToMove(const std::vector<eng::Node*>& Pr_Checkers) {
  if (Pr_Checkers.empty()) return;
  // False means that no checker has been clicked yet, so the casual choice below can start afresh.
  if (ComputerPlayer::strong && StrongAI_CheckerToMove(Pr_Checkers)) return;
  const int pick = engine().random().uniformInt(0, static_cast<int>(Pr_Checkers.size()) - 1);
  eng::Node* chosen = Pr_Checkers[static_cast<std::size_t>(pick)];
  Checker* checker = checkerOf(chosen);
  if (!checker) return;
  // The click selects the checker, so the destinations are read after it.
  checker->ClickChecker();

  const std::vector<eng::Node*> destinations = pipes()->GetDestinationPipesList();
  if (destinations.empty()) {
    // The movable-checker search and the destination list use different gates, so a
    // selection can come out without any destination. Picking from an empty list would be an
    // out-of-range index; instead the computer passes the rest of its turn the way a side
    // without moves does.
    eng::logDebug("computer: selected checker has no destination; passing the turn");
    checker->OffLight_Deactivate_Checker();
    ScheduleNoMoveMessage();
    return;
  }
  eng::Node* target = nullptr;
  // Bearing off goes before chance: if the computer's bear-off node is among the destinations it
  // is taken, otherwise one is drawn at random.
  for (eng::Node* d : destinations)
    if (d == bearoffPlayer2) target = d;
  if (!target)
    target = destinations[static_cast<std::size_t>(engine().random().uniformInt(0, static_cast<int>(destinations.size()) - 1))];
  if (auto* point = target->getComponent<Point_Pipes>()) point->Clicked_Points();
}

bool CheckerController::StrongAI_CheckerToMove(const std::vector<eng::Node*>& Pr_Checkers) {
  if (!pipes() || !manager()) return false;
  // Asks with the same kinds of argument that Prepare was given before the wait.
  const auto choice = StrongPlayer::NextMove(*pipes(), *this, manager()->GetCurrentPlayerTurn(),
                                             manager()->GetCurrentDiceNumbers(), ComputerPlayer::Current());
  if (!choice || std::find(Pr_Checkers.begin(), Pr_Checkers.end(), choice->checker) == Pr_Checkers.end()) {
    // The planner and the marking apply the same rules; should they ever disagree, the casual
    // choice keeps the game going.
    eng::logDebug("strong computer: planned checker is not marked; choosing casually");
    return false;
  }
  Checker* checker = checkerOf(choice->checker);
  if (!checker) return false;
  // From this click on the method must return true, or the casual choice would click a second
  // checker.
  checker->ClickChecker();
  const std::vector<eng::Node*> destinations = pipes()->GetDestinationPipesList();
  auto* point = choice->destination->getComponent<Point_Pipes>();
  if (!point || std::find(destinations.begin(), destinations.end(), choice->destination) == destinations.end()) {
    // The checker is selected already, so the move goes on with its first destination.
    eng::logDebug("strong computer: planned destination is not highlighted; taking the first one");
    // Null when there are no destinations, which leads to passing the turn below.
    point = destinations.empty() ? nullptr : destinations.front()->getComponent<Point_Pipes>();
  }
  if (point) {
    point->Clicked_Points();
  } else {
    checker->OffLight_Deactivate_Checker();
    ScheduleNoMoveMessage();
  }
  // True also when the turn is being passed, since the no-move message is already scheduled.
  return true;
}

}  // namespace bg
