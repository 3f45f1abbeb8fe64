#pragma once
// The dice panel of the in-game menu: for each side, how often each value and each double came
// up, with Pearson's chi-square statistic and its p-value against fair dice (DiceStatistics),
// over all recorded games (the match files of the records folder) and over the games since the
// program was started (MatchRecorder::SessionDice()), both with the game under way; and the
// seed of the current run. The records come from RecordsSummary, read a slice per frame and
// kept for the run, so that the panel opens in one frame whatever the folder holds; while the
// folder is still being read the panel shows the games read so far and says so, and the counts
// grow as it reads. Opening it looks for files that appeared or went away since. A count too
// long for its cell is drawn smaller, never into its neighbour.

#include <array>
#include <string>
#include <vector>

#include "game/dice_statistics.h"
#include "platform/scene/component.h"

namespace eng {
class TextLabel;
}

namespace content {

class DicePanel : public eng::Component {
 public:
  // [scope][side]: scope 0 all recorded games, 1 this session; each row's cells: the six
  // values, the doubles, the values test, the doubles test.
  static constexpr std::size_t kCells = 9;
  std::array<std::array<std::array<eng::TextLabel*, kCells>, 2>, 2> cells{};
  std::array<eng::TextLabel*, 2> scopeTitles{};
  eng::TextLabel* seed{nullptr};

  // Reads the records (a slice) and writes every cell.
  void Fill();
  void update(float dt) override;

  // "3.21, 0.672": the statistic and its p-value
  static std::string TestText(double chiSquare, double pValue);
  static std::string ScopeText(const char* what, std::size_t games);
  static std::string ReadingText(const char* what, std::size_t games);
  static std::string SeedText(const std::string& seed);

  // The longest texts the cells are laid out for at their own size.
  static constexpr std::size_t kCountFits = 5;   // "99999"
  static constexpr std::size_t kTestFits = 14;   // "1234.56, 0.000"

 private:
  void Show();
  void fillScope(std::size_t scope, const bg::DiceStatistics& stats);
  std::array<std::array<std::array<float, kCells>, 2>, 2> baseSizes_{};
  bool shownWhole_{true};  // the counts shown are those of the whole folder
};

}  // namespace content
