#pragma once
// The rate button inside the rating dialog. At its start it creates "Rated" = 0 when the key is
// absent; RateUS_Fun marks the game rated, opens the store page
// "market://details?id=" + GameId and closes the dialog. Every write of "Rated" is saved at once.

#include <string>

#include "platform/scene/component.h"

namespace bg {

class RateUs : public eng::Component {
 public:
  eng::Node* dialog{nullptr};
  std::string GameId;

  void RateUS_Fun();

 protected:
  void start() override;
};

}  // namespace bg
