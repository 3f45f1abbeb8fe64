/*
 * Runs a game's review as a future and lays the result out as text lines, chart dots and a small
 * board. Fill resets the panel and starts the review in pending_; update polls it, and Finish
 * takes the result and hands it to Show. Show copies the worst marked moves into listed_, which
 * from then on backs the bands, Listed and ShowMove, so the review itself need not be kept.
 * ShowMove swaps the list for one move's position until ShowList swaps it back.
 */
#include "content/review_panel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "content/board_layout.h"
#include "content/ui_builder.h"
#include "game/app_controller_back_gammon.h"
#include "game/board_reader.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/rules_option.h"
#include "platform/scene/node.h"

namespace content {

namespace {

std::string fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string movesOrNone(const std::vector<bg::MatchRecord::Move>& v) {
  return v.empty() ? std::string("no move") : bg::MatchRecord::MovesText(v);
}

}  // namespace

std::string ReviewPanel::SummaryText(const std::string& name, const bg::GameReview::Side& s) {
  if (s.unforced == 0) return name + ": no move with a choice";
  return name + ": " + fixed(s.ErrorRate(), 1) + " mEq per move, " + bg::GameReview::RatingWord(s.ErrorRate()) +
         "; " + std::to_string(s.veryBad) + " very bad, " + std::to_string(s.bad) + " bad, " +
         std::to_string(s.doubtful) + " doubtful";
}

// The turn is stored from zero and shown from one: turn 6 with dice 3 and 1 starts "7) 31: ".
// Reads best.front(), so m.best must not be empty here.
std::string ReviewPanel::MoveText(const bg::GameReview::Move& m) {
  return std::to_string(m.turn + 1) + ") " + std::to_string(m.die1) + std::to_string(m.die2) + ": " +
         movesOrNone(m.played) + ", best " + movesOrNone(m.best.front().moves) + " (" +
         bg::GameReview::MarkWord(m.mark) + ", " + fixed(m.equityLost, 3) + " lost)";
}

std::array<std::string, 4> ReviewPanel::PositionText(const std::string& name, const bg::GameReview::Move& m) {
  // The lines wrap beside the small board: a no-break space keeps "(win 41.4%)" on one line.
  const std::string win = " (win\u00a0";
  std::string mark = bg::GameReview::MarkWord(m.mark);
  // This arithmetic holds only for a lowercase ASCII first letter; an empty word is skipped, as it
  // has no first character to change.
  if (!mark.empty()) mark[0] = static_cast<char>(mark[0] - 'a' + 'A');
  // The chances are fractions, so 0.414 prints as 41.4%. With no best play at hand, the last line
  // repeats the played move and leaves the percentage out.
  return {"Turn " + std::to_string(m.turn + 1) + ": " + name + " to play " + std::to_string(m.die1) + "-" +
              std::to_string(m.die2),
          "Played: " + movesOrNone(m.played),
          (mark.empty() ? std::string("Lost") : mark + ", lost") + " " + fixed(m.equityLost, 3) + win +
              fixed(100.0 * m.playedChance, 1) + "%)",
          "Best: " + movesOrNone(m.best.empty() ? m.played : m.best.front().moves) +
              (m.best.empty() ? "" : win + fixed(100.0 * m.best.front().winChance, 1) + "%)")};
}

void ReviewPanel::Fill() {
  using App = bg::AppController_BackGammon;
  Fill(bg::MatchRecorder::CurrentGame(), bg::RulesOption::current, App::gamePlayMode == App::PlayMode::MULTI_PLAYER, {},
       bg::MatchPlay::InMatch());
}

void ReviewPanel::Fill(const bg::MatchRecord::Game& game, bg::Rules rules, bool multi, std::array<std::string, 2> names,
                       bool match) {
  if (names[0].empty()) names[0] = multi ? "P1" : "Me";
  if (names[1].empty()) names[1] = "P2";
  // Kept as members because the result may arrive in a later frame, when Show and ShowMove still
  // need the names and sides.
  names_ = names;
  sides_[0] = true;
  sides_[1] = multi;
  // Emptied before ShowList and ShowBands: the bands go by its size, and a press during the review
  // then finds no move to show.
  listed_.clear();
  ShowList();
  for (auto* s : summaries)
    if (s) s->text = "";
  for (std::size_t i = 0; i < kLines; ++i)
    if (lines[i]) lines[i]->text = i == 0 ? "Reviewing the game..." : "";
  if (pressHint) pressHint->text = "";
  ShowBands();
  if (chart)
    for (std::size_t i = 0; i < chart->childCount(); ++i) chart->child(i)->destroy();
  bg::MatchRecord record;
  record.games.push_back(game);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A deferred task never reports ready to the poll in update, so this build calls Finish below,
  // whose get() runs the review on the spot.
  const auto policy = std::launch::deferred;
#else
  const auto policy = std::launch::async;
#endif
  // A review asked for again replaces the one under way (its result is waited for and dropped).
  bg::GameReview::Look look;
  look.gammons = match;
  // The task holds its own copies of the record and settings and touches no member of the panel.
  // Assigning over an unfinished async future blocks until the older task ends, as does destroying
  // it with the panel.
  pending_ = std::async(policy, [record = std::move(record), rules, both = multi, look] {
    const bool sides[2] = {true, both};
    return bg::GameReview::Of(record, rules, sides, look);
  });
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  Finish();
#endif
}

void ReviewPanel::Finish() {
  if (!pending_.valid()) return;
  // get() leaves the future invalid, so Reviewing turns false and update does not take the same
  // result twice.
  const bg::GameReview review = pending_.get();
  Show(review);
}

void ReviewPanel::update(float) {
  if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Finish();
}

void ReviewPanel::Show(const bg::GameReview& review) {
  const bg::GameReview::Game& g = review.games.front();
  const bool multi = sides_[1];
  for (int s = 0; s < 2; ++s)
    if (summaries[static_cast<std::size_t>(s)])
      summaries[static_cast<std::size_t>(s)]->text =
          sides_[s] ? SummaryText(names_[static_cast<std::size_t>(s)], g.sides[s]) : "";

  std::vector<const bg::GameReview::Move*> marked;
  for (const auto& m : g.moves)
    if (m.mark != bg::GameReview::Mark::None) marked.push_back(&m);
  // Largest loss first; the stable sort leaves moves with equal losses in their order in g.moves.
  std::stable_sort(marked.begin(), marked.end(), [](auto* a, auto* b) { return a->equityLost > b->equityLost; });
  listed_.clear();
  for (std::size_t i = 0; i < kLines; ++i) {
    if (!lines[i]) continue;
    std::string text;
    if (i < marked.size()) {
      text = (multi ? names_[static_cast<std::size_t>(marked[i]->side)] + " " : std::string()) + MoveText(*marked[i]);
      // A copy, since marked points into the review, which Finish discards once Show returns.
      listed_.push_back(*marked[i]);
    } else if (i == 0) {
      text = "No move marked doubtful or worse.";
    }
    lines[i]->text = text;
  }
  if (pressHint) pressHint->text = listed_.empty() ? "" : "Press a move to see its position.";
  ShowBands();

  if (!chart) return;
  for (std::size_t i = 0; i < chart->childCount(); ++i) chart->child(i)->destroy();
  const eng::Vec2 size = chart->size();
  const std::size_t n = g.sideOneChance.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Spreads the values over the full width around zero: five on a width of 200 land at -100,
    // -50, 0, 50 and 100. A single value sits in the middle, which also avoids dividing by n - 1 =
    // 0.
    const float x = n > 1 ? -size.x / 2 + size.x * static_cast<float>(i) / static_cast<float>(n - 1) : 0;
    // A chance of 0.5 falls on the middle line; 0.75 on a height of 80 gives -40 + 60 = 20.
    const float y = -size.y / 2 + size.y * static_cast<float>(g.sideOneChance[i]);
    eng::Node& d = chart->createChild("ChanceDot");
    d.setRect(eng::RectTransform::centered({x, y}, {7, 7}));
    auto& w = d.addComponent<eng::ImageWidget>();
    w.image = dot;
    w.raycastTarget = false;
  }
}

void ReviewPanel::ShowBands() {
  for (std::size_t i = 0; i < kLines; ++i)
    if (bands[i]) bands[i]->setActive(i < listed_.size());
}

void ReviewPanel::ShowList() {
  showing_ = -1;
  if (position) position->setActive(false);
  if (list) list->setActive(true);
}

void ReviewPanel::ShowMove(std::size_t i) {
  // Listed returns null for a line without a move, so pressing an empty line changes nothing.
  const bg::GameReview::Move* m = Listed(i);
  if (!m) return;
  showing_ = static_cast<int>(i);
  const auto texts = PositionText(names_[static_cast<std::size_t>(m->side)], *m);
  for (std::size_t k = 0; k < positionLines.size(); ++k)
    if (positionLines[k]) positionLines[k]->text = texts[k];
  DrawBoard(*m);
  if (list) list->setActive(false);
  if (position) position->setActive(true);
}

void ReviewPanel::DrawBoard(const bg::GameReview::Move& m) {
  if (!board) return;
  for (std::size_t i = 0; i < board->childCount(); ++i) board->child(i)->destroy();
  static const BoardLayout L = makeBoardLayout();
  const eng::Vec2 centre = L.frame.center();
  const float checker = L.checkerImageSize * L.checkerScale;
  if (auto* look = board->getComponent<eng::ImageWidget>(); look && gameBoard && gameBoard->image)
    look->image = gameBoard->image;
  std::array<eng::ImageRef, 2> looks = checkerLooks;
  for (std::size_t s = 0; s < 2; ++s)
    if (sideLooks[s] && sideLooks[s]->image) looks[s] = sideLooks[s]->image;
  // One stack: up to five checkers in the slots, a count on the top one beyond that.
  auto stack = [&](int side, int count, auto slotAt) {
    // A count of 0 draws nothing; 7 draws five checkers and writes "7" on the fifth, so slotAt is
    // asked for slots 0 to 4 only.
    for (int k = 0; k < std::min(count, 5); ++k) {
      const eng::Vec2 at = slotAt(k) - centre;
      eng::Node& c = board->createChild("ReviewChecker");
      c.setRect(eng::RectTransform::centered(at, {checker, checker}));
      auto& w = c.addComponent<eng::ImageWidget>();
      w.image = looks[static_cast<std::size_t>(side)];
      w.raycastTarget = false;
      if (k == 4 && count > 5)
        addLabel(c, "Count", std::to_string(count), {0, 0}, {checker, checker}, text_size::kButton, true,
                 side == 0 ? palette::kInk : palette::kCream);
    }
  };
  for (int side = 0; side < 2; ++side) {
    for (int p = 1; p <= 24; ++p) {
      const int id = bg::BoardReader::BoardId(side, p);
      stack(side, m.before.at(side, p), [&](int k) { return L.checkerPosition(id, k); });
    }
    const auto s = static_cast<std::size_t>(side);
    stack(side, m.before.at(side, bg::BoardPosition::kBar), [&](int k) { return L.barNode[s] + L.barSlots[s][static_cast<std::size_t>(k)]; });
    stack(side, m.before.at(side, bg::BoardPosition::kOff), [&](int k) { return L.trayNode[s] + L.traySlots[s][static_cast<std::size_t>(k)]; });
  }
  // The roll, where the dice lie on the game's board.
  const int values[2] = {m.die1, m.die2};
  for (std::size_t d = 0; d < 2; ++d) {
    // Faces are stored from value 1, so a 3 uses index 2; a value outside 1 to 6 or an incomplete
    // set of faces draws no die.
    if (values[d] < 1 || values[d] > 6 || dieFaces.size() < 6) continue;
    eng::Node& die = board->createChild("ReviewDie");
    die.setRect(eng::RectTransform::centered(L.dieCentre[d] - centre, {L.dieSize, L.dieSize}));
    auto& w = die.addComponent<eng::ImageWidget>();
    w.image = dieFaces[static_cast<std::size_t>(values[d] - 1)];
    w.raycastTarget = false;
  }
}

}  // namespace content
