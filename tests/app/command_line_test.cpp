// The command line read in-process, without running anything: what each form of argv becomes,
// and that reading acts on nothing (no folder is created for a data directory it is given).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// The pointers in argv point into args, so the program name is inserted before any of them is
// taken; inserting later could move the strings and leave the pointers dangling. The closing null
// is there as in a real argv but is not counted: for {"--help"} the count is 2 and argv has 3
// entries. The pointers are valid only until this function returns.
app::CommandLine parse(std::vector<std::string> args) {
  args.insert(args.begin(), "backgammon");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return app::CommandLine::parse(static_cast<int>(args.size()), argv.data());
}

using Action = app::CommandLine::Action;

TEST(CommandLineReading, TurnsARunsOptionsIntoItsConfiguration) {
  const auto c = parse({"--fast", "--window", "640x480", "--seed", "7", "--mode", "multi", "--record", "run.bgrec"});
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
  // rfind from position 0 matches only at the start, so the message has to begin with the
  // program's name and the option.
  EXPECT_EQ(bad.text.rfind("backgammon: --seed: expected", 0), 0u) << bad.text;
}

TEST(CommandLineReading, NamesASubCommandWithoutRunningIt) {
  const std::filesystem::path dir = "/tmp/bg-never-created-by-reading";
  const auto prefs = parse({"prefs", "--data-dir", dir.string()});
  EXPECT_EQ(prefs.action, Action::Prefs);
  EXPECT_EQ(prefs.dataDir, dir.string());
  const auto check = parse({"feed-check", "feed.plist", "--kind", "banner"});
  EXPECT_EQ(check.action, Action::FeedCheck);
  EXPECT_EQ(check.feedCheck.source, "feed.plist");
  EXPECT_EQ(check.feedCheck.kind, "banner");
  EXPECT_EQ(parse({"records"}).action, Action::Records);
  // Options without a sub-command still mean a run, and reading them starts none: the folder named
  // here and above must not exist afterwards.
  EXPECT_EQ(parse({"--data-dir", dir.string(), "--run-for", "0"}).action, Action::Run);
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
