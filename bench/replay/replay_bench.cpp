// A large recording as a replay reads it: written to a temporary file (mostly frames with a
// pointer move or two, as a windowed run records them, and one frame with the most input a frame
// may hold), loaded, and played back frame by frame into an InputState, without the game.
// Reported: the file's size, the peak resident memory the load and the playback add, and the
// longest frame's reading and input. Targets: the memory at most the file's size plus 32 MiB (a
// recording is kept as its bytes, each frame read as it is played), and no frame over 50 ms.
//
//   bench_replay [--frames N] [--events N]

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input/input_state.h"
#include "platform/runtime/session_player.h"
#include "platform/runtime/session_recording.h"

namespace {

using Clock = std::chrono::steady_clock;

long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 3'000'000, events = 65'536;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--frames")) frames = std::max(1L, std::atol(argv[i + 1]));
    if (!std::strcmp(argv[i], "--events")) events = std::max(0L, std::atol(argv[i + 1]));
  }
  char tmpl[] = "/tmp/bg-bench-replay-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  const std::filesystem::path file = dir / "big.bgrec";
  {
    std::ofstream out(file, std::ios::binary);
    out << eng::SessionRecording::magic() << " 1\no seed 1\nbegin\ns 1280 720\n";
    for (long f = 0; f < frames; ++f) {
      if (f == frames / 2)
        for (long e = 0; e < events; ++e) out << (e % 2 ? "u 5 5\n" : "d 5 5\n");
      else if (f % 3 == 0)
        out << "m " << f % 1280 << ' ' << f % 720 << '\n';
      out << "f " << f << " 0.016666668\n";
    }
    out << "end " << frames << '\n';
  }
  const auto bytes = std::filesystem::file_size(file);
  const long before = peakKiB();
  std::string error;
  auto recording = eng::SessionRecording::load(file.string(), error);
  if (!recording) {
    std::printf("cannot load: %s\nFAIL\n", error.c_str());
    return 1;
  }
  eng::SessionPlayer player(std::move(*recording));
  eng::InputState input;
  double longestMs = 0;
  long played = 0;
  while (true) {
    const auto start = Clock::now();
    input.beginFrame();
    if (!player.next(input)) break;
    longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    ++played;
  }
  const long grownMiB = (peakKiB() - before) / 1024;
  const long fileMiB = static_cast<long>(bytes >> 20);
  std::filesystem::remove_all(dir);
  std::printf("%ld frames, %ld MiB: loading and playing them took %ld MiB more (target %ld MiB: ratio %.2f)\n", played,
              fileMiB, grownMiB, fileMiB + 32, static_cast<double>(grownMiB) / static_cast<double>(fileMiB + 32));
  std::printf("longest frame (with %ld presses in it): %.3f ms (target 50 ms: ratio %.2f)\n", events, longestMs,
              longestMs / 50.0);
  const bool pass = played == frames && grownMiB <= fileMiB + 32 && longestMs <= 50.0;
  std::printf("%s\n", pass ? "PASS" : "FAIL");
  return pass ? 0 : 1;
}
