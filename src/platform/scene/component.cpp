/*
 * Keeps a component's switch in step with its enable hooks, and hands delayed calls and tasks to
 * the engine together with the component they belong to.
 */
#include "platform/scene/component.h"

#include <cassert>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/time/task.h"

namespace eng {

Component::~Component() = default;

Engine& Component::engine() const {
  Engine* e = node_ ? node_->engine() : nullptr;
  if (!e) e = Engine::current();
  assert(e && "component used outside a live engine");
  return *e;
}

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Engine* e = node_ ? node_->engine() : nullptr;
  // During a scene build or under an inactive node only the switch is stored; no hook runs here.
  if (!e || e->building() || !node_->activeInHierarchy()) return;
  if (on) {
    if (!awoken_) {
      awoken_ = true;
      awake();
    }
    // Read afresh, because awake() may itself have called setEnabled(): switched off, onEnable()
    // must not run; switched off and on again, it has already run.
    if (enabled_ && !enabledCalled_) {
      enabledCalled_ = true;
      onEnable();
    }
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    onDisable();
  }
}

void Component::invoke(std::string name, float seconds, std::function<void()> fn) {
  engine().scheduleCall(*this, std::move(name), seconds, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) { engine().cancelCalls(*this, name); }

bool Component::isInvoking(std::string_view name) const { return engine().hasCall(*this, name); }

void Component::startTask(Task task) {
  if (task.done()) return;
  engine().adoptTask(*this, task.release());
}

}  // namespace eng
