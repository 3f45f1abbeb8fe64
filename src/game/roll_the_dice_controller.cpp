/*
 * Takes a dice roll from opening to result. service_ON_forDice opens it, RollThe_Dice enables the
 * animation, and the animation's end callback draws two numbers, sets the faces and passes the
 * values to the manager. isServiceOn decides whether a roll may start, and isFor1st, set when the
 * roll is opened, decides how equal numbers are treated at its end. ShowValues takes none of these
 * steps and sets the dice from given values.
 */
#include "game/roll_the_dice_controller.h"

#include "game/app_controller_back_gammon.h"
#include "game/dice_id.h"
#include "game/game_play_manager_backgammon.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/animation.h"
#include "platform/render/graphics.h"

namespace bg {

using App = AppController_BackGammon;

void RollTheDice_Controller::awake() {
  // A handler that is already set is kept. The callback holds a weak handle, so an animation that
  // ends after this component is gone does nothing.
  if (auto* anim = node().getComponent<eng::Animation>(); anim && !anim->onEnd) {
    anim->onEnd = [w = weakAs<RollTheDice_Controller>()] {
      if (auto* self = w.get()) self->OnDiceRoll_AnimationEnd();
    };
  }
}

void RollTheDice_Controller::start() {
  // Against the computer the opening roll starts by itself; two people press the button.
  if (App::gamePlayMode == App::PlayMode::AI) invoke("RollThe_Dice", 1.0f, [this] { RollThe_Dice(); });
}

void RollTheDice_Controller::service_ON_forDice(bool prIsRollFor1stTime) {
  isFor1st = prIsRollFor1stTime;
  if (rollDiceBtn) rollDiceBtn->setActive(true);
  isServiceOn = true;
  ResetDices();
}

void RollTheDice_Controller::service_OFF_forDice() {
  isServiceOn = false;
  if (rollDiceBtn) rollDiceBtn->setActive(false);
}

void RollTheDice_Controller::RollThe_Dice() {
  if (!isServiceOn) return;
  // The automatic opening roll is a one-shot stand-in for a press. If a roll has already been
  // started (the player pressed the button first), dropping it keeps the opening roll from
  // being rolled a second time after it has been decided.
  cancelInvoke("RollThe_Dice");
  if (auto* manager = GP_ManagerObj ? GP_ManagerObj->getComponent<GamePlayManager_Backgammon>() : nullptr)
    manager->OnRollStarted();
  if (auto* d = node().child(2)) d->setActive(false);
  if (auto* d = node().child(3)) d->setActive(false);
  if (auto* anim = node().getComponent<eng::Animation>()) anim->setEnabled(true);
  DiceRollSound();
}

void RollTheDice_Controller::OnDiceRoll_AnimationEnd() {
  if (auto* anim = node().getComponent<eng::Animation>()) anim->setEnabled(false);
  if (rollDiceBtn) rollDiceBtn->setActive(false);

  eng::Random& rnd = engine().random();
  int a = rnd.uniformInt(1, 6);
  int b = rnd.uniformInt(1, 6);
  auto* manager = GP_ManagerObj ? GP_ManagerObj->getComponent<GamePlayManager_Backgammon>() : nullptr;

  // Equal numbers are drawn again here: 4 and 4 is thrown away, 4 and 2 is kept.
  if (isFor1st) {
    while (a == b) {
      a = rnd.uniformInt(1, 6);
      b = rnd.uniformInt(1, 6);
    }
    showFace(0, a);
    showFace(1, b);
    diceNumbers = {a, b};
    if (manager) manager->afterDiceRolled(diceNumbers);
  } else if (a == b) {
    // A double of 3 becomes {3, 3, 3, 3}, one entry for each of the four dice. From here on the
    // manager is told before the faces change, so code run inside afterDiceRolled still finds the
    // old faces and DiceID values.
    diceNumbers = {a, a, a, a};
    if (manager) manager->afterDiceRolled(diceNumbers);
    if (auto* d = node().child(2)) d->setActive(true);
    if (auto* d = node().child(3)) d->setActive(true);
    for (int i = 0; i < 4; ++i) showFace(i, a);
  } else {
    diceNumbers = {a, b};
    if (manager) manager->afterDiceRolled(diceNumbers);
    showFace(0, a);
    showFace(1, b);
  }
}

void RollTheDice_Controller::DisAppearUsedDice(int usedDiceIndex) {
  for (std::size_t i = 0; i < node().childCount(); ++i) {
    eng::Node* die = node().child(i);
    // Skipping hidden dice lets equal values be used up one by one: after a double of 3 the first
    // call hides child 0 and the second hides child 1.
    if (!die->activeSelf()) continue;
    auto* id = die->getComponent<DiceID>();
    if (id && id->diceIDValue == usedDiceIndex) {
      die->setActive(false);
      return;
    }
  }
}

void RollTheDice_Controller::ShowValues(const std::vector<int>& values) {
  // Without this, the delayed opening roll from start could still fire if a new roll were opened
  // before its second is over.
  cancelInvoke("RollThe_Dice");
  isServiceOn = false;
  isFor1st = false;
  if (rollDiceBtn) rollDiceBtn->setActive(false);
  for (std::size_t i = 0; i < 4; ++i) {
    eng::Node* die = node().child(i);
    if (!die) continue;
    // {5, 2} shows children 0 and 1 and hides 2 and 3; an empty list hides all four.
    die->setActive(i < values.size());
    if (i < values.size()) showFace(static_cast<int>(i), values[i]);
  }
}

void RollTheDice_Controller::ResetDices() {
  for (int i = 0; i < 4; ++i)
    if (auto* d = node().child(i)) d->setActive(i < 2);
}

void RollTheDice_Controller::DiceRollSound() {
  if (!App::isMusic) return;
  if (auto* src = node().getComponent<eng::AudioSource>()) src->play();
}

void RollTheDice_Controller::showFace(int dieIndex, int value) {
  eng::Node* die = node().child(static_cast<std::size_t>(dieIndex));
  if (!die) return;
  if (auto* face = die->getComponent<eng::SpriteRenderer>();
      face && value >= 1 && static_cast<std::size_t>(value) <= allDiceNumbers.size())
    face->sprite = allDiceNumbers[static_cast<std::size_t>(value - 1)];
  if (auto* id = die->getComponent<DiceID>()) id->diceIDValue = value;
}

}  // namespace bg
