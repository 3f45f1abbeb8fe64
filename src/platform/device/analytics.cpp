// JSON-lines analytics: one object per line, appended and flushed per event so that a crash
// loses at most the event being written. Failing to write is logged once and otherwise ignored:
// analytics must never break the game.
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <string>

#include "platform/core/json_writer.h"
#include "platform/device/analytics.h"
#include "platform/log/log.h"
#include "platform/runtime/private_files.h"

namespace eng {
namespace {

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
    JsonWriter json;
    json.beginObject().key("time").fixed(now, 3).key("name").string(name).endObject();
    const std::string line = json.text() + "\n";
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0)
      fail("could not write analytics file " + path_);
  }

 private:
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
