#include "content/keyboard_play.h"

#include "content/move_hint.h"
#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/game_play_manager_backgammon.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "platform/engine.h"
#include "platform/input/button.h"
#include "platform/input/focusable.h"
#include "platform/input/hit_area.h"
#include "platform/input/keyboard_focus.h"
#include "platform/render/canvas.h"

namespace content {

namespace {

using App = bg::AppController_BackGammon;

void setStop(eng::Node& n, bool on) {
  if (auto* f = n.getComponent<eng::Focusable>()) f->enabled = on;
}

// The control's button when it shows, takes presses and nothing covers its centre.
eng::Button* pressable(eng::Engine& e, eng::Node* control) {
  auto* b = control ? control->getComponent<eng::Button>() : nullptr;
  if (!b || !control->activeInHierarchy() || !b->acceptsPress()) return nullptr;
  const eng::Node* top = e.topmostAt(eng::screenPointOf(*control));
  return top && (top == control || control->isAncestorOf(top)) ? b : nullptr;
}

}  // namespace

void KeyboardPlay::update(float) {
  if (!board || !manager) return;
  const auto& keys = engine().input().keys;
  eng::KeyboardFocus* focus = eng::KeyboardFocus::Instance();
  // The stops matter only while the keyboard is in use: nothing to do for a mouse player.
  if (keys.empty() && !(focus && focus->RingShown())) return;
  const bool computer = App::gamePlayMode == App::PlayMode::AI && manager->GetCurrentPlayerTurn() == App::PlayerTurn::AI;
  const bool selected = App::selectedCheckertoMove.get() != nullptr;
  bool anyPoint = false;
  // Points and trays: stops while highlighted for the selected checker.
  for (std::size_t i = 0; i < board->childCount(); ++i) {
    eng::Node& holder = *board->child(i);
    if (const auto* p = holder.getComponent<bg::Point_Pipes>()) {
      const bool on = p->isPointActivate && !computer;
      anyPoint = anyPoint || on;
      setStop(holder, on);
    }
  }
  // Checkers: stops while they may move and no destination is waiting for the selected one;
  // and the one flying to where it was sent, so that the focus rides with it instead of falling
  // back to the screen's first control (the hint button) until the next movable checker shows.
  for (std::size_t i = 0; i < board->childCount(); ++i) {
    eng::Node& holder = *board->child(i);
    for (std::size_t k = 0; k < holder.childCount(); ++k) {
      eng::Node& n = *holder.child(k);
      if (const auto* c = n.getComponent<bg::Checker>())
        setStop(n, !computer && ((c->isCheckerActivate && !(selected && anyPoint) && !c->isFlying()) ||
                                 c->flag_CanMove_Checkers));
    }
  }

  if (keys.empty()) return;
  eng::Button* roll = pressable(engine(), rollButton);
  eng::Button* done = pressable(engine(), doneButton);
  for (const eng::KeyPress& k : keys) {
    if (k.key == eng::Key::Space || (k.key == eng::Key::Enter && !(focus && focus->Focused()))) {
      if (roll)
        eng::KeyboardFocus::Press(*roll);
      else if (done)
        eng::KeyboardFocus::Press(*done);
    } else if (k.key == eng::Key::Undo) {
      if (eng::Button* undo = pressable(engine(), undoButton)) eng::KeyboardFocus::Press(*undo);
    } else if (k.key == eng::Key::H && hint) {
      hint->Show();
    } else if (k.key == eng::Key::D && doubleButton && doubleButton->activeInHierarchy()) {
      // Like a press: only when nothing covers the control (an open dialog takes it).
      const eng::Node* over = engine().topmostAt(eng::screenPointOf(*doubleButton));
      auto* button = doubleButton->getComponent<eng::Button>();
      if (button && button->acceptsPress() && over && (over == doubleButton || doubleButton->isAncestorOf(over)))
        eng::KeyboardFocus::Press(*button);
    }
  }
}

}  // namespace content
