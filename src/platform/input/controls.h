#pragma once
// Controls: widgets (input/widget.h) that take presses. A press goes to the topmost raycast
// target under the pointer (the last drawn); the nearest control on it or its ancestors receives
// it, and only if it is interactable. A target with no control swallows the press (so a dialog's
// backdrop blocks the board behind it). A click fires when the pointer is released over the
// control it went down on; a press that a scroll view above the control takes over as a drag is
// cancelled and does not click. HitArea makes a node without a graphic pressable and is what the
// engine's 2D point and area queries look at (world or canvas space, whichever the node is in).

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/widget.h"
#include "platform/scene/component.h"

namespace eng {

class Button : public Widget {
 public:
  Button() {
    traits_ |= kControl;
    roles_ = kPress;
  }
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

class Toggle : public Widget {
 public:
  Toggle() {
    traits_ |= kControl;
    roles_ = kPress;
  }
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

// A horizontal slider over its node's rectangle: a press sets the value under the pointer and a
// drag follows it (the slider keeps its drags, even inside a scroll view).
class Slider : public Widget {
 public:
  Slider() {
    traits_ |= kControl;
    roles_ = kPress | kDrag;
  }
  bool interactable{true};
  float minValue{0}, maxValue{1};
  float value() const { return value_; }
  void setValue(float v, bool notify = true);
  std::function<void(float)> onValueChanged;
  Weak<Node> fill;    // its width follows the value
  Weak<Node> handle;  // its x follows the value

  bool acceptsPress() const override { return interactable; }
  void onPointer(const PointerInput& input) override;

 private:
  void slideTo(Vec2 screenPoint);
  float value_{0};
};

// A pressable area: the node's rectangle (UI) or `size` centred on the node (world). It sits on
// one layer, which the 2D queries filter by.
class HitArea : public Widget {
 public:
  HitArea() {
    traits_ |= kHitArea;
    roles_ = kHitTest;
  }
  Vec2 size{1, 1};  // used when the node has no rectangle
  int layer{0};     // 0..31
  bool containsScreenPoint(Vec2 screen) const;
  Rect screenRect() const;  // in pixels
  // The area in the node's own space.
  Rect localArea() const;
  // Axis-aligned bounds in world units (through the main camera; canvas nodes included).
  Rect worldBounds() const;

  bool hitTest(Vec2 screenPoint, const WidgetFrame& frame) const override;
};

// Centre of a node's rectangle (UI) or of the node (world) in screen pixels: where a press on it
// lands. Used by scripted players and tests.
Vec2 screenPointOf(const Node& n);

}  // namespace eng
