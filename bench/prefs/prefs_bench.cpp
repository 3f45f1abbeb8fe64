// Preference writes per frame, through the real SQLite store on a temporary file: the store
// commits a frame's changes once, at the end of the frame (or at an explicit save), so what
// costs is the number of frames that change something. Counted here by a store in front of the
// real one that notes every change that reaches it (a set of the value already stored is no
// change: the store skips it too) and every commit that carries one.
//  - playing: seeded whole games of autoplay against the computer at the 1/60 s step;
//  - waiting: a two-player game waiting for its first roll, and the main menu, each held for a
//    number of frames after it settled, with nothing pressed.
// Targets: at most one commit in any frame while playing, and none at all while waiting.
//
//   bench_prefs [--games N] [--idle-frames N] [--seed S]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "bench/common/headless_services.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/scene_index.h"
#include "game/statics.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace {

using App = bg::AppController_BackGammon;

struct Counts {
  long frames{0}, changes{0}, commits{0}, framesWithACommit{0}, maxCommitsInAFrame{0};
};

// Passes everything on to the real store and counts changes and the commits that carry them.
class CountingPrefs final : public eng::PrefsStore {
 public:
  explicit CountingPrefs(std::unique_ptr<eng::PrefsStore> inner) : inner_(std::move(inner)) {}
  int getInt(std::string_view key) const override { return inner_->getInt(key); }
  std::string getString(std::string_view key) const override { return inner_->getString(key); }
  bool hasKey(std::string_view key) const override { return inner_->hasKey(key); }
  std::vector<eng::PrefEntry> entries() const override { return inner_->entries(); }
  void setInt(std::string_view key, int value) override {
    if (!inner_->hasKey(key) || inner_->getInt(key) != value || !intStored(key)) changed();
    inner_->setInt(key, value);
  }
  void setString(std::string_view key, std::string_view value) override {
    if (!inner_->hasKey(key) || inner_->getString(key) != value || intStored(key)) changed();
    inner_->setString(key, value);
  }
  void deleteAll() override {
    changed();
    inner_->deleteAll();
  }
  void save() override {
    commitIfPending();
    inner_->save();
  }
  void endFrame() override {
    commitIfPending();
    inner_->endFrame();
    counts.maxCommitsInAFrame = std::max(counts.maxCommitsInAFrame, commitsThisFrame_);
    if (commitsThisFrame_ > 0) ++counts.framesWithACommit;
    commitsThisFrame_ = 0;
    ++counts.frames;
  }

  Counts counts;

 private:
  // Whether the key holds an integer (getString of an integer entry reads as empty).
  bool intStored(std::string_view key) const {
    for (const auto& e : inner_->entries())
      if (e.key == key) return std::holds_alternative<int>(e.value);
    return false;
  }
  void changed() {
    ++counts.changes;
    pending_ = true;
  }
  void commitIfPending() {
    if (!pending_) return;
    pending_ = false;
    ++counts.commits;
    ++commitsThisFrame_;
  }
  std::unique_ptr<eng::PrefsStore> inner_;
  bool pending_{false};
  long commitsThisFrame_{0};
};

}  // namespace

int main(int argc, char** argv) {
  int games = 20, idleFrames = 600;
  std::uint64_t seed = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--games")) games = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--idle-frames")) idleFrames = std::max(60, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  eng::setConsoleLogQuiet(true);
  char tmpl[] = "/tmp/bg-bench-prefs-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  auto opened = eng::SqlitePrefsStore::open((dir / "prefs.sqlite3").string());
  if (!opened.store) {
    std::fprintf(stderr, "bench_prefs: cannot open the store: %s\n", opened.message.c_str());
    return 1;
  }
  benchsupport::HeadlessServices world(1280, 720, seed);
  if (!world.ok()) return 1;
  auto counting = std::make_unique<CountingPrefs>(std::move(opened.store));
  CountingPrefs& prefs = *counting;
  world.prefs = std::move(counting);
  eng::Services s = world.services(nullptr);
  constexpr float dt = 1.0f / 60.0f;

  // Playing.
  bg::resetAllStatics();
  eng::Engine engine(s);
  engine.setScenes(content::makeSceneTable({}));
  engine.loadScene(bg::SceneIndex::Game);
  std::ostringstream sink;
  app::Autoplay player(games, seed, sink);
  while (!player.finished()) {
    engine.step(dt);
    player.afterFrame(engine);
  }
  if (player.failed()) {
    std::fprintf(stderr, "bench_prefs: autoplay: %s\n", player.failure().c_str());
    return 1;
  }
  const Counts play = prefs.counts;

  // Waiting, after each screen has settled for a second.
  auto hold = [&](int scene, App::PlayMode mode) {
    bg::resetAllStatics();
    App::gamePlayMode = mode;
    engine.loadScene(scene);
    for (int i = 0; i < 60; ++i) engine.step(dt);
    prefs.counts = {};
    for (int i = 0; i < idleFrames; ++i) engine.step(dt);
    return prefs.counts;
  };
  const Counts roll = hold(bg::SceneIndex::Game, App::PlayMode::MULTI_PLAYER);
  const Counts menu = hold(bg::SceneIndex::MainMenu, App::PlayMode::AI);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  std::printf("preference writes through the SQLite store, frame step 1/60 s\n");
  std::printf("playing: %d games against the computer, %ld frames: %ld changes in %ld commits, %ld frames with a commit "
              "(%.4f per frame), at most %ld commits in one frame\n",
              games, play.frames, play.changes, play.commits, play.framesWithACommit,
              static_cast<double>(play.framesWithACommit) / std::max(1L, play.frames), play.maxCommitsInAFrame);
  std::printf("waiting for the first roll: %ld commits over %ld frames\n", roll.commits, roll.frames);
  std::printf("main menu: %ld commits over %ld frames\n", menu.commits, menu.frames);
  const bool playOk = play.maxCommitsInAFrame <= 1;
  const bool idleOk = roll.commits == 0 && menu.commits == 0;
  std::printf("  %s commits in one frame while playing   %.2fx of the target (%ld, target <= 1)\n",
              playOk ? "PASS" : "FAIL", static_cast<double>(play.maxCommitsInAFrame), play.maxCommitsInAFrame);
  std::printf("  %s commits while waiting               %ld (target 0)\n", idleOk ? "PASS" : "FAIL",
              roll.commits + menu.commits);
  std::printf("preferences benchmark: %s\n", playOk && idleOk ? "PASS" : "FAIL");
  return 0;
}
