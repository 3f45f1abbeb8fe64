#include "content/review_panel.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/match_recorder.h"
#include "game/rules_option.h"

namespace content {

namespace {

std::string fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace

std::string ReviewPanel::SummaryText(const std::string& name, const bg::GameReview::Side& s) {
  if (s.unforced == 0) return name + ": no move with a choice";
  return name + ": " + fixed(s.ErrorRate(), 1) + " mEq per move, " + bg::GameReview::RatingWord(s.ErrorRate()) +
         "; " + std::to_string(s.veryBad) + " very bad, " + std::to_string(s.bad) + " bad, " +
         std::to_string(s.doubtful) + " doubtful";
}

std::string ReviewPanel::MoveText(const bg::GameReview::Move& m) {
  const auto moves = [](const std::vector<bg::MatchRecord::Move>& v) {
    return v.empty() ? std::string("no move") : bg::MatchRecord::MovesText(v);
  };
  return std::to_string(m.turn + 1) + ") " + std::to_string(m.die1) + std::to_string(m.die2) + ": " +
         moves(m.played) + ", best " + moves(m.best.front().moves) + " (" + bg::GameReview::MarkWord(m.mark) +
         ", " + fixed(m.equityLost, 3) + " lost)";
}

void ReviewPanel::Fill() {
  using App = bg::AppController_BackGammon;
  Fill(bg::MatchRecorder::CurrentGame(), bg::RulesOption::current, App::gamePlayMode == App::PlayMode::MULTI_PLAYER);
}

void ReviewPanel::Fill(const bg::MatchRecord::Game& game, bg::Rules rules, bool multi) {
  bg::MatchRecord record;
  record.games.push_back(game);
  const bool sides[2] = {true, multi};
  const bg::GameReview review = bg::GameReview::Of(record, rules, sides);
  const bg::GameReview::Game& g = review.games.front();
  const char* names[2] = {multi ? "P1" : "Me", "P2"};
  for (int s = 0; s < 2; ++s)
    if (summaries[static_cast<std::size_t>(s)])
      summaries[static_cast<std::size_t>(s)]->text = sides[s] ? SummaryText(names[s], g.sides[s]) : "";

  std::vector<const bg::GameReview::Move*> marked;
  for (const auto& m : g.moves)
    if (m.mark != bg::GameReview::Mark::None) marked.push_back(&m);
  std::stable_sort(marked.begin(), marked.end(), [](auto* a, auto* b) { return a->equityLost > b->equityLost; });
  for (std::size_t i = 0; i < kLines; ++i) {
    if (!lines[i]) continue;
    std::string text;
    if (i < marked.size())
      text = (multi ? std::string(names[marked[i]->side]) + " " : std::string()) + MoveText(*marked[i]);
    else if (i == 0)
      text = "No move marked doubtful or worse.";
    lines[i]->text = text;
  }

  if (!chart) return;
  for (std::size_t i = 0; i < chart->childCount(); ++i) chart->child(i)->destroy();
  const eng::Vec2 size = chart->size();
  const std::size_t n = g.sideOneChance.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float x = n > 1 ? -size.x / 2 + size.x * static_cast<float>(i) / static_cast<float>(n - 1) : 0;
    const float y = -size.y / 2 + size.y * static_cast<float>(g.sideOneChance[i]);
    eng::Node& d = chart->createChild("ChanceDot");
    d.setRect(eng::RectTransform::centered({x, y}, {7, 7}));
    auto& w = d.addComponent<eng::ImageWidget>();
    w.image = dot;
    w.raycastTarget = false;
  }
}

}  // namespace content
