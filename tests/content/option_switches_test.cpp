// The options page is made from the options table: every row is a switch on the page, in the
// table's order (which is also the order the keyboard visits them), a press moves the row
// through all of its values and back with its look and its plate's text following, a stored
// row is written at every press, and a new run starts every row from its start value. The
// cases walk the table itself, so a row added later is covered as it is added.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/scene_index.h"
#include "game/statics.h"
#include "platform/input/keyboard_focus.h"
#include "platform/render/graphics.h"
#include "support/real_scenes.h"
#include "ui/option_switches.h"
#include "ui/ui_controller_back_gammon.h"

namespace {

using bg::OptionSwitch;
using bg::OptionSwitches;

struct OptionsPage : testing_support::RealScenes {
  OptionsPage() {
    h.prefs->setInt("Accepted", 1);
    h.engine->loadScene(bg::SceneIndex::ModeSelection);
    h.step(3);
    h.tapNode(node("modCircle2"));
    h.advance(1.2f);
  }
  const eng::ImageRef& look(const OptionSwitch& row) { return node(row.key).getComponent<eng::ImageWidget>()->image; }
  std::string plateText(const OptionSwitch& row) {
    return node(std::string(row.key) + "Plate").child(0)->getComponent<eng::TextLabel>()->text;
  }
  bg::UI_ControllerBackGammon& controller() {
    return *node("UIController").getComponent<bg::UI_ControllerBackGammon>();
  }
};

TEST(OptionsTable, EveryRowIsASwitchOnThePageAndTheKeyboardVisitsThemInTheTablesOrder) {
  OptionsPage p;
  std::vector<std::string> rows;
  for (const OptionSwitch& row : OptionSwitches::All()) {
    rows.push_back(row.key);
    EXPECT_EQ(p.plateText(row), row.Label()) << row.key;
    EXPECT_EQ(p.look(row), OptionSwitches::ShowsOn(row) ? p.controller().OnSprite : p.controller().offSprite)
        << row.key;
  }
  p.h.engine->input().pushKey(eng::Key::Tab, false);
  p.h.step();
  std::vector<std::string> visited;
  for (eng::Widget* w : eng::KeyboardFocus::Instance()->Stops())
    if (std::find(rows.begin(), rows.end(), w->node().name) != rows.end()) visited.push_back(w->node().name);
  EXPECT_EQ(visited, rows);
}

TEST(OptionsTable, PressesMoveEveryRowThroughAllItsValuesAndBackWithItsLookTextAndStore) {
  OptionsPage p;
  for (const OptionSwitch& row : OptionSwitches::All()) {
    const int count = row.ValueCount();
    const int first = OptionSwitches::Value(row);
    EXPECT_EQ(first, row.start) << row.key << " starts a run at its start value";
    for (int k = 1; k <= count; ++k) {
      p.h.tapNode(p.node(row.key));
      p.h.step();
      const int want = (first + k) % count;
      ASSERT_EQ(OptionSwitches::Value(row), want) << row.key << " after " << k << " presses";
      EXPECT_EQ(p.look(row), want != 0 ? p.controller().OnSprite : p.controller().offSprite) << row.key;
      EXPECT_EQ(p.plateText(row), row.labels.size() > 1 ? row.labels[want] : row.labels.front()) << row.key;
      if (row.stored) {
        EXPECT_EQ(p.h.prefs->getInt(row.stored), want) << row.key << " is stored at every press";
      }
    }
    if (!row.stored) {
      EXPECT_FALSE(p.h.prefs->hasKey(row.key)) << row.key << " lives in memory only";
    }
  }
}

TEST(OptionsTable, ANewRunStartsEveryRowFromItsStartValue) {
  OptionsPage p;
  for (const OptionSwitch& row : OptionSwitches::All()) OptionSwitches::SetValue(row, row.ValueCount() - 1 - row.start);
  bg::resetAllStatics();
  for (const OptionSwitch& row : OptionSwitches::All()) EXPECT_EQ(OptionSwitches::Value(row), row.start) << row.key;
}

// A row that acts only with another (the tutor, with "Confirm moves") is drawn faint while that
// one is off, and lights as soon as it is pressed on, without a press of its own.
TEST(OptionsTable, ARowThatNeedsAnotherIsGreyedWhileThatOneIsOff) {
  OptionsPage p;
  for (const OptionSwitch& row : OptionSwitches::All()) {
    if (!row.needs) continue;
    const OptionSwitch* needed = OptionSwitches::Find(row.needs);
    ASSERT_NE(needed, nullptr) << row.key;
    auto alphas = [&] {
      return std::pair{p.node(std::string(row.key) + "Plate").child(0)->getComponent<eng::TextLabel>()->color.a,
                       p.node(row.key).getComponent<eng::ImageWidget>()->color.a};
    };
    ASSERT_EQ(OptionSwitches::Value(*needed), 0) << row.needs << " starts off";
    EXPECT_LT(alphas().first, 1.0f) << row.key;
    EXPECT_LT(alphas().second, 1.0f) << row.key;
    p.h.tapNode(p.node(needed->key));
    p.h.step();
    EXPECT_EQ(alphas(), (std::pair{1.0f, 1.0f})) << row.key << " lights with " << row.needs;
    p.h.tapNode(p.node(needed->key));
    p.h.step();
    EXPECT_LT(alphas().first, 1.0f) << row.key << " greys again";
  }
  const OptionSwitch* tutor = OptionSwitches::Find("TutorSwitch");
  ASSERT_NE(tutor, nullptr);
  EXPECT_STREQ(tutor->needs, "ConfirmMovesSwitch");
  EXPECT_STREQ(tutor->stored, "Tutor");
  EXPECT_EQ(tutor->start, 0) << "off by default";
}

}  // namespace
