#include "platform/input/input_state.h"

namespace eng {

void InputState::beginFrame() {
  backDown = backUp = false;
  pointerDownThisFrame = pointerUpThisFrame = false;
  events.clear();
  touches.erase(std::remove_if(touches.begin(), touches.end(),
                               [](const Touch& t) {
                                 return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                               }),
                touches.end());
  for (Touch& t : touches) t.phase = TouchPhase::Stationary;
}

void InputState::pushDown(Vec2 p) {
  pointer = p;
  pointerHeld = true;
  pointerDownThisFrame = true;
  events.push_back({PointerEvent::Kind::Down, p});
  touches.clear();
  touches.push_back({0, p, TouchPhase::Began});
}

void InputState::pushMove(Vec2 p) {
  pointer = p;
  events.push_back({PointerEvent::Kind::Move, p});
  for (Touch& t : touches)
    if (t.phase != TouchPhase::Began) {
      t.position = p;
      t.phase = TouchPhase::Moved;
    } else {
      t.position = p;
    }
}

void InputState::pushUp(Vec2 p) {
  pointer = p;
  pointerHeld = false;
  pointerUpThisFrame = true;
  events.push_back({PointerEvent::Kind::Up, p});
  for (Touch& t : touches) {
    t.position = p;
    t.phase = TouchPhase::Ended;
  }
}

void InputState::pushBack(bool down) {
  if (down)
    backDown = true;
  else
    backUp = true;
}

}  // namespace eng
