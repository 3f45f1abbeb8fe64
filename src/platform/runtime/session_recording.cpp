/*
 * Writes a run as tagged text records and reads them back under strict checks. Writing goes
 * writeHeader, one writeFrame per frame in order, then writeEnd with the frame count. Reading
 * moves a Reader cursor over a view of the bytes: read() takes the header, then nextFrame()
 * gathers records through readRecord() until one closes the frame. parse() keeps the decoded
 * frames, while load() keeps the bytes and the offset of the first frame, from which FrameReader
 * decodes again with the same nextFrame(). A tag or field changed in the writing half needs the
 * same change in readRecord().
 */
#include "platform/runtime/session_recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/core/float_chars.h"
#include "platform/runtime/program_name.h"

namespace eng {

namespace {

// ---------------------------------------------------------------- writing
bool plainByte(unsigned char c) { return c > ' ' && c <= '~' && c != '%' && c != '-'; }

// Makes one token of any text, so that splitting on spaces and newlines stays unambiguous: "a b"
// becomes "a%20b". A text that is just "-" becomes "%2D", which keeps the lone "-" free to mean
// the empty text.
std::string escape(std::string_view text) {
  if (text.empty()) return "-";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, a byte from 0x80 up would be negative and c >> 4 would index outside
    // kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (plainByte(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // High half first: a space is 0x20, so 0x20 >> 4 gives '2', 0x20 & 15 gives '0', and the
      // token holds "%20".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// The text is exactly what lies between buf and r.ptr; nothing here relies on a terminating zero.
std::string number(float v) {
  char buf[32];
  const auto r = toChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void writePoint(std::ostream& out, const char* tag, Vec2 p) { out << tag << ' ' << number(p.x) << ' ' << number(p.y) << '\n'; }

// The tags and field order mirror the branches of readRecord(). Wheel events carry their turn in
// `position`, so they share the point form, and Back and KeyPress both put `flag` in their last
// field.
void writeEvent(std::ostream& out, const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Down: writePoint(out, "d", e.position); break;
    case K::Move: writePoint(out, "m", e.position); break;
    case K::Up: writePoint(out, "u", e.position); break;
    case K::Cancel: out << "c\n"; break;
    case K::Wheel: writePoint(out, "w", e.position); break;
    case K::FingerDown:
    case K::FingerMove:
    case K::FingerUp: {
      const char* tag = e.kind == K::FingerDown ? "fd" : e.kind == K::FingerMove ? "fm" : "fu";
      out << tag << ' ' << e.fingerId << ' ' << number(e.position.x) << ' ' << number(e.position.y) << '\n';
      break;
    }
    case K::Back: out << "b " << (e.flag ? 1 : 0) << '\n'; break;
    // The key is stored by its numeric value, so reordering the Key enum would change what
    // existing recordings mean.
    case K::KeyPress: out << "k " << static_cast<int>(e.key) << ' ' << (e.flag ? 1 : 0) << '\n'; break;
  }
}

// ---------------------------------------------------------------- reading
constexpr int kLastKey = static_cast<int>(Key::D);
// Bounds both signs of each number that point() reads, wheel turns included.
constexpr float kMaxCoordinate = 1e7f;
constexpr float kMaxFrameSeconds = 10.0f;
// The command line's own limits on --window: a recording may ask for no more than a run could.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;
// SDL's event queue holds no more than this, so no frame of a real run received more.
constexpr std::size_t kMaxInputPerFrame = 65536;

// A cursor over bytes it does not own: the views it hands out are good only while those bytes stay
// alive and in place. `pos` never passes bytes.size(), which blob() relies on.
struct Reader {
  std::string_view bytes;
  std::size_t pos{0};
  // Counts the lines taken by nextLine(), for error messages; blob() leaves it unchanged.
  std::size_t line{0};
  std::string error;

  // Keeps the first error, the one nearest the cause, and returns false so that a caller can
  // report and leave in one statement.
  bool fail(std::string why) {
    if (error.empty()) error = "damaged recording: line " + std::to_string(line) + ": " + why;
    return false;
  }
  bool truncated() {
    if (error.empty()) error = "the recording is cut short (truncated)";
    return false;
  }
  bool atEnd() const { return pos >= bytes.size(); }

  // The next line without its '\n'; none when the file ends before one is complete.
  std::optional<std::string_view> nextLine() {
    const std::size_t nl = bytes.find('\n', pos);
    if (nl == std::string_view::npos) return std::nullopt;
    std::string_view l = bytes.substr(pos, nl - pos);
    pos = nl + 1;
    ++line;
    return l;
  }
  std::optional<std::string_view> blob(std::size_t n) {
    // Compared by subtraction because pos + n could wrap round for a huge length read from the
    // file, and the test would then pass.
    if (n > bytes.size() - pos) return std::nullopt;
    std::string_view b = bytes.substr(pos, n);
    pos += n;
    return b;
  }
};

// Splits at every single space, so two spaces in a row or one at the end give an empty token,
// which the field parsers then refuse. The result always has at least one element, even for an
// empty line, and so callers may read t[0] unchecked.
std::vector<std::string_view> tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= line.size()) {
    // With no space left, find() gives npos and min() turns it into the line's end. For "c" that
    // is 1, so start becomes 2, past the size, and the loop stops.
    const std::size_t sp = std::min(line.find(' ', start), line.size());
    out.push_back(line.substr(start, sp - start));
    start = sp + 1;
  }
  return out;
}

template <typename T>
std::optional<T> integer(std::string_view t) {
  // The largest 64-bit unsigned value has 20 digits, so no longer token is needed.
  if (t.empty() || t.size() > 20) return std::nullopt;
  T v{};
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole token must be used up: "12x" stops at the x and is refused, as is a value too large
  // for T.
  if (r.ec != std::errc{} || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

// `limit` bounds the magnitude and is itself allowed. Negative values pass, so a caller that needs
// zero or more checks that itself, as the 'f' record does.
std::optional<float> real(std::string_view t, float limit) {
  if (t.empty() || t.size() > 40) return std::nullopt;
  float v = 0;
  const auto r = fromChars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc{} || r.ptr != t.data() + t.size() || !std::isfinite(v) || std::fabs(v) > limit)
    return std::nullopt;
  return v;
}

// The outer optional says whether the token was valid, so callers test that before they use the
// bool inside.
std::optional<bool> flag(std::string_view t) {
  if (t == "1") return true;
  if (t == "0") return false;
  return std::nullopt;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The inverse of escape(), and as strict: a raw byte that escape() would have encoded is refused.
// An empty token is an error, since the empty text has its own form.
std::optional<std::string> unescape(std::string_view t) {
  if (t == "-") return std::string();
  if (t.empty()) return std::nullopt;
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == '%') {
      // Two digits must follow the '%'. In "%41" the size is 3 and i + 2 is 2, which passes; in
      // "%4" both are 2, which is refused before t[i + 2] is read.
      if (i + 2 >= t.size()) return std::nullopt;
      const int hi = hexDigit(t[i + 1]), lo = hexDigit(t[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (plainByte(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::optional<Vec2> point(std::string_view x, std::string_view y) {
  const auto a = real(x, kMaxCoordinate), b = real(y, kMaxCoordinate);
  if (!a || !b) return std::nullopt;
  return Vec2{*a, *b};
}

// One record of a frame into `f`; false (with the reader's error) when it cannot be read.
bool readRecord(Reader& r, const std::vector<std::string_view>& t, std::uint64_t index, SessionRecording::Frame& f,
                bool& closed) {
  using K = InputEvent::Kind;
  const std::string_view tag = t[0];
  const std::size_t n = t.size();
  // The two lambdas check the token count before they index into t, and add to the frame only once
  // every field has been read.
  auto pointEvent = [&](K kind) {
    if (n != 3) return r.fail("'" + std::string(tag) + "' takes two numbers");
    const auto p = point(t[1], t[2]);
    if (!p) return r.fail("'" + std::string(tag) + "': not a position");
    f.input.push_back({kind, *p});
    return true;
  };
  auto fingerEvent = [&](K kind) {
    if (n != 4) return r.fail("'" + std::string(tag) + "' takes a finger and a position");
    const auto id = integer<int>(t[1]);
    const auto p = point(t[2], t[3]);
    if (!id || !p) return r.fail("'" + std::string(tag) + "': not a finger and a position");
    f.input.push_back({kind, *p, *id});
    return true;
  };
  if (tag == "d") return pointEvent(K::Down);
  if (tag == "m") return pointEvent(K::Move);
  if (tag == "u") return pointEvent(K::Up);
  if (tag == "w") return pointEvent(K::Wheel);
  if (tag == "fd") return fingerEvent(K::FingerDown);
  if (tag == "fm") return fingerEvent(K::FingerMove);
  if (tag == "fu") return fingerEvent(K::FingerUp);
  if (tag == "c") {
    if (n != 1) return r.fail("'c' takes nothing");
    f.input.push_back({K::Cancel});
    return true;
  }
  if (tag == "b") {
    // The count is tested first, so t[1] is never touched on a short line; a wrong count and a bad
    // value end in the same message. The branches below follow this pattern.
    const auto down = n == 2 ? flag(t[1]) : std::nullopt;
    if (!down) return r.fail("'b' takes 1 or 0");
    f.input.push_back({K::Back, {}, 0, *down});
    return true;
  }
  if (tag == "k") {
    const auto key = n == 3 ? integer<int>(t[1]) : std::nullopt;
    const auto shift = n == 3 ? flag(t[2]) : std::nullopt;
    if (!key || *key < 0 || *key > kLastKey || !shift) return r.fail("'k' takes a key from 0 to 7 and 1 or 0");
    f.input.push_back({K::KeyPress, {}, 0, *shift, static_cast<Key>(*key)});
    return true;
  }
  if (tag == "s") {
    const auto w = n == 3 ? integer<int>(t[1]) : std::nullopt;
    const auto h = n == 3 ? integer<int>(t[2]) : std::nullopt;
    if (!w || !h || *w < kMinSide || *h < kMinSide || *w > kMaxSide || *h > kMaxSide)
      return r.fail("'s' takes a width and a height from 64 to 8192");
    // A later 's' in the same frame replaces an earlier one; 'i' and 'v' behave the same way.
    f.size = std::pair{*w, *h};
    return true;
  }
  if (tag == "i" || tag == "v") {
    const auto v = n == 2 ? flag(t[1]) : std::nullopt;
    if (!v) return r.fail("'" + std::string(tag) + "' takes 1 or 0");
    (tag == "i" ? f.pointerInside : f.visible) = *v;
    return true;
  }
  if (tag == "q") {
    const auto yes = n == 3 ? flag(t[1]) : std::nullopt;
    const auto name = n == 3 ? unescape(t[2]) : std::nullopt;
    if (!yes || !name) return r.fail("'q' takes 1 or 0 and a name");
    f.packages.emplace_back(*name, *yes);
    return true;
  }
  if (tag == "r") {
    if (n != 7) return r.fail("'r' takes six numbers");
    const auto seq = integer<std::uint64_t>(t[1]);
    const auto ok = flag(t[2]);
    const auto status = integer<long>(t[3]);
    const auto ulen = integer<std::size_t>(t[4]), elen = integer<std::size_t>(t[5]), blen = integer<std::size_t>(t[6]);
    if (!seq || *seq == 0 || !ok || !status || !ulen || !elen || !blen) return r.fail("'r': not a reply's numbers");
    SessionRecording::Reply reply;
    reply.request = *seq;
    reply.ok = *ok;
    reply.status = *status;
    // The blobs follow one another without separators, so they must be taken in the order written.
    // Each is read only if the one before it fitted, which lets the single test of `body` cover
    // all three. For "r 1 1 200 3 0 2" the reader takes 3, 0 and 2 bytes, then the newline.
    const auto url = r.blob(*ulen);
    const auto err = url ? r.blob(*elen) : std::nullopt;
    const auto body = err ? r.blob(*blen) : std::nullopt;
    if (!body) return r.truncated();
    // This newline proves that the lengths were right; without the check, wrong lengths would
    // leave the cursor in the middle of some other record.
    const auto nl = r.blob(1);
    if (!nl) return r.truncated();
    if (*nl != "\n") return r.fail("a reply's bytes do not end where their lengths say");
    // The views point into the recording's bytes, so the reply takes its own copies.
    reply.url = std::string(*url);
    reply.error = std::string(*err);
    reply.body = std::string(*body);
    f.replies.push_back(std::move(reply));
    return true;
  }
  if (tag == "f") {
    const auto number = n == 3 ? integer<std::uint64_t>(t[1]) : std::nullopt;
    const auto dt = n == 3 ? real(t[2], kMaxFrameSeconds) : std::nullopt;
    if (!number || !dt || *dt < 0) return r.fail("'f' takes the frame's number and its duration in seconds");
    // A frame must carry the number of frames closed before it, so a lost, repeated or reordered
    // frame is caught here.
    if (*number != index) return r.fail("frame " + std::to_string(*number) + " where frame " + std::to_string(index) + " belongs");
    f.dt = *dt;
    closed = true;
    return true;
  }
  // The tag is cut to 16 characters, as a damaged file may hold one of any length.
  return r.fail("unknown record '" + std::string(tag.substr(0, 16)) + "'");
}

// Reads the next frame into `f` (which must be empty): 1 with a frame, 0 at a correct end line
// after `index` frames, -1 with the reader's error.
int nextFrame(Reader& r, std::uint64_t index, SessionRecording::Frame& f) {
  while (true) {
    const auto line = r.nextLine();
    // The comma operator records the error, then yields -1; the other failures in this function do
    // the same.
    if (!line) return r.truncated(), -1;
    const auto t = tokens(*line);
    if (t[0] == "end") {
      const auto count = t.size() == 2 ? integer<std::uint64_t>(t[1]) : std::nullopt;
      if (!count) return r.fail("'end' takes the number of frames"), -1;
      // `index` frames have been closed by now: after frames 0 and 1 it is 2, and the line must
      // read "end 2".
      if (*count != index)
        return r.fail("'end' counts " + std::to_string(*count) + " frames but the recording has " + std::to_string(index)), -1;
      // A frame that differs from an empty one here has received records but no closing 'f' line.
      if (f != SessionRecording::Frame{}) return r.fail("records after the last frame's end"), -1;
      if (!r.atEnd()) return r.fail("bytes after the end"), -1;
      return 0;
    }
    bool closed = false;
    if (!readRecord(r, t, index, f, closed)) return -1;
    // Checked after each record, so the list cannot grow more than one past the limit before
    // reading stops. Exactly the limit is accepted.
    if (f.input.size() > kMaxInputPerFrame)
      return r.fail("more than " + std::to_string(kMaxInputPerFrame) + " input records in one frame"), -1;
    if (closed) return 1;
  }
}

}  // namespace

std::string SessionRecording::magic() { return programName() + "-recording"; }

// Only a reference is kept, so the recording must outlive the reader.
SessionRecording::FrameReader::FrameReader(const SessionRecording& rec) : rec_(rec), pos_(rec.framesAt) {}

// Takes frames from the decoded list when framesInBytes is 0, otherwise decodes the next one from
// the bytes. `out` is cleared first, because nextFrame() adds to what it is given, and it stays
// empty after the last frame.
bool SessionRecording::FrameReader::next(Frame& out) {
  out = Frame{};
  if (rec_.framesInBytes == 0) {
    if (index_ >= rec_.frames.size()) return false;
    out = rec_.frames[index_++];
    return true;
  }
  if (index_ >= rec_.framesInBytes) return false;
  Reader r;
  r.bytes = rec_.bytes;
  r.pos = pos_;
  // load() read every frame once already: the bytes are known to be whole.
  if (nextFrame(r, index_, out) != 1) return false;
  // The position moves on only after a whole frame, so the next call starts at the first record of
  // the following one.
  pos_ = r.pos;
  ++index_;
  return true;
}

// If a key was written more than once, the first value wins.
std::optional<std::string> SessionRecording::option(std::string_view key) const {
  for (const auto& [k, v] : options)
    if (k == key) return v;
  return std::nullopt;
}

// Shared by parse() and load(): checks the first line, the header and every frame through the end
// line, so any damage refuses the whole recording. `keepFrames` decides whether frames are stored
// or only counted.
std::optional<SessionRecording> SessionRecording::read(std::string_view bytes, std::string& error, bool keepFrames) {
  Reader r;
  r.bytes = bytes;
  SessionRecording rec;
  // The trailing space belongs to the match, so what follows it is the version alone.
  const std::string magic = SessionRecording::magic() + " ";
  const std::size_t firstNl = bytes.find('\n');
  // Without a newline the first line has no known end, so a prefix of at most 64 bytes is enough
  // to tell a recording cut short from some other file.
  const std::string_view first = bytes.substr(0, firstNl == std::string_view::npos ? std::min<std::size_t>(bytes.size(), 64) : firstNl);
  if (first.substr(0, magic.size()) != magic) {
    error = "not a recording (it does not start with '" + SessionRecording::magic() + "')";
    return std::nullopt;
  }
  if (firstNl == std::string_view::npos) {
    error = "the recording is cut short (truncated)";
    return std::nullopt;
  }
  // The first line was examined through `first`; this moves the reader past it and makes its line
  // count 1.
  r.nextLine();
  const auto version = integer<int>(first.substr(magic.size()));
  if (!version) {
    error = "not a recording (its version is not a number)";
    return std::nullopt;
  }
  if (*version != kVersion) {
    error = "a recording of version " + std::to_string(*version) + "; this game reads version " + std::to_string(kVersion);
    return std::nullopt;
  }

  bool begun = false;
  // Each failure stores its message in r.error and leaves the loop; the test after the loop turns
  // that into the result.
  while (!begun) {
    const auto line = r.nextLine();
    if (!line) {
      r.truncated();
      break;
    }
    const auto t = tokens(*line);
    if (t[0] == "begin" && t.size() == 1) {
      begun = true;
    } else if (t[0] == "o" && t.size() == 3) {
      const auto k = unescape(t[1]), v = unescape(t[2]);
      if (!k || !v) {
        r.fail("an option that cannot be read");
        break;
      }
      rec.options.emplace_back(*k, *v);
    } else if (t[0] == "p" && t.size() == 4 && (t[1] == "i" || t[1] == "s")) {
      const auto k = unescape(t[2]);
      if (!k) {
        r.fail("a preference key that cannot be read");
        break;
      }
      if (t[1] == "i") {
        const auto v = integer<int>(t[3]);
        if (!v) {
          r.fail("a preference that is not a whole number");
          break;
        }
        rec.prefs.push_back({*k, *v});
      } else {
        const auto v = unescape(t[3]);
        if (!v) {
          r.fail("a preference text that cannot be read");
          break;
        }
        rec.prefs.push_back({*k, *v});
      }
    } else {
      r.fail("expected an option, a preference or 'begin'");
      break;
    }
  }

  if (!r.error.empty()) {
    error = r.error;
    return std::nullopt;
  }
  // The offset of the first byte after "begin" and its newline, where a FrameReader starts.
  rec.framesAt = r.pos;
  Frame frame;
  for (std::uint64_t index = 0;; ++index) {
    const int got = nextFrame(r, index, frame);
    if (got < 0) {
      error = r.error;
      return std::nullopt;
    }
    if (got == 0) break;
    if (keepFrames) rec.frames.push_back(std::move(frame));
    else ++rec.framesInBytes;
    // nextFrame() needs an empty frame. A moved-from one is not: its dt and its optionals would
    // still be set and leak into the next frame.
    frame = Frame{};
  }
  return rec;
}

std::optional<SessionRecording> SessionRecording::parse(std::string_view bytes, std::string& error) {
  auto rec = read(bytes, error, true);
  // The offset refers to `bytes`, which parse() leaves empty.
  if (rec) rec->framesAt = 0;
  return rec;
}

std::optional<SessionRecording> SessionRecording::load(const std::string& path, std::string& error) {
  // Only a regular file, opened without blocking: a FIFO would wait for a writer for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot open it";
    return std::nullopt;
  }
  struct stat st {};
  // Asking the open descriptor rather than the path means that the file checked is the one read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "cannot open it (it is not a regular file)";
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    error = "too large for a recording (over " + std::to_string(kMaxFileBytes >> 20) + " MiB)";
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  // read() may return fewer bytes than asked for, so the loop continues from `got`. An interrupted
  // call is repeated; a return of 0 means that the file has become shorter than fstat said, and
  // the size test below refuses it.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != bytes.size()) {
    error = "cannot read it";
    return std::nullopt;
  }
  // Every frame is checked now; they are kept as the file's bytes and read again one at a time
  // as they are played.
  auto rec = read(bytes, error, false);
  // Moved only after read() has finished with its views of the bytes. `rec` refers to them by
  // offset, not by pointer, so the move leaves framesAt valid.
  if (rec) rec->bytes = std::move(bytes);
  return rec;
}

void SessionRecording::writeHeader(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& options,
                                   const std::vector<PrefEntry>& prefs) {
  out << magic() << ' ' << kVersion << '\n';
  for (const auto& [k, v] : options) out << "o " << escape(k) << ' ' << escape(v) << '\n';
  for (const PrefEntry& e : prefs) {
    // The alternative held decides the type letter, which tells the reader whether to parse a
    // number or unescape a text.
    if (const int* i = std::get_if<int>(&e.value))
      out << "p i " << escape(e.key) << ' ' << *i << '\n';
    else
      out << "p s " << escape(e.key) << ' ' << escape(std::get<std::string>(e.value)) << '\n';
  }
  out << "begin\n";
}

// Records go out grouped by kind, with the order kept within each group. The 'f' line must come
// last, since it makes the reader close the frame.
void SessionRecording::writeFrame(std::ostream& out, std::uint64_t index, const Frame& f) {
  if (f.size) out << "s " << f.size->first << ' ' << f.size->second << '\n';
  if (f.pointerInside) out << "i " << (*f.pointerInside ? 1 : 0) << '\n';
  if (f.visible) out << "v " << (*f.visible ? 1 : 0) << '\n';
  for (const InputEvent& e : f.input) writeEvent(out, e);
  for (const auto& [name, yes] : f.packages) out << "q " << (yes ? 1 : 0) << ' ' << escape(name) << '\n';
  for (const Reply& r : f.replies) {
    // The lengths count raw bytes: replies are not escaped, so they may contain spaces, newlines
    // or zeros.
    out << "r " << r.request << ' ' << (r.ok ? 1 : 0) << ' ' << r.status << ' ' << r.url.size() << ' '
        << r.error.size() << ' ' << r.body.size() << '\n';
    out << r.url << r.error << r.body << '\n';
  }
  out << "f " << index << ' ' << number(f.dt) << '\n';
}

// `frames` must equal the number of writeFrame() calls, numbered from 0, or nextFrame() refuses
// the file.
void SessionRecording::writeEnd(std::ostream& out, std::uint64_t frames) { out << "end " << frames << '\n'; }

// Numbers the frames by their place in `frames`, which gives the unbroken sequence from 0 that
// reading demands.
std::string SessionRecording::toText() const {
  std::ostringstream out;
  writeHeader(out, options, prefs);
  for (std::size_t i = 0; i < frames.size(); ++i) writeFrame(out, i, frames[i]);
  writeEnd(out, frames.size());
  return out.str();
}

}  // namespace eng
