#pragma once
// A point of the board (or a bear-off tray): its checkers are its node's children, bottom
// first, so the top checker is the last child. The point's id is the last number in its node's
// name. Stacking rule: with n checkers the top one sits at checkerLocalPosArry[min(n, 5) - 1];
// from the sixth on, checkers share the fifth slot and the top checker's count label (child 0,
// a TextLabel) shows how many there are.
//
// While highlighted as a legal destination (isPointActivate) a click on the point moves the
// selected checker here, using the die value written in diceIndexID.

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace bg {

class CheckerController;
class Pipe_PointsController;
class GamePlayManager_Backgammon;

class Point_Pipes : public eng::Component {
 public:
  // Set by the scene.
  eng::Node* checkerControllerObj{nullptr};
  eng::Node* pipeController{nullptr};
  eng::Node* GamPlayerManagerObj{nullptr};
  std::vector<eng::Vec3> checkerLocalPosArry;  // at least five; only 0..4 are used

  // Written by the rule book when it highlights this point for the selected checker.
  int diceIndexID{0};
  bool isPointActivate{false};

  int Getpipe_Id() const { return PointPipe_Id; }
  int GetCheckersStackCount() const;
  eng::Node* GetTopChecker() const;  // callers ask only when the count is at least 1
  void AddCheckerToPipe(eng::Node* Pr_checker);
  void RemoveTopCheckerFromPipe();
  void ShiftCheckerOnpipes(eng::Node* Pr_checker);
  // Local position for a checker that has just been added here; refreshes the count label.
  eng::Vec3 GetDestinationPositionForComingChecker_OnPipe();
  // Places a new checker on this point at once (opening layout).
  void initializeCheckerParameters(eng::Node* Pr_checker);
  // Puts every checker of the stack on its slot at once and shows the count on the top one
  // only (a move taken back rebuilds stacks this way).
  void SeatAll();
  void HighLight_Activate_Pointer();
  void OffLight_Deactivate_Pointer();
  // A press on the point: moves the selected checker here when the point is highlighted.
  void Clicked_Points();

  // The point id carried by a node name: the last run of decimal digits that fits a 32-bit
  // integer; 0 when there is none.
  static int NodeNameNumber(std::string_view name);

 protected:
  void awake() override;

 private:
  void UpdatePositionOfTopCheckersOnPipe();
  void CheckerChild_IndexNumberOnPipe();
  void PipeClickSound();
  void RecordMove(const eng::Node& checker) const;

  int PointPipe_Id{0};
  eng::Weak<CheckerController> checkerController_;
  eng::Weak<Pipe_PointsController> pipeController_;
  eng::Weak<GamePlayManager_Backgammon> gameManager_;
};

// Slot index for the top checker of a stack of n (n >= 1): min(n, 5) - 1.
inline int StackSlot(int n) { return (n < 5 ? n : 5) - 1; }

}  // namespace bg
