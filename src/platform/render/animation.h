#pragma once
// Node animations. An Animation is a set of tracks, each a function of the time since the
// animation was last enabled. Enabling it (re)starts it from 0; disabling it stops it where it
// is. A non-looping animation that reaches its length applies its last frame and raises its
// end event once. Animations advance after delayed calls and tasks in the frame.

#include <functional>
#include <vector>

#include "platform/scene/component.h"

namespace eng {

class Animation : public Component {
 public:
  Animation() { traits_ |= kAnimation; }
  using Track = std::function<void(Node& node, float t)>;
  std::vector<Track> tracks;
  float length{1};
  bool loop{false};
  std::function<void()> onEnd;  // the end event of a non-looping animation
  float time() const { return t_; }
  void advance(float dt);  // called by the engine

 protected:
  void onEnable() override;

 private:
  float t_{0};
  bool ended_{false};
};

}  // namespace eng
