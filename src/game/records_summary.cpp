#include "game/records_summary.h"

#include <algorithm>

#include "game/match_recorder.h"

namespace bg {

namespace {

// The folder's match files but the run's own, whose games are counted as they are written.
std::vector<std::string> namesToRead(const std::string& dir) {
  std::vector<std::string> names = RecordsFolder::MatchFileNames(dir);
  for (const std::string& own : MatchRecorder::OwnFiles()) std::erase(names, own);
  return names;
}

}  // namespace

void RecordsSummary::ResetStatics() {
  started_ = false;
  dir_.clear();
  known_.clear();
  pending_.clear();
  file_.reset();
  dice_ = {};
  games_ = 0;
}

void RecordsSummary::Begin() {
  started_ = true;
  dir_ = MatchRecorder::recordsDirectory;
  for (std::string& name : namesToRead(dir_)) {
    known_.insert(name);
    pending_.push_back(std::move(name));
  }
}

void RecordsSummary::Refresh() {
  if (!started_ || dir_ != MatchRecorder::recordsDirectory) return;
  const std::vector<std::string> now = namesToRead(dir_);
  const std::set<std::string> present(now.begin(), now.end());
  for (const std::string& name : known_) {
    if (!present.count(name)) {
      // A file went away: what it added cannot be taken back, so everything is read again.
      ResetStatics();
      return;
    }
  }
  for (const std::string& name : now)
    if (known_.insert(name).second) pending_.push_back(name);
}

bool RecordsSummary::Step(std::size_t bytes) {
  if (started_ && dir_ != MatchRecorder::recordsDirectory) ResetStatics();
  if (!started_) Begin();
  while (bytes > 0 && !Complete()) {
    if (!file_) {
      file_ = std::make_unique<RecordsFolder::File>();
      const std::string name = std::move(pending_.front());
      pending_.pop_front();
      if (!file_->Open(dir_, name)) {
        file_.reset();
        continue;
      }
    }
    // A slice is counted in bytes, not time, so that a replay reads the same in each frame.
    const std::size_t slice = std::min(bytes, std::size_t{64} << 10);
    const bool done = file_->Read(slice);
    bytes -= slice;
    // A text is a record only once its match line has been read: until then its games wait.
    if (file_->Records().IsRecord() || done) {
      const bool record = file_->Records().IsRecord();
      for (const MatchRecord::Game& g : file_->Records().TakeGames()) {
        if (!record) continue;
        dice_.Count(g);
        ++games_;
      }
    }
    if (done) file_.reset();
  }
  return Complete();
}

DiceStatistics RecordsSummary::Dice() {
  DiceStatistics d = dice_;
  for (DiceStatistics::Side& s : d.sides) DiceStatistics::Test(s);
  return d;
}

}  // namespace bg
