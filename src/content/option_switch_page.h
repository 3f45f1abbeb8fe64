#pragma once
// The switches of the options page, one per row of the options table (ui/option_switches.h):
// when the page is created it reads the stored rows back from the preferences store and shows
// every switch as its value stands (and every choice's plate with its current label); a press
// goes through the row's own operation of UI_ControllerBackGammon when it names one, and
// otherwise moves the row to its next value, storing it when the row is stored. Either way the
// switch's look and its plate's text follow. A row that needs another (its `needs`) is shown
// greyed, label and switch, while that row is off.

#include <cstddef>
#include <vector>

#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace eng {
class Button;
class TextLabel;
}  // namespace eng

namespace bg {
struct OptionSwitch;
class UI_ControllerBackGammon;
}  // namespace bg

namespace content {

class OptionSwitchPage : public eng::Component {
 public:
  struct Entry {
    const bg::OptionSwitch* row{nullptr};
    eng::Button* button{nullptr};
    eng::TextLabel* label{nullptr};
  };

  eng::ImageRef onSprite, offSprite;
  bg::UI_ControllerBackGammon* controller{nullptr};
  std::vector<Entry> entries;  // in the table's order

  // The press of entry `index`'s switch.
  void Press(std::size_t index);

 protected:
  void awake() override;

 private:
  void ShowLook(const Entry& e) const;
};

}  // namespace content
