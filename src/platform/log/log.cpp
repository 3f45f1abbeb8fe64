#include "platform/log/log.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/runtime/private_files.h"
#include "platform/runtime/program_name.h"

namespace eng {
namespace {
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> c;
  return c;
}
bool g_quiet = true;
int g_fd = -1;
std::string g_path;
std::uint64_t g_size = 0;
std::uint64_t g_rotateAt = kLogRotateBytes;

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void closeFile() {
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
  g_size = 0;
}

// Opens g_path; says once on standard error why the log stays there when it cannot.
bool openFile() {
  std::string why;
  g_fd = openPrivateForAppend(g_path, why);
  if (g_fd < 0) {
    std::fprintf(stderr, "%s: not writing the log to '%s' (%s); warnings go to standard error only\n",
                 programName().c_str(), g_path.c_str(), why.c_str());
    std::fflush(stderr);
    return false;
  }
  struct stat st {};
  g_size = ::fstat(g_fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

// Keeps one old file: the log never grows past about twice the limit on disk.
void rotate() {
  closeFile();
  const std::string old = g_path + ".1";
  // The old file's name must not be a link someone planted either; rename replaces a link
  // itself rather than its target, so renaming over it is safe.
  std::rename(g_path.c_str(), old.c_str());
  openFile();
}

void writeAll(const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(g_fd, data, n);
    if (w <= 0) return;  // a full disk loses log lines, nothing else
    data += w;
    n -= static_cast<std::size_t>(w);
    g_size += static_cast<std::uint64_t>(w);
  }
}

// Length of the well-formed UTF-8 sequence of two or more bytes at s[i], or 0.
std::size_t utf8SequenceAt(std::string_view s, std::size_t i) {
  const auto u = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = u(i);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size() || u(i + 1) < lo || u(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (u(i + k) < 0x80 || u(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string escapeControlCharacters(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(char(c));
      ++i;
      continue;
    }
    switch (c) {
      case '\\': out += "\\\\"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    if (c >= 0x80) {
      if (const std::size_t n = utf8SequenceAt(text, i)) {
        const unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
        if (c == 0xC2 && c1 < 0xA0) {  // U+0080 to U+009F
          out += "\\u00";
          out.push_back(kHex[c1 >> 4]);
          out.push_back(kHex[c1 & 15]);
        } else {
          out.append(text.substr(i, n));
        }
        i += n;
        continue;
      }
    }
    // A byte outside well-formed UTF-8 is kept as it is (the text is the text), unless it is
    // one a terminal reading single bytes takes for a control: C0, DEL and 0x80 to 0x9F.
    if (c >= 0xA0) {
      out.push_back(char(c));
      ++i;
      continue;
    }
    out += "\\x";
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
    ++i;
  }
  return out;
}

void setLogFile(const std::string& path) {
  closeFile();
  g_path = path;
  if (path.empty()) return;
  if (openFile() && g_size >= g_rotateAt) rotate();
}

void setLogRotateBytes(std::uint64_t bytes) { g_rotateAt = bytes; }

void setConsoleLogQuiet(bool quiet) { g_quiet = quiet; }

void log(LogLevel level, std::string_view raw) {
  // One logged line is one line, whatever it quotes.
  const std::string escaped = escapeControlCharacters(raw);
  const std::string_view text = escaped;
  for (LogCapture* c : captures()) c->lines_.emplace_back(text);
  if (g_fd >= 0) {
    if (g_size >= g_rotateAt) rotate();
    if (g_fd >= 0) {
      char prefix[48];
      const int n = std::snprintf(prefix, sizeof prefix, "%.3f %s ", SDL_GetTicks64() / 1000.0, levelName(level));
      std::string line(prefix, static_cast<std::size_t>(std::max(n, 0)));
      line.append(text);
      line.push_back('\n');
      writeAll(line.data(), line.size());
    }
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
