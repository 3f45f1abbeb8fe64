#pragma once
// A slider: a control (widget.h) that takes a value from the pointer.

#include <functional>

#include "platform/core/math.h"
#include "platform/input/widget.h"
#include "platform/scene/weak.h"

namespace eng {

// A horizontal slider over its node's rectangle: a press sets the value under the pointer and a
// drag follows it (the slider keeps its drags, even inside a scroll view).
class Slider : public Widget {
 public:
  Slider() { roles_ = kPress | kDrag; }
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

}  // namespace eng
