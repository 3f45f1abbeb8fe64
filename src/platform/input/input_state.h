#pragma once
// Input as plain data for one frame. The platform fills it from SDL events (or a test from a
// script) before the frame runs. Positions are screen pixels, origin top-left, y down.

#include <algorithm>
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId{0};
  Vec2 position{};
  TouchPhase phase{TouchPhase::Began};
};

// One pointer event, in the order they happened within the frame.
struct PointerEvent {
  enum class Kind { Down, Move, Up } kind{Kind::Down};
  Vec2 position{};
};

struct InputState {
  bool backDown{false};  // the back key went down this frame (repeats ignored)
  bool backUp{false};    // the back key was released this frame
  Vec2 pointer{};
  bool pointerHeld{false};
  bool pointerDownThisFrame{false};
  bool pointerUpThisFrame{false};
  std::vector<Touch> touches;          // the primary pointer as a touch while it is held
  std::vector<PointerEvent> events;    // this frame's pointer events, in order

  void beginFrame();                   // clears the per-frame flags and events
  void pushDown(Vec2 p);
  void pushMove(Vec2 p);
  void pushUp(Vec2 p);
  void pushBack(bool down);
};

}  // namespace eng
