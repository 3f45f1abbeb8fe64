/*
 * Builds one frame's input state from a stream of push calls. After beginFrame has dropped the
 * last frame's leftovers, the pushes update the pointer fields, the touch list and the ordered
 * events together. pointerFinger_ links them by naming the touch that drives the pointer, a role
 * the mouse takes under an id of its own. A push is copied to the tap before any early return, so
 * a replay through apply meets the same ignored calls.
 */
#include "platform/input/input_state.h"

namespace eng {

void InputState::beginFrame() {
  backDown = backUp = false;
  pointerDownThisFrame = pointerUpThisFrame = false;
  wheel = {};
  events.clear();
  keys.clear();
  // Finished touches go before the rest turn Stationary; in the other order their phase would be
  // overwritten and they would stay listed.
  touches.erase(std::remove_if(touches.begin(), touches.end(),
                               [](const Touch& t) {
                                 return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                               }),
                touches.end());
  for (Touch& t : touches) t.phase = TouchPhase::Stationary;
}

// Skips touches already over, so a finger id that lifts and lands again in one frame gets a second
// entry and the first keeps its Ended phase.
Touch* InputState::findTouch(int id) {
  for (Touch& t : touches)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void InputState::pushDown(Vec2 p) {
  if (tap_) tap_->push_back({InputEvent::Kind::Down, p});
  pointer = p;
  pointerHeld = true;
  pointerDownThisFrame = true;
  events.push_back({PointerEvent::Kind::Down, p});
  if (!pointerFinger_) {
    // The mouse (or a script) as a finger of its own.
    pointerFinger_ = kMouseFinger;
    if (Touch* t = findTouch(kMouseFinger)) {
      t->position = p;
      t->phase = TouchPhase::Began;
    } else if (touches.size() < kMaxTouches) {
      touches.push_back({kMouseFinger, p, TouchPhase::Began});
    }
  }
}

void InputState::pushMove(Vec2 p) {
  if (tap_) tap_->push_back({InputEvent::Kind::Move, p});
  pointer = p;
  events.push_back({PointerEvent::Kind::Move, p});
  if (!pointerFinger_) return;
  if (Touch* t = findTouch(*pointerFinger_)) {
    t->position = p;
    // A finger that lands and moves in one frame stays Began, so a reader looking once a frame
    // still sees it start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  }
}

void InputState::pushUp(Vec2 p) {
  if (tap_) tap_->push_back({InputEvent::Kind::Up, p});
  pointer = p;
  pointerHeld = false;
  pointerUpThisFrame = true;
  events.push_back({PointerEvent::Kind::Up, p});
  if (!pointerFinger_) return;
  if (Touch* t = findTouch(*pointerFinger_)) {
    t->position = p;
    t->phase = TouchPhase::Ended;
  }
  pointerFinger_.reset();
}

void InputState::pushCancel() {
  if (tap_) tap_->push_back({InputEvent::Kind::Cancel});
  pointerHeld = false;
  events.push_back({PointerEvent::Kind::Cancel, pointer});
  if (!pointerFinger_) return;
  if (Touch* t = findTouch(*pointerFinger_)) t->phase = TouchPhase::Canceled;
  pointerFinger_.reset();
}

void InputState::pushWheel(Vec2 notches) {
  if (tap_) tap_->push_back({InputEvent::Kind::Wheel, notches});
  wheel = wheel + notches;
  events.push_back({PointerEvent::Kind::Wheel, pointer, notches});
}

void InputState::pushFingerDown(int id, Vec2 p) {
  if (tap_) tap_->push_back({InputEvent::Kind::FingerDown, p, id});
  if (findTouch(id)) return;  // already down
  // Past the limit a finger is not listed, so its later moves and its lift find no touch and
  // change nothing.
  if (touches.size() >= kMaxTouches) return;
  if (!pointerFinger_) {
    pointerFinger_ = id;
    touches.push_back({id, p, TouchPhase::Began});
    pointer = p;
    pointerHeld = true;
    pointerDownThisFrame = true;
    events.push_back({PointerEvent::Kind::Down, p});
    return;
  }
  touches.push_back({id, p, TouchPhase::Began});
}

void InputState::pushFingerMove(int id, Vec2 p) {
  if (tap_) tap_->push_back({InputEvent::Kind::FingerMove, p, id});
  Touch* t = findTouch(id);
  if (!t) return;
  t->position = p;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  if (pointerFinger_ && *pointerFinger_ == id) {
    pointer = p;
    events.push_back({PointerEvent::Kind::Move, p});
  }
}

void InputState::pushFingerUp(int id, Vec2 p) {
  if (tap_) tap_->push_back({InputEvent::Kind::FingerUp, p, id});
  Touch* t = findTouch(id);
  if (!t) return;
  t->position = p;
  t->phase = TouchPhase::Ended;
  if (pointerFinger_ && *pointerFinger_ == id) {
    pointer = p;
    pointerHeld = false;
    pointerUpThisFrame = true;
    events.push_back({PointerEvent::Kind::Up, p});
    // The pointer does not pass to another finger still down; the next one to land takes it.
    pointerFinger_.reset();
  }
}

void InputState::pushBack(bool down) {
  if (tap_) tap_->push_back({InputEvent::Kind::Back, {}, 0, down});
  // A press and a release in one frame leave both flags set.
  if (down)
    backDown = true;
  else
    backUp = true;
}

// Goes through the push methods, so a tap that is set records the replayed events too.
void InputState::apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Down: pushDown(e.position); break;
    case K::Move: pushMove(e.position); break;
    case K::Up: pushUp(e.position); break;
    case K::Cancel: pushCancel(); break;
    case K::Wheel: pushWheel(e.position); break;
    case K::FingerDown: pushFingerDown(e.fingerId, e.position); break;
    case K::FingerMove: pushFingerMove(e.fingerId, e.position); break;
    case K::FingerUp: pushFingerUp(e.fingerId, e.position); break;
    case K::Back: pushBack(e.flag); break;
    case K::KeyPress: pushKey(e.key, e.flag); break;
  }
}

std::optional<Touch> InputState::touch(int index) const {
  // The index counts finished touches as well, since they stay listed for their frame.
  if (index < 0 || index >= static_cast<int>(touches.size())) return std::nullopt;
  return touches[static_cast<std::size_t>(index)];
}

}  // namespace eng
