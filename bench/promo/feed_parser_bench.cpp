// The feed reader's throughput on a 1 MiB feed document, against libplist's XML reader on the
// same document: MiB per second of each, best of several rounds, and their ratio.
//
//   bench_feed_parser [--mib N] [--rounds N]

#include <plist/plist.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "promo/plist_cut_parser.h"

namespace {

using Clock = std::chrono::steady_clock;

// A feed as authors write it (an interstitial document of many games), grown to `bytes`.
std::string makeFeed(std::size_t bytes) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
  // Appends to `s` through the captured reference. Values go in without escaping, so callers must
  // pass valid XML text, as the image URLs do with `&amp;`.
  auto entry = [&](const std::string& k, const std::string& v) {
    s += "\t<key>" + k + "</key>\n\t<string>" + v + "</string>\n";
  };
  entry("IntCrossPromoFirst", "true");
  entry("Repeat", "true");
  int i = 0;
  // One game adds about 364 to 388 bytes, depending on the digits in its number, so 400 leaves the
  // finished document close to `bytes`, not exactly on it. At 1 MiB that makes roughly 2,700
  // games.
  while (s.size() + 400 < bytes) {
    const std::string n = std::to_string(i++);
    entry("Game" + n, "com.example.game" + n);
    entry("Category" + n, "board");
    entry("BgColor" + n, "#1B2A4A");
    entry("PortIntImage" + n, "https://cdn.example.com/promo/portrait/" + n + ".png?v=2&amp;size=large");
    entry("landIntImage" + n, "https://cdn.example.com/promo/landscape/" + n + ".png?v=2&amp;size=large");
  }
  // The count goes last because it is known only once the loop has stopped.
  s += "\t<key>NumberOfGames</key>\n\t<integer>" + std::to_string(i) + "</integer>\n</dict>\n</plist>\n";
  return s;
}

// Keeps the fastest round, since interruptions by other processes can only lengthen one. Whatever
// `f` destroys before it returns is timed too.
template <class F>
double bestSeconds(int rounds, F&& f) {
  double best = 1e9;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  double mib = 1;
  int rounds = 15;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--mib")) mib = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--rounds")) rounds = std::atoi(argv[i + 1]);
  }
  const std::string doc = makeFeed(static_cast<std::size_t>(mib * 1024 * 1024));
  std::size_t entries = 0;
  const double ours = bestSeconds(rounds, [&] {
    const auto r = bg::PlistCutParser::parse(doc);
    // A failed parse ends the run, as its time would mean nothing.
    if (!r.ok) std::abort();
    entries = r.entries.size();
  });
  std::uint32_t theirEntries = 0;
  const double theirs = bestSeconds(rounds, [&] {
    plist_t root = nullptr;
    plist_from_xml(doc.data(), static_cast<std::uint32_t>(doc.size()), &root);
    if (!root) std::abort();
    theirEntries = plist_dict_get_size(root);
    // Freed inside the timed round, to match the reader, whose result is destroyed there as well.
    plist_free(root);
  });
  const double size = doc.size() / (1024.0 * 1024.0);
  // Both parse the same bytes, so dividing times gives the speed ratio: 5 ms against libplist's 10
  // ms prints 2.00.
  std::printf("feed %.2f MiB, %zu entries (libplist %u): reader %.1f MiB/s, libplist %.1f MiB/s, ratio %.2f\n", size,
              entries, theirEntries, size / ours, size / theirs, theirs / ours);
  return 0;
}
