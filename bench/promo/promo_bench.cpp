// Frames while the promotion chain reads a large feed, on the off-screen software renderer.
// Plays the game scene with the scripted player at 60 frames a second of wall time while the
// feed fetcher reads, from a loopback server, a feed of 20 games whose pictures are as large as
// the game accepts (close to the download cap in bytes, 4096 pixels wide, so every one is also
// scaled down); times every frame (update and draw) and reports the longest, the 99th
// percentile and the process's peak resident memory. The server is a child process, so the
// memory is the game's alone.
//
//   bench_promo --feed full|none|silent|hostile-key|hostile-string|hostile-integer|hostile-amp|
//                      many|long-links|kept-3000 [--seconds S] [--window WxH] [--show-every S]
//   bench_promo --write-hostile DIR
//   bench_promo --faults [--case NAME] [--window WxH]
//
// hostile-*: the main feed is a document just under the 8 MiB cap made to cost the reader the
// most: one opening tag followed by closing tags only (</key>, </string>, </integer>), or a
// value of nothing but '&'. many: banner and interstitial feeds of 20,000 games each (the
// interstitial's all of another category but the last). long-links: a main feed whose two
// addresses are 4 MiB long each. kept-3000: an interstitial feed of 3,000 games, each with its
// own picture of about 3 MiB, for the memory the kept pictures take. --write-hostile writes the
// four hostile documents into DIR (for timing `backgammon feed-check` on them).
//
// full: the 20-game feed; none: the same run without a feed (the memory baseline); silent: a
// server that accepts connections and never answers, and the player plays one whole game
// (drawing every frame, unpaced) to show that the game stays playable. --show-every asks for a
// full-screen advertisement every S seconds, as the end of a game does (the player closes each
// promotion at once), so that every picture shown is decoded and drawn while frames are timed.
//
// --faults: the cases of the network-fault test table (tests/support/faulty_feed.h), one after
// the other, each in a fresh world: the game scene with the scripted player, drawn on the
// software renderer, stepped by the real clock at 60 frames a second while the feed's broken
// part plays out. A case runs until the fetch is over and the network has been quiet for half
// a second, then one more second. One line per case with its longest frame and PASS or FAIL
// against 50 ms; the first frame (the scene's build, with no network in it yet) is reported
// apart, and a case over the target is run a second time before it counts as a FAIL.

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay.h"
#include "bench/common/headless_services.h"
#include "content/scenes.h"
#include "game/scene_index.h"
#include "game/statics.h"
#include "platform/core/allocator.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/image_decoder.h"
#include "platform/render/sdl_renderer.h"
#include "platform/runtime/platform.h"
#include "promo/cp_ads_manager.h"
#include "promo/utility_ads_cp.h"
#include "promo/fetch_ads_data.h"
#include "support/faulty_feed.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kGames = 20;

long peakRssKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [k, v] : entries) s += "  <key>" + k + "</key>\n  <string>" + v + "</string>\n";
  return s + "</dict>\n</plist>\n";
}

// A document just under the 8 MiB body cap that costs a reader cutting at tags the most.
std::string hostileDocument(const std::string& shape) {
  const std::size_t size = (8u << 20) - 1024;
  std::string head, unit, tail;
  if (shape == "key") {
    head = "<key>";
    unit = "</key>";
  } else if (shape == "string") {
    head = "<key>a</key><string>";
    unit = "</string>";
  } else if (shape == "integer") {
    head = "<key>a</key><integer>";
    unit = "</integer>";
  } else {
    head = "<dict><key>a</key><string>";
    unit = "&";
    tail = "</string></dict>";
  }
  std::string s = head;
  s.reserve(size);
  while (s.size() + unit.size() + tail.size() <= size) s += unit;
  return s + tail;
}

const std::vector<std::string> kHostileShapes{"key", "string", "integer", "amp"};

// A picture of about 3 MiB that decodes fast (noise a PNG cannot compress, 900 x 850).
std::string threeMiBPicture(int seed) {
  eng::Bitmap b(900, 850);
  std::mt19937 rng(seed);
  for (std::uint8_t& v : b.rgba) v = std::uint8_t(rng());
  return eng::encodePng(b);
}

// A 4096 x 2304 picture: a flat colour with enough rows of noise that the PNG is about
// 7.5 MiB, just under the 8 MiB download cap.
void writeCapPicture(const fs::path& path, int seed) {
  eng::Bitmap b(4096, 2304);
  std::mt19937 rng(seed);
  const std::uint8_t base = static_cast<std::uint8_t>(40 + seed * 9);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      std::uint8_t* p = b.pixel(x, y);
      const bool noisy = y < 470;
      const std::uint32_t r = noisy ? rng() : 0;
      p[0] = noisy ? std::uint8_t(r) : base;
      p[1] = noisy ? std::uint8_t(r >> 8) : std::uint8_t(255 - base);
      p[2] = noisy ? std::uint8_t(r >> 16) : 120;
      p[3] = noisy ? std::uint8_t(r >> 24) : 255;
    }
  eng::savePng(b, path.string());
}

void writeFeed(const fs::path& dir, const std::string& base) {
  fs::create_directories(dir);
  std::vector<std::pair<std::string, std::string>> banner{{"NumberOfGames", std::to_string(kGames)},
                                                          {"BannerRefreshTime", "3"}};
  std::vector<std::pair<std::string, std::string>> inter{
      {"IntCrossPromoFirst", "true"}, {"Repeat", "true"}, {"NumberOfGames", std::to_string(kGames)}};
  for (int i = 0; i < kGames; ++i) {
    const std::string n = std::to_string(i);
    const std::string pkg = "bench.game" + n;
    writeCapPicture(dir / ("b" + n + ".png"), 2 * i);
    writeCapPicture(dir / ("i" + n + ".png"), 2 * i + 1);
    banner.insert(banner.end(), {{"Game" + n, pkg},
                                 {"Category" + n, "board"},
                                 {"PortBannerImage" + n, base + "/b" + n + ".png"},
                                 {"landBannerImage" + n, base + "/b" + n + ".png"}});
    inter.insert(inter.end(), {{"Game" + n, pkg},
                               {"Category" + n, "board"},
                               {"BgColor" + n, "#203040"},
                               {"PortIntImage" + n, base + "/i" + n + ".png"},
                               {"landIntImage" + n, base + "/i" + n + ".png"}});
  }
  std::ofstream(dir / "main.plist") << plist(
      {{"InterstitialLinks", base + "/interstitial.plist"}, {"BannerLinks", base + "/banner.plist"}});
  std::ofstream(dir / "banner.plist") << plist(banner);
  std::ofstream(dir / "interstitial.plist") << plist(inter);
}

// The feeds of the modes other than full, none and silent, written into `dir`.
void writeModeFeed(const fs::path& dir, const std::string& mode, const std::string& base) {
  fs::create_directories(dir);
  if (mode.rfind("hostile-", 0) == 0) {
    std::ofstream(dir / "main.plist", std::ios::binary) << hostileDocument(mode.substr(8));
    return;
  }
  if (mode == "long-links") {
    const std::string pad(4u << 20, 'x');
    std::ofstream(dir / "main.plist") << plist(
        {{"InterstitialLinks", base + "/interstitial.plist?" + pad}, {"BannerLinks", base + "/banner.plist?" + pad}});
    return;
  }
  const int games = mode == "many" ? 20000 : 3000;
  std::vector<std::pair<std::string, std::string>> banner{{"NumberOfGames", std::to_string(games)},
                                                          {"BannerRefreshTime", "3"}};
  std::vector<std::pair<std::string, std::string>> inter{
      {"IntCrossPromoFirst", "true"}, {"Repeat", "true"}, {"NumberOfGames", std::to_string(games)}};
  for (int i = 0; i < games; ++i) {
    const std::string n = std::to_string(i);
    const std::string pkg = "bench.game" + n;
    if (mode == "many")
      banner.insert(banner.end(), {{"Game" + n, pkg},
                                   {"Category" + n, "board"},
                                   {"PortBannerImage" + n, base + "/b.png"},
                                   {"landBannerImage" + n, base + "/b.png"}});
    const bool taken = mode != "many" || i + 1 == games;
    inter.insert(inter.end(), {{"Game" + n, pkg},
                               {"Category" + n, taken ? "board" : "racing"},
                               {"BgColor" + n, "#203040"},
                               {"PortIntImage" + n, base + "/k" + n + ".png"},
                               {"landIntImage" + n, base + "/k" + n + ".png"}});
  }
  std::ofstream(dir / "main.plist") << plist(
      {{"InterstitialLinks", base + "/interstitial.plist"}, {"BannerLinks", base + "/banner.plist"}});
  std::ofstream(dir / "banner.plist") << plist(banner);
  std::ofstream(dir / "interstitial.plist") << plist(inter);
  writeCapPicture(dir / "b.png", 3);
}

// Listens and never accepts: a connection completes in the backlog and then hears nothing.
int silentListener(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 64);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

struct Server {
  pid_t pid{-1};
  int port{0};
};

// Forks the loopback server: for "full" it first writes the feed into `dir` and serves it; for
// "none" it serves nothing; for "silent" it listens and never answers. It reports its port
// through a pipe once it is ready, and runs until it is told to stop.
Server startServer(const std::string& mode, const fs::path& dir) {
  int ready[2];
  if (::pipe(ready) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the benchmark
    ::close(ready[0]);
    int port = 0;
    if (mode == "silent") {
      silentListener(port);
      if (::write(ready[1], &port, sizeof port) != sizeof port) ::_exit(1);
      for (;;) ::pause();
    }
    httplib::Server server;
    port = server.bind_to_any_port("127.0.0.1");
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    if (mode == "full") {
      writeFeed(dir, base);
      server.set_mount_point("/", dir.string());
    } else if (mode != "none") {
      writeModeFeed(dir, mode, base);
      server.set_mount_point("/", dir.string());
      // Every game's picture is its own (a few of them, served in turn): about 3 MiB each.
      static const std::vector<std::string> pictures{threeMiBPicture(1), threeMiBPicture(2), threeMiBPicture(3)};
      server.Get(R"(/k(\d+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(pictures[std::stoul(req.matches[1]) % pictures.size()], "image/png");
      });
    }
    if (::write(ready[1], &port, sizeof port) != sizeof port) ::_exit(1);
    server.listen_after_bind();
    ::_exit(0);
  }
  ::close(ready[1]);
  Server s;
  s.pid = pid;
  if (::read(ready[0], &s.port, sizeof s.port) != sizeof s.port) s.pid = -1;
  ::close(ready[0]);
  return s;
}

bool fetcherFinished(eng::Engine& engine) {
  eng::Node* n = engine.persistentRoot().findChild("FetchAdsData");
  auto* fetcher = n ? n->getComponent<bg::FetchAdsData>() : nullptr;
  return fetcher && fetcher->finished();
}

struct FaultRun {
  std::string renderer;
  double firstMs{0};   // the first frame: the scene is built there
  double maxMs{0};     // the longest frame after it
  double settledS{-1};  // wall time until the fetch was over and the network quiet
  std::size_t frames{0};
  int games{0};
  bool failed{false};  // the scripted player found the game broken
};

FaultRun runFault(const testing_support::FaultyFeed::Case& c, int w, int h) {
  testing_support::FeedServer server;
  const testing_support::FaultyFeed feed(server, c.fault, c.part);
  FaultRun run;
  benchsupport::HeadlessServices world(w, h, 7);
  if (!world.ok() || !server.ok()) {
    run.failed = true;
    return run;
  }
  world.web = eng::makeCurlWebClient(testing_support::FaultyFeed::webSettings());
  eng::Services s = world.services(&world.platform->renderer());
  run.renderer = world.platform->renderer().driverName();
  bg::resetAllStatics();
  {
    eng::Engine engine(s);
    content::SceneOptions so;
    so.feedUrl = feed.mainUrl();
    engine.setScenes(content::makeSceneTable(so));
    engine.loadScene(bg::SceneIndex::Game);
    std::ostringstream sink;
    app::Autoplay player(1000, 7, sink);
    const auto start = Clock::now();
    auto last = start, next = start;
    int quietFrames = 0;
    while (true) {
      const auto t0 = Clock::now();
      const double wall = std::chrono::duration<double>(t0 - start).count();
      if (run.settledS >= 0 ? wall > run.settledS + 1.0 : wall > 15.0) break;
      // The real clock: the frame's step is the wall time since the last one, clamped as the
      // window game clamps it.
      const float dt = run.frames == 0 ? 1.0f / 60 : std::min(0.1f, std::chrono::duration<float>(t0 - last).count());
      last = t0;
      engine.step(dt);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      player.afterFrame(engine);
      double& longest = run.frames == 0 ? run.firstMs : run.maxMs;
      longest = std::max(longest, ms);
      ++run.frames;
      eng::Node* n = engine.persistentRoot().findChild("FetchAdsData");
      auto* fetcher = n ? n->getComponent<bg::FetchAdsData>() : nullptr;
      quietFrames = fetcher && fetcher->finished() && world.web->pending() == 0 ? quietFrames + 1 : 0;
      if (run.settledS < 0 && quietFrames >= 30) run.settledS = wall;
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    run.games = player.gamesDone();
    run.failed = player.failed();
  }
  bg::resetAllStatics();
  return run;
}

int runFaults(const std::string& only, int w, int h) {
  int failures = 0;
  for (const auto& c : testing_support::FaultyFeed::cases()) {
    if (!only.empty() && c.name != only) continue;
    auto passes = [](const FaultRun& r) { return !r.failed && r.settledS >= 0 && r.maxMs < 50; };
    FaultRun r = runFault(c, w, h);
    // A shared machine can preempt any one frame; a stall the fault causes comes back. So a
    // case over the target runs once more, and both runs must be over it to fail (the line
    // says when that happened).
    double firstTryMs = -1;
    if (!passes(r) && !r.failed) {
      firstTryMs = r.maxMs;
      r = runFault(c, w, h);
    }
    const bool pass = passes(r);
    failures += pass ? 0 : 1;
    std::printf("case=%s renderer=%s window=%dx%d frames=%zu first_frame_ms=%.3f max_ms=%.3f settled_s=%.2f player=%s",
                c.name.c_str(), r.renderer.c_str(), w, h, r.frames, r.firstMs, r.maxMs, r.settledS,
                r.failed ? "broken" : "ok");
    if (firstTryMs >= 0) std::printf(" first_try_max_ms=%.3f", firstTryMs);
    std::printf(" %s\n", pass ? "PASS" : "FAIL");
    std::fflush(stdout);
  }
  std::printf("faults: %s\n", failures == 0 ? "every case PASS" : (std::to_string(failures) + " FAIL").c_str());
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  eng::useOwnMappingsForLargeBlocks();  // as the game's own main does: its memory is what is measured
  std::string mode = "full";
  int w = 1280, h = 720;
  double seconds = 25;
  double showEvery = 0;
  bool faults = false;
  std::string onlyCase;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--faults")) {
      faults = true;
      continue;
    }
    if (i + 1 >= argc) break;
    if (!std::strcmp(argv[i], "--feed")) mode = argv[i + 1];
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--window")) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    if (!std::strcmp(argv[i], "--show-every")) showEvery = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--case")) onlyCase = argv[i + 1];
    ++i;
  }
  eng::setConsoleLogQuiet(true);
  if (faults) return runFaults(onlyCase, w, h);
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--write-hostile")) {
      fs::create_directories(argv[i + 1]);
      for (const std::string& shape : kHostileShapes)
        std::ofstream(fs::path(argv[i + 1]) / ("hostile-" + shape + ".plist"), std::ios::binary) << hostileDocument(shape);
      return 0;
    }

  // The server runs in a child process, started before this one has any thread: the game's
  // memory is measured alone, without the pictures the server paints or the buffers it reads
  // them into (each of its threads keeps one picture's worth in its own heap).
  const fs::path dir = fs::temp_directory_path() / ("bench_promo_" + std::to_string(::getpid()));
  const Server server = startServer(mode, dir);
  if (server.pid < 0) return 1;
  const std::string feedUrl = mode == "none" ? std::string() : "http://127.0.0.1:" + std::to_string(server.port) + "/main.plist";

  benchsupport::HeadlessServices world(w, h, 7);
  if (!world.ok()) {
    ::kill(server.pid, SIGTERM);
    ::waitpid(server.pid, nullptr, 0);
    return 1;
  }
  auto& platform = world.platform;
  eng::Services s = world.services(&platform->renderer());

  bg::resetAllStatics();
  const long rssBefore = peakRssKiB();
  std::vector<double> ms;
  double chainDone = -1;
  int gamesPlayed = 0;
  int shows = 0, closed = 0;
  double longest = 0, longestAt = 0;  // the longest frame after the first, and when it began
  double firstMs = 0;                  // the first frame: the scene is built there, before any network
  {
    eng::Engine engine(s);
    content::SceneOptions so;
    so.feedUrl = feedUrl;
    engine.setScenes(content::makeSceneTable(so));
    engine.loadScene(bg::SceneIndex::Game);
    std::ostringstream sink;
    const bool silent = mode == "silent";
    app::Autoplay player(silent ? 1 : 1000, 7, sink);
    constexpr float dt = 1.0f / 60.0f;
    const auto start = Clock::now();
    auto next = start;
    double nextShow = showEvery;
    while (true) {
      const double wall = std::chrono::duration<double>(Clock::now() - start).count();
      if (silent ? (player.finished() || wall > 300) : wall >= seconds) break;
      if (showEvery > 0 && wall >= nextShow) {
        bg::UtilityAds_Cp::ShowAds_CP();
        ++shows;
        nextShow += showEvery;
      }
      const auto t0 = Clock::now();
      engine.step(dt);
      const auto t1 = Clock::now();
      player.afterFrame(engine);
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      if (ms.size() == 1) firstMs = ms.back();
      if (ms.size() > 1 && ms.back() > longest) {
        longest = ms.back();
        longestAt = wall;
      }
      if (chainDone < 0 && (mode == "full" ? static_cast<int>(bg::CP_AdsManager::interstitalLinks.size()) == kGames
                                           : fetcherFinished(engine)))
        chainDone = wall;
      if (!silent) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
      }
    }
    gamesPlayed = player.gamesDone();
    closed = player.promotionsClosed();
  }
  const long rssPeak = peakRssKiB();

  std::sort(ms.begin(), ms.end());
  const double p99 = ms.empty() ? 0 : ms[std::min(ms.size() - 1, static_cast<std::size_t>(ms.size() * 0.99))];
  std::size_t held = 0;
  for (const eng::ImageRef& img : bg::CP_AdsManager::interstitalLinks) held += eng::ImageDecoder::shared().heldBytes(img) > 0;
  std::printf("feed=%s renderer=%s window=%dx%d frames=%zu max_ms=%.3f p99_ms=%.3f median_ms=%.3f "
              "peak_rss_mib=%.1f start_rss_mib=%.1f pictures=%zu chain_done_s=%.2f games=%d asked=%d shown=%d held=%zu "
              "first_frame_ms=%.3f max_after_first_ms=%.3f longest_at_s=%.2f\n",
              mode.c_str(), platform->renderer().driverName().c_str(), w, h, ms.size(), ms.empty() ? 0 : ms.back(),
              p99, ms.empty() ? 0 : ms[ms.size() / 2], rssPeak / 1024.0, rssBefore / 1024.0,
              bg::CP_AdsManager::interstitalLinks.size(), chainDone, gamesPlayed, shows, closed, held, firstMs, longest, longestAt);
  bg::resetAllStatics();
  ::kill(server.pid, SIGTERM);
  ::waitpid(server.pid, nullptr, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
