// `backgammon analyse FILE.mat [--json]` on the hand-checked game of tests/game (its blunder and
// its forced entry), and on files from outside that are not what they claim: every one is a
// single line on standard error and status 1, never a crash or a hang.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/analyse.h"
#include "app/records_list.h"
#include "support/process.h"
#include "support/temp_files.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

// The path is joined from adjacent literals, so the build must define BG_SOURCE_DIR as a quoted
// string.
const std::string kFixture = BG_SOURCE_DIR "/tests/game/fixtures/review-blunder.mat";

// What one run left behind: its exit status and the text of its two streams, kept apart so a test
// can require either one to be empty.
struct Ran {
  int status;
  std::string out, err;
};

// Runs the review inside the test process with string streams in place of the standard ones, which
// needs no child process and no parsing of shell output.
Ran analyse(const std::string& file, bool json) {
  std::ostringstream out, err;
  const int status = app::runAnalyse({file, json}, out, err);
  return {status, out.str(), err.str()};
}

// The one test here that starts the built program, so the command line and its exit status are
// covered too. The paths are in single quotes for the shell, and the dummy SDL video driver
// removes the need for a display.
TEST(Analyse, TheJsonReportFlagsTheBlunderAndNotTheForcedMove) {
  const auto r = testing_support::runCommand(std::string("SDL_VIDEODRIVER=dummy '") + BG_BINARY + "' analyse '" +
                                             kFixture + "' --json");
  ASSERT_EQ(r.status, 0) << r.out;
  // parse throws on anything that is not JSON, so a stray line in the output fails the test here.
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["thresholds"]["veryBad"], 0.16);
  ASSERT_EQ(j["games"].size(), 1u);
  const auto& g = j["games"][0];
  ASSERT_EQ(g["moves"].size(), 16u);
  // Indexes count from 0 and turns from 1: index 14 is turn 15, the forced entry, and index 15 is
  // turn 16, the blunder.
  const auto& forced = g["moves"][14];
  EXPECT_EQ(forced["turn"], 15);
  EXPECT_EQ(forced["played"], "bar/23");
  EXPECT_EQ(forced["forced"], true);
  // A forced move had no alternative, so it must carry no mark, however bad the position is.
  EXPECT_TRUE(forced["mark"].is_null());
  const auto& blunder = g["moves"][15];
  EXPECT_EQ(blunder["played"], "13/7 6/1");
  EXPECT_EQ(blunder["mark"], "very bad");
  // A bound and not an exact figure: the loss has to reach the "very bad" threshold checked above,
  // while its precise value may shift with the evaluation.
  EXPECT_GE(blunder["equityLost"].get<double>(), 0.16);
  EXPECT_EQ(blunder["best"][0]["moves"], "8/2* 7/2");
  EXPECT_LE(blunder["best"].size(), 3u);
  ASSERT_EQ(g["sideOneChance"].size(), 16u);
  for (const auto& c : g["sideOneChance"]) EXPECT_TRUE(c.is_number());
  // In total, index 0 is side one (Player1), who made the blunder, and index 1 is side two.
  EXPECT_GE(j["total"][0]["veryBad"].get<int>(), 1);
  EXPECT_TRUE(j["total"][0]["errorRate"].is_number());
  EXPECT_TRUE(j["total"][1]["rating"].is_string());
  EXPECT_TRUE(g["stopped"].is_null());
}

TEST(Analyse, ThePlainReportListsBothSidesMarksAndAChart) {
  const Ran r = analyse(kFixture, false);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The expected text ends before the number, so the test does not depend on the exact loss.
  EXPECT_NE(r.out.find("16) Player1 65: 13/7 6/1  lost "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("very bad  best 8/2* 7/2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("15) Player2 25: bar/23  (forced)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("chance of winning after each turn"), std::string::npos);
  // Of the 16 turns each side has 8; two of Player2's offered no choice, and turn 15 is one of
  // them.
  EXPECT_NE(r.out.find("Player2: 8 moves, 6 with a choice"), std::string::npos) << r.out;
}

// Each case is a different way for a path to be wrong, and each must end in its own reason. Both
// output formats are tried, since a refusal must look the same with --json.
TEST(Analyse, RefusesWhatIsNotAReadableMatchFileInOneLine) {
  TempDir dir("bg-analyse");
  // The length 16 is given because the text holds two zero bytes, at which a plain C string would
  // end. The literal is split after \x7f because the E would otherwise be read as another hex
  // digit.
  writeFile(dir.sub("junk.mat"), std::string("\x7f" "ELF\x01\x02\0\0 Game 1\n", 16));
  writeFile(dir.sub("empty.mat"), "");
  // Opening a FIFO for reading normally blocks until a writer appears, so this case would hang if
  // the file were opened before its type was checked.
  ASSERT_EQ(::mkfifo(dir.sub("pipe.mat").c_str(), 0600), 0);
  {
    writeFile(dir.sub("huge.mat"), "");
    // One byte over the cap, the smallest size that must be refused; growing the file this way
    // avoids writing the content out.
    std::filesystem::resize_file(dir.sub("huge.mat"), app::kMaxMatchFileBytes + 1);
  }
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {"a missing file", dir.sub("none.mat"), "cannot open"},
      {"a folder", dir.path.string(), "folder"},
      {"a FIFO with no writer", dir.sub("pipe.mat"), "not a regular file"},
      {"a device", "/dev/zero", "not a regular file"},
      {"a file over the cap", dir.sub("huge.mat"), "larger than"},
      {"binary junk", dir.sub("junk.mat"), "not a match record"},
      {"an empty file", dir.sub("empty.mat"), "not a match record"},
  };
  for (const Case& c : cases) {
    for (bool json : {false, true}) {
      const Ran r = analyse(c.file, json);
      EXPECT_EQ(r.status, 1) << c.name;
      EXPECT_EQ(r.out, "") << c.name;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
      // The first newline must be the last character, which means exactly one line. The reason
      // check above rules out an empty text, for which both sides would be npos.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line";
    }
  }
}

// An impossible turn ends the review of its own game only: the status stays 0, the turns before it
// are kept, and the other game is reviewed in full.
TEST(Analyse, AHostileRecordIsReviewedUpToItsFirstImpossibleTurn) {
  TempDir dir("bg-analyse");
  // A name with terminal controls, and a second game whose second turn bears off from the
  // opening layout.
  const std::string text =
      std::string(" 0 point match\n\n Game 1\n Ev\x1b[2Jil : 0                     Player2 : 0\n") +
                           "  1) 31: 8/5 6/5                 62: 24/18 13/11\n" +
                           "\n Game 2\n A : 0                     B : 0\n" +
                           "  1) 31: 8/5 6/5                 66: 6/off 6/off 6/off 6/off\n";
  writeFile(dir.sub("hostile.mat"), text);
  const Ran plain = analyse(dir.sub("hostile.mat"), false);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out.find('\x1b'), std::string::npos) << "no terminal control reaches the output";
  EXPECT_NE(plain.out.find("review stopped at turn 2: 6/off is not a legal move"), std::string::npos) << plain.out;
  const Ran json = analyse(dir.sub("hostile.mat"), true);
  ASSERT_EQ(json.status, 0);
  const auto j = nlohmann::json::parse(json.out);
  ASSERT_EQ(j["games"].size(), 2u);
  // Game 1 keeps both its turns. Game 2 keeps only turn 1, because bearing off needs all of a
  // side's checkers in its home board, which is not so in the opening layout.
  EXPECT_TRUE(j["games"][0]["stopped"].is_null());
  EXPECT_EQ(j["games"][0]["moves"].size(), 2u);
  EXPECT_EQ(j["games"][1]["moves"].size(), 1u);
  EXPECT_TRUE(j["games"][1]["stopped"].is_string());
}

}  // namespace

namespace {

// `backgammon records --review FILE`: the same review for a file of the records folder, of the
// person's moves when the game was against the computer and of both sides' in a game of two;
// FILE is only ever a name of the listing.
struct RecordsFolder {
  // Held as a member so that the folder lasts as long as the object whose tests read it.
  TempDir data{"bg-records-review"};
  RecordsFolder() {
    const std::string fixture = testing_support::readFile(kFixture);
    std::string ai = fixture;
    // 12 is the length of "MULTI_PLAYER". If the fixture lost that word, find would give npos and
    // replace would throw, so the setup cannot quietly test the wrong mode.
    ai.replace(ai.find("MULTI_PLAYER"), 12, "AI");
    std::filesystem::create_directories(data.path / "records");
    writeFile(data.path / "records" / "20260101-100000.mat", fixture);
    // The computer record holds the same game twice. Both headings read "Game 1", so asking for
    // game 2 works only if games are counted by their place in the file.
    writeFile(data.path / "records" / "20260102-100000.mat", ai + "\n" + fixture.substr(fixture.find(" Game 1")));
    // A valid match file just outside the records folder, for the refusal test to aim at.
    writeFile(data.path / "elsewhere.mat", fixture);
  }
  Ran review(const app::RecordsOptions& o) {
    std::ostringstream out, err;
    const int status = app::reviewRecord(data.path.string(), o, out, err);
    return {status, out.str(), err.str()};
  }
};

// The options are the file name, the game number (0 for every game) and whether to write JSON. The
// first record is between two people, so both sides are reviewed; in the second, side two is the
// computer and is left out.
TEST(RecordsReview, ReviewsTheChosenSidesOfAListedRecordAsAnalyseDoes) {
  RecordsFolder f;
  struct Case {
    const char* name;
    app::RecordsOptions options;
    std::size_t games;
    bool sideTwo;
  };
  const Case cases[] = {
      {"a game of two people", {"20260101-100000.mat", 0, true}, 1, true},
      {"against the computer, every game", {"20260102-100000.mat", 0, true}, 2, false},
      {"against the computer, the second game", {"20260102-100000.mat", 2, true}, 1, false},
  };
  for (const Case& c : cases) {
    const Ran r = f.review(c.options);
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["file"], c.options.review) << c.name;
    if (c.options.game != 0) {
      EXPECT_EQ(j["games"][0]["number"], c.options.game) << c.name << ": the game keeps its number in the file";
    }
    EXPECT_EQ(j["reviewed"][1], c.sideTwo) << c.name;
    ASSERT_EQ(j["games"].size(), c.games) << c.name;
    for (const auto& g : j["games"]) {
      // Looks through all the moves, so a single move of side two is enough to show that side was
      // reviewed.
      bool sawSideTwo = false;
      for (const auto& m : g["moves"]) sawSideTwo = sawSideTwo || m["side"] == 1;
      EXPECT_EQ(sawSideTwo, c.sideTwo) << c.name;
      // The blunder is turn 16. With both sides listed it sits at index 15; with side one alone it
      // is the last of that side's 8 moves, index 7.
      EXPECT_EQ(g["moves"][c.sideTwo ? 15 : 7]["mark"], "very bad") << c.name << ": the missed close-out";
      EXPECT_EQ(g["sideOneChance"].size(), 16u) << c.name << ": the chart follows both sides";
    }
  }
  // The text, as analyse prints it, names only the sides reviewed.
  const Ran text = f.review({"20260102-100000.mat", 1, false});
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("  Player1: 8 moves"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("  Player2: "), std::string::npos) << text.out;
}

// The same game is reviewed twice, and only the match length in the header differs, so a change in
// the reported equity can come from nothing else.
TEST(Analyse, AMatchIsReviewedInEquityThatCountsGammons) {
  TempDir dir{"bg-analyse-match"};
  std::string text = testing_support::readFile(kFixture);
  // 14 is the length of the text replaced, and the new header is just as long.
  text.replace(text.find(" 0 point match"), 14, " 7 point match");
  writeFile(dir.path / "match.mat", text);
  // Both pairs must have the same type for the list to be deduced, hence the conversion of the
  // path to a string.
  for (const auto& [file, words] : {std::pair{kFixture, "cubeless, single wins only"},
                                    std::pair{(dir.path / "match.mat").string(),
                                              "cubeless money equity, a gammon 2 and a backgammon 3"}}) {
    const Ran r = analyse(file, true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["equity"], words) << file;
  }
}

// The first two names lead to a file that exists and is readable, so their refusal shows that the
// listing decides, not whether the file can be opened. The last case names a listed record of one
// game and asks for its second.
TEST(RecordsReview, RefusesANameTheListingDoesNotGiveAndAGameTheFileDoesNotHold) {
  RecordsFolder f;
  struct Case {
    const char* name;
    app::RecordsOptions options;
    const char* says;
  };
  const Case cases[] = {
      {"a path out of the folder", {"../elsewhere.mat", 0, false}, "no such record"},
      {"an absolute path", {(f.data.path / "elsewhere.mat").string(), 0, false}, "no such record"},
      {"a name not there", {"20991231-000000.mat", 0, false}, "no such record"},
      {"a game past the last", {"20260101-100000.mat", 2, false}, "holds 1 game, not a game 2"},
  };
  for (const Case& c : cases) {
    const Ran r = f.review(c.options);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_TRUE(r.out.empty()) << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    // Counting the newlines keeps each refusal to a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": one line";
  }
}

}  // namespace
