#pragma once
// Keys as plain input data: the few keys the game's keyboard play uses, each press (auto-repeat
// included, so a held arrow keeps moving) queued in InputState::keys for the frame it happened
// in. The platform maps its key events onto these; a test pushes them through the same queue.
// Escape stays the back key (InputState::backDown), not a key of this list. Undo is the usual
// pair of undo keys, U and Ctrl+Z, as one key.

namespace eng {

enum class Key { Tab, Left, Right, Up, Down, Enter, Space, H, Undo, D };

struct KeyPress {
  Key key{Key::Tab};
  bool shift{false};
};

}  // namespace eng
