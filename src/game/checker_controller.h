#pragma once
// Marks the checkers of the side to move that may move for the remaining dice values (on the
// node "CheckersController"). Which ones may is the rule book's answer (MoveGenerator, under the
// rules in force) on the board as BoardReader reads it; this class maps it onto the nodes:
//  - with checkers on its bar, only the one hit first may move, and only if it can enter;
//  - a side that is all home may move any top checker that can bear off or move;
//  - otherwise any top checker that can make an ordinary move.
// When nothing can move the no-move message shows 1.5 s later for 1.5 s and the turn passes.
// It keeps the bar lists (each side's hit checkers, in the order they were hit) and, when the
// computer is to move, starts its move 0.5 s after the marking; the move is the casual random
// choice or, when ComputerPlayer::strong is set, the strong player's planned move at the chosen
// level, which it starts planning when the wait starts.

#include <vector>

#include "game/app_controller_back_gammon.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"
#include "platform/time/task.h"

namespace bg {

class Pipe_PointsController;
class GamePlayManager_Backgammon;

class CheckerController : public eng::Component {
 public:
  using PlayerTurn = AppController_BackGammon::PlayerTurn;

  // Set by the scene.
  eng::Node* PipeController{nullptr};
  eng::Node* gameManager{nullptr};
  eng::Node* noMovesDialogeBox{nullptr};
  // The opening roll's announcement: while it shows, the computer's first move waits.
  eng::Node* openingRollDialoge{nullptr};
  eng::Node* bearofPlayer1{nullptr};
  eng::Node* bearoffPlayer2{nullptr};
  eng::AudioClipRef KillChecker_Sound;
  eng::AudioClipRef CheckerClickSound;
  eng::AudioClipRef DialoOpenSound;
  eng::AudioClipRef checkerMovmentSound;
  std::vector<eng::Prefab> PLAYER1_IN_GAME_CHECKERS;  // fifteen templates of side one
  std::vector<eng::Prefab> PLAYER2_IN_GAME_CHECKERS;  // fifteen templates of side two

  // Bar lists, in hit order.
  std::vector<eng::Node*> KILLEDCHECKER_OFPLAYER1;
  std::vector<eng::Node*> KILLEDCHECKER_OFPLAYER2;
  // Result of the last bear-off or top-checker computation (a bar computation leaves it).
  std::vector<eng::Node*> topCheckersList_forCurrentPlayer;

  void HighLight_MoveableChecker(PlayerTurn Player, const std::vector<int>& Pr_DiceNoList);
  void Highlight_Activate_Checkers(const std::vector<eng::Node*>& Pr_Checkers);
  void Offlight_Deactivate_TopCheckers();
  // `Player` hit `checker_Killed`: append it to the other side's bar list.
  void KilledChecker(PlayerTurn Player, eng::Node* checker_Killed);
  void UnLockCheckerAndClearFromList(eng::Node* checkerUnLocked);
  // Drops a no-move message that is due or showing (a move taken back gives moves again).
  void CancelNoMoveMessage();

  Pipe_PointsController* pipes() const { return pipeController_.get(); }
  GamePlayManager_Backgammon* manager() const { return gameManager_.get(); }

 protected:
  void awake() override;

 private:
  std::vector<eng::Node*> getKilledChecker_FeasibleToMove(PlayerTurn Player, const std::vector<int>& Pr_DiceNoList);
  std::vector<eng::Node*> getBearOffChecker_FeasibleToMove(PlayerTurn Player, const std::vector<int>& Pr_DiceNoList);
  std::vector<eng::Node*> getTopChecker_FeasibleToMove(PlayerTurn Player, const std::vector<int>& Pr_DiceNoList);
  bool IsAllCheckerIn_HomeBoard(PlayerTurn Player) const;
  // The rule book's movable own points of the side (25: the bar), and the top checkers of the
  // board points among them in id order.
  std::vector<int> RuleBookMovable(PlayerTurn Player, const std::vector<int>& Pr_DiceNoList) const;
  std::vector<eng::Node*> RuleBookTopCheckers(PlayerTurn Player, const std::vector<int>& Pr_DiceNoList);
  std::vector<eng::Node*>& GetAll_KilledChecker(PlayerTurn Player);
  void Offlight_Deactivate_Checkers(const std::vector<eng::Node*>& Pr_Checkers);
  void NoMoveDialogeTrue();
  void NoMovesDialoge_False();
  void DialogOPenSound();
  eng::Task FindAI_CheckerMove(std::vector<eng::Node*> Pr_Checkers);
  void FindAI_CheckerToMove(const std::vector<eng::Node*>& Pr_Checkers);
  // The strong player's move (see StrongPlayer); false when it made none.
  bool StrongAI_CheckerToMove(const std::vector<eng::Node*>& Pr_Checkers);
  void ScheduleNoMoveMessage();

  eng::Weak<Pipe_PointsController> pipeController_;
  eng::Weak<GamePlayManager_Backgammon> gameManager_;
};

}  // namespace bg
