#pragma once
// Named analytics events. A device service, handed to the engine when the application starts
// (see app/).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Records named events.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void logEvent(std::string_view name) = 0;
};
// Appends one JSON line {"time": <unix seconds, fractional>, "name": "..."} per event.
std::unique_ptr<Analytics> makeJsonlAnalytics(const std::string& path);
class RecordingAnalytics : public Analytics {
 public:
  void logEvent(std::string_view name) override { events.emplace_back(name); }
  std::vector<std::string> events;
};

}  // namespace eng
