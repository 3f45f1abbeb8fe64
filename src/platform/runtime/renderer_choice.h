#pragma once
// Which renderer a window gets. A GPU draws a whole frame for next to nothing, so OpenGL is used
// when it is backed by one; when OpenGL is only a software rasteriser (Mesa's llvmpipe, as under
// Xvfb or without a GPU driver) SDL's own software renderer is cheaper (it draws only the
// regions that changed and copies only those to the window) and no GL context is kept.
//
// Finding out takes an OpenGL context, and Mesa keeps its rasteriser threads for the life of
// the process once one was made; so a child process asks, started before SDL in the parent, and
// the parent collects the answer when it creates the renderer. SDL_RENDER_DRIVER, when set, is
// taken as asked and nothing is probed; so is LIBGL_ALWAYS_SOFTWARE.

namespace eng {

class RendererChoice {
 public:
  // Starts the question (before SDL is initialised in this process).
  static RendererChoice start();
  RendererChoice(RendererChoice&& o) noexcept : pid_(o.pid_), decided_(o.decided_), software_(o.software_) {
    o.pid_ = -1;
  }
  RendererChoice(const RendererChoice&) = delete;
  RendererChoice& operator=(const RendererChoice&) = delete;
  ~RendererChoice();
  // Waits for the answer: true for the software renderer.
  bool software();

 private:
  RendererChoice() = default;
  int pid_{-1};
  bool decided_{false};
  bool software_{true};
};

}  // namespace eng
