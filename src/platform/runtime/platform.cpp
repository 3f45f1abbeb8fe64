/*
 * Joins SDL's window, events and clock to the engine's input state and renderer. Creation starts
 * SDL's video, then makes either an off-screen renderer or a window with a renderer on it; without
 * a window, the window operations do nothing. Polling empties SDL's event queue into the
 * InputState, with positions converted to renderer pixels. Anything that makes the frame stale
 * sets one shared flag, which takeExposed hands over once and clears.
 */
#include "platform/runtime/platform.h"

#include <SDL.h>

#include <optional>

#include "platform/log/log.h"
#include "platform/runtime/renderer_choice.h"

namespace eng {

namespace {
// The keys of keyboard play (input/key_input.h); every other key is not game input.
void pushKeyPress(InputState& input, SDL_Keycode sym, bool shift, bool ctrl) {
  // Shift is passed along with each key. U undoes with or without Ctrl, while Z does so only with
  // Ctrl and is otherwise ignored.
  switch (sym) {
    case SDLK_TAB: input.pushKey(Key::Tab, shift); break;
    case SDLK_LEFT: input.pushKey(Key::Left, shift); break;
    case SDLK_RIGHT: input.pushKey(Key::Right, shift); break;
    case SDLK_UP: input.pushKey(Key::Up, shift); break;
    case SDLK_DOWN: input.pushKey(Key::Down, shift); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: input.pushKey(Key::Enter, shift); break;
    case SDLK_SPACE: input.pushKey(Key::Space, shift); break;
    case SDLK_h: input.pushKey(Key::H, shift); break;
    case SDLK_u: input.pushKey(Key::Undo, shift); break;
    case SDLK_z:
      if (ctrl) input.pushKey(Key::Undo, shift);
      break;
    case SDLK_d: input.pushKey(Key::D, shift); break;
    default: break;
  }
}
}  // namespace

std::unique_ptr<Platform> Platform::create(const PlatformOptions& o) {
  std::unique_ptr<Platform> p(new Platform());
  p->headless_ = o.headless;
  // SDL picks its video driver when video starts, so this hint has to come before
  // SDL_InitSubSystem.
  if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // Asked alongside the window's creation, before SDL starts here (renderer_choice.h).
  std::optional<RendererChoice> choice;
  if (!o.headless) choice.emplace(RendererChoice::start());
  // These two hints stop SDL from making touches out of mouse events and mouse events out of
  // touches; otherwise one press could reach the input twice, once as a finger and once as a
  // button.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError(std::string("cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  if (o.headless) {
    p->renderer_ = SdlRenderer::offscreen(o.width, o.height);
  } else {
    p->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window_) {
      logError(std::string("cannot open a window: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetWindowMinimumSize(p->window_, 480, 270);
    if (!o.icon.empty()) {
      // SDL copies the pixels: the surface only lends them for the call.
      Bitmap icon = o.icon;
      if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(p->window_, s);
        SDL_FreeSurface(s);
      }
    }
    p->renderer_ = SdlRenderer::forWindow(p->window_, choice->software());
  }
  // Returning here destroys the half-built platform, and its destructor closes the window and
  // shuts the video down.
  if (!p->renderer_) return nullptr;
  return p;
}

bool Platform::displayAvailable() {
  // A variable that is set but empty counts as unset. SDL need not be running for this question.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = SDL_getenv(name); v && *v) return true;
  return false;
}

Platform::~Platform() {
  // The renderer goes first because it draws into the window; cursors and window follow while
  // SDL's video is still up, and the subsystems stop last.
  renderer_.reset();
  if (handCursor_) SDL_FreeCursor(handCursor_);
  if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Platform::toggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  exposed_ = true;
}

bool Platform::windowVisible() const {
  // With no window there is nothing to hide, so a headless run always counts as visible.
  if (!window_) return true;
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool Platform::takeExposed() {
  // Reading clears the flag, so several exposures between two calls lead to a single report.
  const bool e = exposed_;
  exposed_ = false;
  return e;
}

void Platform::setHandCursor(bool hand) {
  // A repeated request for the current shape ends here, so asking every frame costs nothing. The
  // system cursors are created at the first change and kept until the destructor frees them.
  if (!window_ || hand == hand_) return;
  hand_ = hand;
  if (!handCursor_) handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  if (!arrowCursor_) arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (SDL_Cursor* c = hand ? handCursor_ : arrowCursor_) SDL_SetCursor(c);
}

void Platform::setWindowShown(bool shown) {
  if (!window_) return;
  if (shown) {
    SDL_ShowWindow(window_);
    exposed_ = true;
  } else {
    SDL_HideWindow(window_);
  }
}

bool Platform::resizeWindow(int width, int height) {
  if (!window_) return false;
  // The window's size is in window coordinates; the frame's in renderer pixels (HiDPI).
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const int rw = renderer_->width(), rh = renderer_->height();
  if (ww <= 0 || wh <= 0 || rw <= 0 || rh <= 0) return false;
  // The current ratio of window size to frame size converts the request: if a window 800 units
  // wide shows a frame of 1600 pixels, a width of 1200 becomes 1200 * 800 / 1600 = 600 units.
  // Multiplying first matters, as 800 / 1600 alone would be 0 in integers.
  SDL_SetWindowSize(window_, width * ww / rw, height * wh / rh);
  exposed_ = true;
  return true;
}

double Platform::nowSeconds() {
  // The counter's frequency is fixed while the system runs, so it is asked for once. The count has
  // no defined starting point; only differences between two results mean anything.
  static const Uint64 freq = SDL_GetPerformanceFrequency();
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(freq);
}

void Platform::sleepSeconds(double s) {
  // The cast drops fractions of a millisecond: 0.0167 s waits 16 ms, and less than 1 ms becomes a
  // delay of 0.
  if (s > 0) SDL_Delay(static_cast<Uint32>(s * 1000.0));
}

bool Platform::pollEvents(InputState& input) {
  // Window coordinates -> renderer pixels (they differ on HiDPI screens).
  float sx = 1, sy = 1;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0) {
      // A frame 1600 pixels wide in a window of 800 units gives sx = 2, so a click at x = 100
      // lands at 200. If the window reports no size, the factors stay 1.
      sx = static_cast<float>(renderer_->width()) / ww;
      sy = static_cast<float>(renderer_->height()) / wh;
    }
  }
  bool keepRunning = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // While live input is ignored, key, mouse and finger events are dropped, but quit and window
    // events still pass. The continue inside this switch moves on to the next event of the outer
    // loop.
    if (liveInputIgnored_) {
      switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: continue;
        default: break;
      }
    }
    switch (e.type) {
      // Quitting only changes the return value; the events still queued are handled first.
      case SDL_QUIT: keepRunning = false; break;
      case SDL_KEYDOWN:
        pushKeyPress(input, e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0, (e.key.keysym.mod & KMOD_CTRL) != 0);
        // Auto-repeat has already reached pushKeyPress, so a held arrow key keeps sending presses.
        // Back and the fullscreen switch below react only to the first one; repeats would make F11
        // flicker between both modes.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) input.pushBack(true);
        if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) input.pushBack(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.pushDown({e.button.x * sx, e.button.y * sy});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.pushUp({e.button.x * sx, e.button.y * sy});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.pushMove({e.motion.x * sx, e.motion.y * sy});
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // With a flipped ("natural") scroll direction SDL reports the opposite sign, so this turns
        // the values back to one convention.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.pushWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // SDL gives finger positions as fractions of the window, so they are multiplied by the
        // frame's size rather than by sx and sy: 0.5 across a frame of 1600 pixels is 800.
        const Vec2 p{e.tfinger.x * renderer_->width(), e.tfinger.y * renderer_->height()};
        const int id = static_cast<int>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) input.pushFingerDown(id, p);
        if (e.type == SDL_FINGERUP) input.pushFingerUp(id, p);
        if (e.type == SDL_FINGERMOTION) input.pushFingerMove(id, p);
        break;
      }
      case SDL_WINDOWEVENT:
        // A press held while the window loses focus may never see its release: abandon it.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input.pointerHeld && !liveInputIgnored_) input.pushCancel();
        // The events that set exposed_ are those after which the window's content may be lost or
        // have the wrong size.
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: exposed_ = true; break;
          case SDL_WINDOWEVENT_ENTER: pointerInside_ = true; break;
          case SDL_WINDOWEVENT_LEAVE: pointerInside_ = false; break;
          default: break;
        }
        break;
      default: break;
    }
  }
  return keepRunning;
}

}  // namespace eng
