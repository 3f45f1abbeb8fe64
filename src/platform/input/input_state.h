#pragma once
// Input as plain data for one frame. The platform fills it from SDL events (or a test from a
// script) before the frame runs. Positions are screen pixels, origin top-left, y down.
//
// The pointer: the mouse's left button, or the first finger down (later fingers add touches but
// do not move the pointer). `touches` lists the fingers down this frame in the order they went
// down (the mouse counts as one finger while its button is held); a touch that ended or was
// cancelled stays listed, in that phase, until the end of its frame. The wheel is counted in
// notches, x to the right and y away from the user, and reaches the widget under the pointer.
// At most kMaxTouches touches are listed in a frame (no screen has more fingers): every event
// looks through them, so a frame of a million presses (a replayed file, say) costs a million
// steps, not a million squared. Further fingers in that frame are not listed.

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key_input.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId{0};
  Vec2 position{};
  TouchPhase phase{TouchPhase::Began};
};

// One pointer event, in the order they happened within the frame.
struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel, Wheel } kind{Kind::Down};
  Vec2 position{};
  Vec2 wheel{};  // Wheel only: notches
};

// One call that filled an InputState, as plain data: what a recording keeps and a replay makes
// the same calls from (InputState::apply), so that the state it builds is the same.
struct InputEvent {
  enum class Kind { Down, Move, Up, Cancel, Wheel, FingerDown, FingerMove, FingerUp, Back, KeyPress } kind{Kind::Down};
  Vec2 position{};   // Down, Move, Up, finger kinds; Wheel: the notches
  int fingerId{0};   // finger kinds
  bool flag{false};  // Back: went down (else released); KeyPress: shift held
  Key key{Key::Tab}; // KeyPress
  bool operator==(const InputEvent&) const = default;
};

struct InputState {
  static constexpr int kMouseFinger = -1;  // the finger id the mouse's press is listed under
  static constexpr std::size_t kMaxTouches = 32;

  bool backDown{false};  // the back key went down this frame (repeats ignored)
  bool backUp{false};    // the back key was released this frame
  Vec2 pointer{};
  bool pointerHeld{false};
  bool pointerDownThisFrame{false};
  bool pointerUpThisFrame{false};
  Vec2 wheel{};                        // notches this frame, summed
  std::vector<Touch> touches;          // fingers down this frame, first down first
  std::vector<PointerEvent> events;    // this frame's pointer events, in order
  std::vector<KeyPress> keys;          // this frame's key presses, in order (input/key_input.h)

  void beginFrame();                   // clears the per-frame flags and events
  // The pointer (mouse, or a script): press, move, release, abandon.
  void pushDown(Vec2 p);
  void pushMove(Vec2 p);
  void pushUp(Vec2 p);
  void pushCancel();
  void pushWheel(Vec2 notches);
  // Fingers: the first one down drives the pointer until it lifts.
  void pushFingerDown(int fingerId, Vec2 p);
  void pushFingerMove(int fingerId, Vec2 p);
  void pushFingerUp(int fingerId, Vec2 p);
  void pushBack(bool down);
  void pushKey(Key key, bool shift = false) {
    keys.push_back({key, shift});
    if (tap_) tap_->push_back({InputEvent::Kind::KeyPress, {}, 0, shift, key});
  }

  // Makes the same call that `event` describes.
  void apply(const InputEvent& event);
  // While set, every push is also appended to `tap` (a recording); null stops it.
  void setTap(std::vector<InputEvent>* tap) { tap_ = tap; }

  // The touch at `index` (0 = the first finger down), or none when there is no such touch.
  std::optional<Touch> touch(int index) const;

 private:
  Touch* findTouch(int fingerId);
  std::optional<int> pointerFinger_;  // the finger that drives the pointer
  std::vector<InputEvent>* tap_{nullptr};
};

}  // namespace eng
