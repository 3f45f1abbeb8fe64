#pragma once
// Keyboard play's engine part: a focus moved over the pressable widgets of the screen and a
// visible ring around the focused one. Put it on a node that survives scene changes; there is
// one per engine.
//
// Focus stops: every widget with the kPress role that accepts a press now, on an active node,
// that a press at its centre would reach (see Focusable for exceptions), in the order Focusable
// sets: by group, then top to bottom (rows within 8 pixels count as one), then left to right.
// Keys (InputState::keys): Tab and the arrows Right and Down go to the next stop, Shift+Tab,
// Left and Up to the previous one, both wrapping; Enter presses the focused stop exactly as a
// click at its centre would (Down, then Up over it). The ring shows from the first key until a
// pointer press, which also drops the focus, so the mouse and the keyboard mix freely. When the
// focused stop goes away (hidden, covered, no longer pressable) the focus moves to the first
// stop, while the ring shows.

#include <vector>

#include "platform/input/widget.h"
#include "platform/scene/weak.h"

namespace eng {

class KeyboardFocus : public Widget {
 public:
  KeyboardFocus() { roles_ = kDraws; }

  // The one in the live tree, or null.
  static KeyboardFocus* Instance();

  // This frame's focus stops, in order.
  std::vector<Widget*> Stops() const;
  // The focused stop while it still is one, else null.
  Widget* Focused() const;
  bool RingShown() const { return ringShown_; }
  void Focus(Widget* w);
  // A click at the widget's centre, delivered to it as the pointer would.
  static void Press(Widget& w);

  Color ringColor{1.0f, 0.84f, 0.3f, 1};

  void draw(Renderer& renderer, const WidgetFrame& frame) override;

 protected:
  void awake() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  void Move(int by);
  Weak<Component> focused_{};
  bool ringShown_{false};
};

}  // namespace eng
