#pragma once
// The switches of the options page, as one table (option_switches.cpp): a row says everything
// there is to know about one switch, and the page, its presses, its focus order (the page lays
// the rows out in table order, two to a line, and the focus walks top to bottom, left to right)
// and the reset at the start of a run are all made from the rows. A new switch is a new row.
//
// A row:
//   key       the switch's node name on the page; its plate is key + "Plate", whose child 0 is
//             the label. Also the name the value is asked for by (OptionSwitches::Value).
//   labels    one label: an on/off switch (values 0 off and 1 on) whose plate reads that label;
//             several: a choice among that many values (0, 1, ...), the plate reading the label
//             of the current one. A press moves to the next value, after the last to the first.
//             The switch shows its "on" look whenever the value is not 0.
//   value     where the value lives: a link to a static of its owner (linkTo, flagAt, intAt),
//             or none, and the table keeps the value itself.
//   stored    the preferences key the value is kept under across launches (0/1, or the
//             choice's number), read when the page is created and written on every press;
//             null: the value lives in memory only and each launch starts from `start`. A
//             screen that reads a stored value without passing the options page reads it back
//             itself when it starts (as the game scene does with ComputerPlayer and BoardAids),
//             or calls OptionSwitches::LoadStored.
//   start     the value at the start of a run, and of a stored switch that was never stored.
//   load      optional: how a stored value is read back when its owner has a rule of its own
//             for that (a choice forced from the command line); the plain read otherwise.
//   press     optional: the operation of UI_ControllerBackGammon a press goes through, for the
//             four option switches that the controller names; a press of any other row is
//             handled by OptionSwitches::Press.
//   needs     optional: the key of the row this one acts with only; while that row is off the
//             page shows this one greyed (it still takes presses and keeps its value).
// Nothing here draws: the mode-selection scene builds the plates from the rows, and the
// controller's named operations and OptionSwitches::Press change values and looks the same way.

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Button;
class PrefsStore;
}  // namespace eng

namespace bg {

class UI_ControllerBackGammon;

struct OptionValue {
  int (*get)(){nullptr};
  void (*set)(int){nullptr};
};

// An enumeration static with an ON and an OFF value: 1 while it holds `on`.
template <auto& var, auto on, auto off>
constexpr OptionValue linkTo() {
  return {[] { return var == on ? 1 : 0; }, [](int v) { var = v != 0 ? on : off; }};
}
// A bool static.
template <bool& var>
constexpr OptionValue flagAt() {
  return {[] { return var ? 1 : 0; }, [](int v) { var = v != 0; }};
}
// An int static holding the choice's number.
template <int& var>
constexpr OptionValue intAt() {
  return {[] { return var; }, [](int v) { var = v; }};
}

struct OptionSwitch {
  const char* key{""};
  std::vector<std::string> labels;
  OptionValue value{};
  const char* stored{nullptr};
  int start{0};
  void (*load)(const eng::PrefsStore&){nullptr};
  void (UI_ControllerBackGammon::*press)(eng::Button*){nullptr};
  const char* needs{nullptr};

  // How many values the switch goes through: 2 for an on/off switch.
  int ValueCount() const { return labels.size() > 1 ? static_cast<int>(labels.size()) : 2; }
  // The text its plate shows now.
  const std::string& Label() const;
};

class OptionSwitches {
 public:
  // The rows, in page order.
  static const std::vector<OptionSwitch>& All();
  static const OptionSwitch* Find(std::string_view key);

  static int Value(const OptionSwitch& row);
  // The value of the row named `key`; 0 when there is no such row.
  static int Value(std::string_view key);
  // Sets the value (clamped to the row's values), storing it when the row is stored.
  static void SetValue(const OptionSwitch& row, int value, eng::PrefsStore* prefs = nullptr);
  // The next value after the current one (after the last, the first).
  static int NextValue(const OptionSwitch& row);
  static bool ShowsOn(const OptionSwitch& row) { return Value(row) != 0; }
  // Whether the row acts now: it needs no other row, or that row is on.
  static bool Acts(const OptionSwitch& row) { return !row.needs || Value(row.needs) != 0; }

  // Reads every stored row back from the store (a key never stored reads as the row's start).
  static void LoadStored(const eng::PrefsStore& prefs);
  // A press of a row without an operation of its own: the next value, stored when the row is.
  static void Press(const OptionSwitch& row, eng::PrefsStore& prefs);
  // Every row back to its start value.
  static void ResetStatics();
};

}  // namespace bg
