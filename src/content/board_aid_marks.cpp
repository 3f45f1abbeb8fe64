#include "content/board_aid_marks.h"

#include <string>

#include "game/board_reader.h"
#include "game/game_play_manager_backgammon.h"
#include "game/point_pipes.h"
#include "platform/engine.h"
#include "ui/board_aids.h"

namespace content {

namespace {
// The label may sit on the node itself or on its first child, as it does for the badges.
void setText(eng::Node* n, const std::string& text) {
  if (!n) return;
  auto* l = n->getComponent<eng::TextLabel>();
  if (!l && n->childCount() > 0) l = n->child(0)->getComponent<eng::TextLabel>();
  if (l && l->text != text) l->text = text;
}
void show(eng::Node* n, bool on) {
  if (n && n->activeSelf() != on) n->setActive(on);
}
}  // namespace

void BoardAidMarks::awake() { bg::BoardAids::Load(engine().prefs()); }

void BoardAidMarks::update(float) {
  // Both off (the default): hidden once, then nothing to do each frame.
  if (!bg::BoardAids::pointNumbers && !bg::BoardAids::dieValues) {
    if (hidden_) return;
    hidden_ = true;
  } else {
    hidden_ = false;
  }
  const bool numbersOn = bg::BoardAids::pointNumbers;
  // Counted from the side at the bottom (side one, the person against the computer) whoever is
  // to move: numbers that changed with the turn would make every move line and hint ambiguous.
  const int side = 0;
  for (int id = 0; id < 24; ++id) {
    eng::Node* n = numbers[static_cast<std::size_t>(id)];
    show(n, numbersOn);
    if (numbersOn) setText(n, std::to_string(bg::BoardReader::OwnPoint(side, id)));
  }
  const bool diceOn = bg::BoardAids::dieValues;
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    eng::Node* d = destinations[i];
    const auto* p = d ? d->getComponent<bg::Point_Pipes>() : nullptr;
    const auto* img = d ? d->getComponent<eng::ImageWidget>() : nullptr;
    // Only on a marker the player can see (legal moves may be shown invisibly).
    const bool marked = p && p->isPointActivate && img && img->enabled() && img->color.a > 0;
    show(badges[i], diceOn && marked);
    if (diceOn && marked) setText(badges[i], std::to_string(p->diceIndexID));
  }
}

}  // namespace content
