#pragma once
// The background music player. Its node ("BgMusic") carries the music's looping AudioSource.
//
// Created as menu music (isNotGamePlay false): if a living menu music already plays, this
// newcomer destroys its own node and the music goes on undisturbed; otherwise it becomes the
// instance and its node survives scene changes. Created as game music (isNotGamePlay true): it
// ends the surviving menu music by destroying the node "BgMusic". Either way the screen is set
// to landscape, left side down.
//
// At its start it plays its source when the sound switch (isMusic) is on and stops it
// otherwise: a source reads the switch once, so music stays silent in later scenes while the
// switch is off.

#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace bg {

class BgMusicOnOff : public eng::Component {
 public:
  bool isNotGamePlay{false};

  // The surviving menu music, or null.
  static BgMusicOnOff* Instance() { return instance.get(); }
  static void ResetStatics() { instance.reset(); }

 protected:
  void awake() override;
  void start() override;

 private:
  inline static eng::Weak<BgMusicOnOff> instance{};
};

}  // namespace bg
