/*
 * Keeps the option rows in one table and reads, changes and reloads their values through it. A row
 * with a getter and setter works on its owner's static; a row without them falls back to a map
 * kept here, where a missing key reads as the row's start. Press, the reset and the plain path of
 * LoadStored go through SetValue, which limits the number first and touches the preferences only
 * when it is handed a store. Stored choices take effect once LoadStored has run.
 */
#include "ui/option_switches.h"

#include <algorithm>
#include <map>

#include "game/app_controller_back_gammon.h"
#include "game/computer_player.h"
#include "game/computer_speed.h"
#include "game/game_play_manager_backgammon.h"
#include "game/match_play.h"
#include "game/rules_option.h"
#include "game/statics.h"
#include "game/tutor.h"
#include "platform/prefs/prefs_store.h"
#include "ui/board_aids.h"
#include "ui/ui_controller_back_gammon.h"

namespace bg {

namespace {

using App = AppController_BackGammon;
using UI = UI_ControllerBackGammon;

// The options page, in order: the four options of the game (in memory only, on at every
// launch), then those the preferences store keeps (off, or a single game, until chosen).
const std::vector<OptionSwitch>& table() {
  // Built on the first call and kept until exit, so the row references and pointers handed out by
  // All and Find stay valid.
  static const std::vector<OptionSwitch> rows{
      {.key = "ShowLegalMovesSwitch",
       .labels = {"Show legal moves"},
       .value = linkTo<App::ShowLegal_Moves, App::ShowLegalMoves::ShowLegalMoves_ON,
                       App::ShowLegalMoves::ShowLegalMoves_OFF>(),
       .start = 1,
       .press = &UI::ShowLegalMove_OnOff},
      {.key = "FlashLegalMoveSwitch",
       .labels = {"Flash legal moves"},
       .value = linkTo<App::FlashLegal_Move, App::FlashLegalMove::FlashLegalMove_ON,
                       App::FlashLegalMove::FlashLegalMove_OFF>(),
       .start = 1,
       .press = &UI::FlashLegalMove_ONOff},
      {.key = "HelpPromoterSwitch",
       .labels = {"Mark movable checkers"},
       .value = linkTo<App::ShowHep_Promoter, App::ShowHepPromoter::HeplPromoter_On,
                       App::ShowHepPromoter::HelpPromoter_Off>(),
       .start = 1,
       .press = &UI::ShowHelpPromoter_OnOff},
      {.key = "ScreenTransitionSwitch",
       .labels = {"Screen transition"},
       .value = linkTo<App::Screen_Transition, App::ScreenTransition::ScreenTrans_ON,
                       App::ScreenTransition::ScreenTrans_OFF>(),
       .start = 1,
       .press = &UI::ScreenTrasition_OnOff},
      {.key = "ComputerLevelSwitch",
       .labels = {"Computer: casual", "Computer: Beginner", "Computer: Intermediate", "Computer: Advanced",
                  "Computer: Expert", "Computer: World class"},
       .value = {[] { return static_cast<int>(ComputerPlayer::Current()); },
                 [](int v) {
                   ComputerPlayer::level = LevelFromNumber(v);
                   // Derived from the level assigned just before, so the order matters: any level
                   // but Casual turns it on.
                   ComputerPlayer::strong = ComputerPlayer::level != ComputerLevel::Casual;
                 }},
       .stored = ComputerPlayer::kLevelKey,
       .load = &ComputerPlayer::LoadChoice},
      {.key = "PointNumbersSwitch",
       .labels = {"Point numbers"},
       .value = flagAt<BoardAids::pointNumbers>(),
       .stored = BoardAids::kPointNumbersKey},
      {.key = "DieValuesSwitch",
       .labels = {"Die values on targets"},
       .value = flagAt<BoardAids::dieValues>(),
       .stored = BoardAids::kDieValuesKey},
      {.key = "StandardRulesSwitch",
       .labels = {"Rules: simplified", "Rules: standard"},
       .value = linkTo<RulesOption::current, Rules::kStandard, Rules::kSimplified>(),
       .stored = RulesOption::kPrefsKey,
       .load = &RulesOption::LoadChoice},
      {.key = "ComputerSpeedSwitch",
       .labels = {"CPU speed: as designed", "CPU speed: fast"},
       .value = flagAt<ComputerSpeed::fast>(),
       .stored = ComputerSpeed::kPrefsKey},
      {.key = "ConfirmMovesSwitch",
       .labels = {"Confirm moves"},
       .value = flagAt<GamePlayManager_Backgammon::confirmMoves>(),
       .stored = GamePlayManager_Backgammon::kConfirmMovesKey},
      {.key = "MatchSwitch",
       .labels = {"Match: single game", "Match: 3 points", "Match: 5 points", "Match: 7 points", "Match: 9 points",
                  "Match: 11 points"},
       .value = {[] { return MatchPlay::ChoiceOf(MatchPlay::length); },
                 [](int v) { MatchPlay::length = MatchPlay::LengthOf(v); }},
       .stored = MatchPlay::kPrefsKey,
       .load = &MatchPlay::LoadChoice},
      // Judges a person's turn at Done: it needs "Confirm moves", the only way to Done.
      {.key = "TutorSwitch",
       .labels = {"Tutor"},
       .value = flagAt<Tutor::on>(),
       .stored = Tutor::kPrefsKey,
       .needs = "ConfirmMovesSwitch"},
  };
  return rows;
}

// The values of the rows that link to no static of their own, by key.
std::map<std::string, int, std::less<>>& held() {
  // The transparent comparison lets Value search with a string_view without building a string.
  static std::map<std::string, int, std::less<>> values;
  return values;
}

// For a row of six labels the range is 0 to 5, so 9 becomes 5 and -1 becomes 0; a row with one
// label gets 0 to 1.
int clampTo(const OptionSwitch& row, int v) { return std::clamp(v, 0, row.ValueCount() - 1); }

// The constant exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool kResetRegistered = registerStaticsReset(&OptionSwitches::ResetStatics);

}  // namespace

const std::string& OptionSwitch::Label() const {
  // A static, because the function returns a reference that must outlive the call.
  static const std::string none;
  if (labels.empty()) return none;
  if (labels.size() == 1) return labels.front();
  // The single-label case has to return earlier: such a row still has two values, and value 1
  // would index past its only label. The clamp covers a linked static that other code set out of
  // range.
  return labels[static_cast<std::size_t>(clampTo(*this, OptionSwitches::Value(*this)))];
}

const std::vector<OptionSwitch>& OptionSwitches::All() { return table(); }

// Compares the text of the keys in table order; an unknown key gives null, which callers must
// check.
const OptionSwitch* OptionSwitches::Find(std::string_view key) {
  for (const OptionSwitch& row : table())
    if (key == row.key) return &row;
  return nullptr;
}

int OptionSwitches::Value(const OptionSwitch& row) {
  if (row.value.get) return row.value.get();
  const auto& values = held();
  // A lookup that inserts nothing, so reading a value never creates an entry.
  const auto it = values.find(std::string_view(row.key));
  return it != values.end() ? it->second : row.start;
}

int OptionSwitches::Value(std::string_view key) {
  const OptionSwitch* row = Find(key);
  // A row whose `needs` names no existing row therefore counts as not acting.
  return row ? Value(*row) : 0;
}

void OptionSwitches::SetValue(const OptionSwitch& row, int value, eng::PrefsStore* prefs) {
  // Limited before both writes, so the static or map and the store receive the same number.
  value = clampTo(row, value);
  if (row.value.set)
    row.value.set(value);
  else
    held()[row.key] = value;
  // Without a store the change stays in memory, even for a row that has a stored key.
  if (prefs && row.stored) {
    prefs->setInt(row.stored, value);
    prefs->save();
  }
}

// At the last of six values, (5 + 1) % 6 gives 0; an on/off row at 1 gives (1 + 1) % 2 = 0.
// Clamping first keeps an out-of-range static from skewing the step: 9 counts as 5 and moves to 0.
int OptionSwitches::NextValue(const OptionSwitch& row) { return (clampTo(row, Value(row)) + 1) % row.ValueCount(); }

void OptionSwitches::LoadStored(const eng::PrefsStore& prefs) {
  for (const OptionSwitch& row : table()) {
    if (!row.stored) continue;
    if (row.load) {
      // The owner's loader replaces the whole plain read, including the handling of an absent key
      // and of a number out of range.
      row.load(prefs);
      continue;
    }
    if (!prefs.hasKey(row.stored)) {
      // No store is passed, so loading a default leaves the key absent.
      SetValue(row, row.start);
      continue;
    }
    // A stored 7 turns an on/off row on. For a choice of six, a stored 6 falls back to the row's
    // start instead of being clamped to 5.
    const int v = prefs.getInt(row.stored);
    // An on/off switch reads any number but 0 as on; a choice out of its range as its start.
    if (row.labels.size() <= 1)
      SetValue(row, v != 0 ? 1 : 0);
    else
      SetValue(row, v >= 0 && v < row.ValueCount() ? v : row.start);
  }
}

void OptionSwitches::Press(const OptionSwitch& row, eng::PrefsStore& prefs) { SetValue(row, NextValue(row), &prefs); }

// Leaves the preferences alone: stored choices come back with the next LoadStored.
void OptionSwitches::ResetStatics() {
  held().clear();
  for (const OptionSwitch& row : table()) SetValue(row, row.start);
}

}  // namespace bg
