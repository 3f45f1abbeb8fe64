// Idle benchmark: starts the game in a real window (run under Xvfb) in each of its measured
// states (backgammon --bench-state NAME, see src/app/bench_state.h), lets it settle, and reads
// its CPU time (user + system, all threads) from /proc/<pid>/stat over a measuring window. The
// bare SDL2 program presenting an unchanged frame at 60 fps is measured the same way in the
// same run, and every state is reported as a ratio against it.
//
//   bench_idle --game PATH --bare PATH [--seconds 5] [--settle 4] [--data-dir DIR]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

namespace {

struct Measure {
  double cores{0};
  int threads{0};
  bool ok{false};
};

// utime + stime of the whole process, in clock ticks; -1 once it is gone.
long long cpuTicks(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s;
  if (!std::getline(f, s)) return -1;
  const auto close = s.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream in(s.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

int threadCount(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  return 0;
}

Measure run(std::vector<std::string> args, double settle, double seconds) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("bench_idle: fork");
    return {};
  }
  if (pid == 0) {
    // The programs' own output would only get in the way of the table.
    if (std::FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), 1);
      dup2(fileno(null), 2);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  Measure m;
  const long long a = cpuTicks(pid);
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long long b = cpuTicks(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  m.threads = threadCount(pid);
  m.ok = a >= 0 && b >= 0;
  m.cores = m.ok ? static_cast<double>(b - a) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall : 0;
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return m;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game, bare, dataDir;
  double seconds = 5, settle = 4;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    if (k == "--game") game = argv[i + 1];
    else if (k == "--bare") bare = argv[i + 1];
    else if (k == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (k == "--settle") settle = std::atof(argv[i + 1]);
    else if (k == "--data-dir") dataDir = argv[i + 1];
  }
  if (game.empty() || bare.empty() || seconds <= 0) {
    std::fprintf(stderr, "usage: bench_idle --game PATH --bare PATH [--seconds 5] [--settle 4] [--data-dir DIR]\n");
    return 2;
  }
  if (dataDir.empty()) {
    char tmpl[] = "/tmp/bench-idle-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    dataDir = tmpl;
  }
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  std::printf("idle: CPU over %.0f s in each state, 1280x720, renderer %s, against a bare SDL2 program presenting\n"
              "an unchanged frame at 60 fps\n\n",
              seconds, driver && *driver ? driver : "(as SDL and the game choose)");

  // The bare program is measured before and after the game, and the mean taken.
  const Measure bare1 = run({bare}, 2, seconds);
  struct State {
    const char* name;
    const char* what;
    double target;
    Measure m;
  };
  std::vector<State> states{{"roll", "waiting for the first roll", 0.1, {}},
                            {"pulse", "waiting for a move, checkers pulsing", 0.5, {}},
                            {"flight", "checkers in flight, one after another", 1.0, {}},
                            {"hidden", "hidden window", 0.02, {}},
                            {"ring", "mode selection, turning ring", 0.5, {}}};
  for (State& s : states)
    s.m = run({game, "--window", "1280x720", "--data-dir", dataDir, "--bench-state", s.name}, settle, seconds);
  const Measure bare2 = run({bare}, 2, seconds);
  if (!bare1.ok || !bare2.ok) {
    std::fprintf(stderr, "bench_idle: the bare program did not keep running\n");
    return 1;
  }
  const double base = (bare1.cores + bare2.cores) / 2;
  std::printf("%-8s %-40s %8s %8s %8s %8s\n", "state", "", "cores", "ratio", "target", "threads");
  std::printf("%-8s %-40s %8.3f %8s %8s %8d\n", "bare", "unchanged frame presented at 60 fps", base, "1", "",
              bare1.threads);
  bool pass = base > 0;
  for (const State& s : states) {
    const double ratio = base > 0 ? s.m.cores / base : 0;
    const bool good = s.m.ok && ratio <= s.target;
    pass = pass && good;
    std::printf("%-8s %-40s %8.3f %7.3fx %7.2fx %8d %s\n", s.name, s.what, s.m.cores, ratio, s.target, s.m.threads,
                s.m.ok ? (good ? "" : "over target") : "the game did not keep running");
  }
  std::printf("\n%s\n", pass ? "PASS" : "FAIL");
  return pass ? 0 : 1;
}
