/*
 * Runs one stack of checkers as its node's child list: joining or leaving is a change of parent,
 * and slot, count label and hit test all come from the child count. A checker therefore has to be
 * parented here before its slot is asked for. A press on a highlighted point takes the checker in
 * App::selectedCheckertoMove, reports the move, hands the checker to Checker::MoveChecker_ToPipe
 * and then spends the die. The rule book and the game manager are weak references, tested at each
 * use.
 */
#include "game/point_pipes.h"

#include <charconv>
#include <string>

#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/match_recorder.h"
#include "game/game_play_manager_backgammon.h"
#include "game/pipe_points_controller.h"
#include "game/sides.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/animation.h"
#include "platform/render/graphics.h"

namespace bg {

using App = AppController_BackGammon;

// In "P2_13" id is first 2, then 13; in "P2_99999999999" the second run overflows and the 2
// stands.
int Point_Pipes::NodeNameNumber(std::string_view name) {
  int id = 0;
  std::size_t i = 0;
  while (i < name.size()) {
    if (name[i] < '0' || name[i] > '9') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < name.size() && name[j] >= '0' && name[j] <= '9') ++j;
    int value = 0;
    auto [ptr, ec] = std::from_chars(name.data() + i, name.data() + j, value);
    if (ec == std::errc() && ptr == name.data() + j) id = value;  // a piece too big for 32 bits is skipped
    i = j;
  }
  return id;
}

// An unset object or a missing component leaves its weak reference empty, and the click code then
// skips that step.
void Point_Pipes::awake() {
  if (checkerControllerObj)
    if (auto* c = checkerControllerObj->getComponent<CheckerController>()) checkerController_ = c->weakAs<CheckerController>();
  if (pipeController)
    if (auto* c = pipeController->getComponent<Pipe_PointsController>()) pipeController_ = c->weakAs<Pipe_PointsController>();
  if (GamPlayerManagerObj)
    if (auto* c = GamPlayerManagerObj->getComponent<GamePlayManager_Backgammon>())
      gameManager_ = c->weakAs<GamePlayManager_Backgammon>();
  PointPipe_Id = NodeNameNumber(node().name);
}

int Point_Pipes::GetCheckersStackCount() const { return static_cast<int>(node().childCount()); }

eng::Node* Point_Pipes::GetTopChecker() const {
  const std::size_t n = node().childCount();
  return n == 0 ? nullptr : node().child(n - 1);
}

void Point_Pipes::AddCheckerToPipe(eng::Node* Pr_checker) {
  // Keeps the screen position; the flight brings the checker onto its stacking slot.
  Pr_checker->setParent(&node(), true);
}

// The checker waits under the Board node at the same screen position, so this stack's count drops
// at once without a visible jump.
void Point_Pipes::RemoveTopCheckerFromPipe() {
  eng::Node* top = GetTopChecker();
  if (!top) return;
  eng::Node* board = eng::Engine::current()->findNode("Board");
  top->setParent(board, true);
}

// The old point gives up its last child, whichever that is, so Pr_checker has to be the top
// checker there. A parent without the point tag, such as a bear-off tray's, is left directly by
// the new setParent.
void Point_Pipes::ShiftCheckerOnpipes(eng::Node* Pr_checker) {
  eng::Node* from = Pr_checker->parent();
  if (from && from->tag == "Point_Pipes")
    if (auto* p = from->getComponent<Point_Pipes>()) p->RemoveTopCheckerFromPipe();
  AddCheckerToPipe(Pr_checker);
}

// The count must already include the arriving checker: 3 children give slot 2, while an empty
// point would give -1, which at() rejects by throwing.
eng::Vec3 Point_Pipes::GetDestinationPositionForComingChecker_OnPipe() {
  const int n = GetCheckersStackCount();
  CheckerChild_IndexNumberOnPipe();
  return checkerLocalPosArry.at(static_cast<std::size_t>(StackSlot(n)));
}

void Point_Pipes::UpdatePositionOfTopCheckersOnPipe() {
  const int n = GetCheckersStackCount();
  if (n == 0) return;
  GetTopChecker()->setLocalPosition(checkerLocalPosArry.at(static_cast<std::size_t>(StackSlot(n))));
}

// Parenting comes first because the slot is taken from the count with this checker in it. The
// count label is not touched.
void Point_Pipes::initializeCheckerParameters(eng::Node* Pr_checker) {
  Pr_checker->setParent(&node(), false);
  Pr_checker->setLocalScale({0.9f, 0.9f, 0.9f});
  UpdatePositionOfTopCheckersOnPipe();
}

void Point_Pipes::SeatAll() {
  const std::size_t n = node().childCount();
  for (std::size_t i = 0; i < n; ++i) {
    eng::Node* c = node().child(i);
    // Child i is the top of a stack of i + 1, so of seven checkers the last three all land on slot
    // 4.
    c->setLocalPosition(checkerLocalPosArry.at(static_cast<std::size_t>(StackSlot(static_cast<int>(i) + 1))));
    c->setLocalScale({0.9f, 0.9f, 0.9f});
    if (eng::Node* labelNode = c->child(0))
      if (auto* label = labelNode->getComponent<eng::TextLabel>()) label->text.clear();
  }
  // Has to follow the loop, which has just cleared every label, the top one's included.
  CheckerChild_IndexNumberOnPipe();
}

void Point_Pipes::CheckerChild_IndexNumberOnPipe() {
  const int n = GetCheckersStackCount();
  eng::Node* top = GetTopChecker();
  if (!top) return;
  eng::Node* labelNode = top->child(0);
  eng::TextLabel* label = labelNode ? labelNode->getComponent<eng::TextLabel>() : nullptr;
  if (!label) return;
  // Up to five checkers each have a slot of their own and need no number.
  if (n <= 5) {
    label->text.clear();
    return;
  }
  label->color = IsSideOne(*top) ? eng::Color{0, 0, 0, 1} : eng::Color{1, 1, 1, 1};
  label->text = std::to_string(n);
}

void Point_Pipes::HighLight_Activate_Pointer() {
  isPointActivate = true;
  if (auto* img = node().getComponent<eng::ImageWidget>()) {
    img->setEnabled(true);
    // Invisible but still clickable; the option cannot change while a game scene is open, so
    // the alpha is never restored here.
    if (App::ShowLegal_Moves == App::ShowLegalMoves::ShowLegalMoves_OFF) img->color.a = 0;
  }
  if (App::FlashLegal_Move == App::FlashLegalMove::FlashLegalMove_ON)
    if (auto* anim = node().getComponent<eng::Animation>()) anim->setEnabled(true);
}

// Switches the animation off whatever the flash option says, so it also suits a point that was
// never highlighted.
void Point_Pipes::OffLight_Deactivate_Pointer() {
  isPointActivate = false;
  if (auto* img = node().getComponent<eng::ImageWidget>()) img->setEnabled(false);
  if (auto* anim = node().getComponent<eng::Animation>()) anim->setEnabled(false);
}

void Point_Pipes::Clicked_Points() {
  if (!isPointActivate) return;
  // Cleared before anything else, so a second press cannot move another checker or spend another
  // die.
  isPointActivate = false;
  if (auto* rules = pipeController_.get()) rules->Offlight_Deactivate_SelectedPoints();
  if (eng::Node* selected = App::selectedCheckertoMove.get())
    if (auto* checker = selected->getComponent<Checker>()) {
      if (auto* gm = gameManager_.get()) gm->NoteMoveStart(selected);
      // Must run before MoveChecker_ToPipe: the starting point and the hit are read from the
      // stacks as they stand before the move.
      RecordMove(*selected);
      checker->MoveChecker_ToPipe(&node());
    }
  if (auto* gm = gameManager_.get()) gm->RemoveDiceNumberUsed(diceIndexID);
  PipeClickSound();
}

// Tells the game record which move this click makes, before the checker changes stacks.
void Point_Pipes::RecordMove(const eng::Node& checker) const {
  auto* rules = pipeController_.get();
  if (!rules) return;
  const bool tray = node().tag == "BEAROFF_1" || node().tag == "BEAROFF_2";
  // A hit is a single checker here with a different tag from the mover's; a tray never counts as
  // one.
  const bool hit = !tray && node().childCount() == 1 && node().child(0)->tag != checker.tag;
  MatchRecorder::OnMove(IsSideOne(checker), rules->GetCurrentPosition(&checker), PointPipe_Id, tray, hit);
}

void Point_Pipes::PipeClickSound() {
  if (!App::isMusic) return;
  eng::Node* mySounds = eng::Engine::current()->findNode("MySounds");
  auto* source = mySounds ? mySounds->getComponent<eng::AudioSource>() : nullptr;
  auto* rules = pipeController_.get();
  if (!source || !rules) return;
  // Every point plays through the same source, found by name, so the clip is set before each play.
  source->clip = rules->PipeClick_Sound;
  source->play();
}

}  // namespace bg
