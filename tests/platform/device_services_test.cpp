/*
 * Checks the desktop device services by calling them through their factories and looking at the
 * traces they leave: files in a fresh temporary folder, captured log lines, delivered events or
 * SDL's own state. The package tests point two XDG variables at that folder for the life of the
 * fixture and restore them afterwards. Analytics output is read back with a small strict parser
 * kept here, so the writer is not judged by its own code. Services that report through the log are
 * made after a LogCapture exists, and the ad SDK delivers its events when pump() is called.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/ad_network_sdk.h"
#include "platform/device/analytics.h"
#include "platform/device/package_query.h"
#include "platform/device/random.h"
#include "platform/device/screen.h"
#include "platform/device/url_opener.h"
#include "platform/log/log.h"

namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the six X's in place, so the template has to be a writable string of our own. A
// failure is recorded but does not stop the test. The caller removes the folder.
fs::path makeTempDir(const char* stem) {
  std::string tmpl = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
  return tmpl;
}

// Creates missing parent folders first, since opening a stream does not. The temporary stream
// closes at the end of its statement, so the file is on disk when this returns.
void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "[Desktop Entry]\n";
}

// Sets an environment variable for the life of the object and restores the old value.
class ScopedEnv {
 public:
  // Keeps the pointer to the name and not a copy, so the name must outlive the object; the callers
  // pass literals.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty means the variable was not set at all, which is restored with unsetenv; a variable set
  // to an empty string is put back as such.
  std::optional<std::string> old_;
};

// ---- Package query -------------------------------------------------------------------------

// XDG_DATA_HOME = <root>/home, XDG_DATA_DIRS = <root>/first:<root>/second.
class PackageQueryTest : public ::testing::Test {
 protected:
  // The members are built in declaration order: the folder, then the two variables that name paths
  // in it, then the query. Moving query_ above the variables would create it under the user's real
  // environment.
  PackageQueryTest()
      : root_(makeTempDir("pkgquery")),
        home_("XDG_DATA_HOME", (root_ / "home").string()),
        dirs_("XDG_DATA_DIRS", (root_ / "first").string() + ":" + (root_ / "second").string()) {}
  // The body runs before the members are destroyed, so the folder goes first and the variables are
  // restored after it.
  ~PackageQueryTest() override { fs::remove_all(root_); }
  fs::path root_;
  ScopedEnv home_, dirs_;
  std::unique_ptr<eng::PackageQuery> query_ = eng::makeDesktopPackageQuery();
};

// The name com.example.second lies in the last listed folder, and "first" does not exist yet at
// that point, so the search must pass over a missing folder and go on to the next.
TEST_F(PackageQueryTest, FindsDesktopFilesInDataHomeAndEveryDataDir) {
  touch(root_ / "home/applications/com.example.home.desktop");
  touch(root_ / "second/applications/com.example.second.desktop");
  EXPECT_TRUE(query_->hasLaunchIntent("com.example.home"));
  EXPECT_TRUE(query_->hasLaunchIntent("com.example.second"));
  EXPECT_FALSE(query_->hasLaunchIntent("com.example.absent"));
  // Only applications/ counts, and only regular files.
  touch(root_ / "first/com.example.loose.desktop");
  fs::create_directories(root_ / "first/applications/com.example.dir.desktop");
  EXPECT_FALSE(query_->hasLaunchIntent("com.example.loose"));
  EXPECT_FALSE(query_->hasLaunchIntent("com.example.dir"));
}

// The files exist so that a false answer comes from rejecting the name and not from a missing
// file. For "../etc/passwd", home/applications/../etc/passwd.desktop really resolves to the file
// made here.
TEST_F(PackageQueryTest, UnsafeNamesAreNeverInstalledEvenWhenAMatchingFileExists) {
  // Each file is exactly where a naive path join of the name would look.
  touch(root_ / "home/etc/passwd.desktop");              // "../etc/passwd"
  touch(root_ / "home/applications/a/b.desktop");        // "a/b"
  touch(root_ / "home/applications/.desktop");           // ""
  touch(root_ / "home/applications/com.x;rm.desktop");   // "com.x;rm"
  touch(root_ / "home/applications/.hidden.desktop");    // ".hidden"
  touch(root_ / "home/applications/a..b.desktop");       // "a..b"
  touch(root_ / "home/applications/sp ace.desktop");     // "sp ace"
  for (const char* name : {"../etc/passwd", "a/b", "", "com.x;rm", ".hidden", "a..b", "sp ace"}) {
    EXPECT_FALSE(eng::isPlainPackageName(name)) << name;
    EXPECT_FALSE(query_->hasLaunchIntent(name)) << name;
  }
}

TEST(PackageName, PlainNamesAndLimits) {
  struct Case {
    std::string name;
    bool plain;
  };
  // The length limit is tested on both sides: 255 characters pass, 256 do not. A trailing dot is
  // allowed although a leading one is not. The NUL case gives its length of 5, since otherwise the
  // string would end at "nul".
  const std::vector<Case> cases = {
      {"com.example.game", true},  {"Game_2-beta", true},  {"a", true},
      {"trailing.", true},         {"/abs", false},        {"back\\slash", false},
      {"tab\tname", false},        {"new\nline", false},   {"ünicode", false},
      {std::string(255, 'a'), true}, {std::string(256, 'a'), false},
      {std::string("nul\0x", 5), false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::isPlainPackageName(c.name), c.plain) << c.name;
}

// ---- Analytics -----------------------------------------------------------------------------

// A strict reader for the flat objects the analytics file holds: string keys, string or
// number values. Returns nothing on any syntax error.
struct Json {
  std::map<std::string, std::string> strings;
  std::map<std::string, std::string> numbers;  // kept as text to check the format
};

// Expects i at the opening quote and leaves it just past the closing one. After a failure i may be
// anywhere, so the caller has to give up. Running out of input before the closing quote is a
// failure too.
std::optional<std::string> readString(const std::string& s, std::size_t& i) {
  if (i >= s.size() || s[i] != '"') return std::nullopt;
  std::string out;
  for (++i; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      return out;
    }
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;  // raw control characters are invalid
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return std::nullopt;
    switch (s[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        // Here i stands on the 'u' and the four digits occupy i+1 to i+4, so i+4 must still be a
        // valid index.
        if (i + 4 >= s.size()) return std::nullopt;
        const int code = std::stoi(s.substr(i + 1, 4), nullptr, 16);
        if (code >= 0x80) return std::nullopt;  // the writer only escapes control characters
        out += static_cast<char>(code);
        // Stops on the last digit; the loop's own ++i then moves past it.
        i += 4;
        break;
      }
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

// Reads key, colon, value, then a comma or the closing brace. {"time":1.000,"name":"x"} puts the
// text 1.000 under numbers and x under strings. Spaces, an empty object and a trailing comma are
// all rejected, because a quote must follow '{' or ','.
std::optional<Json> parseFlatObject(const std::string& s) {
  Json j;
  std::size_t i = 0;
  if (s.empty() || s[i++] != '{') return std::nullopt;
  while (true) {
    auto key = readString(s, i);
    if (!key || i >= s.size() || s[i++] != ':') return std::nullopt;
    if (i < s.size() && s[i] == '"') {
      auto v = readString(s, i);
      if (!v) return std::nullopt;
      j.strings[*key] = *v;
    } else {
      // Collects digits, dots and minus signs without checking their order; the test converts the
      // text later. No such character at all means there is no value.
      const std::size_t b = i;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == '-')) ++i;
      if (i == b) return std::nullopt;
      j.numbers[*key] = s.substr(b, i - b);
    }
    if (i >= s.size()) return std::nullopt;
    // The brace must be the last character, so two objects run together on one line are an error.
    if (s[i] == '}') return ++i == s.size() ? std::optional<Json>(j) : std::nullopt;
    if (s[i++] != ',') return std::nullopt;
  }
}

// Splits at line feeds, so an event name written with a raw line break would show up as an extra
// line in the counts below.
std::vector<std::string> readLines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(JsonlAnalytics, AppendsOneValidJsonLinePerEventWithEscaping) {
  const fs::path dir = makeTempDir("analytics");
  const fs::path file = dir / "events.jsonl";
  std::ofstream(file) << "{\"time\":1.000,\"name\":\"earlier run\"}\n";  // must survive: append mode
  const std::vector<std::string> names = {
      "game_started", "quote \" backslash \\ slash /", "line\nbreak\ttab\rcr", std::string("ctl\x01\x1f", 5),
      "ünïcödé ✓", ""};
  const double before = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  {
    auto a = eng::makeJsonlAnalytics(file.string());
    for (const auto& n : names) a->logEvent(n);
    // Flushed per event: readable before the writer goes away.
    EXPECT_EQ(readLines(file).size(), names.size() + 1);
  }
  const double after = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Opened after the first writer is gone, so it must append as well: one earlier line, the names
  // and this one make names.size() + 2.
  eng::makeJsonlAnalytics(file.string())->logEvent("second writer");

  const auto lines = readLines(file);
  ASSERT_EQ(lines.size(), names.size() + 2);
  EXPECT_EQ(lines[0], "{\"time\":1.000,\"name\":\"earlier run\"}");
  for (std::size_t k = 0; k < names.size(); ++k) {
    const auto j = parseFlatObject(lines[k + 1]);
    ASSERT_TRUE(j) << "not valid JSON: " << lines[k + 1];
    EXPECT_EQ(j->strings.at("name"), names[k]);
    const std::string& t = j->numbers.at("time");
    ASSERT_NE(t.find('.'), std::string::npos) << t;
    EXPECT_EQ(t.size() - t.find('.') - 1, 3u) << "three decimals: " << t;
    // Three decimals can move the stored time by up to a millisecond, hence the margin on both
    // ends.
    EXPECT_GE(std::stod(t), before - 0.001);
    EXPECT_LE(std::stod(t), after + 0.001);
  }
  EXPECT_EQ(parseFlatObject(lines.back())->strings.at("name"), "second writer");
  fs::remove_all(dir);
}

TEST(JsonlAnalytics, UnwritablePathIsLoggedOnceAndNeverThrows) {
  // Started before the writer is made, so the message is caught whether it comes from opening the
  // file or from the first event.
  eng::LogCapture log;
  auto a = eng::makeJsonlAnalytics("/nonexistent-dir-for-analytics/x/events.jsonl");
  EXPECT_NO_THROW(a->logEvent("one"));
  EXPECT_NO_THROW(a->logEvent("two"));
  int mentions = 0;
  for (const auto& l : log.lines()) mentions += l.find("analytics") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

// ---- Random --------------------------------------------------------------------------------

TEST(Random, SameSeedRepeatsTheSameSequence) {
  eng::Random a(42), b(42), c(43);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 64; ++i) {
    sa.push_back(a.uniformInt(0, 1000));
    sb.push_back(b.uniformInt(0, 1000));
    sc.push_back(c.uniformInt(0, 1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  a.seed(7);
  b.seed(7);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.value01(), b.value01());
}

// With a fixed seed the outcome repeats from run to run, and 2000 draws over at most six values
// leave practically no chance of missing an end. The ranges cover negative bounds and a range
// across zero.
TEST(Random, StaysInsideInclusiveBoundsAndReachesBothEnds) {
  eng::Random r(1);
  struct Range {
    int lo, hi;
  };
  for (const Range g : {Range{1, 6}, Range{-3, -1}, Range{-1, 1}, Range{0, 1}}) {
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.uniformInt(g.lo, g.hi);
      ASSERT_GE(v, g.lo);
      ASSERT_LE(v, g.hi);
      sawLo |= v == g.lo;
      sawHi |= v == g.hi;
    }
    EXPECT_TRUE(sawLo && sawHi) << g.lo << ".." << g.hi;
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.uniformInt(5, 5), 5);
  // A range of one value at the edge of int, where arithmetic such as lo - 1 would overflow.
  EXPECT_EQ(r.uniformInt(INT_MIN, INT_MIN), INT_MIN);
  for (int i = 0; i < 2000; ++i) {
    const float f = r.value01();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
}

// With NDEBUG the assert is compiled out and the call must return lo; otherwise the child process
// has to die with the assert's text on stderr.
TEST(Random, ReversedBoundsAssertInDebugAndGiveLoOtherwise) {
  eng::Random r(1);
#ifdef NDEBUG
  EXPECT_EQ(r.uniformInt(5, 1), 5);
#else
  EXPECT_DEATH(r.uniformInt(5, 1), "lo > hi");
#endif
}

// ---- Desktop ad SDK ------------------------------------------------------------------------

TEST(DesktopAdNetworkSdk, LoadFailsOnTheNextPumpNotDuringLoad) {
  auto sdk = eng::makeDesktopAdNetworkSdk();
  std::vector<eng::AdEventInfo> events;
  sdk->onEvent = [&](const eng::AdEventInfo& e) { events.push_back(e); };
  sdk->initialize("app-id");
  sdk->setConsent(true);
  sdk->pump();
  EXPECT_TRUE(events.empty()) << "initialize and consent deliver nothing";

  sdk->load(eng::AdFormat::Interstitial, "unit-1");
  sdk->load(eng::AdFormat::RewardedVideo, "unit-2");
  EXPECT_TRUE(events.empty()) << "no event inside load()";
  sdk->pump();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].format, eng::AdFormat::Interstitial);
  EXPECT_EQ(events[1].format, eng::AdFormat::RewardedVideo);
  for (const auto& e : events) {
    EXPECT_EQ(e.event, eng::AdEvent::FailedToLoad);
    EXPECT_EQ(e.message, "no ad network on this platform");
  }
  // A second pump without a new load shows that the first one emptied the queue.
  sdk->pump();
  EXPECT_EQ(events.size(), 2u) << "delivered once";
  sdk->show(eng::AdFormat::Interstitial);
  sdk->hide(eng::AdFormat::Banner);
  for (auto f : {eng::AdFormat::Banner, eng::AdFormat::Interstitial, eng::AdFormat::RewardedVideo})
    EXPECT_FALSE(sdk->isLoaded(f));
}

// The handler calls load() while pump() is delivering. The new request has to wait for the next
// pump, or failures would already be 2 after the first. Reloading only on the first failure keeps
// the exchange finite.
TEST(DesktopAdNetworkSdk, ReloadFromTheFailureHandlerAnswersOnTheFollowingPump) {
  auto sdk = eng::makeDesktopAdNetworkSdk();
  int failures = 0;
  sdk->onEvent = [&](const eng::AdEventInfo&) {
    if (++failures == 1) sdk->load(eng::AdFormat::Banner, "retry");
  };
  sdk->load(eng::AdFormat::Banner, "first");
  sdk->pump();
  EXPECT_EQ(failures, 1);
  sdk->pump();
  EXPECT_EQ(failures, 2);
}

// ---- URL opener and screen -----------------------------------------------------------------

TEST(LogUrlOpener, LogsTheUrl) {
  eng::LogCapture log;
  eng::makeLogUrlOpener()->open("https://example.org/a?b=c");
  EXPECT_TRUE(log.contains("open URL: https://example.org/a?b=c"));
}

TEST(SdlScreen, SleepSettingDrivesTheScreenSaver) {
  // The screen saver state belongs to SDL's video subsystem, so that must be up before the screen
  // is made; the quit at the end balances this call.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  auto screen = eng::makeSdlScreen();
  screen->setSleepTimeout(eng::SleepTimeout::NeverSleep);
  EXPECT_EQ(screen->sleepTimeout(), eng::SleepTimeout::NeverSleep);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  screen->setSleepTimeout(eng::SleepTimeout::SystemSetting);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
