#pragma once
// Components: behaviour attached to a node.
//
// Hooks, in this order over a component's life:
//   awake()      once, when the component is added to a node that is active in a live tree,
//                or when its node first becomes active there. During a scene build, awakes
//                are deferred until the whole scene is built and every field is set; then all
//                awakes run in tree order, then all onEnable()s in tree order.
//   onEnable()   each time it becomes active-and-enabled (node active in hierarchy and
//                the component's own switch on); onDisable() each time that ends.
//   start()      once, in the frame loop before its first update (a component added during a
//                frame starts, and so acts, from the next frame).
//   update(dt)   every frame while active-and-enabled, in tree order. A class that does not
//                override it is not called again after its first frame (the default marks it);
//                an override never calls this default.
//   onDestroy()  once, when its node is freed (after onDisable if it was enabled).
//
// Delayed calls by name: invoke(name, seconds, fn) runs fn after `seconds` of engine time;
// cancelInvoke(name) drops every pending call of that name; isInvoking(name) asks. Calls
// belong to the component and die with it. Calls due in one frame run in the order they fell
// due (ties in the order they were scheduled). Like the engine this is modelled on, delayed
// calls still run while the component is disabled or its node inactive.
//
// Tasks: startTask(task) runs a coroutine (time/task.h) owned by this component until its
// first wait; it resumes inside the frame loop and is destroyed with the component.

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/node.h"
#include "platform/scene/weak.h"

namespace eng {

class Task;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& node() const { return *node_; }
  Engine& engine() const;  // asserts that the node is in a live tree
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }
  Weak<Component> weakComponent() const { return Weak<Component>(const_cast<Component*>(this), life_); }
  template <class T>
  Weak<T> weakAs() const {
    return Weak<T>(static_cast<T*>(const_cast<Component*>(this)), life_);
  }

  void invoke(std::string name, float seconds, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  bool isInvoking(std::string_view name) const;
  void startTask(Task task);

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update(float /*dt*/) { noUpdate_ = true; }
  virtual void onDestroy() {}

  // Kinds the frame loop treats specially, set by the engine's own component classes so that
  // the loop needs no casts to find them.
 public:
  enum Trait : unsigned {
    kCanvas = 1,
    kAnimation = 2,
    kImageWidget = 4,
    kHitArea = 16,
    kWidget = 64,  // derives from Widget (input/widget.h): drawn, hit-tested and pressed through it
  };

 public:
  bool hasTrait(unsigned t) const { return (traits_ & t) != 0; }
  // Whether a class is a widget (input/widget.h), known without a cast.
  static constexpr bool kIsWidget = false;

 protected:
  unsigned traits_{0};

 private:
  friend class Node;
  friend class Engine;
  Node* node_{nullptr};
  bool enabled_{true};
  bool awoken_{false};
  bool enabledCalled_{false};  // onEnable ran and onDisable has not
  bool started_{false};
  bool destroyedCalled_{false};
  bool noUpdate_{false};  // the default update() ran: this class has none of its own
  LifeToken life_{std::make_shared<const int>(0)};
};

inline bool isWidgetComponent(const Component& c) { return c.hasTrait(Component::kWidget); }

}  // namespace eng
