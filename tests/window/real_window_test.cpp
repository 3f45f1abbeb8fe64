// The game in a real window, started the way a user starts it, under the X server that xvfb-run
// provides, and played with clicks and key presses synthesised on that window (xdotool, through
// the X server's test extension): past the splash, through the consent prompt and the main
// menu, into a game of two players on the mode-selection screen, a roll of the dice, and back
// out with the back key (Escape) until the application quits. The window shows the game's icon.
//
// The test paces itself on what the game leaves behind while it runs: the log line each scene
// writes when it is built, and the analytics events of the play buttons. Afterwards the stored
// preferences must show the consent and the opening roll, and the last frame (written on the
// way out) must have the window's size and show an actual scene.
//
// Then each scene on its own, started at it in a real window of two shapes (16:9 and 4:3): the
// frame it writes on the way out has the window's size and the expected colours at known places
// (the table top, a button's face, the board's frame and felt, the consent prompt's panel).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#include "platform/prefs/prefs_store.h"
#include "support/process.h"
#include "support/temp_files.h"

namespace {

using testing_support::readFile;

// Runs a shell command and returns its standard output.
std::string capture(const std::string& cmd) { return testing_support::runCommand(cmd).out; }

class Game {
 public:
  Game(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // A real window: whatever driver the caller's shell may have pinned, use the X display.
      unsetenv("SDL_VIDEODRIVER");
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Game() {
    if (pid_ > 0 && !finished_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  // True once the process has ended; its status is then in exitStatus / signal.
  bool poll() {
    if (finished_ || pid_ <= 0) return finished_;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      finished_ = true;
      if (WIFEXITED(status)) exitStatus = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) signal = WTERMSIG(status);
    }
    return finished_;
  }
  int exitStatus{-1};
  int signal{0};

 private:
  pid_t pid_{-1};
  bool finished_{false};
};

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "bg_window.XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  // Waits until `done` holds (checked every 50 ms) or `limit` passes.
  bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      if (game_ && game_->poll()) return done();
      std::this_thread::sleep_for(50ms);
    }
    return done();
  }
  int logCount(const std::string& text) {
    const std::string log = readFile(dir_ / "backgammon.log");
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  bool logHas(const std::string& text) { return logCount(text) > 0; }
  // Presses (`press`) until `done` holds, waiting `each` after every try: a press that came
  // before its screen was ready (a slow frame) is simply made again.
  bool pressUntil(const std::function<void()>& press, const std::function<bool()>& done, int tries = 4,
                  std::chrono::milliseconds each = 2s) {
    for (int i = 0; i < tries; ++i) {
      press();
      if (waitFor(done, each)) return true;
    }
    return false;
  }
  bool eventRecorded(const std::string& name) {
    return readFile(dir_ / "analytics.jsonl").find("\"" + name + "\"") != std::string::npos;
  }
  // A left click at a point of the window's 1280x720 client area.
  void click(int x, int y) {
    const std::string cmd = "timeout 10 xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
                            std::to_string(y) + " sleep 0.05 mousedown 1 sleep 0.08 mouseup 1";
    [[maybe_unused]] const int xdotool = std::system(cmd.c_str());
    std::this_thread::sleep_for(150ms);
  }
  void pressEscape() {
    [[maybe_unused]] const int xdotool = std::system(("timeout 10 xdotool windowfocus --sync " + window_ + " key Escape").c_str());
    std::this_thread::sleep_for(200ms);
  }
  // Starts the game at its game screen with `args` after the binary, finds its window and waits
  // until the screen is built and settled.
  void openGameScreen(const std::vector<std::string>& args) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display; ctest runs it under xvfb-run";
    ASSERT_FALSE(capture("command -v xdotool").empty()) << "needs xdotool (scripts/deps.sh --test)";
    std::vector<std::string> argv{BG_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    game_ = std::make_unique<Game>(argv);
    ASSERT_TRUE(game_->started());
    window_ = capture("timeout 30 xdotool search --sync --onlyvisible --name '^Backgammon$' | head -n 1");
    while (!window_.empty() && (window_.back() == '\n' || window_.back() == ' ')) window_.pop_back();
    ASSERT_FALSE(window_.empty()) << "no window named Backgammon";
    ASSERT_TRUE(waitFor([&] { return logHas("scene built: Game"); }, 30s));
    std::this_thread::sleep_for(1500ms);
  }
  // A key pressed in the window, then `after` for it to act.
  void key(const char* k, std::chrono::milliseconds after) {
    [[maybe_unused]] const int xdotool = std::system(("timeout 10 xdotool windowfocus --sync " + window_ + " key " + k).c_str());
    std::this_thread::sleep_for(after);
  }
  // The back key from the game screen: mode selection, the main menu, then the game quits.
  void backOutAndQuit() {
    pressEscape();
    ASSERT_TRUE(waitFor([&] { return logHas("scene built: ModeSelection"); }, 10s));
    std::this_thread::sleep_for(500ms);
    pressEscape();
    ASSERT_TRUE(waitFor([&] { return logHas("scene built: MainMenue"); }, 10s));
    std::this_thread::sleep_for(500ms);
    pressEscape();
    ASSERT_TRUE(waitFor([&] { return game_->poll(); }, 30s)) << "the back key in the main menu did not quit";
    EXPECT_EQ(game_->signal, 0);
  }

  fs::path dir_;
  std::unique_ptr<Game> game_;
  std::string window_;
};

TEST_F(RealWindow, ClicksGoFromTheSplashThroughTheMenusIntoAGameAndRollTheDice) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display; ctest runs it under xvfb-run";
  ASSERT_FALSE(capture("command -v xdotool").empty()) << "needs xdotool (scripts/deps.sh --test)";

  const fs::path shot = dir_ / "shot.png";
  game_ = std::make_unique<Game>(std::vector<std::string>{BG_BINARY, "--run-for", "120", "--screenshot", shot.string(),
                                                          "--data-dir", dir_.string()});
  ASSERT_TRUE(game_->started());
  window_ = capture("timeout 30 xdotool search --sync --onlyvisible --name '^Backgammon$' | head -n 1");
  while (!window_.empty() && (window_.back() == '\n' || window_.back() == ' ')) window_.pop_back();
  ASSERT_FALSE(window_.empty()) << "no window named Backgammon";
  // The window carries the game's icon (SDL hands it to the window manager as _NET_WM_ICON).
  const std::string icon = capture("timeout 10 xprop -id " + window_ + " _NET_WM_ICON");
  EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos) << "the window has no icon of the game: " << icon.substr(0, 200);

  // The splash first; the main menu follows by itself and, on a first launch, asks for consent.
  ASSERT_TRUE(waitFor([&] { return logHas("scene built: Splash"); }, 30s));
  ASSERT_TRUE(waitFor([&] { return logHas("scene built: MainMenue"); }, 30s)) << "the splash did not move on";
  std::this_thread::sleep_for(800ms);
  click(640, 415);  // the consent toggle
  click(760, 525);  // its accept button
  std::this_thread::sleep_for(900ms);
  ASSERT_TRUE(pressUntil([&] { click(640, 472); }, [&] { return eventRecorded("Play Button Clicked in Menu"); }))
      << "Play in the main menu was not pressed (was consent given?)";
  ASSERT_TRUE(waitFor([&] { return logHas("scene built: ModeSelection"); }, 10s));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(pressUntil(
      [&] {
        click(800, 316);  // the two-player card
        click(640, 594);  // Play
      },
      [&] { return eventRecorded("Play Button Clicked with Multiplayer Mode"); }))
      << "the game was not started with two players";
  ASSERT_TRUE(waitFor([&] { return logHas("scene built: Game"); }, 10s));
  std::this_thread::sleep_for(1500ms);
  // The roll button; once the dice roll it hides, so later presses land on the board or on the
  // toss dialog and change nothing (a tied opening roll is rolled again).
  for (int i = 0; i < 3; ++i) {
    click(715, 297);
    std::this_thread::sleep_for(1200ms);
  }

  // Back out: game -> mode selection -> main menu -> quit.
  pressEscape();
  ASSERT_TRUE(waitFor([&] { return logCount("scene built: ModeSelection") == 2; }, 10s)) << "no way back from the game";
  std::this_thread::sleep_for(500ms);
  pressEscape();
  ASSERT_TRUE(waitFor([&] { return logCount("scene built: MainMenue") == 2; }, 10s)) << "no way back to the menu";
  std::this_thread::sleep_for(500ms);
  pressEscape();
  ASSERT_TRUE(waitFor([&] { return game_->poll(); }, 30s)) << "the back key in the main menu did not quit";
  ASSERT_EQ(game_->signal, 0) << "the game died of signal " << game_->signal;
  ASSERT_EQ(game_->exitStatus, 0);

  const std::string prefs = capture(std::string(BG_BINARY) + " prefs --data-dir '" + dir_.string() + "'");
  EXPECT_NE(prefs.find("\"Accepted\":1"), std::string::npos) << prefs;
  EXPECT_TRUE(prefs.find("\"PLAYER_1MULTI_PLAYERDW\":1") != std::string::npos ||
              prefs.find("\"PLAYER_2MULTI_PLAYERDW\":1") != std::string::npos)
      << "the opening roll was not made: " << prefs;

  ASSERT_TRUE(fs::exists(shot)) << "no screenshot at " << shot;
  ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr) << SDL_GetError();
  EXPECT_EQ(rgba->w, 1280);
  EXPECT_EQ(rgba->h, 720);
  // Sample a fine grid: any drawn scene (shapes, edges, text) yields many distinct colours, while
  // a blank or cleared-only frame yields one or two.
  std::set<std::uint32_t> colours;
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 2; y < rgba->h; y += 8) {
    for (int x = 3; x < rgba->w; x += 8) {
      const auto* p = pixels + y * rgba->pitch + x * 4;
      colours.insert(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  }
  SDL_FreeSurface(rgba);
  IMG_Quit();
  EXPECT_GE(colours.size(), 20u) << "the screenshot is nearly a single flat colour";
}

// Keyboard play in a real window: a game of two players, started at the game screen, in
// which a whole move is made with keys alone: Space rolls, Tab and Enter press the opening
// roll's OK, Enter selects the movable checker that has the focus and Enter moves it to the
// destination that then has the focus. The log's line of the last turn shows the move made.
TEST_F(RealWindow, AMoveIsPlayedWithTheKeyboardAlone) {
  ASSERT_NO_FATAL_FAILURE(
      openGameScreen({"--run-for", "120", "--scene", "3", "--mode", "multi", "--seed", "5", "--data-dir", dir_.string()}));
  // A tied opening roll is rolled again by the game itself; Space again changes nothing then.
  key("space", 400ms);
  std::this_thread::sleep_for(2500ms);
  key("Tab", 400ms);
  key("Return", 400ms);  // the toss dialog's OK
  std::this_thread::sleep_for(800ms);
  key("Return", 400ms);  // the focused movable checker
  std::this_thread::sleep_for(500ms);
  key("Return", 400ms);  // its focused destination
  ASSERT_TRUE(waitFor([&] { return logHas("last turn: side "); }, 10s)) << "no move was made with the keys";
  std::this_thread::sleep_for(1500ms);
  backOutAndQuit();
}

// Confirm moves in a real window: a game of two players with the option stored on, played with
// keys alone (Space rolls and, once a turn's last move has landed, presses Done; Enter, Enter
// plays the focused checker to its focused destination) until a move hits; U then takes that
// move back, and the log says the hit checker came back from the bar.
TEST_F(RealWindow, AHitIsTakenBackWithTheUndoKey) {
  {
    auto store = eng::openPrefsStore(dir_.string());
    store->setInt("ConfirmMoves", 1);
    store->save();
  }
  ASSERT_NO_FATAL_FAILURE(
      openGameScreen({"--run-for", "400", "--scene", "3", "--mode", "multi", "--seed", "5", "--data-dir", dir_.string()}));
  // The newest line of the last turn ends with a hit.
  auto lastMoveHits = [&] {
    const std::string log = readFile(dir_ / "backgammon.log");
    const std::size_t at = log.rfind("last turn: side ");
    if (at == std::string::npos) return false;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    return !line.empty() && line.back() == '*';
  };
  key("space", 2500ms);
  key("Tab", 400ms);
  key("Return", 800ms);  // the toss dialog's OK
  bool hit = false;
  for (int i = 0; i < 60 && !hit && !game_->poll(); ++i) {
    key("Return", 400ms);   // the focused movable checker
    key("Return", 1600ms);  // its focused destination; the flight lands
    hit = lastMoveHits();
    if (!hit) key("space", 1500ms);  // Done after the turn's last move, then the next roll
  }
  ASSERT_TRUE(hit) << "no move hit in the moves played";
  EXPECT_FALSE(logHas("move taken back"));
  key("u", 600ms);
  EXPECT_TRUE(waitFor([&] { return logHas("the hit checker is back from the bar"); }, 5s))
      << "U did not take the hit back";
  backOutAndQuit();
}

// The doubling cube in a real window: a 3-point match of two players (the length forced on the
// command line), played with keys alone (Space rolls, Tab and Enter press the opening roll's
// OK, Enter, Enter plays the focused checker to its focused destination) until the side to roll
// may double; D doubles, and a click on the offer dialog's Take takes it. The log says the
// double and the take.
TEST_F(RealWindow, AMatchGameIsDoubledWithTheDKeyAndTakenInTheDialog) {
  ASSERT_NO_FATAL_FAILURE(openGameScreen(
      {"--run-for", "300", "--scene", "3", "--mode", "multi", "--match", "3", "--seed", "5", "--data-dir", dir_.string()}));
  key("space", 2500ms);
  key("Tab", 400ms);
  key("Return", 800ms);  // the toss dialog's OK
  EXPECT_FALSE(logHas("doubles to"));
  // The opening side plays its roll; D does nothing until the other side is to roll, and then
  // offers the double (no roll is made before it: Enter with nothing focused would roll).
  bool doubled = false;
  for (int i = 0; i < 12 && !doubled && !game_->poll(); ++i) {
    key("d", 700ms);
    doubled = logHas("doubles to 2");
    if (doubled) break;
    key("Return", 400ms);   // the focused movable checker
    key("Return", 1600ms);  // its focused destination; the flight lands
  }
  ASSERT_TRUE(doubled) << "D never offered a double";
  const bool twoDoubled = logHas("match: Player 2 doubles to 2");
  EXPECT_TRUE(twoDoubled || logHas("match: Player 1 doubles to 2"));
  const std::string taken = twoDoubled ? "match: Player 1 takes" : "match: Player 2 takes";
  std::this_thread::sleep_for(600ms);
  EXPECT_FALSE(logHas("takes"));
  ASSERT_TRUE(pressUntil(
      [&] { click(530, 411); },  // the offer dialog's Take, left of Pass under the offer
      [&] { return logHas(taken); }, 3))
      << "the double was not taken through the dialog";
  EXPECT_FALSE(logHas("passes"));
  backOutAndQuit();
}

// ---------------------------------------------------------------- each scene at two shapes

struct Rgb {
  int r, g, b;
};

// What a probe expects to find at its place.
enum class Look { Wood, DimmedWood, Slate, Felt, GreenButton, Cream, LightChecker };

const char* lookName(Look l) {
  switch (l) {
    case Look::Wood: return "brown wood";
    case Look::DimmedWood: return "wood under the dialog's dim";
    case Look::Slate: return "slate grey-blue";
    case Look::Felt: return "green felt";
    case Look::GreenButton: return "a green button face";
    case Look::Cream: return "cream paper";
    case Look::LightChecker: return "a light checker";
  }
  return "?";
}

bool looksLike(Look l, Rgb c) {
  switch (l) {
    case Look::Wood: return c.r > c.g + 12 && c.g >= c.b && c.r >= 35 && c.r < 150 && c.r - c.b > 20;
    case Look::DimmedWood: return c.r < 45 && c.g < 35 && c.b < 35 && c.r >= c.b;
    case Look::Slate: return c.b >= c.r + 5 && c.r < 110 && c.g < 110;
    case Look::Felt: return c.g > c.r + 30 && c.g > c.b + 15 && c.g < 180;
    case Look::GreenButton: return c.g > c.r + 60 && c.g > c.b + 30;
    case Look::Cream: return c.r > 215 && c.g > 205 && c.b > 180 && c.r >= c.b;
    case Look::LightChecker: return c.r > 185 && c.g > 175 && c.b > 145 && c.r >= c.b;
  }
  return false;
}

struct Probe {
  const char* what;
  int x, y;
  Look look;
};

struct SceneShot {
  const char* name;
  int scene, w, h;
  std::vector<Probe> probes;
};

void PrintTo(const SceneShot& c, std::ostream* os) { *os << c.name; }

class SceneScreenshot : public RealWindow, public ::testing::WithParamInterface<SceneShot> {};

TEST_P(SceneScreenshot, ShowsTheExpectedColoursAtKnownPlaces) {
  const SceneShot& c = GetParam();
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display; ctest runs it under xvfb-run";
  const fs::path shot = dir_ / "scene.png";
  const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
  game_ = std::make_unique<Game>(std::vector<std::string>{BG_BINARY, "--scene", std::to_string(c.scene), "--window",
                                                          size, "--run-for", "1.5", "--seed", "3", "--screenshot",
                                                          shot.string(), "--data-dir", dir_.string()});
  ASSERT_TRUE(game_->started());
  ASSERT_TRUE(waitFor([&] { return game_->poll(); }, 30s)) << "the game did not end after its run";
  ASSERT_EQ(game_->signal, 0);
  ASSERT_EQ(game_->exitStatus, 0);
  ASSERT_TRUE(fs::exists(shot)) << "no screenshot at " << shot;
  ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr) << SDL_GetError();
  EXPECT_EQ(rgba->w, c.w);
  EXPECT_EQ(rgba->h, c.h);
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (const Probe& p : c.probes) {
    if (p.x >= rgba->w || p.y >= rgba->h) {
      ADD_FAILURE() << p.what << " at (" << p.x << "," << p.y << ") is outside the frame";
      continue;
    }
    const auto* px = pixels + p.y * rgba->pitch + p.x * 4;
    const Rgb got{px[0], px[1], px[2]};
    EXPECT_TRUE(looksLike(p.look, got)) << p.what << " at (" << p.x << "," << p.y << ") should be "
                                        << lookName(p.look) << ", is rgb(" << got.r << "," << got.g << "," << got.b
                                        << ")";
  }
  SDL_FreeSurface(rgba);
  IMG_Quit();
}

// The places follow the layout: the menus keep the 720-unit height (the mode screen at 4:3 the
// 1280-unit width, 0.8 px a unit at 1024x768); a first launch shows the consent prompt over the
// main menu.
const std::vector<SceneShot> kShots{

        SceneShot{"SplashAt1280x720", 0, 1280, 720,
                  {{"the table top", 30, 360, Look::Wood}, {"the emblem's light checker", 640, 184, Look::LightChecker}}},
        SceneShot{"SplashAt1024x768", 0, 1024, 768,
                  {{"the table top", 30, 384, Look::Wood}, {"the emblem's light checker", 512, 197, Look::LightChecker}}},
        SceneShot{"MainMenuWithConsentAt1280x720", 1, 1280, 720,
                  {{"the dimmed table top", 30, 360, Look::DimmedWood}, {"the prompt's panel", 640, 370, Look::Cream}}},
        SceneShot{"MainMenuWithConsentAt1024x768", 1, 1024, 768,
                  {{"the dimmed table top", 30, 384, Look::DimmedWood}, {"the prompt's panel", 512, 394, Look::Cream}}},
        SceneShot{"ModeSelectionAt1280x720", 2, 1280, 720,
                  {{"the table top", 30, 360, Look::Wood},
                   {"the play button's face", 560, 594, Look::GreenButton},
                   {"the back button", 40, 40, Look::Slate}}},
        SceneShot{"ModeSelectionAt1024x768", 2, 1024, 768,
                  {{"the table top", 30, 384, Look::Wood},
                   {"the play button's face", 448, 571, Look::GreenButton},
                   {"the back button", 32, 40, Look::Slate}}},
        SceneShot{"GameAt1280x720", 3, 1280, 720,
                  {{"the background", 20, 360, Look::Slate},
                   {"the board's left frame", 252, 300, Look::Wood},
                   {"the board's bar", 587, 150, Look::Wood},
                   {"the felt", 420, 300, Look::Felt}}},
        SceneShot{"GameAt1024x768", 3, 1024, 768,
                  {{"the background", 20, 384, Look::Slate},
                   {"the board's left frame", 138, 384, Look::Wood},
                   {"the board's bar", 475, 200, Look::Wood},
                   {"the felt", 300, 340, Look::Felt}}}};

INSTANTIATE_TEST_SUITE_P(TwoShapes, SceneScreenshot, ::testing::ValuesIn(kShots),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
