#pragma once
// The device services the game reaches through the engine. Each is a narrow interface with a
// real desktop implementation and a recording or scripted one for tests; the application
// chooses which when it starts (see app/).

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Opens a URL in the system's browser or store. Never through a shell.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(std::string_view url) = 0;
};
// SDL_OpenURL, after desktopUrlFor(): store links go to the desktop's software centre.
std::unique_ptr<UrlOpener> makeSdlUrlOpener();
std::unique_ptr<UrlOpener> makeLogUrlOpener();   // headless: logs "open URL: <url>"
class RecordingUrlOpener : public UrlOpener {
 public:
  void open(std::string_view url) override { opened.emplace_back(url); }
  std::vector<std::string> opened;
};

// The desktop's form of a link. A store page "market://details?id=X" (further query parameters
// after X are dropped) becomes "appstream://X", which the software centre (GNOME Software, KDE
// Discover) opens on X's page; everything else, including a store link whose X is not a plain
// package name (see isPlainPackageName), is returned unchanged.
std::string desktopUrlFor(std::string_view url);
// Hands desktopUrlFor(url) on to another opener (which it owns, or only refers to).
class StoreLinkUrlOpener : public UrlOpener {
 public:
  explicit StoreLinkUrlOpener(UrlOpener& next) : next_(&next) {}
  explicit StoreLinkUrlOpener(std::unique_ptr<UrlOpener> next) : owned_(std::move(next)), next_(owned_.get()) {}
  void open(std::string_view url) override;

 private:
  std::unique_ptr<UrlOpener> owned_;
  UrlOpener* next_;
};

// "Is this package installed, and does it have a launch intent?"
class PackageQuery {
 public:
  virtual ~PackageQuery() = default;
  virtual bool hasLaunchIntent(std::string_view package) const = 0;
};
// Desktop: true when `<package>.desktop` exists in an applications/ folder under
// XDG_DATA_HOME or one of XDG_DATA_DIRS. Names that are not plain reverse-domain names
// (letters, digits, '_', '-', '.') are never installed and touch no file.
std::unique_ptr<PackageQuery> makeDesktopPackageQuery();
bool isPlainPackageName(std::string_view package);
class FakePackageQuery : public PackageQuery {
 public:
  bool hasLaunchIntent(std::string_view p) const override { return installed.count(std::string(p)) > 0; }
  std::set<std::string> installed;
};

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

// Uniform random integers. Seedable so that a run can be repeated exactly.
class Random {
 public:
  explicit Random(std::uint64_t seed = std::random_device{}()) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Uniform in [lo, hi], both inclusive. Asserts lo <= hi in debug builds; returns lo otherwise.
  int uniformInt(int lo, int hi);
  // Uniform in [0, 1).
  float value01();

 private:
  std::mt19937_64 gen_;
};

enum class Orientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown, AutoRotation };
enum class SleepTimeout { SystemSetting, NeverSleep };

// The screen as the game sees it: its size in pixels, orientation, sleep setting and target
// frame rate. The engine keeps the size up to date with the window (or off-screen frame).
class Screen {
 public:
  virtual ~Screen() = default;
  int width() const { return width_; }
  int height() const { return height_; }
  void setSize(int w, int h) { width_ = w; height_ = h; }
  Orientation orientation() const { return orientation_; }
  virtual void setOrientation(Orientation o) { orientation_ = o; }
  SleepTimeout sleepTimeout() const { return sleep_; }
  virtual void setSleepTimeout(SleepTimeout s) { sleep_ = s; }
  int targetFrameRate() const { return targetFps_; }
  virtual void setTargetFrameRate(int fps) { targetFps_ = fps; }

 private:
  int width_{1280}, height_{720};
  Orientation orientation_{Orientation::LandscapeLeft};
  SleepTimeout sleep_{SleepTimeout::SystemSetting};
  int targetFps_{60};
};
// Desktop screen: NeverSleep disables the screen saver, SystemSetting enables it again.
std::unique_ptr<Screen> makeSdlScreen();

}  // namespace eng
