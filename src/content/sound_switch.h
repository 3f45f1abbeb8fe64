#pragma once
// The single sound switch of the game screen: flips AppController_BackGammon::isMusic and keeps
// every view of it (the top panel's speaker, the menu's icon and text) in step, whoever flipped
// it. Turning sound off also silences what is playing on "MySounds".

#include <string>

#include "platform/core/bitmap.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace content {

class SoundSwitch : public eng::Component {
 public:
  eng::ImageWidget* icon{nullptr};
  eng::ImageRef onIcon, offIcon;
  eng::TextLabel* label{nullptr};  // optional
  std::string onText{"Sound: On"}, offText{"Sound: Off"};

  void Toggle();

 protected:
  void awake() override { sync(); }
  void update(float) override { sync(); }

 private:
  void sync();
};

}  // namespace content
