#pragma once
// What a recording keeps of the command line: the options that shape a run (the seed, the frame
// size, the play mode, the first scene, the step, the feed, the autoplay players, whether frames
// were drawn), written when a run is recorded and read back when it is replayed. How a replay is
// shown (window or headless, fast, screenshot, data folder, verbose) is the replay's own choice.

#include <string>
#include <utility>
#include <vector>

#include "app/application.h"

namespace eng {
class SessionRecorder;
struct SessionRecording;
}  // namespace eng

namespace app {

// The options of `config` (which must have its seed and first scene decided) into `recorder`.
void writeRunOptions(const AppConfig& config, bool drawn, eng::SessionRecorder& recorder);

// The recorded options into `config`, and whether the recorded run drew its frames. Returns an
// empty text, or why the recording's options cannot be used (a damaged recording).
std::string readRunOptions(const eng::SessionRecording& recording, AppConfig& config, bool& drawn);

// Why `target` may not take a recording of a run, or empty: a file inside one of the game's own
// folders (`folders`: what each is called, and its path; by any path to it) would be one of the
// game's files, a link is never followed, anything but a regular file (a FIFO would hang the
// start) is refused, and an existing file is replaced only when `replace` says so (--force).
// Only looks; creates nothing.
std::string recordTargetProblem(const std::string& target,
                                const std::vector<std::pair<std::string, std::string>>& folders, bool replace);

// The program and version that made the recording, as recorded ("backgammon 0.1.0").
std::string recordedProgram(const eng::SessionRecording& recording);
std::string thisProgram();

}  // namespace app
