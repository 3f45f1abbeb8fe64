/*
 * Turns taps, drags and wheel turns into pushed input, calling step() between the stages of a
 * gesture.
 */
#include "support/harness.h"

namespace testing_support {

eng::Vec2 screenCentreOf(const eng::Node& n) { return eng::screenPointOf(n); }

void Harness::tapNode(const eng::Node& n) { tap(screenCentreOf(n)); }

void Harness::drag(eng::Vec2 from, eng::Vec2 to, int frames, int holdFrames, bool release) {
  engine->input().pushDown(from);
  step();
  for (int i = 1; i <= frames; ++i) {
    // Counting from 1 makes the last move land on the target: 4 frames give 0.25, 0.5, 0.75 and 1.
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    engine->input().pushMove(from + (to - from) * t);
    step();
  }
  step(holdFrames);
  if (!release) return;
  engine->input().pushUp(to);
  step();
}

void Harness::wheel(eng::Vec2 at, eng::Vec2 notches) {
  engine->input().pushMove(at);
  engine->input().pushWheel(notches);
  step();
}

}  // namespace testing_support
