#pragma once
// Controls. A press goes to the topmost raycast target under the pointer (the last drawn);
// the nearest Button / Toggle / Slider on it or its ancestors receives it, and only if it is
// interactable. A target with no control swallows the press (so a dialog's backdrop blocks the
// board behind it). A click fires when the pointer is released over the control it went down
// on. HitArea makes a node without a graphic pressable and answers 2D point and rectangle
// queries (world or canvas space, whichever the node is in).

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace eng {

class Button : public Component {
 public:
  Button() { traits_ |= kControl; }
  bool interactable{true};
  std::function<void()> onClick;
  bool pressed() const { return pressed_; }

 private:
  friend class Engine;
  bool pressed_{false};
};

class Toggle : public Component {
 public:
  Toggle() { traits_ |= kControl; }
  bool interactable{true};
  bool isOn() const { return on_; }
  void setIsOn(bool on, bool notify = true);
  std::function<void(bool)> onValueChanged;
  Weak<Node> checkmark;  // shown while on

 private:
  bool on_{true};
};

class Slider : public Component {
 public:
  Slider() { traits_ |= kControl; }
  bool interactable{true};
  float minValue{0}, maxValue{1};
  float value() const { return value_; }
  void setValue(float v, bool notify = true);
  std::function<void(float)> onValueChanged;
  Weak<Node> fill;    // its width follows the value
  Weak<Node> handle;  // its x follows the value

 private:
  float value_{0};
};

// A pressable area: the node's rectangle (UI) or `size` centred on the node (world).
class HitArea : public Component {
 public:
  HitArea() { traits_ |= kHitArea; }
  Vec2 size{1, 1};  // used when the node has no rectangle
  bool containsScreenPoint(Vec2 screen) const;
  Rect screenRect() const;  // in pixels
};

// Centre of a node's rectangle (UI) or of the node (world) in screen pixels: where a press on it
// lands. Used by scripted players and tests.
Vec2 screenPointOf(const Node& n);

}  // namespace eng
