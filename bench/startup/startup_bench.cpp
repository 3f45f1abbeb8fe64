// Start-up benchmark driver. Times `backgammon --run-for 0` (which quits right after its first
// presented frame) against bare_sdl (the same SDL set-up, one presented frame, quit) from exec to
// exit, alternating the two so that drift in the machine's load hits both alike. It does so once
// with SDL's software renderer and once with the default (accelerated) one, and prints medians of
// wall time, CPU time (user + system of the child) and peak resident memory, the ratios, and a
// PASS or FAIL line per target. Run it under an X server; bench/startup/run.sh starts one.
//
//   bench_startup --game PATH --bare PATH [--runs N] [--data-dir DIR]
//
// Exit status: 0 when every target holds, 1 when one fails, 2 when a run could not be made.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr double kMaxTimeRatio = 1.5;
constexpr double kMaxExtraMiB = 40.0;

struct Sample {
  double wallMs{0};
  double cpuMs{0};
  double peakMiB{0};
};

struct Options {
  std::string game;
  std::string bare;
  std::string dataDir;
  std::string logFile;
  int runs{15};
};

double seconds(const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6; }

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void printLog(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) std::fwrite(buf, 1, n, stderr);
    std::fclose(f);
  }
}

// Runs argv to completion with its output in the log file; exits the benchmark if it fails, since
// a failed start-up would make every figure meaningless.
Sample runOnce(const std::vector<std::string>& args, const std::string& logFile) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const double t0 = nowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("bench_startup: fork");
    std::exit(2);
  }
  if (pid == 0) {
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_RDWR);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    if (null >= 0) dup2(null, STDIN_FILENO);
    execv(argv[0], argv.data());
    std::fprintf(stderr, "exec %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  while (wait4(pid, &status, 0, &ru) < 0) {
    if (errno != EINTR) {
      std::perror("bench_startup: wait4");
      std::exit(2);
    }
  }
  const double t1 = nowMs();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_startup: '%s' failed (%s %d); its output:\n", args[0].c_str(),
                 WIFEXITED(status) ? "exit status" : "signal",
                 WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    printLog(logFile);
    std::exit(2);
  }
  Sample s;
  s.wallMs = t1 - t0;
  s.cpuMs = (seconds(ru.ru_utime) + seconds(ru.ru_stime)) * 1e3;
  s.peakMiB = static_cast<double>(ru.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

Sample medians(const std::vector<Sample>& samples) {
  std::vector<double> wall, cpu, peak;
  for (const auto& s : samples) {
    wall.push_back(s.wallMs);
    cpu.push_back(s.cpuMs);
    peak.push_back(s.peakMiB);
  }
  return {median(wall), median(cpu), median(peak)};
}

// The name of the renderer SDL picks under the current environment, as bare_sdl reports it.
std::string rendererName(const Options& o) {
  std::string cmd = "'" + o.bare + "' --print-renderer 2>/dev/null";
  std::string name;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) name += buf;
    pclose(p);
  }
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name.empty() ? "unknown" : name;
}

bool verdict(const char* what, bool ok, const char* detail) {
  std::printf("  %s %-28s %s\n", ok ? "PASS" : "FAIL", what, detail);
  return ok;
}

// One renderer setting: alternates the two programs `runs` times after one untimed warm-up each.
bool measure(const Options& o, const char* label, const char* renderDriver) {
  if (renderDriver) {
    setenv("SDL_RENDER_DRIVER", renderDriver, 1);
  } else {
    unsetenv("SDL_RENDER_DRIVER");
  }
  const std::vector<std::string> bare{o.bare};
  const std::vector<std::string> game{o.game, "--run-for", "0", "--data-dir", o.dataDir};

  std::printf("\nrenderer: %s (SDL picks '%s')\n", label, rendererName(o).c_str());
  std::fflush(stdout);
  runOnce(bare, o.logFile);
  runOnce(game, o.logFile);

  std::vector<Sample> bareRuns, gameRuns;
  for (int i = 0; i < o.runs; ++i) {
    if (i % 2 == 0) {
      bareRuns.push_back(runOnce(bare, o.logFile));
      gameRuns.push_back(runOnce(game, o.logFile));
    } else {
      gameRuns.push_back(runOnce(game, o.logFile));
      bareRuns.push_back(runOnce(bare, o.logFile));
    }
  }
  const Sample b = medians(bareRuns);
  const Sample g = medians(gameRuns);
  std::printf("  %-10s %10s %10s %12s\n", "median", "wall ms", "cpu ms", "peak MiB");
  std::printf("  %-10s %10.1f %10.1f %12.1f\n", "bare_sdl", b.wallMs, b.cpuMs, b.peakMiB);
  std::printf("  %-10s %10.1f %10.1f %12.1f\n", "backgammon", g.wallMs, g.cpuMs, g.peakMiB);

  const double wallRatio = g.wallMs / b.wallMs;
  const double cpuRatio = g.cpuMs / b.cpuMs;
  const double extraMiB = g.peakMiB - b.peakMiB;
  char detail[128];
  bool ok = true;
  std::snprintf(detail, sizeof detail, "%.2fx (target <= %.1fx)", wallRatio, kMaxTimeRatio);
  ok &= verdict("wall time ratio", wallRatio <= kMaxTimeRatio, detail);
  std::snprintf(detail, sizeof detail, "%.2fx (target <= %.1fx)", cpuRatio, kMaxTimeRatio);
  ok &= verdict("cpu time ratio", cpuRatio <= kMaxTimeRatio, detail);
  std::snprintf(detail, sizeof detail, "%+.1f MiB (target <= +%.0f MiB)", extraMiB, kMaxExtraMiB);
  ok &= verdict("peak memory over bare", extraMiB <= kMaxExtraMiB, detail);
  std::fflush(stdout);
  return ok;
}

[[noreturn]] void usage(int status) {
  std::fprintf(status ? stderr : stdout,
               "usage: bench_startup --game PATH --bare PATH [--runs N] [--data-dir DIR]\n");
  std::exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(2);
      return argv[++i];
    };
    if (a == "--game") {
      o.game = value();
    } else if (a == "--bare") {
      o.bare = value();
    } else if (a == "--runs") {
      o.runs = std::atoi(value().c_str());
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "-h" || a == "--help") {
      usage(0);
    } else {
      usage(2);
    }
  }
  if (o.game.empty() || o.bare.empty() || o.runs < 1) usage(2);
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "bench_startup: no DISPLAY; run it through bench/startup/run.sh\n");
    return 2;
  }

  char tmpl[] = "/tmp/bench_startup.XXXXXX";
  const char* tmp = mkdtemp(tmpl);
  if (!tmp) {
    std::perror("bench_startup: mkdtemp");
    return 2;
  }
  if (o.dataDir.empty()) o.dataDir = std::string(tmp) + "/data";
  o.logFile = std::string(tmp) + "/child.log";

  // Without a sound server (CI, Xvfb) SDL's real audio drivers fail in different ways; the dummy
  // driver gives both programs the same, repeatable audio set-up unless the caller chose one.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  unsetenv("SDL_VIDEODRIVER");

  std::printf("start-up: exec to exit after the first presented frame, %d alternating runs each\n",
              o.runs);
  std::printf("game: %s --run-for 0\nbare: %s\naudio driver: %s, display: %s\n", o.game.c_str(),
              o.bare.c_str(), std::getenv("SDL_AUDIODRIVER"), std::getenv("DISPLAY"));

  bool ok = true;
  ok &= measure(o, "software", "software");
  ok &= measure(o, "default (accelerated)", nullptr);
  std::printf("\nstart-up benchmark: %s\n", ok ? "PASS" : "FAIL");

  unlink(o.logFile.c_str());
  return ok ? 0 : 1;
}
