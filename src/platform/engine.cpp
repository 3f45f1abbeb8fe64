#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

#include "platform/audio/audio_source.h"
#include "platform/input/hit_area.h"
#include "platform/input/widget.h"
#include "platform/log/log.h"
#include "platform/render/animation.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
}

Engine* Engine::current() { return g_current; }

Engine::Engine(Services services) : s_(services), persistent_(std::make_unique<Node>("Persistent")) {
  persistent_->engine_ = this;
  g_current = this;
}

Engine::~Engine() {
  if (scene_) {
    disableTree(scene_->root());
    destroyTree(scene_->root());
  }
  disableTree(*persistent_);
  destroyTree(*persistent_);
  for (auto& t : tasks_)
    if (t.h) t.h.destroy();
  tasks_.clear();
  scene_.reset();
  persistent_.reset();
  if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- scenes
void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(table_.size())) {
    logWarn("loadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  if (!scene_) {
    buildScene(buildIndex);
    return;
  }
  pendingLoad_ = buildIndex;
}

void Engine::loadScene(std::string_view name) {
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_[i].name == name) return loadScene(static_cast<int>(i));
  logWarn("loadScene: no scene named '" + std::string(name) + "'");
}

void Engine::buildScene(int index) {
  g_current = this;
  scene_ = std::make_unique<Scene>(index, table_[index].name);
  ++sceneGeneration_;
  scene_->root_->engine_ = this;
  building_ = true;
  table_[index].build(*scene_);
  building_ = false;
  // The whole scene exists and its fields are set: creation hooks in tree order, then enables.
  awakeTree(scene_->root());
  enableTree(scene_->root());
}

void Engine::applySceneLoad() {
  if (!pendingLoad_) return;
  const int index = *pendingLoad_;
  pendingLoad_.reset();
  if (scene_) {
    disableTree(scene_->root());
    destroyTree(scene_->root());
    scene_.reset();
  }
  // Calls and tasks of components that died with the old scene.
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.owner; }), calls_.end());
  endPress();
  buildScene(index);
}

Node* Engine::findNode(std::string_view name) {
  if (scene_)
    if (Node* n = scene_->root().find(name)) return n;
  for (std::size_t i = 0; i < persistent_->childCount(); ++i)
    if (Node* n = persistent_->child(i)->find(name)) return n;
  return nullptr;
}

std::vector<Node*> Engine::findNodesWithTag(std::string_view tag) {
  std::vector<Node*> out;
  std::function<void(Node&)> walk = [&](Node& n) {
    if (n.tag == tag) out.push_back(&n);
    for (std::size_t i = 0; i < n.childCount(); ++i) walk(*n.child(i));
  };
  if (scene_) walk(scene_->root());
  walk(*persistent_);
  return out;
}

// ---------------------------------------------------------------- lifecycle sweeps
void Engine::awakeTree(Node& n) {
  if (!n.activeSelf()) return;
  for (std::size_t i = 0; i < n.components_.size(); ++i) {
    Component* c = n.components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
  }
  // Over a copy: a creation hook may move its node away (to survive scene changes), which
  // must not make the walk skip the sibling that follows it.
  std::vector<Node*> children;
  children.reserve(n.childCount());
  for (std::size_t i = 0; i < n.childCount(); ++i) children.push_back(n.child(i));
  for (Node* ch : children) awakeTree(*ch);
}

void Engine::enableTree(Node& n) {
  if (!n.activeSelf()) return;
  for (std::size_t i = 0; i < n.components_.size(); ++i) {
    Component* c = n.components_[i].get();
    if (c->awoken_ && c->enabled_ && !c->enabledCalled_ && n.activeInHierarchy()) {
      c->enabledCalled_ = true;
      c->onEnable();
    }
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) enableTree(*n.child(i));
}

void Engine::disableTree(Node& n) {
  for (std::size_t i = 0; i < n.components_.size(); ++i) {
    Component* c = n.components_[i].get();
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) disableTree(*n.child(i));
}

void Engine::destroyTree(Node& n) {
  for (std::size_t i = 0; i < n.childCount(); ++i) destroyTree(*n.child(i));
  for (std::size_t i = 0; i < n.components_.size(); ++i) {
    Component* c = n.components_[i].get();
    if (!c->destroyedCalled_) {
      c->destroyedCalled_ = true;
      if (c->awoken_) c->onDestroy();
      dropComponent(*c);
    }
  }
}

void Engine::nodeActivated(Node& n) {
  if (!n.activeInHierarchy()) return;
  awakeTree(n);
  enableTree(n);
}

void Engine::nodeDeactivated(Node& n) { disableTree(n); }

void Engine::componentAdded(Component& c) {
  if (!c.node_->activeInHierarchy()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  if (c.enabled_ && !c.enabledCalled_ && c.node_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.onEnable();
  }
}

void Engine::queueDestroy(Node& n) { destroyQueue_.push_back(n.weak()); }

void Engine::freeQueued() {
  auto queue = std::move(destroyQueue_);
  destroyQueue_.clear();
  for (auto& w : queue) {
    Node* n = w.get();
    if (!n || !n->parent()) continue;
    disableTree(*n);
    destroyTree(*n);
    auto owned = n->detachFromParent();
    owned.reset();
  }
}

// ---------------------------------------------------------------- calls and tasks
void Engine::scheduleCall(Component& owner, std::string name, float seconds, std::function<void()> fn) {
  calls_.push_back(Call{owner.weakComponent(), &owner, std::move(name), time_ + std::max(0.0f, seconds), seq_++,
                        std::move(fn)});
}

void Engine::cancelCalls(const Component& owner, std::string_view name) {
  // Calls of this frame's batch that have not run yet are cancelled too.
  if (runningCalls_)
    for (Call& c : *runningCalls_)
      if (c.ownerKey == &owner && c.name == name) c.fn = nullptr;
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [&](const Call& c) { return c.ownerKey == &owner && c.name == name && c.owner; }),
               calls_.end());
}

bool Engine::hasCall(const Component& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.ownerKey == &owner && c.name == name && c.owner; });
}

void Engine::adoptTask(Component& owner, Task::Handle h) {
  tasks_.push_back(TaskEntry{owner.weakComponent(), &owner, h});
}

void Engine::dropComponent(Component& c) {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [&](const Call& k) { return k.ownerKey == &c; }),
               calls_.end());
  for (auto& t : tasks_) {
    if (t.ownerKey == &c && t.h) {
      t.h.destroy();
      t.h = nullptr;
    }
  }
  if (pressTarget_.get() == &c) pressTarget_.reset();
}

// ---------------------------------------------------------------- input to widgets
namespace {
const Canvas* canvasOn(const Node& n) {
  for (auto& c : n.components())
    if (c->hasTrait(Component::kCanvas) && c->enabled()) return static_cast<const Canvas*>(c.get());
  return nullptr;
}

Widget* asWidget(const std::unique_ptr<Component>& c) {
  return c->hasTrait(Component::kWidget) && c->enabled() ? static_cast<Widget*>(c.get()) : nullptr;
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct HitWalk {
  Vec2 p;
  const Camera* camera;
  Node* top{nullptr};
};

// Walks the tree in drawing order, carrying each node's world transform and clip down from its
// parent; the last raycast target containing the point is the topmost.
void hitWalk(Node& n, const Affine2& parentWorld, const Rect& parentRect, const Canvas* canvas, const Rect* clip,
             HitWalk& w) {
  if (!n.activeSelf()) return;
  if (const Canvas* cv = canvasOn(n)) canvas = cv;
  const Node::Frame local = n.frameIn(parentRect);
  const Affine2 world = parentWorld * local.toParent;
  const WidgetFrame f{n, world, canvas, w.camera, &local.rect};
  bool target = false;
  Rect own;
  const Rect* childClip = clip;
  for (auto& c : n.components()) {
    Widget* wd = asWidget(c);
    if (!wd) continue;
    if (!target && wd->hasRole(Widget::kHitTest)) target = wd->hitTest(w.p, f);
    if (wd->hasRole(Widget::kClips)) {
      own = childClip ? intersect(*childClip, wd->clipRect(f)) : wd->clipRect(f);
      childClip = &own;
    }
  }
  if (target && (!clip || clip->contains(w.p))) w.top = &n;
  if (childClip && !childClip->contains(w.p)) return;  // nothing below is visible here
  for (std::size_t i = 0; i < n.childCount(); ++i) hitWalk(*n.child(i), world, local.rect, canvas, childClip, w);
}

// The nearest widget with `role` on the node or its ancestors (enabled ones only).
Widget* nearestWithRole(Node* n, unsigned role) {
  for (; n; n = n->parent())
    for (auto& c : n->components())
      if (Widget* wd = asWidget(c); wd && wd->hasRole(role)) return wd;
  return nullptr;
}

struct AreaEntry {
  HitArea* area;
  Rect screen;
};

void collectAreas(Node& n, const Affine2& parentWorld, const Rect& parentRect, const Canvas* canvas, const Camera* cam,
                  std::vector<AreaEntry>& out) {
  if (!n.activeSelf()) return;
  if (const Canvas* cv = canvasOn(n)) canvas = cv;
  const Node::Frame local = n.frameIn(parentRect);
  const Affine2 world = parentWorld * local.toParent;
  for (auto& c : n.components())
    if (c->hasTrait(Component::kHitArea) && c->enabled()) {
      auto* a = static_cast<HitArea*>(c.get());
      out.push_back({a, WidgetFrame{n, world, canvas, cam, &local.rect}.screenRect(a->localArea())});
    }
  for (std::size_t i = 0; i < n.childCount(); ++i) collectAreas(*n.child(i), world, local.rect, canvas, cam, out);
}
}  // namespace

std::optional<Touch> Engine::touch(int index) {
  std::optional<Touch> t = input_.touch(index);
  if (!t)
    logError("touch " + std::to_string(index) + " asked for, but " + std::to_string(input_.touches.size()) +
             " touches are down");
  return t;
}

Node* Engine::topmostAt(Vec2 p) {
  HitWalk w{p, Camera::main()};
  // The roots have no parent, so no parent rectangle.
  if (scene_) hitWalk(scene_->root(), {}, {}, nullptr, nullptr, w);
  hitWalk(*persistent_, {}, {}, nullptr, nullptr, w);
  return w.top;
}

std::vector<HitArea*> Engine::hitAreasInDrawOrder(const std::function<bool(const Rect&)>& keep, LayerMask mask) {
  std::vector<AreaEntry> all;
  const Camera* cam = Camera::main();
  if (scene_) collectAreas(scene_->root(), {}, {}, nullptr, cam, all);
  collectAreas(*persistent_, {}, {}, nullptr, cam, all);
  std::vector<HitArea*> out;
  for (auto it = all.rbegin(); it != all.rend(); ++it)  // topmost (drawn last) first
    if (mask.contains(it->area->layer) && keep(it->screen)) out.push_back(it->area);
  return out;
}

std::vector<HitArea*> Engine::overlapPointAll(Vec2 worldPoint, LayerMask mask) {
  const Vec2 s = screenPointFromWorld(worldPoint);
  return hitAreasInDrawOrder([&](const Rect& r) { return r.contains(s); }, mask);
}

HitArea* Engine::overlapPoint(Vec2 worldPoint, LayerMask mask) {
  auto all = overlapPointAll(worldPoint, mask);
  return all.empty() ? nullptr : all.front();
}

std::vector<HitArea*> Engine::overlapAreaAll(Vec2 cornerA, Vec2 cornerB, LayerMask mask) {
  const Vec2 a = screenPointFromWorld(cornerA), b = screenPointFromWorld(cornerB);
  const Rect q{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  // Closed rectangles: touching edges count, and so does a query of zero size inside an area.
  return hitAreasInDrawOrder(
      [&](const Rect& r) { return q.x <= r.x + r.w && r.x <= q.x + q.w && q.y <= r.y + r.h && r.y <= q.y + q.h; },
      mask);
}

HitArea* Engine::overlapArea(Vec2 cornerA, Vec2 cornerB, LayerMask mask) {
  auto all = overlapAreaAll(cornerA, cornerB, mask);
  return all.empty() ? nullptr : all.front();
}

void Engine::endPress() {
  pressTarget_.reset();
  pressNode_.reset();
  pressHeld_ = false;
  dragDecided_ = false;
}

void Engine::deliverPointer() {
  if (!scene_) return;
  auto send = [&](Widget* w, PointerPhase phase, Vec2 p, Vec2 delta, bool over = false) {
    w->onPointer(PointerInput{phase, p, pressPos_, delta, over, time_});
  };
  for (const PointerEvent& ev : input_.events) {
    const Vec2 p = ev.position;
    switch (ev.kind) {
      case PointerEvent::Kind::Down: {
        if (auto* held = static_cast<Widget*>(pressTarget_.get())) send(held, PointerPhase::Cancel, p, {});
        endPress();
        Node* top = topmostAt(p);
        pressNode_ = top ? top->weak() : Weak<Node>{};
        pressHeld_ = true;
        pressPos_ = lastPointer_ = p;
        Widget* ctl = nearestWithRole(top, Widget::kPress);
        if (ctl && ctl->acceptsPress() && ctl->isActiveAndEnabled()) {
          pressTarget_ = ctl->weakComponent();
          send(ctl, PointerPhase::Down, p, {});
        }
        break;
      }
      case PointerEvent::Kind::Move: {
        if (!pressHeld_) break;
        const Vec2 delta = p - lastPointer_;
        lastPointer_ = p;
        auto* held = static_cast<Widget*>(pressTarget_.get());
        const Vec2 moved = p - pressPos_;
        if (!dragDecided_ && std::hypot(moved.x, moved.y) >= Widget::kDragThreshold) {
          // The press has become a drag; who drags is decided once. The holder keeps it if it
          // takes drags in this direction; otherwise the nearest widget above that does takes it
          // over, and the holder is cancelled (so a button inside a scroll view does not click).
          dragDecided_ = true;
          const bool keeps = held && held->hasRole(Widget::kDrag) && held->wantsDrag(moved);
          Widget* owner = nullptr;
          for (Node* n = pressNode_.get(); n && !owner && !keeps; n = n->parent())
            for (auto& c : n->components())
              if (Widget* wd = asWidget(c); wd && wd->hasRole(Widget::kDrag) && wd != held && wd->acceptsPress() &&
                                            wd->isActiveAndEnabled() && wd->wantsDrag(moved)) {
                owner = wd;
                break;
              }
          if (owner) {
            if (held) send(held, PointerPhase::Cancel, p, {});
            pressTarget_ = owner->weakComponent();
            send(owner, PointerPhase::Down, pressPos_, {});
            send(owner, PointerPhase::Move, p, moved);
            break;
          }
        }
        if (held) send(held, PointerPhase::Move, p, delta);
        break;
      }
      case PointerEvent::Kind::Up: {
        auto* held = static_cast<Widget*>(pressTarget_.get());
        const Vec2 delta = p - lastPointer_;
        endPress();
        if (!held) break;
        const bool over = nearestWithRole(topmostAt(p), Widget::kPress) == held;
        send(held, PointerPhase::Up, p, delta, over);
        break;
      }
      case PointerEvent::Kind::Cancel: {
        auto* held = static_cast<Widget*>(pressTarget_.get());
        endPress();
        if (held) send(held, PointerPhase::Cancel, p, {});
        break;
      }
      case PointerEvent::Kind::Wheel: {
        // The nearest wheel widget above what the pointer is over that takes it now.
        Widget* taker = nullptr;
        for (Node* n = topmostAt(p); n && !taker; n = n->parent())
          for (auto& c : n->components())
            if (Widget* wd = asWidget(c);
                wd && wd->hasRole(Widget::kWheel) && wd->acceptsPress() && wd->isActiveAndEnabled()) {
              taker = wd;
              break;
            }
        if (taker) taker->onWheel(ev.wheel, p);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------- the frame
void Engine::collect(Node& n, std::vector<Component*>& out) {
  if (!n.activeSelf()) return;
  for (auto& c : n.components_) out.push_back(c.get());
  for (auto& ch : n.children_) collect(*ch, out);
}

void Engine::refreshFrameLists() {
  if (lists_.treeEpoch == Node::treeEpoch()) return;
  lists_.treeEpoch = Node::treeEpoch();
  std::vector<Component*>& all = lists_.all;
  all.clear();
  collect(*persistent_, all);
  if (scene_) collect(scene_->root(), all);
  lists_.canvases.clear();
  lists_.animations.clear();
  lists_.unstarted.clear();
  lists_.updating.clear();
  for (Component* c : all) {
    if (c->traits_ & Component::kCanvas) lists_.canvases.push_back(c);
    if (c->traits_ & Component::kAnimation) lists_.animations.push_back(c);
    if (!c->started_) lists_.unstarted.push_back(c);
    if (!c->noUpdate_) lists_.updating.push_back(c);
  }
}

void Engine::step(float dt) {
  g_current = this;
  dt_ = dt;
  if (s_.screen && s_.renderer) s_.screen->setSize(s_.renderer->width(), s_.renderer->height());

  // 2. services
  if (s_.web) s_.web->pump();
  if (s_.ads) s_.ads->pump();
  if (s_.audio) s_.audio->pump();

  // Nothing is freed before the end of the frame, so plain pointers stay valid through the
  // phases below; components added meanwhile are not in the lists and act from the next frame.
  refreshFrameLists();
  const std::uint64_t epoch = Node::activityEpoch();

  // Canvases follow the screen before anything asks where a control is.
  const int sw = s_.screen ? s_.screen->width() : 1280;
  const int sh = s_.screen ? s_.screen->height() : 720;
  for (Component* c : lists_.canvases) static_cast<Canvas*>(c)->layout(sw, sh);

  // 3. controls
  for (const PointerEvent& ev : input_.events) pointerMoved_ = pointerMoved_ || ev.kind == PointerEvent::Kind::Move;
  deliverPointer();
  updateHover();

  // Everything collected was active in hierarchy; while no activity or parent changes, it still
  // is, and only the components' own switches need looking at.
  const auto live = [&](Component* c) {
    if (!c->enabled_) return false;
    if (Node::activityEpoch() == epoch) return true;
    return c->node_->activeInHierarchy();
  };

  // 4. starts
  if (!lists_.unstarted.empty()) {
    for (Component* c : lists_.unstarted) {
      if (!c->started_ && c->awoken_ && live(c)) {
        c->started_ = true;
        c->start();
      }
    }
    std::erase_if(lists_.unstarted, [](const Component* c) { return c->started_; });
  }

  // 5. updates
  bool lacksUpdate = false;
  for (Component* c : lists_.updating)
    if (c->started_ && live(c)) {
      c->update(dt);
      lacksUpdate = lacksUpdate || c->noUpdate_;
    }
  if (lacksUpdate) std::erase_if(lists_.updating, [](const Component* c) { return c->noUpdate_; });

  time_ += dt;

  // 6. delayed calls that fell due (most frames have none: then nothing is moved or sorted)
  if (std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.due <= time_ + 1e-9; })) {
    std::vector<Call> due;
    auto firstLater = std::stable_partition(calls_.begin(), calls_.end(),
                                            [&](const Call& c) { return c.due <= time_ + 1e-9; });
    due.assign(std::make_move_iterator(calls_.begin()), std::make_move_iterator(firstLater));
    calls_.erase(calls_.begin(), firstLater);
    std::stable_sort(due.begin(), due.end(),
                     [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    runningCalls_ = &due;
    for (auto& c : due) {
      if (!c.owner || !c.fn) continue;
      auto fn = std::move(c.fn);
      c.fn = nullptr;
      fn();
    }
    runningCalls_ = nullptr;
  }

  // 7. tasks
  {
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n && i < tasks_.size(); ++i) {
      TaskEntry& t = tasks_[i];
      if (!t.h || !t.owner) continue;
      const TaskWait& w = t.h.promise().wait;
      bool ready = false;
      switch (w.kind) {
        case TaskWait::Kind::None: ready = true; break;
        case TaskWait::Kind::Seconds: ready = time_ + 1e-9 >= w.until; break;
        case TaskWait::Kind::Frame: ready = frame_ > w.frame; break;
        case TaskWait::Kind::Web: ready = w.ready && *w.ready; break;
      }
      if (!ready) continue;
      Task::Handle h = t.h;
      h.promise().wait = {};
      h.resume();
      // tasks_ may have grown; look the entry up again by handle.
      for (auto& e : tasks_)
        if (e.h == h && h.done()) {
          h.destroy();
          e.h = nullptr;
        }
    }
    for (auto& t : tasks_)
      if (t.h && !t.owner) {
        t.h.destroy();
        t.h = nullptr;
      }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const TaskEntry& t) { return !t.h; }), tasks_.end());
  }

  // 8. animations
  for (Component* c : lists_.animations)
    if (live(c)) static_cast<Animation*>(c)->advance(dt);

  // 9, 10, 11
  applySceneLoad();
  freeQueued();
  if (s_.prefs) s_.prefs->endFrame();
  input_.beginFrame();
  ++frame_;

  // 12
  render();
}

// ---------------------------------------------------------------- rendering
namespace {
Camera* findCamera(Node& n) {
  if (!n.activeSelf()) return nullptr;
  if (auto* c = n.getComponent<Camera>(); c && c->enabled()) return c;
  for (std::size_t i = 0; i < n.childCount(); ++i)
    if (Camera* c = findCamera(*n.child(i))) return c;
  return nullptr;
}
}  // namespace

Camera* Camera::main() {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  if (e->activeScene())
    if (Camera* c = findCamera(e->activeScene()->root())) return c;
  return findCamera(e->persistentRoot());
}

void Engine::setDrawingSuspended(bool suspended) {
  if (suspended_ && !suspended) fullRedraw_ = true;  // what the window showed is gone
  suspended_ = suspended;
}

void Engine::render() {
  Renderer* r = s_.renderer;
  if (!r) return;
  lastDraw_ = FrameDraw::None;
  if (suspended_) return;
  Camera* cam = Camera::main();
  // Record this frame's drawing; the renderer itself is only touched if the picture changed.
  recording_.setTarget(r);
  recording_.beginFrame(cam ? cam->background : Color{0, 0, 0, 1});
  {
    Renderer* real = s_.renderer;
    s_.renderer = &recording_;  // renderNode draws into the engine's renderer
    if (scene_) renderNode(scene_->root(), {}, {}, nullptr, cam);
    renderNode(*persistent_, {}, {}, nullptr, cam);
    s_.renderer = real;
  }
  recording_.resetClip();

  const int w = r->width(), h = r->height();
  // What is on the target is the last drawn frame only if nothing replaced or resized it.
  const bool kept = !fullRedraw_ && drawnOn_ == r && w == drawnW_ && h == drawnH_ && drawnScene_ == sceneGeneration_;
  std::vector<PixelRect> changed = DisplayList::changedRegions(drawn_, recording_, w, h);
  if (kept && changed.empty()) {
    drawn_.swap(recording_);
    return;  // the same picture: nothing to draw or present
  }
  bool full = !kept || !r->keepsFrame();
  if (!full) {
    long long area = 0;
    for (const PixelRect& c : changed) area += c.area();
    full = static_cast<double>(area) > kFullRedrawShare * static_cast<double>(w) * static_cast<double>(h);
  }
  r->resetClip();
  if (full) {
    r->beginFrame(recording_.clearColor());
    recording_.replay(*r);
    r->resetClip();
    r->present();
    lastDraw_ = FrameDraw::Full;
  } else {
    r->beginPartialFrame();
    regions_.clear();
    for (const PixelRect& c : changed) {
      recording_.replayRegion(*r, c);
      regions_.push_back(c.toRect());
    }
    r->resetClip();
    r->presentRegions(regions_);
    lastDraw_ = FrameDraw::Partial;
  }
  fullRedraw_ = false;
  drawnOn_ = r;
  drawnW_ = w;
  drawnH_ = h;
  drawnScene_ = sceneGeneration_;
  drawn_.swap(recording_);
}

namespace {
// A control whose face is an image drawn fully transparent is a catcher (a backdrop that closes a
// menu when pressed anywhere): pressing it is not what the pointer is pointing at.
bool isCatcher(const Node& n) {
  bool any = false;
  for (const auto& c : n.components())
    if (c->hasTrait(Component::kImageWidget) && c->enabled()) {
      if (static_cast<const ImageWidget*>(c.get())->color.a > 0) return false;
      any = true;
    }
  return any;
}
}  // namespace

void Engine::updateHover() {
  // The control under the pointer while no press is held, once the pointer has moved at all
  // (scripts that only press give no hover). Looked up every frame: what is under a still
  // pointer changes when a dialog opens or a control turns interactable.
  // Nothing is drawn without a renderer, so there is no look to keep (headless runs save the
  // hit walk this costs every frame).
  Widget* now = nullptr;
  if (s_.renderer && pointerInside_ && pointerMoved_ && !input_.pointerHeld && !pressHeld_) {
    Widget* w = nearestWithRole(topmostAt(input_.pointer), Widget::kPress);
    if (w && w->showsHover() && w->acceptsPress() && w->isActiveAndEnabled() && !isCatcher(w->node())) now = w;
  }
  auto* before = static_cast<Widget*>(hovered_.get());
  if (before == now) return;
  if (before) before->setHovered(false);
  if (now) now->setHovered(true);
  hovered_ = now ? now->weakComponent() : Weak<Component>{};
}

void Engine::renderNode(Node& n, const Affine2& parentWorld, const Rect& parentRect, const Canvas* canvas,
                        const Camera* cam) {
  if (!n.activeSelf()) return;
  Renderer& r = *s_.renderer;
  if (const Canvas* cv = canvasOn(n)) canvas = cv;
  const Node::Frame local = n.frameIn(parentRect);
  const Affine2 world = parentWorld * local.toParent;
  const WidgetFrame f{n, world, canvas, cam, &local.rect};
  bool clips = false;
  for (auto& comp : n.components()) {
    Widget* w = asWidget(comp);
    if (!w) continue;
    if (w->hasRole(Widget::kDraws)) w->draw(r, f);
    clips = clips || w->hasRole(Widget::kClips);
  }
  if (n.childCount() == 0) return;
  int pushed = 0;
  if (clips)
    for (auto& comp : n.components())
      if (Widget* w = asWidget(comp); w && w->hasRole(Widget::kClips)) {
        r.pushClip(w->clipRect(f));
        ++pushed;
      }
  if (!r.clippedAway())
    for (std::size_t i = 0; i < n.childCount(); ++i) renderNode(*n.child(i), world, local.rect, canvas, cam);
  while (pushed-- > 0) r.popClip();
}

}  // namespace eng
