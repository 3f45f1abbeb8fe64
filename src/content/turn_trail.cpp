/*
 * Draws the last turn of the recorded game as marks over the board and a line of text. update()
 * reads the record each frame and calls Rebuild() only when the turn count, the move count, the
 * over flag or the shown index differs from what was last drawn. Rebuild() drops the old marks and
 * works from shownTurn_ and over_, so update() has to store both first. ShownTurn() picks the
 * turn, while FromTheBottom() and LineText() prepare its words.
 */
#include "content/turn_trail.h"

#include <cmath>
#include <string>

#include "content/scene_art_extra.h"
#include "game/checker.h"
#include "game/game_play_manager_backgammon.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/point_pipes.h"
#include "platform/log/log.h"

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

// Counts direct children that carry a Checker, so other nodes on a point do not raise the stack; a
// null node counts as empty.
int checkersOn(const eng::Node* n) {
  if (!n) return 0;
  int count = 0;
  for (std::size_t k = 0; k < n->childCount(); ++k)
    if (n->child(k)->getComponent<bg::Checker>()) ++count;
  return count;
}

// Marks lie over the board, so they take no raycasts and leave presses to what is below.
eng::Node& mark(eng::Node& parent, const std::string& name, const eng::ImageRef& img, eng::Vec2 at, eng::Vec2 size) {
  eng::Node& n = parent.createChild(name);
  n.setRect(eng::RectTransform::centered(at, size));
  auto& w = n.addComponent<eng::ImageWidget>();
  w.image = img;
  w.raycastTarget = false;
  return n;
}

}  // namespace

std::string TurnTrail::LineText(const std::string& moves, bool over) {
  if (moves.empty()) return over ? "no move" : "";
  return moves;
}

// Works on its own copy, so the record keeps the mover's numbering. A side two move from 24 to 18
// comes back as 1 to 7, while one entering from the bar at 25 to 20 becomes 25 to 5.
std::vector<bg::MatchRecord::Move> TurnTrail::FromTheBottom(int side, std::vector<bg::MatchRecord::Move> moves) {
  // Side two's own point p is side one's 25 - p; the bar (25) and off (0) read the same.
  if (side != 0)
    for (bg::MatchRecord::Move& m : moves)
      for (int* p : {&m.from, &m.to})
        if (*p >= 1 && *p <= 24) *p = 25 - *p;
  return moves;
}

namespace {
// The last turn that was a roll: a match's cube actions ("Doubles", "Takes") are no turn to show.
int lastRoll(const std::vector<bg::MatchRecord::Turn>& turns) {
  int i = static_cast<int>(turns.size()) - 1;
  while (i >= 0 && turns[static_cast<std::size_t>(i)].cube != bg::MatchRecord::Cube::kNone) --i;
  return i;
}
}  // namespace

int TurnTrail::ShownTurn(const std::vector<bg::MatchRecord::Turn>& turns, bool lastOver) {
  const int last = lastRoll(turns);
  if (last < 0) return -1;
  // With a finished roll at index 0 and a fresh one without moves at 1, the answer is 0 until the
  // first move is played or the turn passes. If only cube actions came before, the fresh roll
  // itself is shown.
  if (turns[static_cast<std::size_t>(last)].moves.empty() && !lastOver && last > 0) {
    const int before = lastRoll({turns.begin(), turns.begin() + last});
    return before >= 0 ? before : last;
  }
  return last;
}

// The count is remembered, not reset: the record counts as this scene's once the number of games
// started has changed.
void TurnTrail::awake() { gameAtStart_ = bg::MatchRecorder::GamesStarted(); }

void TurnTrail::update(float) {
  const bool ours = bg::MatchRecorder::GamesStarted() != gameAtStart_;
  const auto& turns = bg::MatchRecorder::CurrentGame().turns;
  const int rolled = lastRoll(turns);
  if (!ours || rolled < 0) {
    // Rebuild() clears shown_ here, so the clearing happens once and not on each frame.
    if (shown_) Rebuild();
    return;
  }
  const bg::MatchRecord::Turn& t = turns[static_cast<std::size_t>(rolled)];
  // PLAYER_2 and AI both count as side two; without a manager side one is taken to be on turn.
  const int toMove =
      manager && manager->GetCurrentPlayerTurn() != bg::AppController_BackGammon::PlayerTurn::PLAYER_1 ? 1 : 0;
  // The rolled turn is over when the other side is on turn, or when the game has a winner, as the
  // last turn of a game may not hand over.
  const bool over = t.side != toMove || bg::MatchRecorder::CurrentGame().winner >= 0;
  const int shownTurn = ShownTurn(turns, over);
  if (shown_ && turns.size() == turns_ && t.moves.size() == moves_ && over == over_ && shownTurn == shownTurn_) return;
  turns_ = turns.size();
  moves_ = t.moves.size();
  over_ = over;
  shownTurn_ = shownTurn;
  Rebuild();
}

void TurnTrail::Rebuild() {
  eng::Node& overlay = node();
  for (std::size_t i = 0; i < overlay.childCount(); ++i) overlay.child(i)->destroy();
  const bool ours = bg::MatchRecorder::GamesStarted() != gameAtStart_;
  const auto& turns = bg::MatchRecorder::CurrentGame().turns;
  shown_ = ours && lastRoll(turns) >= 0;
  if (!shown_) {
    if (line) line->text.clear();
    if (mover) mover->setActive(false);
    return;
  }
  // The stored index is used only while it fits the record; otherwise the last roll is shown.
  const int index = shownTurn_ >= 0 && shownTurn_ < static_cast<int>(turns.size()) ? shownTurn_ : lastRoll(turns);
  const bg::MatchRecord::Turn& t = turns[static_cast<std::size_t>(index)];
  // An earlier turn than the last is over; the last one is as update() found it.
  const bool over = index + 1 < static_cast<int>(turns.size()) || over_;
  for (std::size_t i = 0; i < t.moves.size(); ++i) {
    const bg::MatchRecord::Move& m = t.moves[i];
    // The end: where the checker sits now; the start: the slot above what is left there.
    const int endSlot = bg::StackSlot(std::max(1, checkersOn(spots.NodeOf(t.side, m.to))));
    const int startSlot = bg::StackSlot(checkersOn(spots.NodeOf(t.side, m.from)) + 1);
    const eng::Vec2 a = spots.SlotOn(overlay, t.side, m.from, startSlot);
    const eng::Vec2 b = spots.SlotOn(overlay, t.side, m.to, endSlot);
    const eng::Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const std::string tag = std::to_string(i + 1);
    // The stripe is centred halfway and turned along the move: from (0, 0) to (30, 40) it is 50
    // long, sits at (15, 20) and turns about 53 degrees. Ends no more than a unit apart get no
    // stripe, only the dot.
    if (len > 1) {
      eng::Node& s = mark(overlay, "Trail" + tag, stripe, (a + b) * 0.5f, {len, kTrailStripe.y});
      s.setLocalRotation(std::atan2(d.y, d.x) * 180.0f / kPi);
    }
    mark(overlay, "TrailEnd" + tag, dot, b, {kTrailDot, kTrailDot});
    if (m.hit) mark(overlay, "HitMark" + tag, hit, b, {kHitMark, kHitMark});
  }
  const std::string moves = LineText(bg::MatchRecord::MovesText(FromTheBottom(t.side, t.moves)), over);
  const eng::TextLabel* who = names[t.side == 0 ? 0 : 1];
  // In a match the plates also carry the score: the line names the side alone.
  const std::string name = !who ? std::string() : bg::MatchPlay::InMatch() ? bg::MatchPlay::PlateName(t.side) : who->text;
  const std::string text = moves.empty() || name.empty() ? moves : name + ": " + moves;
  // Compared before the label is changed, so a rebuild with the same words logs nothing. The log
  // keeps the mover's own numbering, unlike the line on screen.
  if (line && line->text != text && !moves.empty())
    eng::logInfo("last turn: side " + std::to_string(t.side + 1) + " " + LineText(bg::MatchRecord::MovesText(t.moves), over));
  if (line) line->text = text;
  if (mover) {
    mover->setActive(!text.empty());
    const eng::ImageWidget* look = moverLooks[t.side == 0 ? 0 : 1];
    if (auto* img = mover->getComponent<eng::ImageWidget>(); img && look) img->image = look->image;
  }
}

}  // namespace content
