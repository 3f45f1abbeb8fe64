#pragma once
// The mode-selection screen until the full menus arrive: two cards, "Against the computer"
// and "Two players"; the chosen one glows and a dashed ring turns around its emblem. Choosing
// a card sets the play mode; Play loads the game; the back key quits.

#include "platform/core/bitmap.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace content {

class ModeSelectStandIn : public eng::Component {
 public:
  // [0] against the computer, [1] two players.
  eng::ImageWidget* cards[2]{nullptr, nullptr};
  eng::Node* rings[2]{nullptr, nullptr};
  eng::ImageRef cardImage, chosenImage;

  void Choose(int card);
  void Play();

 protected:
  void awake() override;
  void update(float dt) override;

 private:
  void show();
  float angle_{0};
};

}  // namespace content
