#pragma once
// A component that runs a test's function in its update, so that queries are asked from inside
// the frame loop, as a polling component would ask them.

#include <functional>

#include "platform/scene/component.h"

namespace testing_support {

struct Poller : eng::Component {
  std::function<void()> poll;

 protected:
  void update(float) override {
    if (poll) poll();
  }
};

}  // namespace testing_support
