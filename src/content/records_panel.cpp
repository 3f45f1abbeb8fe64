/*
 * Lists recorded games page by page and opens the chosen one for review. Fill loads entries_
 * through Read and returns to the first page; Earlier and Later move page_ and redraw through
 * ShowPage. Row i of a page stands for entry page_ * kRows + i, and ShowPage and Press must agree
 * on that so that a press opens the game its line shows.
 */
#include "content/records_panel.h"

#include <algorithm>

#include "content/review_panel.h"
#include "game/game_review.h"
#include "game/match_recorder.h"
#include "game/records_folder.h"
#include "platform/log/log.h"
#include "platform/render/graphics.h"
#include "platform/scene/node.h"
#include "ui/ui_game_play_controller.h"

namespace content {

std::vector<RecordsPanel::Entry> RecordsPanel::Read(const std::string& dir, std::size_t most) {
  std::vector<Entry> out;
  std::vector<std::string> names = bg::RecordsFolder::MatchFileNames(dir);
  std::reverse(names.begin(), names.end());
  for (const std::string& name : names) {
    if (out.size() >= most) break;
    bg::RecordsFolder::File file;
    if (!file.Open(dir, name)) continue;
    std::vector<bg::MatchRecord::Game> games;
    auto take = [&] {
      for (auto& g : file.Records().TakeGames()) games.push_back(std::move(g));
    };
    while (!file.Read(std::size_t{1} << 20)) take();
    // The loop ends when Read returns true, without a take for that step, so the games it
    // completed are collected here.
    take();
    if (!file.Records().IsRecord()) continue;
    const bg::MatchRecord& header = file.Records().Header();
    const bg::Rules rules = bg::GameReview::RulesOf(header);
    const bool two = header.Comment("PlayMode") == "MULTI_PLAYER";
    // Names come from a file anyone could have written: no control character reaches the screen.
    const std::array<std::string, 2> players = {eng::escapeControlCharacters(header.players[0]),
                                                eng::escapeControlCharacters(header.players[1])};
    // Last game first: with three games g runs 2, 1, 0 and the numbers stored are 3, 2, 1. The
    // test comes before the decrement, so an empty list never indexes the vector.
    for (std::size_t g = games.size(); g-- > 0 && out.size() < most;)
      out.push_back({name, static_cast<int>(g) + 1, std::move(games[g]), rules, two,
                     bg::GameReview::CountsGammons(header), players});
  }
  return out;
}

std::string RecordsPanel::RowText(const Entry& e) {
  std::string s = eng::escapeControlCharacters(e.file) + ", game " + std::to_string(e.number) + ": " + e.players[0] +
                  " - " + e.players[1];
  if (e.game.winner == 0 || e.game.winner == 1) s += ", won by " + e.players[static_cast<std::size_t>(e.game.winner)];
  return s;
}

void RecordsPanel::Fill() {
  entries_ = Read(folder.empty() ? bg::MatchRecorder::recordsDirectory : folder, kMaxGames);
  page_ = 0;
  ShowPage();
}

void RecordsPanel::ShowPage() {
  for (std::size_t i = 0; i < kRows; ++i) {
    if (!rows[i]) continue;
    const std::size_t k = page_ * kRows + i;
    rows[i]->text = k < entries_.size() ? RowText(entries_[k]) : (k == 0 ? "No game recorded yet." : "");
  }
  for (std::size_t i = 0; i < kRows; ++i)
    if (bands[i]) bands[i]->setActive(page_ * kRows + i < entries_.size());
  if (page) {
    // Rounds up: 17 games need (17 + 7) / 8 = 3 pages, and an empty list still counts as one.
    const std::size_t pages = std::max<std::size_t>(1, (entries_.size() + kRows - 1) / kRows);
    page->text = "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages) + ", newest first";
  }
}

void RecordsPanel::Earlier() {
  // With 16 games page_ stops at 1, since 2 * 8 is not below 16, so no empty page is reached.
  if ((page_ + 1) * kRows < entries_.size()) ++page_;
  ShowPage();
}

void RecordsPanel::Later() {
  if (page_ > 0) --page_;
  ShowPage();
}

void RecordsPanel::Press(std::size_t i) {
  const std::size_t k = page_ * kRows + i;
  if (i >= kRows || k >= entries_.size() || !review) return;
  const Entry& e = entries_[k];
  eng::logInfo("records: reviewing game " + std::to_string(e.number) + " of " + eng::escapeControlCharacters(e.file));
  // Filled before the dialog opens. Against the computer only the first name is passed and the
  // second is left blank.
  review->Fill(e.game, e.rules, e.twoPeople, e.twoPeople ? e.players : std::array<std::string, 2>{e.players[0], ""},
               e.match);
  if (ui && reviewDialog) ui->OpenDB(reviewDialog);
}

}  // namespace content
