#pragma once
// The screen as the game sees it. A device service, handed to the engine when the application
// starts (see app/).

#include <memory>

namespace eng {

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
