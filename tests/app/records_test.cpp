// Game records of whole seeded games played through the real scenes and controls: the match
// file the game appends reads back to the same dice and moves, every move is legal under this
// game's rules from the opening layout, and the winner is the side that bore off fifteen. Also
// the strong player on both sides of autoplay, which must repeat itself for the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/temp_files.h"
#include "app/autoplay.h"
#include "app/records_list.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/computer_player.h"
#include "game/dice_statistics.h"
#include "game/match_record.h"
#include "game/match_recorder.h"
#include "game/move_generator.h"
#include "game/rules_option.h"
#include "game/statics.h"
#include "support/harness.h"

namespace {

using testing_support::TempDir;
using testing_support::readFile;

using App = bg::AppController_BackGammon;

struct Played {
  std::string lines;
  bool failed{false};
  std::string failure;
};

// Plays `games` AI-mode games; the strong flags say who plays strong (side one, the computer).
Played play(testing_support::Harness& h, int games, std::uint64_t seed, bool strongOne, bool strongTwo,
         const std::string& recordsDir, std::optional<bg::Rules> rules = std::nullopt) {
  bg::resetAllStatics();
  App::gamePlayMode = App::PlayMode::AI;
  bg::ComputerPlayer::forced = strongTwo;
  bg::RulesOption::forced = rules;
  bg::MatchRecorder::recordsDirectory = recordsDir;
  bg::MatchRecorder::seedText = std::to_string(seed);
  h.random.seed(seed);
  h.engine->setScenes(content::makeSceneTable({}));
  h.engine->loadScene(content::firstSceneIndex());
  std::ostringstream out;
  app::Autoplay player(games, seed, out);
  player.setStrong(strongOne, strongTwo);
  for (int frame = 0; frame < 400000 && !player.finished(); ++frame) {
    h.engine->step(0.25f);
    player.afterFrame(*h.engine);
  }
  return {out.str(), player.failed(), player.failure()};
}

// Replays a recorded game from the opening layout; fails the test at the first move the rules
// do not allow (under the standard rules also at a turn that stops while a value could still
// be played). Returns the final position.
bg::BoardPosition replay(const bg::MatchRecord::Game& g, bg::Rules rules = bg::Rules::kSimplified) {
  using bg::MoveGenerator;
  bg::BoardPosition b = bg::BoardPosition::Opening();
  for (std::size_t t = 0; t < g.turns.size(); ++t) {
    const auto& turn = g.turns[t];
    MoveGenerator::Dice dice = turn.die1 == turn.die2 && t > 0 ? MoveGenerator::Dice::Of({turn.die1, turn.die1, turn.die1, turn.die1})
                                                                : MoveGenerator::Dice::Of({turn.die1, turn.die2});
    for (const auto& m : turn.moves) {
      const auto legal = MoveGenerator::LegalMoves(b, turn.side, dice, rules);
      const auto it = std::find_if(legal.begin(), legal.end(),
                                   [&](const MoveGenerator::Move& l) { return l.from == m.from && l.to == m.to; });
      if (it == legal.end()) {
        ADD_FAILURE() << "turn " << t + 1 << ": " << m.from << "/" << m.to << " is not legal in " << b.ToText();
        return b;
      }
      EXPECT_EQ(it->hit, m.hit) << "turn " << t + 1;
      MoveGenerator::Apply(b, turn.side, *it);
      dice = dice.without(it->die);
    }
    const bool won = b.at(turn.side, bg::BoardPosition::kOff) == 15;
    if (rules == bg::Rules::kStandard && !won && t > 0) {
      EXPECT_TRUE(MoveGenerator::LegalMoves(b, turn.side, dice, rules).empty())
          << "turn " << t + 1 << " left a value that could be played in " << b.ToText();
    }
  }
  return b;
}

TEST(Records, StandardRulesGamesHoldOnlyMaximalPlaysAndSaySo) {
  TempDir dir;
  testing_support::Harness h(false);
  const Played r = play(h, 3, 4, true, false, (dir.path / "records").string(), bg::Rules::kStandard);
  ASSERT_FALSE(r.failed) << r.failure;
  const auto record = bg::MatchRecord::Parse(readFile(bg::MatchRecorder::CurrentFile()));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Comment("Rules").rfind("standard", 0), 0u) << record->Comment("Rules");
  ASSERT_EQ(record->games.size(), 3u);
  for (std::size_t g = 0; g < 3; ++g) {
    SCOPED_TRACE("game " + std::to_string(g + 1));
    const bg::BoardPosition end = replay(record->games[g], bg::Rules::kStandard);
    EXPECT_EQ(end.at(record->games[g].winner, bg::BoardPosition::kOff), 15);
  }
}

TEST(Records, ASeededGameIsWrittenAndReadBackToTheSameDiceAndMoves) {
  TempDir dir;
  testing_support::Harness h(false);
  const Played r = play(h, 2, 9, true, false, (dir.path / "records").string());
  ASSERT_FALSE(r.failed) << r.failure;
  ASSERT_EQ(bg::MatchRecorder::GamesFinished(), 2);
  const std::string file = bg::MatchRecorder::CurrentFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(std::filesystem::path(file).parent_path(), dir.path / "records");

  const auto record = bg::MatchRecord::Parse(readFile(file));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Comment("Seed"), "9");
  EXPECT_EQ(record->Comment("PlayMode"), "AI");
  EXPECT_EQ(record->players[0], "Player");
  EXPECT_EQ(record->players[1], "Computer");
  ASSERT_EQ(record->games.size(), 2u);
  // The last game as the recorder kept it; every game's dice as the run counted them.
  EXPECT_EQ(record->games[1], bg::MatchRecorder::CurrentGame());
  for (std::size_t g = 0; g < 2; ++g) {
    SCOPED_TRACE("game " + std::to_string(g + 1));
    const bg::BoardPosition end = replay(record->games[g]);
    ASSERT_TRUE(record->games[g].winner == 0 || record->games[g].winner == 1);
    EXPECT_EQ(end.at(record->games[g].winner, bg::BoardPosition::kOff), 15);
  }
  // The game's winners as autoplay saw them.
  EXPECT_EQ(r.lines.find("\"winner\":\"PLAYER_1\"") != std::string::npos, record->games[0].winner == 0 || record->games[1].winner == 0);

  std::ostringstream listing;
  EXPECT_EQ(app::printRecords(dir.path.string(), listing), 0);
  EXPECT_NE(listing.str().find(std::filesystem::path(file).filename().string() + ": 2 games, Player "), std::string::npos)
      << listing.str();
  // The dice of the run: every roll after the opening is counted once per side that rolled it,
  // the same counts as the file's games give.
  const bg::DiceStatistics& stats = bg::MatchRecorder::SessionDice();
  const bg::DiceStatistics fromFile = bg::DiceStatistics::Of(record->games);
  std::size_t rolls = 0;
  for (const auto& g : record->games) rolls += g.turns.size() - 1;
  EXPECT_EQ(static_cast<std::size_t>(stats.sides[0].rolls + stats.sides[1].rolls), rolls);
  for (std::size_t side = 0; side < 2; ++side) {
    EXPECT_EQ(stats.sides[side].values, fromFile.sides[side].values) << "side " << side;
    EXPECT_EQ(stats.sides[side].doubles, fromFile.sides[side].doubles) << "side " << side;
    EXPECT_DOUBLE_EQ(stats.sides[side].valuesChiSquare, fromFile.sides[side].valuesChiSquare) << "side " << side;
  }
}

TEST(Records, NothingIsWrittenWithoutAUsableDirectory) {
  TempDir dir;
  const auto blocker = dir.path / "file";
  std::ofstream(blocker) << "x";
  testing_support::Harness h(false);
  const Played r = play(h, 1, 3, false, false, (blocker / "records").string());
  ASSERT_FALSE(r.failed) << r.failure;
  EXPECT_EQ(bg::MatchRecorder::GamesFinished(), 1) << "the game still ends normally";
  EXPECT_TRUE(bg::MatchRecorder::CurrentFile().empty());
  bg::resetAllStatics();
  testing_support::Harness h2(false);
  ASSERT_FALSE(play(h2, 1, 3, false, false, "").failed);
  EXPECT_TRUE(bg::MatchRecorder::CurrentFile().empty());
}

TEST(StrongAutoplay, StrongAgainstStrongRepeatsItselfForTheSameSeed) {
  testing_support::Harness a(false), b(false);
  const Played first = play(a, 2, 4, true, true, "");
  const Played second = play(b, 2, 4, true, true, "");
  ASSERT_FALSE(first.failed) << first.failure;
  EXPECT_EQ(first.lines, second.lines);
}

}  // namespace
