#pragma once
// A toggle: a control (widget.h) that flips between on and off with each click; presses reach
// it the way they reach a Button (button.h).

#include <functional>

#include "platform/input/widget.h"
#include "platform/scene/weak.h"

namespace eng {

class Toggle : public Widget {
 public:
  Toggle() { roles_ = kPress; }
  bool interactable{true};
  bool isOn() const { return on_; }
  void setIsOn(bool on, bool notify = true);
  std::function<void(bool)> onValueChanged;
  Weak<Node> checkmark;  // shown while on

  bool acceptsPress() const override { return interactable; }
  void onPointer(const PointerInput& input) override;

 private:
  bool on_{true};
};

}  // namespace eng
