// The command line as a user meets it: build/backgammon run as a separate process.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process.h"
#include "support/temp_files.h"

namespace {

using testing_support::TempDir;

using ProcessResult = testing_support::CommandResult;

// Runs the game binary with `args` (a shell-quoted string of fixed test arguments), capturing
// standard output and standard error together.
ProcessResult run(const std::string& args) {
  // The dummy SDL drivers let the binary start where there is no display or sound device. The
  // single quotes keep the binary's path one word, while `args` is left for the shell to split, so
  // a caller that puts a path into it must quote that path itself, as the tests with a TempDir do.
  return testing_support::runCommand(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + BG_BINARY +
                                     "' " + args + " 2>&1");
}

struct BadArgs {
  // Also the source of the test's name, so two cases must still differ once their punctuation has
  // been replaced.
  const char* args;
  // Looked for anywhere in the combined output. It is just the option's name, which leaves the
  // rest of the wording free to change.
  const char* message;
};
class CliRejects : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CliRejects, WithOneClearMessageAndStatusTwo) {
  const ProcessResult r = run(GetParam().args);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--help"), std::string::npos) << "points to the help";
}

INSTANTIATE_TEST_SUITE_P(Cases, CliRejects,
                         ::testing::Values(BadArgs{"--bogus", "--bogus"}, BadArgs{"--window 12x", "--window"},
                                           BadArgs{"--window 800by600", "--window"},
                                           BadArgs{"--run-for -1", "--run-for"}, BadArgs{"--seed abc", "--seed"},
                                           BadArgs{"--mode solo", "--mode"}, BadArgs{"--player master", "--player"},
                                           BadArgs{"--opponent hard", "--opponent"}),
                         [](const ::testing::TestParamInfo<BadArgs>& i) {
                           // GoogleTest wants unique names of letters, digits and underscores.
                           // "--run-for -1" loses its leading dashes and then becomes
                           // "run_for__1"; "--window 12x" becomes "window_12x".
                           std::string n = i.param.args;
                           // Arguments made of dashes alone would be erased whole, leaving an
                           // empty name that GoogleTest rejects.
                           n.erase(0, n.find_first_not_of('-'));
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(Cli, HelpAndVersionSucceed) {
  const ProcessResult help = run("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* opt : {"--window", "--data-dir", "--headless", "--fast", "--run-for", "--screenshot", "--seed",
                          "--feed", "--autoplay", "--mode"})
    EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
  const ProcessResult version = run("--version");
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 matches at the very start or not at all. Standard error is merged in, so
  // a warning printed ahead of the version would fail this too.
  EXPECT_EQ(version.out.rfind("backgammon ", 0), 0u) << version.out;
}

TEST(Cli, AutoplayReportsEveryGameAndPrefsShowsWhatItLeft) {
  // Both runs are given this folder. They are separate processes, so what the second one prints
  // has to come from what the first left on disk.
  TempDir dir;
  const ProcessResult games =
      run("--headless --fast --autoplay 2 --mode multi --seed 4 --step 0.25 --data-dir '" + dir.path.string() + "'");
  ASSERT_EQ(games.status, 0) << games.out;
  // The text stops at the quote that opens the winner's name, so the test does not depend on who
  // wins under seed 4.
  EXPECT_NE(games.out.find("{\"game\":1,\"winner\":\""), std::string::npos) << games.out;
  EXPECT_NE(games.out.find("{\"game\":2,"), std::string::npos);
  EXPECT_NE(games.out.find("{\"games\":2,\"wins\":{"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.path / "prefs.sqlite3"));

  const ProcessResult prefs = run("prefs --data-dir '" + dir.path.string() + "'");
  ASSERT_EQ(prefs.status, 0) << prefs.out;
  EXPECT_EQ(prefs.out.front(), '{');
  // Counters are JSON numbers; the two games were won by someone.
  EXPECT_NE(prefs.out.find("\"PLAYER_1MULTI_PLAYERDR\":"), std::string::npos) << prefs.out;
  // Either player may have won both games, in which case the other has no win to count; one of the
  // two keys is enough.
  const bool somebodyWon = prefs.out.find("\"PLAYER_1MULTI_PLAYERPW\":") != std::string::npos ||
                           prefs.out.find("\"PLAYER_2MULTI_PLAYERPW\":") != std::string::npos;
  EXPECT_TRUE(somebodyWon) << prefs.out;
  EXPECT_EQ(prefs.out.find("\"PLAYER_1AIDR\""), std::string::npos) << "no AI-mode counter in a two-player run";
}

TEST(Cli, StrongAutoplayIsRecordedAndRecordsListsIt) {
  TempDir dir;
  const std::string data = "--data-dir '" + dir.path.string() + "'";
  // Asked before any game is played: an empty data folder is an ordinary answer with status 0, not
  // an error.
  const ProcessResult none = run("records " + data);
  EXPECT_EQ(none.status, 0) << none.out;
  EXPECT_NE(none.out.find("no records"), std::string::npos) << none.out;
  const ProcessResult games =
      run("--fast --autoplay 2 --mode ai --seed 6 --step 0.25 --player strong --opponent casual " + data);
  ASSERT_EQ(games.status, 0) << games.out;
  const ProcessResult list = run("records " + data);
  ASSERT_EQ(list.status, 0) << list.out;
  // The match starts at ".mat" because the file's own name is not known here, and it ends after
  // the first player's name. The next check picks the line up again at the second player.
  EXPECT_NE(list.out.find(".mat: 2 games, Strong_1 "), std::string::npos) << list.out;
  EXPECT_NE(list.out.find(" Casual_2, mode AI, seed 6"), std::string::npos) << list.out;
}

TEST(Cli, HeadlessScreenshotOfTheFirstFrameAtAChosenSize) {
  TempDir dir;
  const std::string png = (dir.path / "shot.png").string();
  const ProcessResult r = run("--headless --run-for 0 --window 1024x768 --screenshot '" + png + "' --data-dir '" +
                    dir.path.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(std::filesystem::exists(png));
  // At usual compression a 1024x768 picture of a single colour shrinks to a few thousand bytes,
  // well under this limit, so passing it takes real detail in the frame.
  EXPECT_GT(std::filesystem::file_size(png), 10000u) << "a drawn frame, not a blank one";
}

}  // namespace
