#pragma once
// One of the thirty checkers. Its node: an image (the face), child 0 the count label
// (TextLabel), child 1 the highlighter (image + Animation), and a control that calls
// ClickChecker. Its tag names its side ("PLAYER_1" for side one).
//
// A marked checker (isCheckerActivate) reacts to a click: it becomes the selected checker and
// its destinations are highlighted. Clicking one of them starts the flight: every frame closes
// the fraction MoveTimer of the remaining distance, so each flight lasts a little over one
// second whatever its length; the arrival then hits a lone opposing checker, tidies the bars
// and either ends the game, marks the next movable checkers or passes the turn.

#include "game/app_controller_back_gammon.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace bg {

class CheckerController;
class Pipe_PointsController;
class GamePlayManager_Backgammon;

class Checker : public eng::Component {
 public:
  using PlayerTurn = AppController_BackGammon::PlayerTurn;

  bool isCheckerActivate{false};
  float MoveTimer{0};
  bool flag_CanMove_Checkers{false};  // an ordinary flight is under way
  bool IsKilledCheckerFound{false};   // a flight to the bar is under way
  eng::Vec2 checkerDestinationPosition{};
  bool IsMovenOpenSound{false};
  // A direct flight into the tray that no rule starts; only scene content may set it.
  bool CanBearOff{false};
  bool Flage_isBearOff{false};

  // Found at creation.
  eng::Weak<CheckerController> CheckerControllerScript;
  eng::Weak<Pipe_PointsController> Pipe_PointsControllerScript;
  eng::Weak<GamePlayManager_Backgammon> GamePlayManager_BackgammonScript;
  eng::Node* highligter{nullptr};
  eng::Node* sound{nullptr};  // "MySounds"

  // Bars, looked up by name when needed, and the bar this checker was last sent to.
  eng::Node* BarPlayer_1{nullptr};
  eng::Node* BarPlayer_2{nullptr};
  eng::Node* currentBar{nullptr};

  void ClickChecker();
  void MoveChecker_ToPipe(eng::Node* Pr_Pipe);
  void HighLight_Activate_Checker();
  void OffLight_Deactivate_Checker();
  int getPipeNo(const eng::Node* Pr_Checker) const;

  // True while the checker is flying anywhere (ordinary, bar or direct tray flight).
  // How fast this checker's flight runs against the game's own pace: the computer's speed
  // choice during its turn, else 1.
  float ComputersFlightRate() const;
  bool isFlying() const { return flag_CanMove_Checkers || IsKilledCheckerFound || Flage_isBearOff; }

 protected:
  void awake() override;
  void update(float dt) override;

 private:
  void HighLight_Checker();
  void ClcikCheckerSound();
  void CheckerMovmentSound();
  void isAnyWhereClickBoolFalseAterSomeTime();
  void CheckerMovement_InUpdate(float dt);
  void CheckerMoveToBarAfterKill_InUpdate(float dt);
  void CheckerBearOffMovement_InUpdate(float dt);
  void checkerReachedToPoint();
  void KillOpponentIfCanBeKilled();
  void SetKillCheckerParent(int CheckerParentCurrentchildIndex, eng::Node* CheckerToBeKilled);
  void BarChildPostionUpdateMethod();
  void Killed_CheckerSound();
  void SetBearOffParent_WRP_PlayerTurn();
  void AfterBearOffMovement();
  void WinOfSideOne();
  void WinOfSideTwo();
  void PlayOnMySounds(const eng::AudioClipRef& clip);
};

}  // namespace bg
