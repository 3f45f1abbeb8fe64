#include "content/dice_panel.h"

#include <cstdio>

#include "game/match_recorder.h"
#include "game/records_folder.h"
#include "platform/render/graphics.h"

namespace content {

namespace {

void set(eng::TextLabel* l, const std::string& text) {
  if (l && l->text != text) l->text = text;
}

void fillScope(const std::array<std::array<eng::TextLabel*, DicePanel::kCells>, 2>& rows,
               const bg::DiceStatistics& stats) {
  for (std::size_t s = 0; s < 2; ++s) {
    const auto& side = stats.sides[s];
    int doubles = 0;
    for (int v = 1; v <= 6; ++v) doubles += side.doubles[static_cast<std::size_t>(v)];
    for (int v = 1; v <= 6; ++v) set(rows[s][static_cast<std::size_t>(v - 1)], std::to_string(side.values[static_cast<std::size_t>(v)]));
    set(rows[s][6], std::to_string(doubles));
    set(rows[s][7], DicePanel::TestText(side.valuesChiSquare, side.valuesPValue));
    set(rows[s][8], DicePanel::TestText(side.doublesChiSquare, side.doublesPValue));
  }
}

}  // namespace

std::string DicePanel::TestText(double chiSquare, double pValue) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f, %.3f", chiSquare, pValue);
  return buf;
}

std::string DicePanel::ScopeText(const char* what, std::size_t games) {
  return std::string(what) + " (" + std::to_string(games) + (games == 1 ? " game)" : " games)");
}

std::string DicePanel::SeedText(const std::string& seed) {
  return seed.empty() ? "Seed of this game: none given (--seed N repeats a game)" : "Seed of this game: " + seed;
}

void DicePanel::Fill() {
  const auto& current = bg::MatchRecorder::CurrentGame();
  // The rolls of the game under way count too (a finished one is already in the files and the
  // run's list), but the titles count only finished games.
  const bool underWay = current.winner < 0 && !current.turns.empty();
  std::vector<bg::MatchRecord::Game> all = bg::RecordsFolder::ReadAll(bg::MatchRecorder::recordsDirectory);
  const std::size_t recordedGames = all.size();
  bg::DiceStatistics session = bg::MatchRecorder::SessionDice();
  const std::size_t sessionGames = static_cast<std::size_t>(bg::MatchRecorder::GamesFinished());
  if (underWay) {
    all.push_back(current);
    session.Add(current);
  }
  fillScope(cells[0], bg::DiceStatistics::Of(all));
  fillScope(cells[1], session);
  set(scopeTitles[0], ScopeText("All recorded games", recordedGames));
  set(scopeTitles[1], ScopeText("Since the game was started", sessionGames));
  set(seed, SeedText(bg::MatchRecorder::seedText));
}

}  // namespace content
