#pragma once
// A world-space scene of hit areas under a camera of 100 pixels a unit on the 1280 x 720 test
// screen, so world (x, y) is screen (640 + 100 x, 360 - 100 y):
//   "Under"  at (0, 0),   2 x 2,     layer 0
//   "Over"   at (0.5, 0), 1 x 1,     layer 1, drawn after (so over) "Under"
//   "Far"    at (3, 0),   0.5 x 0.5, layer 2
//   "Hidden" (inactive) and "Off" (its hit area disabled), 4 x 4 at the origin: never found
// and a Poller on "Probe".

#include "platform/input/hit_area.h"
#include "platform/render/canvas.h"
#include "support/harness.h"
#include "support/scene_probe.h"

namespace testing_support {

struct HitAreaScene {
  Harness h;
  eng::HitArea* under{nullptr};
  eng::HitArea* over{nullptr};
  eng::HitArea* far{nullptr};
  eng::HitArea* hidden{nullptr};
  eng::HitArea* off{nullptr};
  Poller* probe{nullptr};

  HitAreaScene() {
    h.engine->setScenes({{"Areas", [this](eng::Scene& s) {
                            s.root().createChild("Camera").addComponent<eng::Camera>().orthographicSize = 3.6f;
                            under = &area(s, "Under", {0, 0}, {2, 2}, 0);
                            over = &area(s, "Over", {0.5f, 0}, {1, 1}, 1);
                            far = &area(s, "Far", {3, 0}, {0.5f, 0.5f}, 2);
                            hidden = &area(s, "Hidden", {0, 0}, {4, 4}, 0);
                            hidden->node().setActive(false);
                            off = &area(s, "Off", {0, 0}, {4, 4}, 0);
                            off->setEnabled(false);
                            probe = &s.root().createChild("Probe").addComponent<Poller>();
                          }}});
    h.engine->loadScene(0);
    h.step();
  }

  static eng::HitArea& area(eng::Scene& s, const char* name, eng::Vec2 at, eng::Vec2 size, int layer) {
    eng::Node& n = s.root().createChild(name);
    n.setLocalPosition({at.x, at.y, 0});
    auto& a = n.addComponent<eng::HitArea>();
    a.size = size;
    a.layer = layer;
    return a;
  }
  static eng::Vec2 screenOf(eng::Vec2 world) { return {640 + 100 * world.x, 360 - 100 * world.y}; }
  // Runs `fn` from the probe's update in the next frame, after `input` was pushed.
  template <class Input, class Fn>
  void inFrame(Input&& input, Fn&& fn) {
    input(h.engine->input());
    probe->poll = fn;
    h.step();
    probe->poll = nullptr;
  }
};

}  // namespace testing_support
