/*
 * Moves a keyboard focus over the widgets a click could reach and draws a ring round the focused
 * one. The stops are not cached: collect walks the scene and persistent trees afresh, Stops sorts
 * the result, and Focused and Move look focused_ up in that list, so hidden or covered widgets
 * drop out by themselves. Each update handles a pointer press first, then the queued keys, then
 * repairs the focus while the ring shows.
 */
#include "platform/input/keyboard_focus.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input/focusable.h"
#include "platform/render/canvas.h"
#include "platform/render/renderer.h"

namespace eng {

namespace {

constexpr float kRowTolerance = 8;  // pixels: stops this close in height share a row

struct Stop {
  Widget* widget;
  int group;
  Vec2 centre;
};

Rect screenBoundsOf(const Node& n) { return screenBounds(n, n.localRect(), canvasOf(n)); }

void collect(Engine& e, Node& n, std::vector<Stop>& out) {
  if (!n.activeSelf()) return;
  for (auto& comp : n.components()) {
    auto* w = dynamic_cast<Widget*>(comp.get());
    // A component that fails here only passes the turn to the next one on the node, while the
    // breaks below rule out the whole node. Its children are visited either way.
    if (!w || !w->hasRole(Widget::kPress) || !w->isActiveAndEnabled() || !w->acceptsPress()) continue;
    const auto* f = n.getComponent<Focusable>();
    if (f && !f->enabled) break;
    const Rect r = screenBoundsOf(n);
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    if (r.w <= 0 || r.h <= 0 || c.x < 0 || c.y < 0 || c.x >= e.screen().width() || c.y >= e.screen().height()) break;
    const Node* top = e.topmostAt(c);
    const Node* region = f && f->within.get() ? f->within.get() : &n;
    // The topmost node may be a descendant, such as a label on a button, and the stop still counts
    // as reachable.
    if (!top || !(top == region || region->isAncestorOf(top))) break;
    out.push_back({w, f ? f->group : 0, c});
    break;  // one stop per node
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) collect(e, *n.child(i), out);
}

bool grabs(const Widget* w) {
  const auto* f = w ? w->node().getComponent<Focusable>() : nullptr;
  return f && f->grabs;
}

}  // namespace

KeyboardFocus* KeyboardFocus::Instance() {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  // Asked every frame; the answer can only change with the shape of the trees (or another
  // engine), so the last search is kept until then.
  static Engine* searchedIn = nullptr;
  static std::uint64_t searchedAt = ~0ull;
  static KeyboardFocus* found = nullptr;
  // A failed search is remembered as well, so null comes back without another walk.
  if (searchedIn == e && searchedAt == Node::treeEpoch()) return found;
  found = e->persistentRoot().getComponentInChildren<KeyboardFocus>();
  if (!found && e->activeScene()) found = e->activeScene()->root().getComponentInChildren<KeyboardFocus>();
  searchedIn = e;
  searchedAt = Node::treeEpoch();
  return found;
}

std::vector<Widget*> KeyboardFocus::Stops() const {
  std::vector<Stop> stops;
  Engine& e = engine();
  if (Scene* s = e.activeScene()) collect(e, s->root(), stops);
  collect(e, e.persistentRoot(), stops);
  std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
    if (a.group != b.group) return a.group < b.group;
    if (std::fabs(a.centre.y - b.centre.y) > kRowTolerance) return a.centre.y < b.centre.y;
    return a.centre.x < b.centre.x;
  });
  std::vector<Widget*> out;
  out.reserve(stops.size());
  for (const Stop& s : stops) out.push_back(s.widget);
  return out;
}

Widget* KeyboardFocus::Focused() const {
  auto* w = static_cast<Widget*>(focused_.get());
  // Leaves before Stops, which walks both trees and looks up what lies on top at each candidate's
  // centre.
  if (!w) return nullptr;
  const auto stops = Stops();
  return std::find(stops.begin(), stops.end(), w) != stops.end() ? w : nullptr;
}

// The one place that sets focused_, and it takes a Widget, which is what makes the static_casts
// elsewhere valid.
void KeyboardFocus::Focus(Widget* w) { focused_ = w ? w->weakComponent() : Weak<Component>{}; }

void KeyboardFocus::Press(Widget& w) {
  const Rect r = screenBoundsOf(w.node());
  const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  Engine* e = Engine::current();
  const double t = e ? e->time() : 0;
  // The Down handler may destroy the widget, so the Up goes out only if the weak reference still
  // finds it.
  Weak<Component> alive = w.weakComponent();
  w.onPointer(PointerInput{PointerPhase::Down, c, c, {}, false, t});
  if (alive.get()) w.onPointer(PointerInput{PointerPhase::Up, c, c, {}, true, t});
}

void KeyboardFocus::Move(int by) {
  const auto stops = Stops();
  if (stops.empty()) {
    Focus(nullptr);
    return;
  }
  auto* current = static_cast<Widget*>(focused_.get());
  const auto it = std::find(stops.begin(), stops.end(), current);
  if (it == stops.end()) {
    // With the focus lost, a forward step enters at the first stop and a backward step at the
    // last.
    Focus(by > 0 ? stops.front() : stops.back());
    return;
  }
  const auto n = static_cast<long>(stops.size());
  // Adding n keeps the left side of % from going negative: with 4 stops, one step back from index
  // 0 gives (0 - 1 + 4) % 4 = 3, the last one.
  const long i = ((it - stops.begin()) + by + n) % n;
  Focus(stops[static_cast<std::size_t>(i)]);
}

void KeyboardFocus::update(float) {
  InputState& in = engine().input();
  // Handled before the keys, so a Tab or arrow queued in the same frame as a press brings the ring
  // back.
  if (in.pointerDownThisFrame) {
    ringShown_ = false;
    Focus(nullptr);
  }
  for (const KeyPress& k : in.keys) {
    switch (k.key) {
      case Key::Tab: ringShown_ = true; Move(k.shift ? -1 : 1); break;
      case Key::Right:
      case Key::Down: ringShown_ = true; Move(1); break;
      case Key::Left:
      case Key::Up: ringShown_ = true; Move(-1); break;
      case Key::Enter:
        if (Widget* w = Focused()) {
          ringShown_ = true;
          Press(*w);
        }
        break;
      default: break;
    }
  }
  if (!ringShown_) return;
  // The focus follows what the screen offers: a stop that went away hands it to the first one,
  // and a grabbing stop (the next thing to do) takes it from any stop that does not grab.
  Widget* now = Focused();
  if (now && grabs(now)) return;
  const auto stops = Stops();
  for (Widget* w : stops)
    if (grabs(w)) return Focus(w);
  if (!now) Focus(stops.empty() ? nullptr : stops.front());
}

void KeyboardFocus::draw(Renderer& r, const WidgetFrame&) {
  if (!ringShown_) return;
  Widget* w = static_cast<Widget*>(focused_.get());
  if (!w || !w->node().activeInHierarchy()) return;
  const Rect b = screenBoundsOf(w->node());
  auto frameRect = [&](float pad, float t, Color c) {
    const Rect o{b.x - pad, b.y - pad, b.w + 2 * pad, b.h + 2 * pad};
    r.fillRect({o.x, o.y, o.w, t}, c);
    r.fillRect({o.x, o.y + o.h - t, o.w, t}, c);
    // The side bars run only between the top and bottom ones; overlapping corners would show
    // darker with a translucent colour.
    r.fillRect({o.x, o.y + t, t, o.h - 2 * t}, c);
    r.fillRect({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, c);
  };
  // A dark edge around a bright one: visible on light and dark surfaces alike.
  frameRect(4, 5, Color{0.05f, 0.05f, 0.05f, 0.7f});
  // The bright band ends at the widget's edge, while the dark one runs from 4 pixels outside to 1
  // inside, so one dark pixel shows on either side.
  frameRect(3, 3, ringColor);
}

void KeyboardFocus::awake() { node().markSurvivesSceneChange(); }

void KeyboardFocus::onDestroy() { Focus(nullptr); }

}  // namespace eng
