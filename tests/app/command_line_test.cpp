// The command line read in-process, without running anything: what each form of argv becomes,
// and that reading acts on nothing (no folder is created for a data directory it is given).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Takes the arguments without the program's name, which is added in front here. `args` is a copy,
// so the insertion does not touch the caller's vector. parse({"--help"}) hands over a count of 2
// and an array of three pointers.
app::CommandLine parse(std::vector<std::string> args) {
  args.insert(args.begin(), "backgammon");
  std::vector<const char*> argv;
  // These pointers lead into the strings of `args`, so they are taken after the insertion, which
  // may move the strings, and `args` must not change again before the call below.
  for (const std::string& a : args) argv.push_back(a.c_str());
  // Ends the array as main's argv ends, with a null pointer that the count passed below leaves
  // out.
  argv.push_back(nullptr);
  return app::CommandLine::parse(static_cast<int>(args.size()), argv.data());
}

using Action = app::CommandLine::Action;

TEST(CommandLineReading, TurnsARunsOptionsIntoItsConfiguration) {
  const auto c = parse({"--fast", "--window", "640x480", "--seed", "7", "--mode", "multi", "--record", "run.bgrec"});
  // Stops here on a refusal, since the settings below mean something for a run alone; the text
  // then shows why it was refused.
  ASSERT_EQ(c.action, Action::Run) << c.text;
  EXPECT_TRUE(c.config.headless) << "--fast is headless";
  EXPECT_EQ(c.config.width, 640);
  EXPECT_EQ(c.config.height, 480);
  EXPECT_EQ(c.config.seed, 7u);
  EXPECT_EQ(c.config.mode, "multi");
  EXPECT_EQ(c.config.record, "run.bgrec");
  EXPECT_EQ(parse({"--replay", "run.bgrec", "--headless"}).config.replay, "run.bgrec");
}

TEST(CommandLineReading, LeavesPrintingToTheRunner) {
  const auto help = parse({"--help"});
  EXPECT_EQ(help.action, Action::Print);
  EXPECT_NE(help.text.find("--record"), std::string::npos);
  EXPECT_NE(help.text.find("--replay"), std::string::npos);
  const auto bad = parse({"--seed", "-1"});
  EXPECT_EQ(bad.action, Action::Refuse);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.text.rfind("backgammon: --seed: expected", 0), 0u) << bad.text;
}

TEST(CommandLineReading, NamesASubCommandWithoutRunningIt) {
  // A fixed path and not a TempDir, which would create the folder itself. The last check of the
  // test needs it to be absent, so nothing else may ever make a folder of this name.
  const std::filesystem::path dir = "/tmp/bg-never-created-by-reading";
  const auto prefs = parse({"prefs", "--data-dir", dir.string()});
  EXPECT_EQ(prefs.action, Action::Prefs);
  EXPECT_EQ(prefs.dataDir, dir.string());
  // No feed.plist is made for this test: the source is kept as a name and not opened while
  // reading.
  const auto check = parse({"feed-check", "feed.plist", "--kind", "banner"});
  EXPECT_EQ(check.action, Action::FeedCheck);
  EXPECT_EQ(check.feedCheck.source, "feed.plist");
  EXPECT_EQ(check.feedCheck.kind, "banner");
  EXPECT_EQ(parse({"records"}).action, Action::Records);
  // The listing and the review share one action, and an empty review name is what tells them
  // apart.
  EXPECT_TRUE(parse({"records"}).records.review.empty()) << "the listing";
  const auto review = parse({"records", "--review", "20260101-100000.mat", "--game", "2", "--json"});
  EXPECT_EQ(review.action, Action::Records) << review.text;
  EXPECT_EQ(review.records.review, "20260101-100000.mat");
  EXPECT_EQ(review.records.game, 2);
  EXPECT_TRUE(review.records.json);
  EXPECT_EQ(parse({"--data-dir", dir.string(), "--run-for", "0"}).action, Action::Run);
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(CommandLineReading, ARecordsReviewsOptionsAloneOrEmptyAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // An option that shapes a review is refused without one. An empty name after --review is refused
  // as well, since it would otherwise look the same as asking for the listing. Games count from 1,
  // so 0 is the nearest number out of range.
  const Case cases[] = {
      {{"records", "--game", "2"}, "backgammon: records --game: only with --review"},
      {{"records", "--json"}, "backgammon: records --json: only with --review"},
      {{"records", "--review", ""}, "backgammon: --review: expected a record's name"},
      {{"records", "--review", "a.mat", "--game", "0"}, "backgammon: --game: expected a game's number, from 1"},
  };
  for (const Case& c : cases) {
    const auto r = parse(c.args);
    EXPECT_EQ(r.action, Action::Refuse) << c.says;
    EXPECT_EQ(r.status, 2) << c.says;
    // Compares the start of the text, so whatever follows the reason is left open.
    EXPECT_EQ(r.text.rfind(c.says, 0), 0u) << r.text;
  }
}

TEST(CommandLineReading, HelpNamesWhatEachValueIs) {
  const std::string help = parse({"--help"}).text;
  for (const char* shown : {"--window WxH", "--data-dir DIR", "--run-for SECONDS", "--step SECONDS", "--screenshot FILE",
                            "--record FILE", "--replay FILE", "--seed N", "--autoplay N", "--scene N", "--feed URL",
                            "--mode {ai,multi}",
                            "--player {casual,beginner,intermediate,advanced,expert,worldclass,strong}"})
    EXPECT_NE(help.find(shown), std::string::npos) << shown << "\n" << help;
  // The first list is spelled out as a vector because the loop takes its element type from it; the
  // bare braces after it could not supply one.
  for (const std::vector<std::string>& sub : {std::vector<std::string>{"--help"}, {"prefs", "--help"},
                                              {"records", "--help"}, {"feed-check", "--help"}}) {
    const std::string text = parse(sub).text;
    // TEXT would tell the user just the type of a value, where names such as DIR or FILE say what
    // to give. The search minds case, so the ordinary word "text" does not trip it.
    EXPECT_EQ(text.find("TEXT"), std::string::npos) << text;
  }
  EXPECT_NE(parse({"records", "--help"}).text.find("--data-dir DIR"), std::string::npos);
}

struct RepeatCase {
  // Becomes the test's name as it stands, so it must be unique and hold no spaces or punctuation.
  const char* name;
  std::vector<std::string> args;
  std::string message;  // the first line of the refusal
};
// GoogleTest finds this through the type's namespace, so it must stay beside RepeatCase. Without
// it a failure would show the case as raw bytes.
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }
class CommandLineRepeats : public testing::TestWithParam<RepeatCase> {};

TEST_P(CommandLineRepeats, AValueGivenTwiceIsRefusedInOneLineOfOurOwn) {
  const auto c = parse(GetParam().args);
  ASSERT_EQ(c.action, Action::Refuse) << c.text;
  EXPECT_EQ(c.status, 2);
  // Compares the whole first line, so the count and the wording must both match exactly. If the
  // text has no line break, find gives npos and substr returns all of it.
  EXPECT_EQ(c.text.substr(0, c.text.find('\n')), GetParam().message) << c.text;
}

// Repeating a value is refused even when both are equal, and the count covers each time it was
// given, three for --window. "solo" is no valid mode, yet BadValueTwice expects the complaint
// about the repetition, so that check has to come before the one on the value. Options of the
// sub-commands follow the same rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRepeats,
    testing::Values(
        RepeatCase{"SameValue", {"--seed", "1", "--seed", "1"}, "backgammon: --seed: given 2 times; it takes one value"},
        RepeatCase{"ThreeTimes", {"--window", "640x480", "--window", "800x600", "--window", "64x64"},
                   "backgammon: --window: given 3 times; it takes one value"},
        RepeatCase{"BadValueTwice", {"--mode", "solo", "--mode", "multi"},
                   "backgammon: --mode: given 2 times; it takes one value"},
        RepeatCase{"HiddenOption", {"--bench-state", "roll", "--bench-state", "ring"},
                   "backgammon: --bench-state: given 2 times; it takes one value"},
        RepeatCase{"SubCommandOption", {"prefs", "--data-dir", "a", "--data-dir", "b"},
                   "backgammon: --data-dir: given 2 times; it takes one value"},
        RepeatCase{"FeedCheckOption", {"feed-check", "f.plist", "--kind", "main", "--kind", "main"},
                   "backgammon: --kind: given 2 times; it takes one value"}),
    [](const testing::TestParamInfo<RepeatCase>& i) { return std::string(i.param.name); });

// The counterpart of the refusals above: a flag carries no value, so a second one cannot
// contradict the first.
TEST(CommandLineReading, AFlagSaidTwiceMeansWhatItSaysOnce) {
  const auto c = parse({"--fast", "--fast", "--verbose", "--verbose"});
  ASSERT_EQ(c.action, Action::Run) << c.text;
  EXPECT_TRUE(c.config.fast);
  EXPECT_TRUE(c.config.verbose);
}

TEST(CommandLineReading, ABenchmarkStateBesideAutoplayIsRefused) {
  // Each drives the game after every frame; one used to replace the other without a word.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--bench-state", "flight", "--autoplay", "3"},
                                               {"--autoplay", "3", "--bench-state", "roll"}}) {
    // Both orders must give the same message, with --bench-state named first whichever was typed
    // first.
    const auto c = parse(args);
    ASSERT_EQ(c.action, Action::Refuse) << args[0];
    EXPECT_EQ(c.status, 2);
    EXPECT_EQ(c.text.rfind("backgammon: --bench-state and --autoplay cannot be used together", 0), 0u) << c.text;
  }
  // Alone the option is accepted, which shows that the refusals above are about the pair.
  EXPECT_EQ(parse({"--bench-state", "flight"}).action, Action::Run);
  // The runner refuses the pair too, before it opens or starts anything.
  app::AppConfig both;
  // Filled in by hand so that the pair gets past the reading of the command line and reaches
  // runApplication itself.
  both.benchState = "roll";
  both.autoplayGames = 1;
  both.dataDir = "/tmp/bg-never-created-by-refusing";
  EXPECT_EQ(app::runApplication(both), 2);
  EXPECT_FALSE(std::filesystem::exists(both.dataDir));
}

}  // namespace
