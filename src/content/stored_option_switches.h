#pragma once
// The options page's three switches that, unlike the game's four options, are kept in the
// preferences store: the computer's strength (ComputerPlayer, "ComputerStrong") and the two
// board aids (BoardAids). When the page is created it reads the store and shows each switch as
// stored; a press flips the choice, stores it and changes the switch's look (and the computer
// plate's text, "Computer: casual" or "Computer: strong").

#include <string>

#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace eng {
class Button;
class TextLabel;
}  // namespace eng

namespace content {

class StoredOptionSwitches : public eng::Component {
 public:
  enum class Choice { StrongComputer, PointNumbers, DieValues };

  eng::ImageRef onSprite, offSprite;
  eng::Button* strongComputer{nullptr};
  eng::TextLabel* computerLabel{nullptr};
  eng::Button* pointNumbers{nullptr};
  eng::Button* dieValues{nullptr};

  void Toggle(Choice which);
  static std::string ComputerText(bool strong);

 protected:
  void awake() override;

 private:
  void ShowLooks();
};

}  // namespace content
