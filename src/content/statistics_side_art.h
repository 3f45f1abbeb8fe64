#pragma once
// Gives the statistics dialog the checker images of the theme this game was dealt, so each row
// shows the checkers its side actually plays with. Runs at the scene's start, after the theme
// was drawn and before the dialog can be opened.
//   AI mode:           row 1 the computer (side two), row 2 the person (side one)
//   MULTI_PLAYER mode: row 1 side one, row 2 side two

#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace bg {
class StatisTics_Script;
}

namespace content {

class StatisticsSideArt : public eng::Component {
 public:
  bg::StatisTics_Script* stats{nullptr};
  eng::ImageWidget* side1{nullptr};  // the first player's checker image in the top panel
  eng::ImageWidget* side2{nullptr};

 protected:
  void start() override;
};

}  // namespace content
