// `backgammon feed-check`: the map as the game reads it, why a document cannot be read, the
// warnings for entries the game would skip or a standard reader sees differently, and the exit
// statuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/feed_check.h"

namespace {

// Puts the body between a fixed property-list header and footer, so a case spells out only its
// keys and values. Nothing is escaped or checked, which lets a case hand over broken markup, such
// as a stray word after a closing tag or a key with no value.
std::string doc(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n" +
         body + "</dict>\n</plist>\n";
}
// The key and value go in byte for byte. The cases with spaces around an address and with bytes
// that are not UTF-8 depend on that.
std::string kv(const std::string& k, const std::string& v) { return "<key>" + k + "</key><string>" + v + "</string>\n"; }

struct CheckCase {
  const char* name;
  std::string text;
  std::string kind;
  int status;
  std::vector<std::string> mustContain;  // in the plain output
  // Left empty together with status 0, this claims that there are no warnings at all; with another
  // status it claims nothing.
  std::vector<std::string> warnedKeys;   // keys that carry a warning in the JSON output
};
// GoogleTest finds this through the namespace of CheckCase, so a failure shows the case's name and
// not a dump of the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// The status is that of the plain run; the status of the JSON run is not kept.
struct Output {
  int status;
  std::string text, json;
};

// Runs the command twice on one file, first for the plain report and then for the JSON. The
// process id in the file name keeps test processes that run side by side from overwriting each
// other's document.
Output check(const std::string& text, const std::string& kind) {
  const auto path = std::filesystem::temp_directory_path() / ("feed_check_" + std::to_string(::getpid()) + ".plist");
  // The unnamed stream is destroyed at the end of this statement, so the bytes are on file before
  // the command opens it.
  std::ofstream(path, std::ios::binary) << text;
  Output o;
  std::ostringstream out, err, jout;
  // The last field chooses between the plain report (false) and JSON (true).
  o.status = app::runFeedCheck({path.string(), kind, "board", false}, out, err);
  app::runFeedCheck({path.string(), kind, "board", true}, jout, err);
  std::filesystem::remove(path);
  o.text = out.str();
  o.json = jout.str();
  return o;
}

class FeedCheck : public testing::TestWithParam<CheckCase> {};

// The wording is looked up in the plain report and the warned keys in the JSON. The checks do not
// stop at the first mismatch, so one run shows everything a case gets wrong.
TEST_P(FeedCheck, ReportsWhatTheGameReads) {
  const CheckCase& c = GetParam();
  const Output o = check(c.text, c.kind);
  EXPECT_EQ(o.status, c.status) << o.text;
  for (const std::string& s : c.mustContain) EXPECT_NE(o.text.find(s), std::string::npos) << s << "\n" << o.text;
  // A text search, not a parse: it needs "key" to be the first member of a warning and exactly one
  // space after the colon.
  for (const std::string& k : c.warnedKeys)
    EXPECT_NE(o.json.find("{\"key\": \"" + k + "\""), std::string::npos) << k << "\n" << o.json;
  if (c.warnedKeys.empty() && c.status == 0) {
    EXPECT_NE(o.json.find("\"warnings\": []"), std::string::npos) << o.json;
  }
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the JSON begins with this text.
  EXPECT_EQ(o.json.rfind(c.status == 0 ? "{\"ok\": true" : "{\"ok\": false", 0), 0u) << o.json;
}

// One address is http and the other https, so the case without warnings covers both schemes.
const std::string kMain = doc(kv("InterstitialLinks", "http://x.test/i.plist") + kv("BannerLinks", "https://x.test/b.plist"));

// Status 1 is for a document that cannot be read as a map; one that is readable but doubtful keeps
// status 0 and gets a warning. For example, the colour "#12345" still exits with 0, but the report
// says "does not convert" and the JSON has a warning for BgColor0. The case names become test
// names through the function at the end, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedCheck,
    testing::Values(
        CheckCase{"AGoodMainFeedHasNoWarnings", kMain, "", 0,
                  {"main feed", "BannerLinks = \"https://x.test/b.plist\""}, {}},
        CheckCase{"ATrueValueNamesItsKey", doc(kv("A", "1") + "<key>Flag</key><true/>\n" + kv("B", "2")), "", 1,
                  {"cannot read", "\"Flag\"", "<true/>"}, {}},
        CheckCase{"ADuplicateKeyIsNamed", doc(kv("A", "1") + kv("A", "2")), "main", 1, {"\"A\" occurs twice"}, {}},
        CheckCase{"AMissingValueFails", doc(kv("A", "1") + "<key>B</key>\n"), "main", 1, {"fewer values than keys"}, {}},
        CheckCase{"ACategoryDifferingOnlyInCaseIsWarned",
                  doc(kv("NumberOfGames", "1") + kv("BannerRefreshTime", "20") + kv("Game0", "g.a") +
                      kv("Category0", "Board") + kv("landBannerImage0", "http://x/a.png") +
                      kv("PortBannerImage0", "http://x/b.png")),
                  "", 0, {"banner feed", "only in case"}, {"Category0"}},
        CheckCase{"AColourThatDoesNotConvertIsWarned",
                  doc(kv("IntCrossPromoFirst", "true") + kv("Repeat", "true") + kv("NumberOfGames", "1") +
                      kv("Game0", "g.a") + kv("Category0", "board") + kv("BgColor0", "#12345") +
                      kv("landIntImage0", "http://x/a.png") + kv("PortIntImage0", "http://x/b.png")),
                  "", 0, {"interstitial feed", "does not convert"}, {"BgColor0"}},
        CheckCase{"ACountThatIsNotAnIntegerIsWarned",
                  doc(kv("IntCrossPromoFirst", "true") + kv("Repeat", "true") + kv("NumberOfGames", "two")),
                  "interstitial", 0, {"not an integer"}, {"NumberOfGames"}},
        CheckCase{"MissingKeysOfATakenEntryAreWarned",
                  doc(kv("NumberOfGames", "1") + kv("BannerRefreshTime", "20") + kv("Game0", "g.a") +
                      kv("Category0", "board") + kv("PortBannerImage0", "http://x/b.png")),
                  "banner", 0, {"landBannerImage0"}, {"landBannerImage0"}},
        CheckCase{"TextAfterAClosingTagIsPartOfTheValueAndNoStandardDocument",
                  doc("<key>BannerLinks</key><string>http://x/b.plist</string> oops\n" +
                      kv("InterstitialLinks", "http://x/i.plist")),
                  "", 0, {"BannerLinks = \"http://x/b.plist oops\"", "standard property-list reader cannot read"},
                  {""}},
        CheckCase{"SpaceInsideAStringIsReadDifferentlyByAStandardReader",
                  doc(kv("BannerLinks", " http://x/b.plist ") + kv("InterstitialLinks", "http://x/i.plist")), "", 0,
                  {"BannerLinks = \"http://x/b.plist\"", "reads \" http://x/b.plist \""}, {"BannerLinks"}},
        CheckCase{"AnIntegerWithLeadingZerosIsReadDifferentlyByAStandardReader",
                  doc(kv("InterstitialLinks", "http://x/i.plist") + kv("BannerLinks", "http://x/b.plist") +
                      "<key>Extra</key><integer>007</integer>\n"),
                  "main", 0, {"reads \"7\""}, {"Extra"}},
        CheckCase{"AnAddressThatIsNotHttpIsWarned",
                  doc(kv("InterstitialLinks", "file:///etc/passwd") + kv("BannerLinks", "http://x/b.plist")), "", 0,
                  {"not an http or https address"}, {"InterstitialLinks"}}),
    [](const testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

TEST(FeedCheckJson, AValueThatIsNotUtf8StillGivesADocumentAParserReads) {
  // The byte 0xFF can never be UTF-8: the JSON says U+FFFD in its place, in the entry and in any
  // warning that quotes the value, while the plain report keeps the bytes as the game read them.
  const std::string bad = "bad\xff" "value";
  // A bad byte stands in a value and another, 0xFE, in a key, because both end up as strings in
  // the JSON.
  const Output o = check(doc(kv("BannerLinks", "http://x/b.plist") + kv("InterstitialLinks", "http://x/i.plist") +
                             kv("Note", bad) + kv("Bad\xfeKey", "1")),
                         "main");
  ASSERT_EQ(o.status, 0) << o.text;
  EXPECT_NE(o.text.find("Note = \"" + bad + "\""), std::string::npos) << o.text;
  nlohmann::json j;
  // The parser throws on bytes that are not UTF-8, so getting past this line already shows that
  // they were replaced.
  ASSERT_NO_THROW(j = nlohmann::json::parse(o.json)) << o.json;
  EXPECT_EQ(j.at("ok"), true);
  // EF BF BD is U+FFFD written in UTF-8: the one bad byte becomes one such character, and the text
  // on both sides of it stays.
  EXPECT_EQ(j.at("entries").at("Note"), "bad\xef\xbf\xbdvalue");
  EXPECT_EQ(j.at("entries").at("Bad\xef\xbf\xbdKey"), "1");
  EXPECT_EQ(o.json.find('\xff'), std::string::npos);
  for (const auto& w : j.at("warnings")) EXPECT_TRUE(w.at("message").is_string());
}

// Status 2 means that the check could not be made at all, as opposed to 1 for a document that was
// fetched but not understood. Port 1 of the loopback address normally has no listener, so the
// connection fails without any outside network.
TEST(FeedCheckSource, AnUnreachableSourceOrBadArgumentsExitWithTwo) {
  std::ostringstream out, err;
  EXPECT_EQ(app::runFeedCheck({"/nonexistent/feed.plist", "", "board", false}, out, err), 2);
  EXPECT_EQ(app::runFeedCheck({"http://127.0.0.1:1/main.plist", "", "board", false}, out, err), 2);
  EXPECT_EQ(app::runFeedCheck({"/dev/null", "", "Board", false}, out, err), 2) << "categories are case-sensitive";
  EXPECT_EQ(app::runFeedCheck({"/dev/null", "sidebar", "board", false}, out, err), 2);
}

// Goes through the real binary, to show that its command line passes the sub-command's arguments
// and exit status on. The dummy video driver lets it run without a display.
TEST(FeedCheckSource, TheCommandLineTakesTheSubCommand) {
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy '") + BG_BINARY + "' feed-check --kind sidebar x > /dev/null 2>&1";
  // The system call returns a wait status, from which the macro takes the exit code.
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
  // An empty regular file (a device such as /dev/null is no feed file).
  const auto empty = std::filesystem::temp_directory_path() / ("feed_check_empty_" + std::to_string(::getpid()));
  std::ofstream(empty).close();
  const std::string ok =
      std::string("SDL_VIDEODRIVER=dummy '") + BG_BINARY + "' feed-check '" + empty.string() + "' --json > /dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(ok.c_str())), 0) << "an empty document is an empty map";
  std::filesystem::remove(empty);
}

}  // namespace
