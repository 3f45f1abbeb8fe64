#pragma once
// The operating-system side of a run: SDL start-up, the window (or the off-screen frame of a
// headless run), the renderer, and the translation of SDL events into InputState.
//
// Input rules: Escape and the Android back key give "back went down / was released this frame"
// (key repeats ignored); the left mouse button and touches both drive the one pointer, and
// SDL's synthetic copies (mouse events made from touches and touches made from the mouse) are
// dropped so that one tap is one press. Every finger is a touch; the first one down drives the
// pointer. The mouse wheel gives wheel notches (SDL's direction flag undone). A press held when
// the window loses focus is cancelled. F11 toggles full screen.
//
// Window state for drawing: whether the window can be seen (hidden or minimised windows draw
// nothing), and whether its contents were lost (exposed, resized, mode changed), which the frame
// loop passes to the engine as a full redraw.

#include <memory>
#include <string>

#include "platform/core/bitmap.h"
#include "platform/input/input_state.h"
#include "platform/render/sdl_renderer.h"

struct SDL_Window;
struct SDL_Cursor;

namespace eng {

struct PlatformOptions {
  bool headless{false};
  int width{1280};
  int height{720};
  std::string title{};  // the window title, handed in by the application
  Bitmap icon{};        // the window's icon (none when empty), handed in by the application
};

class Platform {
 public:
  // Null (with a log line) when SDL or the window cannot start.
  static std::unique_ptr<Platform> create(const PlatformOptions& options);
  // Whether a window can be shown at all: $DISPLAY or $WAYLAND_DISPLAY names a display, or
  // $SDL_VIDEODRIVER chooses a video driver itself (a console's framebuffer, the dummy driver).
  // Without any, SDL may still open a window nobody can see, and the run would go on unseen.
  static bool displayAvailable();
  ~Platform();

  SdlRenderer& renderer() { return *renderer_; }
  bool headless() const { return headless_; }
  // Moves pending SDL events into `input`; returns false when the user closed the window.
  bool pollEvents(InputState& input);
  void toggleFullscreen();
  // Whether the window can be seen at all (not hidden or minimised); always true headless.
  bool windowVisible() const;
  // True once after the window's contents were lost or its mode changed (exposed, resized,
  // full screen toggled), so that the next frame redraws everything.
  bool takeExposed();
  // Whether the mouse is over the window (true headless).
  bool pointerInside() const { return pointerInside_; }
  // The pointer cursor: the hand over a pressable control, the arrow elsewhere.
  void setHandCursor(bool hand);
  // Hides or shows the window (benchmarks of a hidden window; there may be no window manager to
  // minimise it).
  void setWindowShown(bool shown);
  // While set, pollEvents drops everything a person does (keys, mouse, touches, F11, the cancel
  // of a press on losing focus): a replay's input is the recording's. Closing the window and its
  // state still count.
  void setLiveInputIgnored(bool ignored) { liveInputIgnored_ = ignored; }
  // Asks for a window of this many pixels (a replay following its recording); false headless,
  // where the off-screen frame keeps its size.
  bool resizeWindow(int width, int height);
  static double nowSeconds();
  static void sleepSeconds(double s);

 private:
  Platform() = default;
  SDL_Window* window_{nullptr};
  std::unique_ptr<SdlRenderer> renderer_;
  bool headless_{false};
  bool fullscreen_{false};
  bool exposed_{false};
  bool pointerInside_{true};
  bool hand_{false};
  bool liveInputIgnored_{false};
  SDL_Cursor* handCursor_{nullptr};
  SDL_Cursor* arrowCursor_{nullptr};
};

}  // namespace eng
