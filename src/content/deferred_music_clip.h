#pragma once
// Gives the menu music's source its clip one frame late when the clip has not been made yet:
// reading the loop from its file takes time and memory that the first picture of the run
// should not wait for. On the second frame it makes the clip, sets it on the node's source and
// starts it if the music's own start has passed with the sound switch on, which is what that
// start would have done had the clip been there. Once the clip exists every later music node
// gets it at once and this component does nothing.

#include "platform/scene/component.h"

namespace content {

class DeferredMusicClip : public eng::Component {
 protected:
  void update(float dt) override;

 private:
  bool done_{false};
};

}  // namespace content
