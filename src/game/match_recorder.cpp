#include "game/match_recorder.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "game/board_reader.h"
#include "game/rules_option.h"
#include "platform/log/log.h"

namespace bg {

using App = AppController_BackGammon;

void MatchRecorder::ResetStatics() {
  recordsDirectory.clear();
  seedText.clear();
  playerNames[0].clear();
  playerNames[1].clear();
  game_ = {};
  inGame_ = false;
  sessionDice_ = {};
  finished_ = 0;
  file_.clear();
  fileRules_ = Rules::kSimplified;
  written_ = 0;
  started_ = 0;
}

void MatchRecorder::OnRoll(PlayerTurn turn, const std::vector<int>& dice, bool opening) {
  if (opening) {
    game_ = {};
    inGame_ = true;
    ++started_;
  }
  if (!inGame_ || dice.size() < 2) return;
  MatchRecord::Turn t;
  t.side = turn == PlayerTurn::PLAYER_1 ? 0 : 1;
  t.die1 = dice[0];
  t.die2 = dice[1];
  game_.turns.push_back(t);
}

void MatchRecorder::OnMove(bool sideOne, int fromId, int toId, bool toTray, bool hit) {
  if (!inGame_ || game_.turns.empty()) return;
  const int side = sideOne ? 0 : 1;
  MatchRecord::Move m;
  m.from = fromId >= 0 && fromId <= 23 ? BoardReader::OwnPoint(side, fromId) : 25;
  m.to = toTray ? 0 : BoardReader::OwnPoint(side, toId);
  m.hit = hit;
  game_.turns.back().moves.push_back(m);
}

void MatchRecorder::OnWin(bool sideOne) {
  if (!inGame_) return;
  game_.winner = sideOne ? 0 : 1;
  inGame_ = false;
  sessionDice_.Add(game_);
  ++finished_;
  Append(game_);
}

void MatchRecorder::Append(const MatchRecord::Game& game) {
  if (recordsDirectory.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(recordsDirectory, ec);
  if (ec || !fs::is_directory(recordsDirectory)) {
    eng::logInfo("records: cannot use " + recordsDirectory + ": " + ec.message());
    return;
  }
  MatchRecord header;
  const bool ai = App::gamePlayMode == App::PlayMode::AI;
  header.players[0] = !playerNames[0].empty() ? playerNames[0] : ai ? "Player" : "Player1";
  header.players[1] = !playerNames[1].empty() ? playerNames[1] : ai ? "Computer" : "Player2";
  // A file holds games of one set of rules: a change of the rules option starts a new one.
  const bool fresh = file_.empty() || fileRules_ != RulesOption::current;
  if (fresh) {
    // Named at the first game of the run; a second run in the same second gets a suffix.
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string name = (fs::path(recordsDirectory) / (std::string(stamp) + ".mat")).string();
    for (int n = 2; fs::exists(name); ++n)
      name = (fs::path(recordsDirectory) / (std::string(stamp) + "-" + std::to_string(n) + ".mat")).string();
    header.comments = {{"Program", "backgammon-desktop"},
                       {"PlayMode", ToString(App::gamePlayMode)},
                       {"Seed", seedText.empty() ? "none" : seedText},
                       {"Rules", RulesOption::Standard()
                                     ? "standard: both dice when possible, else the larger; a higher die bears off "
                                       "only from the highest point"
                                     : "one die per move; no obligation to use both dice; any higher die bears off"}};
    std::ofstream out(name, std::ios::binary);
    if (!out) {
      eng::logInfo("records: cannot create " + name);
      return;
    }
    out << header.HeaderText();
    file_ = name;
    fileRules_ = RulesOption::current;
    written_ = 0;
  }
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  if (!out) {
    eng::logInfo("records: cannot append to " + file_);
    return;
  }
  out << header.GameText(game, ++written_);
}

}  // namespace bg
