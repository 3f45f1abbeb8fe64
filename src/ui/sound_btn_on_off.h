#pragma once
// The menus' sound button. It sits on the image that shows the button's look: PlaySprite while
// sound is on, PauseSprite while it is off. At its start it finds the music's source (the node
// "BgMusic"); a press flips the one sound switch (isMusic) and stops or starts the music.

#include "platform/core/bitmap.h"
#include "platform/scene/component.h"

namespace eng {
class AudioSource;
}

namespace bg {

class SoundBtn_OnOff : public eng::Component {
 public:
  eng::ImageRef PlaySprite, PauseSprite;
  eng::AudioSource* BgSound{nullptr};  // found at start

  void BackGround_SoundOff();

 protected:
  void start() override;

 private:
  void show(const eng::ImageRef& look);
};

}  // namespace bg
