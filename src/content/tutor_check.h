#pragma once
// The tutor on the game screen (the judging and its words are bg::Tutor's): Done goes through
// Done() here. With the tutor on, once a person's turn waits for Done its judgement is started on
// a worker (a turn changed by Undo is judged again), and the press of Done takes it, waiting for
// it if it is not done yet. A turn that loses more than bg::Tutor::kThreshold opens the dialog
// (`dialog`), naming the move and the better play: Undo there takes the whole turn
// back (the turn's Undo, as often as it has moves) so the roll can be played again, Keep closes
// the dialog and goes on as Done does. Any other turn, and any press with the tutor off, is Done
// itself. The game scene reads the stored option when it starts.

#include <cstddef>
#include <future>
#include <list>
#include <optional>
#include <string>

#include "game/game_review.h"
#include "platform/scene/component.h"

namespace eng {
class TextLabel;
}

namespace bg {
class GamePlayManager_Backgammon;
class UIGamePlay_Controller;
}  // namespace bg

namespace content {

class TutorCheck : public eng::Component {
 public:
  bg::GamePlayManager_Backgammon* manager{nullptr};
  bg::UIGamePlay_Controller* ui{nullptr};
  eng::Node* dialog{nullptr};
  eng::TextLabel* text{nullptr};

  // The press of Done.
  void Done();
  // The dialog's two buttons.
  void Undo();
  void Keep();
  // The dialog is open, naming a move (however it is closed, the tutor follows).
  bool Naming() const;

 protected:
  void awake() override;
  void update(float dt) override;

 private:
  using Judged = std::optional<bg::GameReview::Move>;
  // The turn judged: the game's turns and the moves of the last, as written (a turn taken back
  // and played again to the same count of moves is another).
  struct Key {
    std::size_t turns{0};
    std::string moves;
    bool operator==(const Key&) const = default;
  };
  Key Current() const;
  void Start(const Key& key);
  std::optional<Key> key_;
  std::shared_future<Judged> judged_;
  std::list<std::shared_future<Judged>> retired_;  // judgements no longer wanted, still running
};

}  // namespace content
