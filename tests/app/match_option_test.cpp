// The match option from the command line: --match 0 plays the very games and writes the very
// records a run without it does, and --match N plays whole matches for one run (autoplay counts
// matches then) without storing the choice.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/process.h"
#include "support/temp_files.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;

struct Outcome {
  std::string games;    // the per-game lines
  std::string matches;  // the per-match lines
  std::string summary;
  std::vector<std::string> records;  // the match files, oldest first
  std::string prefs;
};

Outcome autoplay(const std::string& dataDir, const std::vector<std::string>& extra) {
  std::vector<std::string> args{"--headless", "--fast", "--step", "0.1", "--seed", "1", "--data-dir", dataDir};
  args.insert(args.end(), extra.begin(), extra.end());
  testproc::Options slow;
  slow.timeout = 120s;
  const auto r = testproc::run(args, slow);
  EXPECT_EQ(r.status, 0) << r.err;
  Outcome out;
  std::size_t from = 0;
  for (std::size_t nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1) {
    const std::string line = r.out.substr(from, nl - from);
    if (line.rfind("{\"game\":", 0) == 0) out.games += line + "\n";
    if (line.rfind("{\"match\":", 0) == 0) out.matches += line + "\n";
    if (line.rfind("{\"games\":", 0) == 0) out.summary = line;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(dataDir + "/records")) files.push_back(f.path());
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
  });
  for (const auto& f : files) out.records.push_back(testing_support::readFile(f));
  out.prefs = testproc::run({"prefs", "--data-dir", dataDir}).out;
  return out;
}

TEST(MatchOff, SingleGamesPlayAndRecordExactlyAsWithoutTheOption) {
  for (const char* mode : {"ai", "multi"}) {
    TempDir dir;
    const Outcome plain = autoplay(dir.sub("plain"), {"--autoplay", "3", "--mode", mode});
    const Outcome single = autoplay(dir.sub("single"), {"--autoplay", "3", "--mode", mode, "--match", "0"});
    EXPECT_EQ(single.games, plain.games) << mode;
    EXPECT_EQ(single.records, plain.records) << mode;
    EXPECT_EQ(plain.matches, "") << mode;
    EXPECT_EQ(plain.games.find("\"score\""), std::string::npos) << mode;
    ASSERT_EQ(plain.records.size(), 1u) << "single games share one file";
    EXPECT_NE(plain.records[0].find("\n 0 point match\n"), std::string::npos);
    EXPECT_EQ(plain.records[0].find("Doubles"), std::string::npos);
  }
}

TEST(MatchOnTheCommandLine, PlaysWholeMatchesForTheRunWithoutStoringTheChoice) {
  TempDir dir;
  const Outcome m = autoplay(dir.sub("match"), {"--autoplay", "2", "--mode", "multi", "--match", "5"});
  // Two match lines, each with the final score of a finished match to 5.
  const std::regex matchLine(R"(\{"match":(\d),"length":5,"winner":"PLAYER_[12]","score":\[(\d+),(\d+)\],"games":\d+\})");
  std::smatch found;
  std::string rest = m.matches;
  int matches = 0;
  while (std::regex_search(rest, found, matchLine)) {
    ++matches;
    EXPECT_EQ(std::stoi(found[1]), matches);
    EXPECT_GE(std::max(std::stoi(found[2]), std::stoi(found[3])), 5) << found[0];
    EXPECT_LT(std::min(std::stoi(found[2]), std::stoi(found[3])), 5) << found[0];
    rest = found.suffix();
  }
  EXPECT_EQ(matches, 2) << m.matches;
  EXPECT_NE(m.summary.find("\"matches\":2"), std::string::npos) << m.summary;
  // Every game line says its match, the score after it, the cube and the points.
  const std::regex gameLine(R"(,"match":[12],"score":\[\d+,\d+\],"cube":(1|2|4|8|16),"points":\d+\}\n)");
  std::size_t lines = 0;
  for (auto it = std::sregex_iterator(m.games.begin(), m.games.end(), gameLine); it != std::sregex_iterator(); ++it) ++lines;
  EXPECT_EQ(lines, static_cast<std::size_t>(std::count(m.games.begin(), m.games.end(), '\n'))) << m.games;
  // One file per match, each a 5-point match beginning at 0-0.
  ASSERT_EQ(m.records.size(), 2u);
  for (const std::string& rec : m.records) {
    EXPECT_NE(rec.find("\n 5 point match\n"), std::string::npos);
    EXPECT_NE(rec.find("\n Game 1\n Casual_1 : 0                    Casual_2 : 0\n"), std::string::npos) << rec.substr(0, 400);
  }
  EXPECT_EQ(m.prefs.find("\"Match\""), std::string::npos) << m.prefs;
  // The review reads past the cube actions: every reviewed turn is a roll.
  const auto review = testproc::run({"analyse", dir.sub("match") + "/records/" +
                                                    std::filesystem::directory_iterator(dir.sub("match") + "/records")->path().filename().string()});
  EXPECT_EQ(review.status, 0) << review.err;
  EXPECT_EQ(review.out.find(" 00:"), std::string::npos) << review.out.substr(0, 2000);
  // The records list names each file's match and the points won.
  const std::string list = testproc::run({"records", "--data-dir", dir.sub("match")}).out;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
  EXPECT_TRUE(std::regex_search(list, std::regex(R"(: 5-point match, \d+ games?, Casual_1 \d+ - \d+ Casual_2 \(points \d+ - \d+\), mode MULTI_PLAYER)")))
      << list;
  // Matches won are counted per side and mode: two in all.
  int won = 0;
  const std::regex wonKey(R"("PLAYER_[12]MULTI_PLAYERMW":(\d+))");
  for (auto it = std::sregex_iterator(m.prefs.begin(), m.prefs.end(), wonKey); it != std::sregex_iterator(); ++it)
    won += std::stoi((*it)[1]);
  EXPECT_EQ(won, 2) << m.prefs;
}

}  // namespace
