#pragma once
// The application's real scene table on the headless harness, from a clean start of the run's
// statics and back to one afterwards (the promotions' hook into the back key included), for
// the tests that go through the real screens. Derive a fixture from it or hold one.

#include <string>

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "game/statics.h"
#include "platform/scene/node.h"
#include "support/harness.h"
#include "ui/quit_app.h"

namespace testing_support {

struct RealScenes {
  Harness h;
  RealScenes() {
    bg::resetAllStatics();
    h.engine->setScenes(content::makeSceneTable({}));
  }
  ~RealScenes() {
    bg::QuitAPP::interstitialShowed = nullptr;
    bg::resetAllStatics();
  }
  RealScenes(const RealScenes&) = delete;
  RealScenes& operator=(const RealScenes&) = delete;

  // The node of that name in the live tree (a failure of the test when there is none).
  eng::Node& node(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    if (!n) ADD_FAILURE() << "no node " << name;
    return *n;
  }
};

}  // namespace testing_support
