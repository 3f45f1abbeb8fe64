#pragma once
// The engine log. Every line goes to the log file when one is set (opened without following a
// link or blocking, private to the user, rotated to "<file>.1" once it passes a size), and is
// recorded by every live LogCapture for tests to read. Warnings and errors also go to SDL_Log
// (standard error on the desktop); debug and info lines only when the console is made verbose.
// Debug lines carry no behaviour: nothing may depend on what was logged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

void log(LogLevel level, std::string_view text);
inline void logDebug(std::string_view t) { log(LogLevel::Debug, t); }
inline void logInfo(std::string_view t) { log(LogLevel::Info, t); }
inline void logWarn(std::string_view t) { log(LogLevel::Warn, t); }
inline void logError(std::string_view t) { log(LogLevel::Error, t); }

// The text with every control character written out, so that outside text (a feed value, a
// file name) can neither forge a line of the log nor send escape sequences to a terminal:
// C0 controls and DEL as \n, \r, \t or \xHH, C1 controls (U+0080 to U+009F) as \u00HH, a
// byte 0x80 to 0x9F outside well-formed UTF-8 (a C1 control to a terminal reading single bytes)
// as \xHH, and the backslash itself as \\ (so an escape in the output always means one). Other
// text, UTF-8 and any other byte included, is left as it is. Every log line goes through it;
// tools use it for what they print.
std::string escapeControlCharacters(std::string_view text);

// Debug and info lines reach the console only when not quiet (quiet is the default; they are
// still written to the file and captured). Warnings and errors always reach the console.
void setConsoleLogQuiet(bool quiet);

// Also appends every line (with a time stamp and level) to this file; empty path stops it. A
// path that is a link, a FIFO or anything but a regular file of this user is not used: one
// line on standard error says why, and the log stays on the console.
void setLogFile(const std::string& path);

// The size past which the file is rotated (one old file kept).
inline constexpr std::uint64_t kLogRotateBytes = 1u << 20;
void setLogRotateBytes(std::uint64_t bytes);

// While alive, records every logged line. Captures nest; each sees lines logged during its life.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  friend void log(LogLevel, std::string_view);
  std::vector<std::string> lines_;
};

}  // namespace eng
