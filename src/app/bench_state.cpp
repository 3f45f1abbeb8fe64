/*
 * Holds a run in one of five named states for measuring. The switch checks the name while the
 * command line is parsed and picks the play mode and starting scene; BenchState then acts after
 * each frame. For flight it hands the frame to a scripted player, for hidden it hides the window
 * once, for pulse it presses the roll button when one is showing, and roll and ring need no
 * action.
 */
#include "app/bench_state.h"

#include <CLI/CLI.hpp>

#include "app/application.h"
#include "app/autoplay.h"
#include "game/roll_the_dice_controller.h"
#include "game/scene_index.h"
#include "platform/engine.h"
#include "platform/input/hit_area.h"
#include "platform/render/animation.h"
#include "platform/runtime/platform.h"

namespace app {

void addBenchStateSwitch(CLI::App& cli, AppConfig& cfg) {
  cli.add_option("--bench-state", cfg.benchState, "a state for the idle benchmark")
      ->type_name("NAME")
      ->each([&cfg](const std::string& name) {
        if (name != "roll" && name != "pulse" && name != "flight" && name != "hidden" && name != "ring")
          throw CLI::ConversionError("--bench-state: expected roll, pulse, flight, hidden or ring, got '" + name + "'");
        // Stored during parsing, so a --mode or --scene on the same command line is applied later
        // and wins.
        cfg.mode = "multi";
        cfg.scene = name == "ring" ? bg::SceneIndex::ModeSelection : bg::SceneIndex::Game;
      })
      ->group("");
}

BenchState::BenchState(std::string name, eng::Platform& platform) : name_(std::move(name)), platform_(platform) {
  // Seed 1 keeps the player's random choices the same from run to run.
  if (name_ == "flight") player_ = std::make_unique<Autoplay>(1000000, 1, sink_);
}

BenchState::~BenchState() = default;

namespace {
template <class T>
T* findIn(eng::Node& n) {
  if (auto* c = n.getComponent<T>()) return c;
  for (std::size_t i = 0; i < n.childCount(); ++i)
    if (T* c = findIn<T>(*n.child(i))) return c;
  return nullptr;
}
}  // namespace

void BenchState::afterFrame(eng::Engine& e) {
  if (player_) {
    player_->afterFrame(e);
    // Emptied every frame, or the game lines would pile up over a long run.
    sink_.str({});
    return;
  }
  if (name_ == "hidden" && !hidden_ && e.time() > 0.5) {
    platform_.setWindowShown(false);
    hidden_ = true;
  }
  if (name_ != "pulse" || !e.activeScene() || e.time() < 0.5) return;
  // Roll whenever a roll is asked for (the opening roll may be a tie), never move.
  auto* roller = findIn<bg::RollTheDice_Controller>(e.activeScene()->root());
  if (!roller || !roller->rollDiceBtn || !roller->rollDiceBtn->activeInHierarchy()) return;
  auto* anim = roller->node().getComponent<eng::Animation>();
  // While the animation is enabled no press is made; a later frame tries again.
  if (anim && anim->enabled()) return;
  const eng::Vec2 p = eng::screenPointOf(*roller->rollDiceBtn);
  e.input().pushDown(p);
  e.input().pushUp(p);
}

}  // namespace app
