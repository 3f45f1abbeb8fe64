// JSON-lines analytics: one object per line, appended and flushed per event so that a crash
// loses at most the event being written. Failing to write is logged once and otherwise ignored:
// analytics must never break the game.
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <string>

#include "platform/device/analytics.h"
#include "platform/log/log.h"
#include "platform/runtime/private_files.h"

namespace eng {
namespace {

std::string jsonEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;  // UTF-8 bytes pass through unchanged
        }
    }
  }
  return out;
}

class JsonlAnalytics : public Analytics {
 public:
  explicit JsonlAnalytics(std::string path) : path_(std::move(path)) {}
  ~JsonlAnalytics() override {
    if (out_) std::fclose(out_);
  }

  void logEvent(std::string_view name) override {
    if (!out_ && !failed_) {
      std::string why;
      const int fd = openPrivateForAppend(path_, why);
      if (fd < 0 || !(out_ = ::fdopen(fd, "a"))) {
        if (fd >= 0) ::close(fd);
        fail("could not open analytics file " + path_ + (why.empty() ? std::string() : " (" + why + ")"));
      }
    }
    if (failed_) return;
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string line = "{\"time\":" + formatTime(now) + ",\"name\":\"" + jsonEscape(name) + "\"}\n";
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0)
      fail("could not write analytics file " + path_);
  }

 private:
  static std::string formatTime(double t) {
    char time[64];
    std::snprintf(time, sizeof time, "%.3f", t);
    return time;
  }
  void fail(const std::string& why) {
    if (!failed_) logWarn(why);
    failed_ = true;
  }
  std::string path_;
  std::FILE* out_{nullptr};
  bool failed_{false};
};

}  // namespace

std::unique_ptr<Analytics> makeJsonlAnalytics(const std::string& path) {
  return std::make_unique<JsonlAnalytics>(path);
}

}  // namespace eng
