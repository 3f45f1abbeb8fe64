#pragma once
// A button: a control (widget.h) that clicks.
// A press goes to the topmost raycast target under the pointer (the last drawn); the nearest
// control on it or its ancestors receives it, and only if it is interactable. A target with no
// control swallows the press (so a dialog's backdrop blocks the board behind it). A click fires
// when the pointer is released over the control it went down on; a press that a scroll view
// above the control takes over as a drag is cancelled and does not click.

#include <functional>

#include "platform/input/widget.h"

namespace eng {

class Button : public Widget {
 public:
  Button() { roles_ = kPress; }
  bool interactable{true};
  std::function<void()> onClick;
  // When set, the hover look and the hand cursor show only while it answers true: a control
  // that always takes presses but only sometimes does something with them (a board piece) does
  // not invite a click the rest of the time.
  std::function<bool()> hoverWhen;
  // True from the press going down on it until it is released or cancelled.
  bool pressed() const { return pressed_; }

  bool acceptsPress() const override { return interactable; }
  bool showsHover() const override { return Widget::showsHover() && (!hoverWhen || hoverWhen()); }
  void onPointer(const PointerInput& input) override;

 private:
  bool pressed_{false};
};

}  // namespace eng
