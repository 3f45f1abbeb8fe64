/*
 * Starts the program at BG_BINARY through spawn(), which run() and Background share: it opens the
 * pipes, forks, and lets the child set itself up in execChild(). The parent keeps just the read
 * ends. run() drains output and errors together until both close or the deadline passes, then
 * reaps the child. Background keeps pid_, out_ and buffer_ between calls so that lines can be read
 * one at a time; a second kill() finds nothing left to do.
 */
#include "app/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace testproc {
namespace {

using Clock = std::chrono::steady_clock;

// In the child: the environment, folder and user asked for, then the binary.
[[noreturn]] void execChild(const std::vector<std::string>& args, const Options& o, int outFd, int errFd) {
  // The pipe ends are close-on-exec but dup2's copies are not, so the program inherits them only
  // as descriptors 1 and 2.
  dup2(outFd, 1);
  dup2(errFd, 2);
  const int devNull = open("/dev/null", O_RDONLY);
  if (devNull >= 0) dup2(devNull, 0);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const auto& [k, v] : o.setEnv) setenv(k.c_str(), v.c_str(), 1);
  for (const auto& k : o.unsetEnv) unsetenv(k.c_str());
  if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(120);
  if (o.fileSizeLimit) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{*o.fileSizeLimit, *o.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(123);
  }
  // The group goes first, since a process that has given up root may no longer change it; the one
  // number serves as both user and group.
  if (o.uid && (setgid(*o.uid) != 0 || setuid(*o.uid) != 0)) _exit(121);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(BG_BINARY));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(BG_BINARY, argv.data());
  // Reached only when execv fails. Each setup step has its own status from 120 to 123, and _exit
  // skips the exit handlers and buffers copied from the parent.
  _exit(122);
}

// Standard error goes to a pipe when `errRead` is given, else to /dev/null.
pid_t spawn(const std::vector<std::string>& args, const Options& o, int& outRead, int* errRead) {
  int out[2], err[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  if (errRead ? pipe2(err, O_CLOEXEC) != 0 : (err[1] = open("/dev/null", O_WRONLY | O_CLOEXEC)) < 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) execChild(args, o, out[1], err[1]);
  // While the parent held a write end, the pipe would never report its end and readers would wait
  // out their deadlines.
  close(out[1]);
  close(err[1]);
  outRead = out[0];
  if (errRead) *errRead = err[0];
  return pid;
}

}  // namespace

Result run(const std::vector<std::string>& args, const Options& o) {
  Result r;
  int outFd = -1, errFd = -1;
  const pid_t pid = spawn(args, o, outFd, &errFd);
  if (pid < 0) return r;
  const auto deadline = Clock::now() + o.timeout;
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  int open = 2;
  char buf[4096];
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      r.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe reports POLLHUP, perhaps with data still waiting, so reading goes on until
      // read returns 0. poll ignores entries set to -1.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

Background::Background(const std::vector<std::string>& args, const Options& o) {
  pid_ = spawn(args, o, out_, nullptr);
}

Background::~Background() { kill(); }

// Buffered lines come first, even after the pipe has closed. A line cut across two reads is joined
// in buffer_; text without a final newline is never returned.
std::optional<std::string> Background::readLine(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (true) {
    if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    if (out_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd f{out_, POLLIN, 0};
    if (poll(&f, 1, static_cast<int>(left)) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) {
      close(out_);
      out_ = -1;
    } else {
      buffer_.append(buf, static_cast<std::size_t>(n));
    }
  }
}

std::optional<int> Background::signalAndWait(int sig, std::chrono::milliseconds wait) {
  if (pid_ <= 0) return std::nullopt;
  ::kill(pid_, sig);
  const auto deadline = Clock::now() + wait;
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The system may give a reaped pid to another process, so kill() must not signal it later.
      // out_ stays open, so readLine() can still fetch the last output.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill();
  return std::nullopt;
}

void Background::kill() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (out_ >= 0) close(out_);
  out_ = -1;
}

}  // namespace testproc
