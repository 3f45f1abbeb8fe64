#include "content/dice_panel.h"

#include <cstdio>

#include "game/match_recorder.h"
#include "game/records_summary.h"
#include "platform/render/graphics.h"

namespace content {

namespace {

void set(eng::TextLabel* l, const std::string& text) {
  if (l && l->text != text) l->text = text;
}

// A count too long for its cell is drawn smaller instead of running into its neighbours: the
// cells are laid out for `fits` characters at their own size.
void setFitted(eng::TextLabel* l, float& baseSize, const std::string& text, std::size_t fits) {
  if (!l) return;
  if (baseSize <= 0) baseSize = l->fontSize;
  const float size = text.size() <= fits ? baseSize : baseSize * 0.95f * static_cast<float>(fits) / static_cast<float>(text.size());
  if (l->fontSize != size) l->fontSize = size;
  set(l, text);
}

}  // namespace

void DicePanel::fillScope(std::size_t scope, const bg::DiceStatistics& stats) {
  for (std::size_t s = 0; s < 2; ++s) {
    const auto& side = stats.sides[s];
    auto& row = cells[scope][s];
    auto& base = baseSizes_[scope][s];
    int doubles = 0;
    for (int v = 1; v <= 6; ++v) doubles += side.doubles[static_cast<std::size_t>(v)];
    for (std::size_t v = 1; v <= 6; ++v) setFitted(row[v - 1], base[v - 1], std::to_string(side.values[v]), kCountFits);
    setFitted(row[6], base[6], std::to_string(doubles), kCountFits);
    setFitted(row[7], base[7], TestText(side.valuesChiSquare, side.valuesPValue), kTestFits);
    setFitted(row[8], base[8], TestText(side.doublesChiSquare, side.doublesPValue), kTestFits);
  }
}


// For example, 4.256 and 0.5134 give "4.26, 0.513".
std::string DicePanel::TestText(double chiSquare, double pValue) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f, %.3f", chiSquare, pValue);
  return buf;
}

std::string DicePanel::ScopeText(const char* what, std::size_t games) {
  return std::string(what) + " (" + std::to_string(games) + (games == 1 ? " game)" : " games)");
}

std::string DicePanel::ReadingText(const char* what, std::size_t games) {
  return std::string(what) + " (reading the records: " + std::to_string(games) + (games == 1 ? " game so far)" : " games so far)");
}

std::string DicePanel::SeedText(const std::string& seed) {
  return seed.empty() ? "Seed of this game: none given (--seed N repeats a game)" : "Seed of this game: " + seed;
}

void DicePanel::Fill() {
  bg::RecordsSummary::Refresh();
  bg::RecordsSummary::Step(bg::RecordsSummary::kOpenSlice);
  Show();
}

void DicePanel::update(float) {
  // While it is open and the folder is still being read, the counts grow a slice per frame
  // (here or in the game screen's own reading) until they are whole.
  if (shownWhole_) return;
  bg::RecordsSummary::Step(bg::RecordsSummary::kOpenSlice);
  Show();
}

void DicePanel::Show() {
  const auto& current = bg::MatchRecorder::CurrentGame();
  // The rolls of the game under way count too (a finished one is already in the files and the
  // run's list), but the titles count only finished games.
  const bool underWay = current.winner < 0 && !current.turns.empty();
  // The folder's other files as read so far, and the games this run wrote to its own.
  bg::DiceStatistics all = bg::RecordsSummary::Dice();
  all.Merge(bg::MatchRecorder::WrittenDice());
  const std::size_t allGames = bg::RecordsSummary::Games() + static_cast<std::size_t>(bg::MatchRecorder::GamesWritten());
  bg::DiceStatistics session = bg::MatchRecorder::SessionDice();
  const std::size_t sessionGames = static_cast<std::size_t>(bg::MatchRecorder::GamesFinished());
  if (underWay) {
    all.Add(current);
    session.Add(current);
  }
  fillScope(0, all);
  fillScope(1, session);
  shownWhole_ = bg::RecordsSummary::Complete();
  set(scopeTitles[0], bg::RecordsSummary::Complete() ? ScopeText("All recorded games", allGames)
                                                     : ReadingText("All recorded games", allGames));
  set(scopeTitles[1], ScopeText("Since the game was started", sessionGames));
  set(seed, SeedText(bg::MatchRecorder::seedText));
}

}  // namespace content
