#pragma once
// Plays a recorded run (runtime/session_recording.h) back through the same frame loop. Before
// each frame the loop asks next(): the frame's recorded input goes into the engine's input, its
// duration replaces the clock and its window state the real one; the web client and package
// query it hands the engine answer exactly as the recording says, in the frame it says. Live
// input plays no part (the loop tells the platform to drop it).
//
// A replay that leaves the recording's road (a request or a query the recording does not have,
// a reply for a request that was never made) goes on as well as it can and says so in
// divergences(): the program or its data changed since the recording was made.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/package_query.h"
#include "platform/input/input_state.h"
#include "platform/net/web_client.h"
#include "platform/runtime/session_recording.h"

namespace eng {

class SessionPlayer {
 public:
  explicit SessionPlayer(SessionRecording recording);
  ~SessionPlayer();
  SessionPlayer(const SessionPlayer&) = delete;
  SessionPlayer& operator=(const SessionPlayer&) = delete;

  const SessionRecording& recording() const { return rec_; }
  // The services the engine is handed instead of the real ones. They live as long as the player.
  WebClient& web();
  PackageQuery& packages();
  // The frame size the recording starts with.
  std::pair<int, int> initialSize() const;

  struct FrameInput {
    float dt{0};
    std::pair<int, int> size{0, 0};
    bool sizeChanged{false};  // this frame's size differs from the frame before
    bool pointerInside{true};
    bool visible{true};
  };
  // Before a frame: pushes its recorded input into `input`, lines up its replies and returns its
  // duration and window state; none once every recorded frame has been played.
  std::optional<FrameInput> next(InputState& input);

  std::uint64_t framesPlayed() const { return played_; }
  std::uint64_t framesTotal() const { return rec_.frameCount(); }
  const std::vector<std::string>& divergences() const { return divergences_; }
  // Notes (and logs) a way in which this replay cannot follow its recording.
  void diverged(std::string what);

 private:
  class Web;
  class Packages;

  SessionRecording rec_;
  std::unique_ptr<SessionRecording::FrameReader> frames_;
  SessionRecording::Frame current_;
  std::unique_ptr<Web> web_;
  std::unique_ptr<Packages> packages_;
  std::uint64_t played_{0};
  FrameInput state_;
  std::vector<std::string> divergences_;
};

}  // namespace eng
