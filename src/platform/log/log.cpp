#include "platform/log/log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> c;
  return c;
}
bool g_quiet = false;
std::FILE* g_file = nullptr;
const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void setLogFile(const std::string& path) {
  if (g_file) std::fclose(g_file);
  g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void setConsoleLogQuiet(bool quiet) { g_quiet = quiet; }

void log(LogLevel level, std::string_view text) {
  for (LogCapture* c : captures()) c->lines_.emplace_back(text);
  if (g_file) {
    std::fprintf(g_file, "%.3f %s %.*s\n", SDL_GetTicks64() / 1000.0, levelName(level), static_cast<int>(text.size()),
                 text.data());
    std::fflush(g_file);
  }
  const bool loud = level == LogLevel::Warn || level == LogLevel::Error;
  if (g_quiet && !loud) return;
  const SDL_LogPriority prio = level == LogLevel::Debug  ? SDL_LOG_PRIORITY_INFO
                               : level == LogLevel::Info ? SDL_LOG_PRIORITY_INFO
                               : level == LogLevel::Warn ? SDL_LOG_PRIORITY_WARN
                                                         : SDL_LOG_PRIORITY_ERROR;
  SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, prio, "%.*s", static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& c = captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace eng
