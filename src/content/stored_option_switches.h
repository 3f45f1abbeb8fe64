#pragma once
// The options page's four switches that, unlike the game's four options, are kept in the
// preferences store: the computer's strength (ComputerPlayer, "ComputerStrong"), the two board
// aids (BoardAids) and the rules (RulesOption, "RulesStandard"). When the page is created it
// reads the store and shows each switch as stored; a press flips the choice, stores it and
// changes the switch's look (and the plate's text for the computer, "Computer: casual" or
// "Computer: strong", and the rules, "Rules: simplified" or "Rules: standard").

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
  enum class Choice { StrongComputer, PointNumbers, DieValues, StandardRules };

  eng::ImageRef onSprite, offSprite;
  eng::Button* strongComputer{nullptr};
  eng::TextLabel* computerLabel{nullptr};
  eng::Button* pointNumbers{nullptr};
  eng::Button* dieValues{nullptr};
  eng::Button* standardRules{nullptr};
  eng::TextLabel* rulesLabel{nullptr};

  void Toggle(Choice which);
  static std::string ComputerText(bool strong);
  static std::string RulesText(bool standard);

 protected:
  void awake() override;

 private:
  void ShowLooks();
};

}  // namespace content
