// The recording reader on arbitrary bytes, as a recording attached to a bug report may be (cut,
// edited, of another program): it must never crash, and whatever it reads must write back to a
// text that reads again to the same recording.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/runtime/program_name.h"
#include "platform/runtime/session_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The seeds are the game's recordings, named as the game names itself.
  eng::setProgramName("backgammon");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto rec = eng::SessionRecording::parse(bytes, error);
  if (!rec) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string text = rec->toText();
  const auto again = eng::SessionRecording::parse(text, error);
  if (!again || again->frames != rec->frames || again->options != rec->options ||
      again->prefs.size() != rec->prefs.size() || again->toText() != text)
    std::abort();
  return 0;
}
