#pragma once
// The dice of every game in the records folder (MatchRecorder::recordsDirectory), for the dice
// panel: read a slice at a time (Step) so that no frame waits for a large folder, and kept for
// the run, so that the panel opens in one frame whatever the folder holds. Only the counts are
// kept, never the games.
//
// The files are those the folder holds when reading begins, in name order, except the run's own
// files: their games are counted as they are written (MatchRecorder::WrittenDice()). A change of
// the folder setting starts over. Reading follows RecordsFolder's rules (regular files only, at
// most RecordsFolder::kMaxFileBytes each).

#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "game/dice_statistics.h"
#include "game/records_folder.h"

namespace bg {

class RecordsSummary {
 public:
  // What a frame may read when the panel is not asking: a few milliseconds at most.
  static constexpr std::size_t kBackgroundSlice = std::size_t{32} << 10;
  // What a frame may read while the panel shows the counts growing.
  static constexpr std::size_t kOpenSlice = std::size_t{128} << 10;

  // Reads up to `bytes` more. True once every file has been read.
  static bool Step(std::size_t bytes);
  // Looks at the folder again: files that appeared since are read too, and a file that went
  // away starts the count over. A listing, no reading: for when the panel opens.
  static void Refresh();
  static bool Complete() { return started_ && pending_.empty() && !file_; }
  // The dice of the games read so far; the tests against fair dice are computed for them.
  static DiceStatistics Dice();
  static std::size_t Games() { return games_; }
  static void ResetStatics();

 private:
  inline static bool started_{false};
  inline static std::string dir_{};
  static void Begin();
  inline static std::set<std::string> known_{};      // every name taken up or waiting
  inline static std::deque<std::string> pending_{};  // waiting, in name order
  inline static std::unique_ptr<RecordsFolder::File> file_{};
  inline static DiceStatistics dice_{};
  inline static std::size_t games_{0};
};

}  // namespace bg
