#pragma once
// In the main menu: when the menu starts after the player went from it into play
// (AppController_BackGammon::adsMainMenu), asks for one full-screen advertisement and clears
// the flag. The first main menu after launch shows none.

#include "platform/scene/component.h"

namespace bg {

class MainMenuAds : public eng::Component {
 protected:
  void start() override;
};

}  // namespace bg
