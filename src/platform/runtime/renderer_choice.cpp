#include "platform/runtime/renderer_choice.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "platform/log/log.h"
#include "platform/render/sdl_renderer.h"

namespace eng {

RendererChoice RendererChoice::start() {
  RendererChoice c;
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  if (asked && *asked) {
    c.decided_ = true;
    c.software_ = std::strcmp(asked, "software") == 0;
    return c;
  }
  if (const char* s = std::getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s && std::strcmp(s, "0") != 0) {
    c.decided_ = true;
    return c;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child: a fresh SDL of its own, one question, and out without running the parent's
    // exit handlers. Exit status 0 means a GPU.
    int status = 1;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) status = SdlRenderer::openGlIsSoftware() ? 1 : 0;
    ::_exit(status);
  }
  if (pid < 0) {
    logWarn(std::string("cannot ask which renderer to use: ") + std::strerror(errno) + "; using software");
    c.decided_ = true;
    return c;
  }
  c.pid_ = pid;
  return c;
}

bool RendererChoice::software() {
  if (decided_) return software_;
  decided_ = true;
  // A display that does not answer must not hold up the start: after a while the question is
  // dropped and the software renderer, which works everywhere, is used.
  constexpr int kWaitMs = 3000, kPollMs = 2;
  int status = 0;
  pid_t r = 0;
  for (int waited = 0; waited < kWaitMs; waited += kPollMs) {
    r = ::waitpid(pid_, &status, WNOHANG);
    if (r != 0 && !(r < 0 && errno == EINTR)) break;
    ::usleep(kPollMs * 1000);
  }
  if (r == 0) {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    logWarn("no answer about OpenGL within 3 s; using the software renderer");
    r = -1;
  }
  pid_ = -1;
  software_ = !(r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  logInfo(software_ ? "OpenGL is a software rasteriser here (or missing): the software renderer draws"
                    : "OpenGL runs on a GPU here: the accelerated renderer draws");
  return software_;
}

RendererChoice::~RendererChoice() {
  if (pid_ > 0) software();  // never leave the child unreaped
}

}  // namespace eng
