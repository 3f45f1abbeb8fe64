#pragma once
// Scene nodes.
//
// A node has a name, a tag, an active flag (its own, and "in hierarchy" when every ancestor is
// active too), a parent, ordered children, a local position / scale / rotation (degrees,
// counter-clockwise; world values are derived through the parents), optionally a UI rectangle,
// and components. A node owns its children and its components; everything else holds Weak
// handles, which read empty once the target is freed.
//
// Coordinates: x right, y up. Nodes under a Canvas are in canvas units, others in world units
// (see render/). A UI node's local position is derived from its RectTransform and its parent's
// rectangle; setting the local position of such a node moves its anchored position.
//
// Destroy() only queues: the node keeps working until the end of the frame, when it and its
// subtree are freed (disabled and destroyed hooks run first). Reparenting can keep the world
// position (and scale). Marking a node to survive scene changes moves it under the engine's
// persistent root at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/weak.h"

namespace eng {

class Component;
class Scene;
class Engine;

inline bool isWidgetComponent(const Component& c);  // component.h

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a{1}, b{0}, c{0}, d{1}, tx{0}, ty{0};
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const;  // this after o
  Affine2 inverse() const;
  static Affine2 trs(Vec2 t, float rotationDeg, Vec2 s);
  float rotationDegrees() const;
  Vec2 scale() const;
};

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  std::string tag{"Untagged"};

  // --- hierarchy ---
  Node* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // Creates a child at the end of the child list. Hooks of components added to it run as
  // described in Component.
  Node& createChild(std::string childName);
  // Adopts a detached subtree (e.g. one built by a prefab) as the last child.
  Node& adoptChild(std::unique_ptr<Node> subtree);
  // Moves this node to the end of `newParent`'s children. With keepWorld the node stays where
  // it is on the screen (world position and scale are kept).
  void setParent(Node* newParent, bool keepWorld = true);
  // Depth-first search of this node and its descendants (inactive ones included).
  Node* find(std::string_view nodeName);
  Node* findChild(std::string_view childName) const;  // direct children only
  bool isAncestorOf(const Node* other) const;

  // --- activity ---
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  // Grows whenever any node's activity or parent changes: while it stays the same, what was
  // active in hierarchy still is (the frame loop uses it to skip re-checking every component).
  static std::uint64_t activityEpoch() { return activityEpoch_; }
  // Grows whenever the shape of any tree changes: a node made, freed, moved, reordered or
  // switched on or off, or a component added. While it stays the same, a list built by walking
  // a tree (its nodes, their components, in order) still holds, so it can be kept.
  static std::uint64_t treeEpoch() { return treeEpoch_; }

  // --- transform ---
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) { scale_ = s; }
  float localRotation() const { return rotation_; }
  void setLocalRotation(float degrees) { rotation_ = degrees; }
  Vec3 worldPosition() const;
  Affine2 localToParent() const;
  Affine2 localToWorld() const;

  // --- UI rectangle ---
  bool hasRect() const { return rect_.has_value(); }
  RectTransform& rect();  // adds a default rectangle when the node has none
  const RectTransform* rectOrNull() const { return rect_ ? &*rect_ : nullptr; }
  void setRect(const RectTransform& r) { rect_ = r; }
  Vec2 size() const;           // rectangle size (0,0 for a node without a rectangle)
  void setSize(Vec2 s);        // sets sizeDelta so that size() == s
  Rect localRect() const;      // own rectangle in own space (pivot at the origin)
  // localToParent() and localRect() at once, given the parent's own rectangle (its localRect(),
  // empty for no parent): a walk down the tree hands each node's rectangle on to its children
  // instead of working every parent's out again from the top. Same values, to the bit.
  struct Frame {
    Affine2 toParent;
    Rect rect;
  };
  Frame frameIn(const Rect& parentRect) const;

  // --- components ---
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_) {
      // A widget is never a plain component's kind and the other way round: skipping those
      // saves the costly failing casts (most nodes carry a graphic and a control).
      if constexpr (requires { T::kIsWidget; } && !std::is_same_v<T, Component>)
        if (isWidgetComponent(*c) != T::kIsWidget) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = true) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // --- lifetime ---
  void destroy();  // queued until the end of the frame
  bool isDestroyed() const { return destroyQueued_; }
  void markSurvivesSceneChange();
  Weak<Node> weak() const { return Weak<Node>(const_cast<Node*>(this), life_); }
  Engine* engine() const;
  bool inLiveTree() const;  // attached to an engine's scene or persistent root

 private:
  friend class Engine;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  std::unique_ptr<Node> detachFromParent();
  void setEngineRecursive(Engine* e);
  Rect parentRectLocal() const;  // the parent's own rectangle, or an empty one
  void anchorFrame(Vec2& pos, Vec2& sz) const { anchorFrameIn(parentRectLocal(), pos, sz); }
  void anchorFrameIn(const Rect& parentRect, Vec2& pos, Vec2& sz) const;

  Node* parent_{nullptr};
  Engine* engine_{nullptr};
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_{true};
  bool destroyQueued_{false};
  Vec3 position_{};
  Vec3 scale_{1, 1, 1};
  float rotation_{0};
  std::optional<RectTransform> rect_;
  LifeToken life_{std::make_shared<const int>(0)};
  inline static std::uint64_t activityEpoch_{0};
  inline static std::uint64_t treeEpoch_{0};
};

template <class T>
T* Node::getComponentInChildren(bool includeInactive) const {
  if (auto* t = getComponent<T>()) return t;
  for (auto& ch : children_) {
    if (!includeInactive && !ch->activeSelf()) continue;
    if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

// A prefab is a function that builds a detached node subtree; each call builds a fresh,
// independent copy.
using Prefab = std::function<std::unique_ptr<Node>()>;

}  // namespace eng
