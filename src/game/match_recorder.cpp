#include "game/match_recorder.h"

#include <unistd.h>

#include <ctime>
#include <exception>

#include "game/board_reader.h"
#include "game/match_play.h"
#include "game/rules_option.h"
#include "game/records_summary.h"
#include "platform/log/log.h"
#include "platform/runtime/private_files.h"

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
  CloseFile();
  file_.clear();
  ownFiles_.clear();
  fileRules_ = Rules::kSimplified;
  inFile_ = 0;
  written_ = 0;
  writeFailures_ = 0;
  fileLength_ = 0;
  fileMatch_ = 0;
  writtenDice_ = {};
  RecordsSummary::ResetStatics();
  started_ = 0;
}

void MatchRecorder::OnRoll(PlayerTurn turn, const std::vector<int>& dice, bool opening) {
  if (opening) {
    game_ = {};
    game_.score[0] = MatchPlay::state.score[0];
    game_.score[1] = MatchPlay::state.score[1];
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
  // Both bar entry positions, -1 and 24, fall outside 0..23 and become 25.
  m.from = fromId >= 0 && fromId <= 23 ? BoardReader::OwnPoint(side, fromId) : 25;
  m.to = toTray ? 0 : BoardReader::OwnPoint(side, toId);
  m.hit = hit;
  game_.turns.back().moves.push_back(m);
}

void MatchRecorder::OnResume() { inGame_ = false; }

void MatchRecorder::TakeBackMovesTo(std::size_t count) {
  if (!inGame_ || game_.turns.empty()) return;
  auto& moves = game_.turns.back().moves;
  if (moves.size() > count) moves.resize(count);
}

void MatchRecorder::OnCube(bool sideOne, MatchRecord::Cube action, int value) {
  if (!inGame_) return;
  MatchRecord::Turn t;
  t.side = sideOne ? 0 : 1;
  t.cube = action;
  t.cubeValue = value;
  game_.turns.push_back(std::move(t));
}

void MatchRecorder::OnWin(bool sideOne, int points) {
  if (!inGame_) return;
  game_.winner = sideOne ? 0 : 1;
  game_.points = points;
  inGame_ = false;
  sessionDice_.Add(game_);
  ++finished_;
  // A record that cannot be written costs the record, never the game: nothing may escape into
  // the frame that ends it (the win is counted after this call).
  try {
    Append(game_);
  } catch (const std::exception& e) {
    ++writeFailures_;
    eng::logWarn(std::string("records: this game is not recorded: ") + e.what());
  }
}

namespace {

std::string fileStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return stamp;
}

}  // namespace

void MatchRecorder::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void MatchRecorder::Append(const MatchRecord::Game& game) {
  if (recordsDirectory.empty()) return;
  MatchRecord header;
  const bool ai = App::gamePlayMode == App::PlayMode::AI;
  header.players[0] = !playerNames[0].empty() ? playerNames[0] : ai ? "Player" : "Player1";
  header.players[1] = !playerNames[1].empty() ? playerNames[1] : ai ? "Computer" : "Player2";
  // A file holds games of one set of rules: a change of the rules option starts a new one. It
  // holds one match, or a session of single games.
  header.matchLength = MatchPlay::state.length;
  const bool newMatch = MatchPlay::InMatch() && fileMatch_ != MatchPlay::matchesBegun;
  if (fd_ >= 0 && (fileRules_ != RulesOption::current || fileLength_ != header.matchLength || newMatch)) CloseFile();
  if (fd_ < 0) {
    // Named at its first game; a name already taken in any form (a file, a link, a loop) gets
    // the next suffix. The file is created inside the folder as it is, never through a link, and
    // private to the player.
    std::string why;
    const int dir = eng::openPrivateFolder(recordsDirectory, why);
    if (dir < 0) {
      eng::logWarn("records: cannot use " + recordsDirectory + ": " + why + "; this game is not recorded");
      return;
    }
    const std::string stamp = fileStamp();
    std::string name;
    bool taken = true;
    int fd = -1;
    for (int n = 1; n <= 1000 && taken; ++n) {
      name = stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".mat";
      fd = eng::createPrivateFileAt(dir, name, why, taken);
    }
    if (fd < 0) {
      ::close(dir);
      if (!taken) ++writeFailures_;
      eng::logWarn("records: cannot create a match file in " + recordsDirectory + ": " + why + "; this game is not recorded");
      return;
    }
    header.comments = {{"Program", "backgammon-desktop"},
                       {"PlayMode", ToString(App::gamePlayMode)},
                       {"Seed", seedText.empty() ? "none" : seedText},
                       {"Rules", RulesOption::Standard()
                                     ? "standard: both dice when possible, else the larger; a higher die bears off "
                                       "only from the highest point"
                                     : "one die per move; no obligation to use both dice; any higher die bears off"}};
    const std::string path = recordsDirectory + "/" + name;
    if (std::string failed = eng::writeAll(fd, header.HeaderText()); !failed.empty()) {
      // A file without its header is no record: it goes, and the next game tries again.
      ::close(fd);
      ::unlinkat(dir, name.c_str(), 0);
      ::close(dir);
      ++writeFailures_;
      eng::logWarn("records: cannot write " + path + ": " + failed + "; this game is not recorded");
      return;
    }
    ::close(dir);
    fd_ = fd;
    file_ = path;
    ownFiles_.push_back(name);
    fileRules_ = RulesOption::current;
    fileLength_ = header.matchLength;
    fileMatch_ = MatchPlay::matchesBegun;
    inFile_ = 0;
  }
  const off_t before = ::lseek(fd_, 0, SEEK_END);
  const std::string text = header.GameText(game, inFile_ + 1);
  if (std::string failed = eng::writeAll(fd_, text); !failed.empty()) {
    // Half a game would make the rest of the file unreadable: cut it off again.
    if (before >= 0 && ::ftruncate(fd_, before) != 0) {}
    ++writeFailures_;
    eng::logWarn("records: cannot write " + file_ + ": " + failed + "; this game is not recorded");
    return;
  }
  ++inFile_;
  ++written_;
  writtenDice_.Add(game);
}

}  // namespace bg
