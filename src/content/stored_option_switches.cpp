/*
 * Puts four choices on the options page's buttons. awake() loads them from the preferences store,
 * and ShowLooks() then draws from the values that ComputerPlayer, RulesOption and BoardAids hold;
 * the component keeps no copy of its own. Toggle() passes the opposite of the current value to the
 * matching save function and then draws all four switches again.
 */
#include "content/stored_option_switches.h"

#include "game/computer_player.h"
#include "game/rules_option.h"
#include "platform/engine.h"
#include "platform/input/controls.h"
#include "ui/board_aids.h"

namespace content {

namespace {
// A null button, or one whose node has no ImageWidget, is passed over, so a page may leave a
// switch unwired.
void look(eng::Button* b, const eng::ImageRef& img) {
  if (!b) return;
  if (auto* w = b->node().getComponent<eng::ImageWidget>()) w->image = img;
}
}  // namespace

std::string StoredOptionSwitches::ComputerText(bool strong) {
  return strong ? "Computer: strong" : "Computer: casual";
}

std::string StoredOptionSwitches::RulesText(bool standard) {
  return standard ? "Rules: standard" : "Rules: simplified";
}

void StoredOptionSwitches::awake() {
  eng::PrefsStore& prefs = engine().prefs();
  bg::ComputerPlayer::LoadChoice(prefs);
  bg::RulesOption::LoadChoice(prefs);
  bg::BoardAids::Load(prefs);
  ShowLooks();
}

void StoredOptionSwitches::Toggle(Choice which) {
  eng::PrefsStore& prefs = engine().prefs();
  switch (which) {
    case Choice::StrongComputer:
      bg::ComputerPlayer::SaveChoice(prefs, !bg::ComputerPlayer::strong);
      prefs.save();
      break;
    case Choice::PointNumbers:
      bg::BoardAids::SavePointNumbers(prefs, !bg::BoardAids::pointNumbers);
      break;
    case Choice::DieValues:
      bg::BoardAids::SaveDieValues(prefs, !bg::BoardAids::dieValues);
      break;
    case Choice::StandardRules:
      bg::RulesOption::SaveChoice(prefs, !bg::RulesOption::Standard());
      break;
  }
  // Comes after the save because it reads the current values again instead of being told what was
  // pressed.
  ShowLooks();
}

void StoredOptionSwitches::ShowLooks() {
  look(strongComputer, bg::ComputerPlayer::strong ? onSprite : offSprite);
  look(pointNumbers, bg::BoardAids::pointNumbers ? onSprite : offSprite);
  look(dieValues, bg::BoardAids::dieValues ? onSprite : offSprite);
  look(standardRules, bg::RulesOption::Standard() ? onSprite : offSprite);
  if (computerLabel) computerLabel->text = ComputerText(bg::ComputerPlayer::strong);
  if (rulesLabel) rulesLabel->text = RulesText(bg::RulesOption::Standard());
}

}  // namespace content
