#include "platform/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/audio_source.h"
#include "platform/input/controls.h"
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
  pressTarget_.reset();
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
    if (pressTarget_ && n == &pressTarget_->node()) pressTarget_.reset();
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

// ---------------------------------------------------------------- input to controls
namespace {
Rect screenRectOf(const Node& n, const Canvas* canvas) { return screenBounds(n, n.localRect(), canvas); }

const Canvas* canvasOn(const Node& n) {
  for (auto& c : n.components())
    if (c->hasTrait(Component::kCanvas) && c->enabled()) return static_cast<const Canvas*>(c.get());
  return nullptr;
}

// Walks the tree in drawing order, carrying each node's world transform down from its parent.
void collectHits(Node& n, const Affine2& parentWorld, const Canvas* canvas, Vec2 p, Node*& top) {
  if (!n.activeSelf()) return;
  if (const Canvas* cv = canvasOn(n)) canvas = cv;
  const Affine2 world = parentWorld * n.localToParent();
  bool target = false;
  for (auto& c : n.components()) {
    if (target || !c->enabled()) continue;
    if (c->hasTrait(Component::kImageWidget)) {
      if (canvas && static_cast<ImageWidget*>(c.get())->raycastTarget)
        target = screenBounds(world, n.localRect(), canvas).contains(p);
    } else if (c->hasTrait(Component::kTextLabel)) {
      if (canvas && static_cast<TextLabel*>(c.get())->raycastTarget)
        target = screenBounds(world, n.localRect(), canvas).contains(p);
    } else if (c->hasTrait(Component::kHitArea)) {
      target = static_cast<HitArea*>(c.get())->containsScreenPoint(p);
    }
  }
  if (target) top = &n;
  for (std::size_t i = 0; i < n.childCount(); ++i) collectHits(*n.child(i), world, canvas, p, top);
}

Component* controlOf(Node* n) {
  for (; n; n = n->parent())
    for (auto& c : n->components())
      if (c->hasTrait(Component::kControl) && c->enabled()) return c.get();
  return nullptr;
}

bool interactable(Component* c) {
  if (auto* b = dynamic_cast<Button*>(c)) return b->interactable;
  if (auto* t = dynamic_cast<Toggle*>(c)) return t->interactable;
  if (auto* s = dynamic_cast<Slider*>(c)) return s->interactable;
  return false;
}

void slideTo(Slider& s, Vec2 p, const Canvas* canvas) {
  const Rect r = screenRectOf(s.node(), canvas);
  if (r.w <= 0) return;
  const float t = std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f);
  s.setValue(s.minValue + (s.maxValue - s.minValue) * t);
}
}  // namespace

Node* Engine::topmostAt(Vec2 p) {
  Node* top = nullptr;
  if (scene_) collectHits(scene_->root(), {}, nullptr, p, top);
  collectHits(*persistent_, {}, nullptr, p, top);
  return top;
}

void Engine::deliverPointer() {
  if (!scene_) return;
  for (const PointerEvent& ev : input_.events) {
    Node* top = nullptr;
    collectHits(scene_->root(), {}, nullptr, ev.position, top);
    collectHits(*persistent_, {}, nullptr, ev.position, top);
    Component* ctl = top ? controlOf(top) : nullptr;
    const Canvas* canvas = ctl ? canvasOf(ctl->node()) : nullptr;
    switch (ev.kind) {
      case PointerEvent::Kind::Down:
        pressTarget_.reset();
        if (ctl && interactable(ctl) && ctl->isActiveAndEnabled()) {
          pressTarget_ = ctl->weakComponent();
          if (auto* b = dynamic_cast<Button*>(ctl)) b->pressed_ = true;
          if (auto* s = dynamic_cast<Slider*>(ctl)) slideTo(*s, ev.position, canvas);
        }
        break;
      case PointerEvent::Kind::Move:
        if (auto* s = dynamic_cast<Slider*>(pressTarget_.get())) slideTo(*s, ev.position, canvasOf(s->node()));
        break;
      case PointerEvent::Kind::Up: {
        Component* target = pressTarget_.get();
        pressTarget_.reset();
        if (auto* b = dynamic_cast<Button*>(target)) b->pressed_ = false;
        if (!target || target != ctl || !interactable(target) || !target->isActiveAndEnabled()) break;
        if (auto* b = dynamic_cast<Button*>(target)) {
          if (b->onClick) {
            auto fn = b->onClick;  // the handler may destroy the button
            fn();
          }
        } else if (auto* t = dynamic_cast<Toggle*>(target)) {
          t->setIsOn(!t->isOn());
        }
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

void Engine::step(float dt) {
  g_current = this;
  dt_ = dt;
  if (s_.screen && s_.renderer) s_.screen->setSize(s_.renderer->width(), s_.renderer->height());

  // 2. services
  if (s_.web) s_.web->pump();
  if (s_.ads) s_.ads->pump();
  if (s_.audio) s_.audio->pump();

  // Nothing is freed before the end of the frame, so plain pointers stay valid through the
  // phases below; components added meanwhile are not in the list and act from the next frame.
  std::vector<Component*>& all = frameList_;
  all.clear();
  collect(*persistent_, all);
  if (scene_) collect(scene_->root(), all);
  const std::uint64_t epoch = Node::activityEpoch();

  // Canvases follow the screen before anything asks where a control is.
  const int sw = s_.screen ? s_.screen->width() : 1280;
  const int sh = s_.screen ? s_.screen->height() : 720;
  for (Component* c : all)
    if (c->traits_ & Component::kCanvas) static_cast<Canvas*>(c)->layout(sw, sh);

  // 3. controls
  deliverPointer();

  // Everything collected was active in hierarchy; while no activity or parent changes, it still
  // is, and only the components' own switches need looking at.
  const auto live = [&](Component* c) {
    if (!c->enabled_) return false;
    if (Node::activityEpoch() == epoch) return true;
    return c->node_->activeInHierarchy();
  };

  // 4. starts
  for (Component* c : all) {
    if (!c->started_ && c->awoken_ && live(c)) {
      c->started_ = true;
      c->start();
    }
  }

  // 5. updates
  for (Component* c : all)
    if (c->started_ && live(c)) c->update(dt);

  time_ += dt;

  // 6. delayed calls that fell due
  {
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
  for (Component* c : all)
    if ((c->traits_ & Component::kAnimation) && c->isActiveAndEnabled()) static_cast<Animation*>(c)->advance(dt);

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

void Engine::render() {
  Renderer* r = s_.renderer;
  if (!r) return;
  Camera* cam = Camera::main();
  r->beginFrame(cam ? cam->background : Color{0, 0, 0, 1});
  if (scene_) renderNode(scene_->root(), {}, nullptr);
  renderNode(*persistent_, {}, nullptr);
  r->present();
}

void Engine::renderNode(Node& n, const Affine2& parentWorld, const Canvas* canvas) {
  if (!n.activeSelf()) return;
  Renderer& r = *s_.renderer;
  if (const Canvas* cv = canvasOn(n)) canvas = cv;
  const Affine2 world = parentWorld * n.localToParent();
  for (auto& comp : n.components()) {
    Component* c = comp.get();
    if (!c->enabled()) continue;
    if (auto* sp = dynamic_cast<SpriteRenderer*>(c)) {
      if (!sp->sprite) continue;
      Camera* cam = Camera::main();
      if (!cam) continue;
      const Affine2& m = world;
      const Vec2 sz = sp->drawSize();
      const Vec2 sc = m.scale();
      const float ppu = cam->pixelsPerUnit();
      const Vec2 centre = cam->worldToScreen({m.tx, m.ty});
      const float w = sz.x * std::fabs(sc.x) * ppu, h = sz.y * std::fabs(sc.y) * ppu;
      r.drawImage(*sp->sprite, {centre.x - w / 2, centre.y - h / 2, w, h}, -m.rotationDegrees(), sp->color);
    } else if (auto* img = dynamic_cast<ImageWidget*>(c)) {
      const ImageRef& shown = img->shownImage();
      if (!canvas || img->color.a <= 0) continue;
      const Affine2& m = world;
      const Rect lr = n.localRect();
      const Vec2 centre = canvas->toScreen(m.apply(lr.center()));
      const Vec2 sc = m.scale();
      float w = lr.w * std::fabs(sc.x) * canvas->scaleFactor();
      float h = lr.h * std::fabs(sc.y) * canvas->scaleFactor();
      if (!shown) {
        r.fillRect({centre.x - w / 2, centre.y - h / 2, w, h}, img->color);
        continue;
      }
      if (img->preserveAspect && shown->nativeWidth > 0 && shown->nativeHeight > 0) {
        const float ar = shown->nativeWidth / shown->nativeHeight;
        if (w / h > ar) w = h * ar; else h = w / ar;
      }
      r.drawImage(*shown, {centre.x - w / 2, centre.y - h / 2, w, h}, -m.rotationDegrees(), img->color);
    } else if (auto* txt = dynamic_cast<TextLabel*>(c)) {
      if (!canvas || txt->text.empty() || txt->color.a <= 0) continue;
      const Affine2& m = world;
      const Rect lr = n.localRect();
      const Vec2 sc = m.scale();
      const float k = canvas->scaleFactor();
      const Vec2 centre = canvas->toScreen(m.apply(lr.center()));
      const float w = lr.w * std::fabs(sc.x) * k, h = lr.h * std::fabs(sc.y) * k;
      TextStyle st{txt->fontSize * std::fabs(sc.y) * k, txt->bold, txt->align};
      r.drawText(txt->text, st, {centre.x - w / 2, centre.y - h / 2, w, h}, txt->color);
    }
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) renderNode(*n.child(i), world, canvas);
}

}  // namespace eng
