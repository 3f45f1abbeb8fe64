// A creation hook that moves its own node to the survivors must not make the scene's walk of
// creation hooks skip the node after it.

#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

struct Survives : eng::Component {
  void awake() override { node().markSurvivesSceneChange(); }
};

struct Counts : eng::Component {
  int* awakes{nullptr};
  int* starts{nullptr};
  void awake() override { ++*awakes; }
  void start() override { ++*starts; }
};

TEST(SceneBuild, ANodeThatSurvivesFromItsCreationHookLetsTheNextSiblingBeCreatedToo) {
  testing_support::Harness h;
  int awakes = 0, starts = 0;
  h.engine->setScenes({{"S", [&](eng::Scene& s) {
                          s.root().createChild("A").addComponent<Survives>();
                          s.root().createChild("B").addComponent<Survives>();
                          auto& c = s.root().createChild("C").addComponent<Counts>();
                          c.awakes = &awakes;
                          c.starts = &starts;
                        }}});
  h.engine->loadScene(0);
  h.step();
  EXPECT_EQ(awakes, 1);
  EXPECT_EQ(starts, 1);
  EXPECT_NE(h.engine->persistentRoot().findChild("A"), nullptr);
  EXPECT_NE(h.engine->persistentRoot().findChild("B"), nullptr);
}

}  // namespace
