#pragma once
// Writes a recorded run (format: runtime/session_recording.h) while it runs. The application
// gives the options that shape its run and the preferences as it found them, then begin() taps
// the engine's input; the frame loop reports each frame's window state before it runs and closes
// it with its duration after it ran; the web client and the package query it hands the engine
// are wrappers that record every answer as the game receives it. A run that does not record
// never meets any of this: the engine gets its services unwrapped and the loop no recorder.
//
// Lifetime: the recorder outlives the engine's frames and the wrappers it made; destroying it
// stops the input tap.

#include <cstdint>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/package_query.h"
#include "platform/input/input_state.h"
#include "platform/net/web_client.h"
#include "platform/prefs/prefs_store.h"
#include "platform/runtime/session_recording.h"

namespace eng {

class SessionRecorder {
 public:
  // Creates the file at `path`, private to the user; an existing regular file is replaced only
  // when `replace` says so. A link is never followed and nothing but a regular file is opened
  // (a FIFO would block). Null, with `error` saying why, when it cannot.
  static std::unique_ptr<SessionRecorder> create(const std::string& path, std::string& error, bool replace = false);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Before begin(): an option of the run, and the preferences as the run found them.
  void option(std::string key, std::string value);
  void initialPrefs(std::vector<PrefEntry> entries);
  // Writes the first lines and starts the first frame, `width` x `height` pixels; every push
  // into `input` is recorded from now on, in the frame that consumes it.
  void begin(InputState& input, int width, int height);

  // Wrappers the engine is handed instead of the real services; they record what they answer.
  std::unique_ptr<WebClient> recordingWebClient(WebClient& inner);
  std::unique_ptr<PackageQuery> recordingPackageQuery(const PackageQuery& inner);

  // Before a frame runs: the window's state (only changes are written).
  void frameState(int width, int height, bool pointerInside, bool visible);
  // After a frame ran, before anything pushes input for the next one: closes it.
  void endFrame(float dt);
  // Writes the last line and closes the file. False, with `error`, when any of it could not be
  // written (a full disk, for instance): the recording is then unusable.
  bool finish(std::string& error);

  std::uint64_t frames() const { return frames_; }
  const std::string& path() const { return path_; }

 private:
  class Web;
  class Packages;
  SessionRecorder() = default;
  void reply(std::uint64_t request, const WebResponse& response);
  void package(std::string name, bool yes) { current_.packages.emplace_back(std::move(name), yes); }

  // Each part is put together here and written out at once; the first failure is kept.
  void flush();

  std::string path_;
  int fd_{-1};
  std::ostringstream out_;
  std::string failure_;
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<PrefEntry> prefs_;
  SessionRecording::Frame current_;
  std::vector<InputEvent> tapped_;
  InputState* input_{nullptr};
  std::uint64_t frames_{0};
  std::uint64_t requests_{0};
  std::pair<int, int> size_{0, 0};
  bool inside_{true}, visible_{true};
  bool finished_{false};
};

}  // namespace eng
