#pragma once
// The four dice of the game scene. The turn manager opens a roll (the roll button is shown); a
// press on the button, or the turn manager for the computer, starts the roll animation; the
// animation's end draws the values, shows them and hands them to the turn manager. The opening
// roll never shows two equal values; any later pair of equal values is a double and yields four.
//
// Scene content on this component's node ("DiceParent_Controller"): exactly four children, each
// a die with a SpriteRenderer (its face) and a DiceID (child 0 die one, child 1 die two, 2 and 3
// the extra dice of a double); an Animation, disabled at rest, whose end event calls
// OnDiceRoll_AnimationEnd (wired here at creation when the scene left it empty); an AudioSource
// holding the roll sound.

#include <vector>

#include "platform/core/bitmap.h"
#include "platform/scene/component.h"

namespace bg {

class RollTheDice_Controller : public eng::Component {
 public:
  // Die faces: element v - 1 shows the value v.
  std::vector<eng::ImageRef> allDiceNumbers;
  eng::Node* GP_ManagerObj{nullptr};  // node of the GamePlayManager_Backgammon
  eng::Node* rollDiceBtn{nullptr};    // active while a press may start a roll

  // Opens a roll: the button is shown, dice one and two shown, three and four hidden.
  void service_ON_forDice(bool prIsRollFor1stTime);
  // Closes the roll. Nothing in the game calls it; it only hides the button and stops presses.
  void service_OFF_forDice();
  // Starts a roll while one is open; the animation's end finishes it.
  void RollThe_Dice();
  void OnDiceRoll_AnimationEnd();
  // Hides the first visible die, from die one upwards, that shows this value.
  void DisAppearUsedDice(int usedDiceIndex);
  // A resumed turn: no roll open, the first dice showing these values (at most four), the
  // others hidden.
  void ShowValues(const std::vector<int>& values);

 protected:
  void awake() override;
  void start() override;

 private:
  void ResetDices();
  void DiceRollSound();
  void showFace(int dieIndex, int value);

  bool isServiceOn{false};
  bool isFor1st{true};
  std::vector<int> diceNumbers;
};

}  // namespace bg
