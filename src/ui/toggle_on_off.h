#pragma once
// One consent toggle: ToggleClicked shows the check mark if it was hidden and hides it if it
// was shown, and flips whether the accept button can be pressed. A toggle whose mark starts
// hidden, next to an accept button that starts disabled, enables the button exactly while its
// mark shows.

#include "platform/scene/component.h"

namespace eng {
class Button;
}

namespace bg {

class toggleOnOff : public eng::Component {
 public:
  eng::Node* myToggle{nullptr};
  eng::Button* accepted{nullptr};

  void ToggleClicked();
};

}  // namespace bg
