#pragma once
// Runs build/backgammon as a separate process, as a user or a second program would: with its
// own environment, working folder and (when the tests run as root) user, capturing what it
// prints, and killing it when it runs past a time limit.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testproc {

struct Options {
  std::map<std::string, std::string> setEnv;  // added or replaced
  std::vector<std::string> unsetEnv;
  std::string cwd;                            // empty: the test's own
  std::optional<uid_t> uid;                   // run as this user (needs root)
  std::chrono::milliseconds timeout{60000};   // killed after this
  // The largest file the child may write (RLIMIT_FSIZE), as on a full disk: a write past it
  // fails with EFBIG instead of raising SIGXFSZ.
  std::optional<unsigned long> fileSizeLimit;
};

struct Result {
  int status{-1};       // exit status; -1 when killed by a signal
  bool timedOut{false};
  std::string out, err;
};

// Runs the game binary with `args` to its end.
Result run(const std::vector<std::string>& args, const Options& options = {});

// A process left running while the test goes on; killed (SIGKILL) when destroyed.
class Background {
 public:
  Background(const std::vector<std::string>& args, const Options& options = {});
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // The next line of standard output, or nothing once the process closed it or `wait` passed.
  std::optional<std::string> readLine(std::chrono::milliseconds wait);
  void kill();  // SIGKILL and reap
  // Sends `sig`; then waits up to `wait` for the process to end: its exit status, 128 + the
  // signal that ended it, or nothing when it is still running (it is then killed).
  std::optional<int> signalAndWait(int sig, std::chrono::milliseconds wait);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_{-1};
  int out_{-1};
  std::string buffer_;
};

}  // namespace testproc
