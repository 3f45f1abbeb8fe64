// Desktop screen: orientation and frame rate are plain state here; sleep maps to the screen
// saver, which is what keeps a desktop display awake during a long game.
#include <SDL.h>

#include "platform/device/screen.h"

namespace eng {
namespace {

class SdlScreen : public Screen {
 public:
  void setSleepTimeout(SleepTimeout s) override {
    Screen::setSleepTimeout(s);
    if (s == SleepTimeout::NeverSleep)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
};

}  // namespace

std::unique_ptr<Screen> makeSdlScreen() { return std::make_unique<SdlScreen>(); }

}  // namespace eng
