// The records folder as the dice panel reads it (bg::RecordsSummary): a folder of many games
// spread over several match files, then the same folder with a 1 GiB sparse match file beside
// them, each read a slice per frame as the game screen does while it is played, then with the
// panel open. Reported: the longest slice (a frame's share), how many frames the whole folder
// took, the counts against a plain read of every file (they must agree), and the peak resident
// memory. Targets: the 99th percentile slice under 8 ms over the folder (a frame is 16.7 ms at
// 60 Hz); no slice over 50 ms, the sparse file's included (the first read of a hole has the
// kernel fill fresh pages, which under memory pressure is slow now and then: the percentile is
// shown for it, not judged); the peak memory under 64 MiB more than before the reading.
//
//   bench_records [--games N] [--files N]

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/dice_statistics.h"
#include "game/match_record.h"
#include "game/match_recorder.h"
#include "game/records_folder.h"
#include "game/records_summary.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// A game of the usual length: some fifty turns of two moves each.
bg::MatchRecord::Game someGame(std::mt19937& rng) {
  bg::MatchRecord::Game g;
  std::uniform_int_distribution<int> die(1, 6), point(1, 24);
  g.turns.push_back({0, 3, 1, {{8, 5, false}, {6, 5, false}}});
  for (int t = 1; t < 50; ++t) {
    bg::MatchRecord::Turn turn{t % 2, die(rng), die(rng), {}};
    for (int m = 0; m < 2; ++m) turn.moves.push_back({point(rng), point(rng), m == 1});
    g.turns.push_back(turn);
  }
  g.winner = static_cast<int>(rng() % 2);
  return g;
}

struct Reading {
  double longestMs{0}, p99Ms{0};
  long frames{0};
};

Reading readInSlices(std::size_t slice) {
  bg::RecordsSummary::ResetStatics();
  Reading r;
  std::vector<double> ms;
  for (bool done = false; !done; ++r.frames) {
    const auto start = Clock::now();
    done = bg::RecordsSummary::Step(slice);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  r.longestMs = ms.back();
  r.p99Ms = ms[ms.size() * 99 / 100];
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int games = 20000, files = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--games")) games = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--files")) files = std::max(1, std::atoi(argv[i + 1]));
  }
  char tmpl[] = "/tmp/bg-bench-records-XXXXXX";
  const fs::path dir = fs::path(mkdtemp(tmpl)) / "records";
  fs::create_directory(dir);
  std::mt19937 rng(7);
  for (int f = 0; f < files; ++f) {
    bg::MatchRecord record;
    for (int g = 0; g < games / files; ++g) record.games.push_back(someGame(rng));
    char name[64];
    std::snprintf(name, sizeof name, "20260101-%06d.mat", f);
    std::ofstream(dir / name, std::ios::binary) << record.ToText();
  }
  bg::MatchRecorder::recordsDirectory = dir.string();
  const long before = peakKiB();

  bool pass = true;
  auto report = [&](const char* what, const Reading& r, bool holes = false) {
    char judged[48] = "not judged";
    if (!holes) std::snprintf(judged, sizeof judged, "target 8 ms: ratio %.2f", r.p99Ms / 8.0);
    std::printf("%-42s over %4ld frames: 99th percentile slice %6.3f ms (%s), longest %6.3f ms"
                " (target 50 ms: ratio %.2f)\n",
                what, r.frames, r.p99Ms, judged, r.longestMs, r.longestMs / 50.0);
    pass = pass && (holes || r.p99Ms <= 8.0) && r.longestMs <= 50.0;
  };
  report("while playing (background slices):", readInSlices(bg::RecordsSummary::kBackgroundSlice));
  const bg::DiceStatistics sliced = bg::RecordsSummary::Dice();
  const std::size_t slicedGames = bg::RecordsSummary::Games();
  report("with the panel open:", readInSlices(bg::RecordsSummary::kOpenSlice));
  // A 1 GiB match file that takes no room: a header, then a hole.
  {
    std::ofstream huge(dir / "20270101-000000.mat", std::ios::binary);
    huge << "; [Seed \"1\"]\n\n 0 point match\n";
    huge.seekp((std::streamoff{1} << 30) - 1);
    huge.put('\n');
  }
  report("beside a 1 GiB sparse file (panel open):", readInSlices(bg::RecordsSummary::kOpenSlice), true);
  const long grown = (peakKiB() - before) / 1024;
  std::printf("peak memory while reading: %ld MiB above the start (target 64 MiB: ratio %.2f)\n", grown, grown / 64.0);
  pass = pass && grown <= 64;

  // For comparison (and to check the counts): every game of every file read at once.
  fs::remove(dir / "20270101-000000.mat");
  const auto plainStart = Clock::now();
  const bg::DiceStatistics plain = bg::DiceStatistics::Of(bg::RecordsFolder::ReadAll(dir.string()));
  const double plainMs = std::chrono::duration<double, std::milli>(Clock::now() - plainStart).count();
  const bool same = sliced.sides[0].values == plain.sides[0].values && sliced.sides[1].doubles == plain.sides[1].doubles &&
                    slicedGames == static_cast<std::size_t>(games / files * files);
  std::printf("%d games in %d files: read at once they take %.1f ms in one frame; the counts %s\n", games / files * files,
              files, plainMs, same ? "agree" : "DIFFER");
  pass = pass && same;
  fs::remove_all(dir.parent_path());
  std::printf("%s\n", pass ? "PASS" : "FAIL");
  return pass ? 0 : 1;
}
