#include "content/survivors.h"

#include "content/deferred_music_clip.h"
#include "content/sound/menu_music.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/input/keyboard_focus.h"
#include "platform/log/log.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "ui/bg_music_on_off.h"
#include "ui/scene_fader.h"

namespace content {

namespace {
constexpr float kMusicVolume = 0.55f;  // under the effects, which play at full volume
}

namespace {
eng::AudioClipRef& madeClip() {
  static eng::AudioClipRef clip;
  return clip;
}
}  // namespace

// Read from the file the build renders, once per process (menuMusic() keeps it).
eng::AudioClipRef menuMusicClip() {
  eng::AudioClipRef& clip = madeClip();
  if (!clip) clip = menuMusic();
  return clip;
}

eng::Node& addMenuMusicNode(eng::Node& parent) {
  eng::Node& n = parent.createChild("BgMusic");
  auto& src = n.addComponent<eng::AudioSource>();
  src.loop = true;
  src.volume = kMusicVolume;
  n.addComponent<bg::BgMusicOnOff>().isNotGamePlay = false;
  // Reading and decoding the 40-second loop costs start-up time and memory the first picture
  // should not wait for: the first music of the run gets its clip a frame late, the rest at once.
  if (madeClip())
    src.clip = madeClip();
  else
    n.addComponent<DeferredMusicClip>();
  return n;
}

void ensureSurvivors(eng::Scene& scene) {
  eng::logInfo("scene built: " + scene.name());
  eng::Engine* e = eng::Engine::current();
  if (!bg::BgMusicOnOff::Instance()) addMenuMusicNode(scene.root());

  eng::Node* fader = e ? e->persistentRoot().findChild("ScreenFader") : nullptr;
  // The first scene of the run has nothing to fade from: it shows at once.
  const bool first = !fader;
  if (!fader) {
    fader = &scene.root().createChild("ScreenFader");
    fader->addComponent<eng::Canvas>().sortOrder = 1000;
    auto& overlay = fader->addComponent<eng::ImageWidget>();
    overlay.raycastTarget = false;
    overlay.color = {0, 0, 0, 0};
    fader->addComponent<bg::SceneFader>().overlay = &overlay;
  }
  if (auto* f = fader->getComponent<bg::SceneFader>(); f && !first) f->sceneBuilt();
  // Keyboard play: the focus ring over every screen's controls, kept for the whole run.
  if (!eng::KeyboardFocus::Instance()) {
    eng::Node& focus = scene.root().createChild("KeyboardFocus");
    focus.addComponent<eng::KeyboardFocus>();  // it moves itself among the survivors
  }
}

}  // namespace content
