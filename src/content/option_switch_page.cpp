#include "content/option_switch_page.h"

#include "platform/engine.h"
#include "platform/input/button.h"
#include "ui/option_switches.h"
#include "ui/ui_controller_back_gammon.h"

namespace content {

using bg::OptionSwitches;

namespace {
// A switch that does nothing now: its label and switch drawn faint over the plate.
constexpr float kGreyAlpha = 0.45f;
}  // namespace

void OptionSwitchPage::awake() {
  OptionSwitches::LoadStored(engine().prefs());
  for (const Entry& e : entries) ShowLook(e);
}

void OptionSwitchPage::Press(std::size_t index) {
  if (index >= entries.size()) return;
  const Entry& e = entries[index];
  if (e.row->press && controller)
    (controller->*(e.row->press))(e.button);
  else
    OptionSwitches::Press(*e.row, engine().prefs());
  // Every switch: a row that needs this one greys or lights with it.
  for (const Entry& each : entries) ShowLook(each);
}

void OptionSwitchPage::ShowLook(const Entry& e) const {
  if (e.button)
    if (auto* w = e.button->node().getComponent<eng::ImageWidget>())
      w->image = OptionSwitches::ShowsOn(*e.row) ? onSprite : offSprite;
  if (e.label) {
    e.label->text = e.row->Label();
    e.label->color.a = OptionSwitches::Acts(*e.row) ? 1.0f : kGreyAlpha;
  }
  if (e.button)
    if (auto* w = e.button->node().getComponent<eng::ImageWidget>()) w->color.a = OptionSwitches::Acts(*e.row) ? 1.0f : kGreyAlpha;
}

}  // namespace content
