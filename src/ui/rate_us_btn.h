#pragma once
// A rate button outside the rating dialog. At its start it creates "Rated" = 0 when the key is
// absent; Clicked marks the game rated, records "Rate Clicked" and opens the store page
// "market://details?id=" + GameId. Every write of "Rated" is saved at once.

#include <string>

#include "platform/scene/component.h"

namespace bg {

class RateUsBtn : public eng::Component {
 public:
  std::string GameId;

  void Clicked();

 protected:
  void start() override;
};

}  // namespace bg
