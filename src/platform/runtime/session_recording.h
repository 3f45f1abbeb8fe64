#pragma once
// A recorded run: what a run was started with and everything that reached it from outside, frame
// by frame, so that the same program plays it again to the same result (runtime/session_player.h
// plays it, runtime/session_recorder.h writes it). The engine part knows nothing of the game: the
// options are key/value texts that the application chooses and reads back.
//
// The file: text lines ending in '\n', tokens separated by one space; blobs of raw bytes follow
// a line that gives their lengths. Version 1:
//
//   NAME-recording 1                  the first line: what the file is (NAME: the program's
//                                     name, runtime/program_name.h), and its version
//   o KEY VALUE                       an option of the run (any number, in the order written)
//   p i KEY N | p s KEY VALUE         a preference as the run found it when it started
//   begin                             the frames follow
//   ...one frame: zero or more of these records, then its closing line...
//     d X Y | m X Y | u X Y           the pointer went down, moved, went up (screen pixels)
//     c                               the pointer's press was abandoned
//     w DX DY                         the wheel turned (notches)
//     fd ID X Y | fm ID X Y | fu ID X Y   a finger went down, moved, lifted
//     b 1 | b 0                       the back key went down / was released
//     k KEY SHIFT                     a key press: KEY 0..7 in the order of eng::Key, SHIFT 0|1
//     s W H                           the frame's size in pixels, from this frame on
//     i 1|0                           whether the pointer is over the window, from this frame on
//     v 1|0                           whether the window can be seen, from this frame on
//     q 1|0 NAME                      a package query for NAME was answered yes / no
//     r SEQ OK STATUS ULEN ELEN BLEN  a web reply delivered in this frame to the SEQth request of
//                                     the run (counted from 1): OK 1|0, the HTTP status, then
//                                     ULEN bytes of address, ELEN of error text and BLEN of body,
//                                     raw, followed by '\n'
//     f N DT                          closes frame N (counted from 0): its duration in seconds
//   end N                             the last line: N, the number of frames
//
// Input records stand in the order the run received them and belong to the frame they were
// consumed in. KEY, VALUE and NAME are texts with every byte outside '!'..'~', and '%' and '-',
// written as %XX (hex); the empty text is written as a lone '-'. Numbers are decimal; the
// floating-point ones are written in their shortest form that reads back to the same value.
// A file that is not a recording, of another version, damaged or cut short (no end line, a blob
// running past the end) is refused with a message saying which.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/prefs/prefs_store.h"

namespace eng {

struct SessionRecording {
  static constexpr int kVersion = 1;
  // The first word of a recording: the program's name and "-recording".
  static std::string magic();
  // A recording larger than this is refused before it is read (it is outside input). Hours of
  // play and every promotion the game downloaded take a few MiB.
  static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

  struct Reply {
    std::uint64_t request{0};  // the request's number in the run, from 1
    std::string url;
    bool ok{false};
    long status{0};
    std::string error;
    std::string body;
    bool operator==(const Reply&) const = default;
  };
  struct Frame {
    float dt{0};
    std::vector<InputEvent> input;
    std::vector<Reply> replies;
    std::vector<std::pair<std::string, bool>> packages;  // queries answered, in order
    std::optional<std::pair<int, int>> size;
    std::optional<bool> pointerInside;
    std::optional<bool> visible;
    bool operator==(const Frame&) const = default;
  };

  std::vector<std::pair<std::string, std::string>> options;
  std::vector<PrefEntry> prefs;
  std::vector<Frame> frames;  // parse(): every frame
  // load() keeps the file's bytes instead, its frames checked but left in them from `framesAt`
  // on, for a FrameReader to read one at a time: a recording then costs its size in memory and
  // no more (a frame read into `frames` costs many times its line).
  std::string bytes;
  std::size_t framesAt{0};
  std::uint64_t framesInBytes{0};
  std::uint64_t frameCount() const { return framesInBytes > 0 ? framesInBytes : frames.size(); }

  // The frames in order, from `frames` or from `bytes`.
  class FrameReader {
   public:
    explicit FrameReader(const SessionRecording& recording);
    // The next frame into `out`; false after the last.
    bool next(Frame& out);

   private:
    const SessionRecording& rec_;
    std::size_t pos_;
    std::uint64_t index_{0};
  };

  // The value of an option, or none when the recording does not have it.
  std::optional<std::string> option(std::string_view key) const;

  // Reads a recording from its bytes, every frame into `frames`; none (with `error` saying why)
  // when it cannot. No frame holds more than 65536 input records (more than SDL's queue), and
  // sizes keep to the command line's limits on --window (64 to 8192).
  static std::optional<SessionRecording> parse(std::string_view bytes, std::string& error);
  // Reads the regular file at `path` (never blocking on a FIFO), checks every frame and keeps
  // them in `bytes`; none (with `error`) when it cannot be opened or read as one.
  static std::optional<SessionRecording> load(const std::string& path, std::string& error);

  // Writing, in the format above: the first lines up to "begin", one frame, the last line.
  static void writeHeader(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& options,
                          const std::vector<PrefEntry>& prefs);
  static void writeFrame(std::ostream& out, std::uint64_t index, const Frame& frame);
  static void writeEnd(std::ostream& out, std::uint64_t frames);
  // The whole recording as one text (of `frames`).
  std::string toText() const;

 private:
  static std::optional<SessionRecording> read(std::string_view bytes, std::string& error, bool keepFrames);
};

}  // namespace eng
