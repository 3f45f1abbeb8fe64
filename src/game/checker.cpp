/*
 * Carries a checker from the click that selects it, through its flight, to the consequences of its
 * arrival. ClickChecker records the selection and asks the rules controller to mark destinations;
 * MoveChecker_ToPipe sets a target and a flag, and update then moves the node frame by frame until
 * checkerReachedToPoint settles hits, the win and the next step of the turn. A hit checker is
 * flown to the bar by its own Checker component, after the arriving one has set its parent, target
 * and flag. The three kinds of flight share MoveTimer.
 */
#include "game/checker.h"

#include <string>

#include "game/counter_increment.h"
#include "game/checker_controller.h"
#include "game/computer_speed.h"
#include "game/game_play_manager_backgammon.h"
#include "game/match_recorder.h"
#include "game/move_generator.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/pos_provider.h"
#include "game/rules_option.h"
#include "game/sides.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/animation.h"
#include "platform/render/graphics.h"
#include "game/player_pre_manager.h"

namespace bg {

using App = AppController_BackGammon;

namespace {

// Gives an empty Weak both when the node is not found and when it lacks the component, so awake
// can store the result untested and the lookup failure shows up later as a null get().
template <class T>
eng::Weak<T> componentOn(eng::Engine& e, const char* nodeName) {
  eng::Node* n = e.findNode(nodeName);
  T* c = n ? n->getComponent<T>() : nullptr;
  return c ? c->template weakAs<T>() : eng::Weak<T>{};
}

void setAnimationEnabled(eng::Node* n, bool on) {
  if (!n) return;
  if (auto* anim = n->getComponent<eng::Animation>()) anim->setEnabled(on);
}

}  // namespace

void Checker::awake() {
  MoveTimer = 0;
  eng::Engine& e = engine();
  CheckerControllerScript = componentOn<CheckerController>(e, "CheckersController");
  Pipe_PointsControllerScript = componentOn<Pipe_PointsController>(e, "PipeController");
  GamePlayManager_BackgammonScript = componentOn<GamePlayManager_Backgammon>(e, "GamePlayManager");
  highligter = node().child(1);
  if (highligter) {
    highligter->setActive(false);
    highligter->setSize({52, 52});
    highligter->setLocalScale({1, 1, 1});
    setAnimationEnabled(highligter, false);
  }
  sound = e.findNode("MySounds");
}

// --- marking (used by the checker controller) ---

void Checker::HighLight_Activate_Checker() {
  // Set before the highlighter test, so a checker without a highlighter child can still be
  // clicked.
  isCheckerActivate = true;
  if (!highligter) return;
  if (App::ShowHep_Promoter == App::ShowHepPromoter::HeplPromoter_On) {
    highligter->setActive(true);
    setAnimationEnabled(highligter, true);
  } else {
    // No visible mark, but the checker still reacts to a click.
    setAnimationEnabled(highligter, false);
  }
}

void Checker::OffLight_Deactivate_Checker() {
  isCheckerActivate = false;
  if (auto* img = node().getComponent<eng::ImageWidget>()) img->color = eng::Color{1, 1, 1, 1};
  if (highligter) highligter->setActive(false);
}

// A checker on a point takes that point's id. One whose parent is not a tagged point, such as a
// checker on the bar, gets its starting number from the rules controller, or -1 when there is no
// such controller.
int Checker::getPipeNo(const eng::Node* Pr_Checker) const {
  const eng::Node* parent = Pr_Checker->parent();
  if (parent && parent->tag == "Point_Pipes")
    if (auto* p = parent->getComponent<Point_Pipes>()) return p->Getpipe_Id();
  auto* rules = Pipe_PointsControllerScript.get();
  return rules ? rules->GetStartingPointNumber(Pr_Checker) : -1;
}

// --- selection ---

void Checker::ClickChecker() {
  if (!isCheckerActivate) return;
  App::selectedCheckertoMove = node().weak();
  // The other marks are cleared first and this checker is highlighted afterwards; in the reverse
  // order the clearing could remove the new highlight if it reaches this checker too.
  if (auto* cc = CheckerControllerScript.get()) cc->Offlight_Deactivate_TopCheckers();
  HighLight_Checker();
  auto* gm = GamePlayManager_BackgammonScript.get();
  if (auto* rules = Pipe_PointsControllerScript.get(); rules && gm)
    rules->HighLightActivatePipes_WRT_Checker(&node(), gm->GetCurrentDiceNumbers());
  ClcikCheckerSound();
  if (gm) gm->isAnyWhereClick = true;
  invoke("isAnyWhereClickBoolFalseAterSomeTime", 0.5f, [this] { isAnyWhereClickBoolFalseAterSomeTime(); });
  // CanBearOff is used up by the click, so one setting of it starts one direct tray flight.
  if (CanBearOff) {
    CanBearOff = false;
    Flage_isBearOff = true;
  }
}

// Unlike HighLight_Activate_Checker, this shows the highlighter even with the help option off; the
// option then decides only whether it is animated.
void Checker::HighLight_Checker() {
  if (!highligter) return;
  highligter->setActive(true);
  setAnimationEnabled(highligter, App::ShowHep_Promoter == App::ShowHepPromoter::HeplPromoter_On);
}

void Checker::isAnyWhereClickBoolFalseAterSomeTime() {
  if (auto* gm = GamePlayManager_BackgammonScript.get()) gm->isAnyWhereClick = false;
}

// --- sounds, all through the "MySounds" source ---

void Checker::PlayOnMySounds(const eng::AudioClipRef& clip) {
  auto* source = sound ? sound->getComponent<eng::AudioSource>() : nullptr;
  if (!source) return;
  source->clip = clip;
  source->play();
}

void Checker::ClcikCheckerSound() {
  if (App::isMusic)
    if (auto* cc = CheckerControllerScript.get()) PlayOnMySounds(cc->CheckerClickSound);
  // Arms the movement sound for one playing. It is armed even while sound is off, so switching
  // sound on before the flight ends still lets it be heard.
  IsMovenOpenSound = true;
}

// Called on every frame of a flight, but clearing IsMovenOpenSound after the first playing keeps
// the clip from restarting each frame.
void Checker::CheckerMovmentSound() {
  if (!App::isMusic || !IsMovenOpenSound) return;
  if (auto* cc = CheckerControllerScript.get()) PlayOnMySounds(cc->checkerMovmentSound);
  IsMovenOpenSound = false;
}

void Checker::Killed_CheckerSound() {
  if (!App::isMusic) return;
  if (auto* cc = CheckerControllerScript.get()) PlayOnMySounds(cc->KillChecker_Sound);
}

// --- flight ---

void Checker::MoveChecker_ToPipe(eng::Node* Pr_Pipe) {
  auto* point = Pr_Pipe ? Pr_Pipe->getComponent<Point_Pipes>() : nullptr;
  if (!point) return;
  // Arrival reads the destination from the node's parent, and the target below is a local
  // position, so the checker must belong to the new point before the flight begins.
  point->ShiftCheckerOnpipes(&node());
  const eng::Vec3 target = point->GetDestinationPositionForComingChecker_OnPipe();
  checkerDestinationPosition = target.xy();
  OffLight_Deactivate_Checker();
  flag_CanMove_Checkers = true;
}

float Checker::ComputersFlightRate() const {
  // The computer's speed choice paces the flights of its turn only.
  if (App::gamePlayMode != App::PlayMode::AI) return 1.0f;
  // Read again on every frame and based on whose turn it is, not on whose checker flies: a human
  // checker hit by the computer also goes to the bar at the computer's rate, and falls back to 1
  // if the turn passes during that flight.
  const auto* gm = GamePlayManager_BackgammonScript.get();
  return gm && gm->GetCurrentPlayerTurn() == App::PlayerTurn::AI ? ComputerSpeed::FlightRate() : 1.0f;
}

void Checker::update(float dt) {
  // All three steps advance the same MoveTimer, so only one flight flag should be set at a time;
  // with two set, the timer would be advanced twice per frame.
  CheckerMovement_InUpdate(dt);
  CheckerMoveToBarAfterKill_InUpdate(dt);
  CheckerBearOffMovement_InUpdate(dt);
}

void Checker::CheckerMovement_InUpdate(float dt) {
  if (!flag_CanMove_Checkers) return;
  if (MoveTimer <= 1.0f) {
    // With steps of 0.1 the distance left goes from 1 to 0.9, then 0.9 x 0.8 = 0.72, then 0.72 x
    // 0.7 = 0.504.
    MoveTimer += dt * ComputersFlightRate();
    // Each frame closes the fraction MoveTimer of what is left: slow start, fast finish, and
    // exactly on target once MoveTimer reaches 1.
    const eng::Vec3 p = node().localPosition();
    node().setLocalPosition({eng::lerp(p.x, checkerDestinationPosition.x, MoveTimer),
                             eng::lerp(p.y, checkerDestinationPosition.y, MoveTimer), 0});
    // The checker starts enlarged and shrinks early in the flight: the scale is 1.2 at MoveTimer
    // 1/12 and reaches 0.9 at 1/6.
    const float s = eng::lerp(1.5f, 0.9f, 6.0f * MoveTimer);
    node().setLocalScale({s, s, 0});
    CheckerMovmentSound();
  } else {
    // The flag and timer are reset before the arrival is handled, so isFlying() is already false
    // for this checker while the next movers are marked or the turn passes, and its next flight
    // starts from zero.
    flag_CanMove_Checkers = false;
    node().setLocalScale({0.9f, 0.9f, 0.9f});
    MoveTimer = 0;
    checkerReachedToPoint();
  }
}

// Moves a hit checker only. Its landing triggers nothing further, because the checker that hit it
// decides how the turn goes on.
void Checker::CheckerMoveToBarAfterKill_InUpdate(float dt) {
  if (!IsKilledCheckerFound) return;
  if (MoveTimer <= 1.0f) {
    MoveTimer += dt * ComputersFlightRate();
    const eng::Vec3 p = node().localPosition();
    node().setLocalPosition({eng::lerp(p.x, checkerDestinationPosition.x, MoveTimer),
                             eng::lerp(p.y, checkerDestinationPosition.y, MoveTimer), 0});
    CheckerMovmentSound();
  } else {
    IsKilledCheckerFound = false;
    MoveTimer = 0;
  }
}

// Direct flight into the tray, started only by content that sets CanBearOff: it uses no die
// value and skips the end-of-game test.
void Checker::CheckerBearOffMovement_InUpdate(float dt) {
  if (!Flage_isBearOff) return;
  // Done before the position step because the flight aims at local (0, 0), which is the tray's
  // origin only once the checker hangs under the tray.
  SetBearOffParent_WRP_PlayerTurn();
  if (MoveTimer <= 1.0f) {
    MoveTimer += dt;
    const eng::Vec3 p = node().localPosition();
    node().setLocalPosition({eng::lerp(p.x, 0, MoveTimer), eng::lerp(p.y, 0, MoveTimer), 0});
    CheckerMovmentSound();
  } else {
    Flage_isBearOff = false;
    MoveTimer = 0;
    AfterBearOffMovement();
  }
}

void Checker::SetBearOffParent_WRP_PlayerTurn() {
  auto* gm = GamePlayManager_BackgammonScript.get();
  const bool sideOneTurn = gm && IsSideOneTurn(gm->GetCurrentPlayerTurn());
  currentBar = engine().findNode(sideOneTurn ? "BearOff_Player1" : "BearOff_Player2");
  // Re-parenting onto the node it already hangs under would change nothing visible.
  if (currentBar && node().parent() != currentBar) node().setParent(currentBar, true);
}

void Checker::AfterBearOffMovement() {
  auto* gm = GamePlayManager_BackgammonScript.get();
  auto* cc = CheckerControllerScript.get();
  if (!gm || !cc) return;
  // With values left the same side goes on; otherwise this path calls StartTurn, whereas an
  // ordinary arrival calls TurnPlayed.
  const std::vector<int> dice = gm->GetCurrentDiceNumbers();
  if (!dice.empty())
    cc->HighLight_MoveableChecker(gm->GetCurrentPlayerTurn(), dice);
  else
    gm->StartTurn();
}

// --- arrival ---

void Checker::checkerReachedToPoint() {
  auto* cc = CheckerControllerScript.get();
  auto* gm = GamePlayManager_BackgammonScript.get();
  auto* rules = Pipe_PointsControllerScript.get();
  // KillOpponentIfCanBeKilled and SetKillCheckerParent use these controllers without testing them,
  // so this check has to stay ahead of the calls below.
  if (!cc || !gm || !rules) return;
  cc->UnLockCheckerAndClearFromList(&node());
  // The hit is settled before the board is read for the rules: the victim must already have left
  // the point, since a mixed stack would be counted wholly for the side of its top checker.
  KillOpponentIfCanBeKilled();
  BarChildPostionUpdateMethod();

  eng::Node* parent = node().parent();
  // Fifteen is a side's full set, so the tray is complete. This is tested before the dice, so the
  // game ends even when values are left over.
  if (parent && parent->tag == "BEAROFF_1" && parent->childCount() == 15) {
    WinOfSideOne();
    return;
  }
  if (parent && parent->tag == "BEAROFF_2" && parent->childCount() == 15) {
    WinOfSideTwo();
    return;
  }
  const std::vector<int> dice = gm->GetCurrentDiceNumbers();
  const PlayerTurn current = gm->GetCurrentPlayerTurn();
  // Whether the side moves on is the rule book's: under the game's own rules only with values
  // left and at least one checker home (home points or tray).
  if (MoveGenerator::TurnContinues(rules->ReadBoard(), IsSideOneTurn(current) ? 0 : 1, MoveGenerator::Dice::Of(dice),
                                   RulesOption::current))
    cc->HighLight_MoveableChecker(current, dice);
  else
    gm->TurnPlayed();
}

void Checker::KillOpponentIfCanBeKilled() {
  eng::Node* destination = node().parent();
  // A checker alone on its point has nothing to hit.
  if (!destination || destination->childCount() < 2) return;
  auto* gm = GamePlayManager_BackgammonScript.get();
  auto* cc = CheckerControllerScript.get();
  const PlayerTurn current = gm->GetCurrentPlayerTurn();
  // For a lone opponent the victim is child 0 and the arriving checker child 1; once the victim
  // moves to the bar, the arriving checker is child 0. Checkers with this checker's own tag are
  // passed over, so stacking on one's own side or in the tray hits nothing.
  for (std::size_t i = 0; i < destination->childCount(); ++i) {
    eng::Node* victim = destination->child(i);
    if (victim->tag == node().tag) continue;
    cc->KilledChecker(current, victim);
    eng::logDebug("hit: " + victim->name + " on " + destination->name);
    Killed_CheckerSound();
    SetKillCheckerParent(0, victim);
    // The arriving checker has moved down into the victim's place: seat it at once.
    if (auto* point = destination->getComponent<Point_Pipes>())
      destination->child(i)->setLocalPosition(point->GetDestinationPositionForComingChecker_OnPipe());
    // Raised only after SetKillCheckerParent has set the parent and target; the victim's own
    // update flies it from the next step on.
    if (auto* vc = victim->getComponent<Checker>()) vc->IsKilledCheckerFound = true;
    // One counter is kept per side to move and play mode, for example "PLAYER_1AIKC". The key is
    // stored first because the setter receives only the new value.
    const std::string key = ToString(current) + ToString(App::gamePlayMode) + "KC";
    PlayerPreManager::PlayerKillCheckerKey = key;
    PlayerPreManager::SetPlayerKillCheckerCounter(incrementCounter(PlayerPreManager::GetPlayerKillCheckerCounter(key)));
  }
}

void Checker::SetKillCheckerParent(int /*CheckerParentCurrentchildIndex*/, eng::Node* CheckerToBeKilled) {
  BarPlayer_1 = engine().findNode("Bar_Player1");
  BarPlayer_2 = engine().findNode("Bar_Player2");
  auto* gm = GamePlayManager_BackgammonScript.get();
  // The hit checker belongs to the side not on turn, so a hit by side one fills side two's bar.
  eng::Node* bar = IsSideOneTurn(gm->GetCurrentPlayerTurn()) ? BarPlayer_2 : BarPlayer_1;
  if (!bar) return;
  auto* victim = CheckerToBeKilled->getComponent<Checker>();
  if (victim) victim->currentBar = bar;
  CheckerToBeKilled->setParent(bar, true);
  auto* slots = bar->getComponent<PosProvider>();
  if (!slots) return;
  // Asked for after the checker has been moved under the bar, so the slot is chosen with it
  // already among the bar's children, and the result is local to the bar.
  const eng::Vec3 target = slots->GetLocalPostion();
  if (victim) victim->checkerDestinationPosition = target.xy();
  const eng::Vec2 size = bar->size();
  eng::logDebug("to bar " + bar->name + " at (" + std::to_string(target.x) + ", " + std::to_string(target.y) +
                ") bar size " + std::to_string(size.x) + " x " + std::to_string(size.y));
}

// Runs on every arrival, not just after a hit, because a checker that has entered from the bar
// leaves the remaining ones to be placed again.
void Checker::BarChildPostionUpdateMethod() {
  BarPlayer_1 = engine().findNode("Bar_Player1");
  BarPlayer_2 = engine().findNode("Bar_Player2");
  const bool any = (BarPlayer_1 && BarPlayer_1->childCount() > 0) || (BarPlayer_2 && BarPlayer_2->childCount() > 0);
  if (!any) return;
  for (eng::Node* bar : {BarPlayer_1, BarPlayer_2})
    if (bar)
      if (auto* slots = bar->getComponent<PosProvider>()) slots->UpdateBarChildPostion();
}

// The argument of GameWon names the winner: true for side one, false for side two.
void Checker::WinOfSideOne() {
  if (auto* gm = GamePlayManager_BackgammonScript.get()) gm->GameWon(true);
}

void Checker::WinOfSideTwo() {
  if (auto* gm = GamePlayManager_BackgammonScript.get()) gm->GameWon(false);
}

}  // namespace bg
