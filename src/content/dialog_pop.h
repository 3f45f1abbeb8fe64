#pragma once
// Makes a dialog appear instead of blinking in: each time its node becomes active the dim
// layer fades in and the panel scales up with a slight overshoot, all within 0.18 s. It can
// also play a short chime on the scene's "MySounds" source when sound is on.

#include <functional>

#include "platform/audio/audio_clip.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace content {

class DialogPop : public eng::Component {
 public:
  eng::Node* panel{nullptr};        // scaled around its pivot
  eng::ImageWidget* dim{nullptr};   // faded to its authored alpha (may be null)
  eng::AudioClipRef chime;          // played on "MySounds" when set and sound is on
  std::function<void()> onOpen;     // fills what the dialog shows, each time it opens
  float duration{0.18f};
  float fromScale{0.82f};

 protected:
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  void applyAt(float t);
  float t_{0};
  float dimAlpha_{1};
};

}  // namespace content
