/*
 * Runs every track at the current time, wrapped for loops and clamped to the length otherwise, and
 * calls the end handler last, after the final pose is applied.
 */
#include "platform/render/animation.h"

namespace eng {

void Animation::onEnable() {
  t_ = 0;
  ended_ = false;
  for (auto& tr : tracks) tr(node(), 0);
}

void Animation::advance(float dt) {
  if (ended_) return;
  t_ += dt;
  float t = t_;
  // At length 1, a time of 2.3 carries on from 0.3, so overshoot is kept.
  if (loop && length > 0) {
    while (t >= length) t -= length;
    t_ = t;
  } else if (t >= length) {
    t = length;
  }
  for (auto& tr : tracks) tr(node(), t);
  if (!loop && t_ >= length) {
    ended_ = true;
    if (onEnd) {
      auto fn = onEnd;  // the handler may disable or destroy this animation
      fn();
    }
  }
}

}  // namespace eng
