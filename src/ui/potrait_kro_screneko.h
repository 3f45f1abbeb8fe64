#pragma once
// The start-up component of a screen. Each time its node becomes active, in this order:
//   1. with isConsent: consent given ("Accepted" nonzero) hides the consent prompt and shows
//      what comes after it; otherwise the prompt is shown;
//   2. the screen sleep setting: never sleep with sleepTime_On, else the system setting;
//   3. 60 frames per second;
//   4. the main camera's aspect becomes a / b for (a, b) = AspectRatio::GetAspectRatio of the
//      screen's size.

#include "platform/scene/component.h"

namespace bg {

class PotraitKroScreneko : public eng::Component {
 public:
  bool isConsent{false};
  eng::Node* consentObj{nullptr};
  eng::Node* consentNext{nullptr};
  bool sleepTime_On{false};

 protected:
  void onEnable() override;
};

}  // namespace bg
