/*
 * Implements the affine maths and the scene tree: ownership, activity, and positions worked out on
 * demand by walking up the parents, with no cached world values. Changes to the tree's shape bump
 * the static epochs, and the engine is told when a node's activity in hierarchy flips, except
 * while it is building a scene. For a node with a rectangle, position and size come from
 * anchorFrameIn(), and the setters work backwards by shifting the anchored values.
 */
#include "platform/scene/node.h"

#include <cassert>
#include <cmath>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"

namespace eng {

// ---- Affine2 ----
Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

Affine2 Affine2::inverse() const {
  const float det = a * d - b * c;
  // A collapsed matrix, such as one with a zero scale, has no inverse; the identity stands in for
  // it.
  if (std::fabs(det) < 1e-12f) return {};
  const float id = 1.0f / det;
  Affine2 r;
  r.a = d * id;
  r.b = -b * id;
  r.c = -c * id;
  r.d = a * id;
  // The translation is undone in the inverted axes, so r.a to r.d must be set first.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2 Affine2::trs(Vec2 t, float rotationDeg, Vec2 s) {
  if (rotationDeg == 0) return {s.x, 0, 0, s.y, t.x, t.y};
  const float rad = rotationDeg * 3.14159265358979f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

float Affine2::rotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
// The x scale is a length and so never negative; a mirror shows up in the sign of y. A scale of
// (-1, 1) reads back as (1, -1) with rotationDegrees() giving 180, which is the same matrix.
Vec2 Affine2::scale() const {
  const float sx = std::sqrt(a * a + b * b);
  const float det = a * d - b * c;
  const float sy = sx > 0 ? det / sx : std::sqrt(c * c + d * d);
  return {sx, sy};
}

// ---- Node ----
Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() {
  ++treeEpoch_;
  // Children first, then components: a component's destructor may still look at its node.
  children_.clear();
  components_.clear();
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index counts positions after this node has been taken out: of three children, moving the
// first to 2 leaves two, and inserting at 2 makes it the last. Values out of range are clamped.
void Node::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  const int cur = siblingIndex();
  ++treeEpoch_;
  auto self = std::move(v[cur]);
  v.erase(v.begin() + cur);
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, std::move(self));
}

Node& Node::createChild(std::string childName) {
  auto n = std::make_unique<Node>(std::move(childName));
  return adoptChild(std::move(n));
}

Node& Node::adoptChild(std::unique_ptr<Node> subtree) {
  Node& ref = *subtree;
  ++treeEpoch_;
  subtree->parent_ = this;
  subtree->setEngineRecursive(engine_);
  children_.push_back(std::move(subtree));
  // Comes last, when the subtree is already linked in and carries the engine pointer throughout.
  if (engine_ && !engine_->building() && ref.activeInHierarchy()) engine_->nodeActivated(ref);
  return ref;
}

std::unique_ptr<Node> Node::detachFromParent() {
  if (!parent_) return nullptr;
  ++treeEpoch_;
  auto& v = parent_->children_;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->get() == this) {
      // Ownership moves out before the erase, which would otherwise free this node. engine_ stays
      // as it was, so that setParent() can compare it with the new parent's.
      auto self = std::move(*it);
      v.erase(it);
      parent_ = nullptr;
      return self;
    }
  }
  return nullptr;
}

void Node::setParent(Node* newParent, bool keepWorld) {
  if (!newParent) {
    logWarn("Node::setParent: a node needs a parent; ignored");
    return;
  }
  // A cycle would make the walks up the parents endless.
  if (newParent == this || isAncestorOf(newParent)) {
    logWarn("Node::setParent: cannot parent a node under itself");
    return;
  }
  // The world transform and activity are read while the old ancestors are still linked; after the
  // detach they can no longer be derived.
  const Affine2 oldWorld = localToWorld();
  const bool wasActive = activeInHierarchy();
  ++activityEpoch_;
  ++treeEpoch_;
  auto self = detachFromParent();
  if (!self) return;
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  if (keepWorld) {
    // World is parent times local, so local is the parent's inverse times the old world: under an
    // unscaled, unrotated parent at x 100, a node at world x 130 gets local x 30.
    const Affine2 local = newParent->localToWorld().inverse() * oldWorld;
    const Vec2 s = local.scale();
    scale_ = {s.x, s.y, scale_.z};
    rotation_ = local.rotationDegrees();
    // Needs parent_ to be the new parent already, because a node with a rectangle solves its
    // anchored position against that parent's rectangle.
    setLocalPosition({local.tx, local.ty, position_.z});
  }
  if (newParent->engine_ != engine_) setEngineRecursive(newParent->engine_);
  if (engine_ && !engine_->building()) {
    const bool nowActive = activeInHierarchy();
    if (nowActive && !wasActive) engine_->nodeActivated(*this);
    if (!nowActive && wasActive) engine_->nodeDeactivated(*this);
  }
}

Node* Node::find(std::string_view nodeName) {
  if (name == nodeName) return this;
  for (auto& c : children_)
    if (Node* f = c->find(nodeName)) return f;
  return nullptr;
}

Node* Node::findChild(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

bool Node::isAncestorOf(const Node* other) const {
  for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

void Node::setActive(bool active) {
  if (active == active_) return;
  ++activityEpoch_;
  ++treeEpoch_;
  // Activity is compared before and after the switch: under an inactive ancestor the own flag
  // changes but the result does not, and the engine is not called.
  const bool wasActive = activeInHierarchy();
  active_ = active;
  if (!engine_ || engine_->building()) return;
  const bool nowActive = activeInHierarchy();
  if (nowActive && !wasActive) engine_->nodeActivated(*this);
  if (!nowActive && wasActive) engine_->nodeDeactivated(*this);
}

Rect Node::parentRectLocal() const {
  if (!parent_ || !parent_->rect_) return {};
  return parent_->localRect();
}

// Example on one axis: a parent rectangle from -200 with width 400, anchors 0 and 1, and a
// sizeDelta of -20 give a size of 380. With pivot 0.5 and no anchored offset the position is 0,
// the parent's middle.
void Node::anchorFrameIn(const Rect& pr, Vec2& pos, Vec2& sz) const {
  const RectTransform& r = *rect_;
  const Vec2 amin{pr.x + r.anchorMin.x * pr.w, pr.y + r.anchorMin.y * pr.h};
  const Vec2 amax{pr.x + r.anchorMax.x * pr.w, pr.y + r.anchorMax.y * pr.h};
  sz = {amax.x - amin.x + r.sizeDelta.x, amax.y - amin.y + r.sizeDelta.y};
  // The pivot's reference point is the anchor span interpolated by the pivot.
  pos = {amin.x + (amax.x - amin.x) * r.pivot.x + r.anchoredPosition.x,
         amin.y + (amax.y - amin.y) * r.pivot.y + r.anchoredPosition.y};
}

Vec3 Node::localPosition() const {
  if (!rect_) return position_;
  Vec2 p, s;
  anchorFrame(p, s);
  return {p.x, p.y, position_.z};
}

void Node::setLocalPosition(Vec3 p) {
  if (!rect_) {
    position_ = p;
    return;
  }
  // The derived position moves one for one with anchoredPosition, so adding the difference lands
  // on p whatever the anchors are.
  const Vec3 cur = localPosition();
  rect_->anchoredPosition.x += p.x - cur.x;
  rect_->anchoredPosition.y += p.y - cur.y;
  position_.z = p.z;
}

Affine2 Node::localToParent() const {
  const Vec3 p = localPosition();
  return Affine2::trs({p.x, p.y}, rotation_, {scale_.x, scale_.y});
}

Affine2 Node::localToWorld() const {
  Affine2 m = localToParent();
  for (const Node* n = parent_; n; n = n->parent_) m = n->localToParent() * m;
  return m;
}

Vec3 Node::worldPosition() const {
  const Affine2 m = localToWorld();
  return {m.tx, m.ty, position_.z};
}

RectTransform& Node::rect() {
  if (!rect_) rect_.emplace();
  return *rect_;
}

Vec2 Node::size() const {
  if (!rect_) return {0, 0};
  Vec2 p, s;
  anchorFrame(p, s);
  return s;
}

// Adds a default rectangle if there is none. Stretched across a parent 400 wide with sizeDelta 0,
// asking for 300 makes sizeDelta -100. The pivot stays in place, as the position does not depend
// on sizeDelta.
void Node::setSize(Vec2 s) {
  RectTransform& r = rect();
  const Vec2 cur = size();
  r.sizeDelta.x += s.x - cur.x;
  r.sizeDelta.y += s.y - cur.y;
}

Rect Node::localRect() const {
  if (!rect_) return {};
  const Vec2 s = size();
  return {-rect_->pivot.x * s.x, -rect_->pivot.y * s.y, s.x, s.y};
}

Node::Frame Node::frameIn(const Rect& parentRect) const {
  if (!rect_) return {Affine2::trs({position_.x, position_.y}, rotation_, {scale_.x, scale_.y}), Rect{}};
  Vec2 p, s;
  anchorFrameIn(parentRect, p, s);
  return {Affine2::trs({p.x, p.y}, rotation_, {scale_.x, scale_.y}),
          Rect{-rect_->pivot.x * s.x, -rect_->pivot.y * s.y, s.x, s.y}};
}

void Node::attach(std::unique_ptr<Component> c) {
  ++treeEpoch_;
  Component& ref = *c;
  c->node_ = this;
  components_.push_back(std::move(c));
  if (engine_ && !engine_->building()) engine_->componentAdded(ref);
}

void Node::destroy() {
  // Keeps a node from being queued twice.
  if (destroyQueued_) return;
  destroyQueued_ = true;
  if (engine_) engine_->queueDestroy(*this);
}

void Node::markSurvivesSceneChange() {
  if (!engine_) {
    logWarn("Node::markSurvivesSceneChange: node is not in a live tree");
    return;
  }
  // Already a direct child of the persistent root; reparenting would only move it to the end of
  // the list.
  if (parent_ == &engine_->persistentRoot()) return;
  setParent(&engine_->persistentRoot(), true);
}

Engine* Node::engine() const { return engine_; }
bool Node::inLiveTree() const { return engine_ != nullptr; }

void Node::setEngineRecursive(Engine* e) {
  engine_ = e;
  for (auto& c : children_) c->setEngineRecursive(e);
}

}  // namespace eng
