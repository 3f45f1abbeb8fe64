#pragma once
// Runs an engine frame by frame on a platform until it quits.
//   window:            dt = the real frame time, clamped to 0.1 s; paced to the screen's target
//                      frame rate (SDL does not throttle every driver).
//   headless:          fixed dt (1/60 s unless chosen), paced to real time.
//   headless + fast:   fixed dt, as fast as the CPU allows.
// Each frame the window's state reaches the engine first: a hidden or minimised window suspends
// drawing, an exposed or resized one redraws everything; after the frame the cursor becomes a
// hand while the pointer is over a pressable control.
// runFor < 0 runs until asked to quit; 0 quits right after the first presented frame;
// otherwise after that much engine time. The last frame can be written to a PNG on the way out.
//
// Recording (`recorder`): before each frame the window's state is reported to it, and right
// after the frame ran (before afterFrame) the frame is closed with its duration.
// Replaying (`player`): live input is dropped; each frame takes its input, duration and window
// state from the recording, paced by the recorded durations unless fast; the loop ends after the
// recording's last frame (runFor plays no part). A recorded resize resizes the window; headless,
// the off-screen frame keeps its size, and the player notes that the replay cannot follow.
//
// In the browser (web_frame_loop.cpp) the loop is the page's animation frames: runFrameLoop
// starts it and never returns; once the run ends, `finished` is called with what runFrameLoop
// would have returned. There dt is the time between animation frames (clamped the same way); a
// hidden tab gets no animation frames and so neither runs nor draws; fast runs fixed steps for
// up to ~12 ms of each animation frame, and otherwise one step per animation frame.

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/runtime/platform.h"
#include "platform/runtime/session_player.h"
#include "platform/runtime/session_recorder.h"

namespace eng {

struct LoopOptions {
  bool fast{false};
  float fixedStep{1.0f / 60.0f};  // dt of headless frames
  double runFor{-1};
  std::string screenshotPath;
  std::function<void(Engine&)> afterFrame;  // e.g. invariant checks; may call engine.quit()
  SessionRecorder* recorder{nullptr};       // records the run
  SessionPlayer* player{nullptr};           // replays a recorded run instead of live input
  std::function<void(bool)> finished;       // the browser build: called when the run has ended
};

// Returns false when the screenshot could not be written.
bool runFrameLoop(Engine& engine, Platform& platform, const LoopOptions& options);

}  // namespace eng
