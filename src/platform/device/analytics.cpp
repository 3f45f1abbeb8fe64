// JSON-lines analytics: one object per line, appended and flushed per event so that a crash
// loses at most the event being written. Failing to write is logged once and otherwise ignored:
// analytics must never break the game.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/device/services.h"
#include "platform/log/log.h"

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

  void logEvent(std::string_view name) override {
    if (!out_.is_open() && !failed_) {
      out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
      if (!out_) fail("could not open analytics file " + path_);
    }
    if (failed_) return;
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    char time[64];
    std::snprintf(time, sizeof time, "%.3f", now);
    out_ << "{\"time\":" << time << ",\"name\":\"" << jsonEscape(name) << "\"}\n";
    out_.flush();
    if (!out_) fail("could not write analytics file " + path_);
  }

 private:
  void fail(const std::string& why) {
    if (!failed_) logWarn(why);
    failed_ = true;
  }
  std::string path_;
  std::ofstream out_;
  bool failed_{false};
};

}  // namespace

std::unique_ptr<Analytics> makeJsonlAnalytics(const std::string& path) {
  return std::make_unique<JsonlAnalytics>(path);
}

}  // namespace eng
