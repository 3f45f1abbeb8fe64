#pragma once
// The engine log. Every line goes to SDL_Log (standard error on the desktop) unless a
// LogCapture is alive, in which case it is also recorded for tests to read. Debug lines carry
// no behaviour: nothing may depend on what was logged.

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

// Silences debug and info lines on the console (they are still captured). Warnings and
// errors always reach the console.
void setConsoleLogQuiet(bool quiet);

// Also appends every line (with a time stamp and level) to this file; empty path stops it.
void setLogFile(const std::string& path);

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
