/*
 * Scrolls a content node inside a viewport by drag, wheel or call, either freely or from page to
 * page. Input handlers and setters move the content through place or leave a target or velocity
 * behind, and update carries that on each frame: a spring towards target_ while animating_, else a
 * glide that slows down and springs back past an end. A drag suspends both until its release calls
 * settle. Positions, ranges, pages and velocities share one space, the content's anchored
 * position, so view and screen distances are converted before they are mixed in.
 */
#include "platform/input/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/render/canvas.h"

namespace eng {
namespace {

constexpr double kVelocityWindow = 0.1;  // seconds of drag the release speed is measured over
constexpr float kRestDistance = 0.5f;    // content units: close enough to snap exactly
constexpr float kRestSpeed = 1.0f;       // content units per second: slow enough to stop

float axisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void setAxis(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// A critically damped spring towards `target`, stable for any step.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite for a zero smoothTime. With smoothTime 0.1, dt 0.02, current 100,
  // target 0 and no speed: omega is 20, x 0.4, decay about 0.67, temp 40, so the result is about
  // 93.8 and the velocity about -536.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    velocity = 0;
  }
  return out;
}

// How far a drag past an end shows: less and less of the pointer's way, never a whole viewport.
float rubber(float over, float extent) {
  if (extent <= 0) return 0;
  // With an extent of 400, a drag 100 past the end shows about 48 and one 400 past shows about
  // 142; the result approaches the extent but stays below it.
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / extent + 1.0f)) * extent * (over < 0 ? -1.0f : 1.0f);
}

Rect aabb(const Affine2& m, const Rect& r) {
  const Vec2 pts[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                       m.apply({r.x + r.w, r.y + r.h})};
  return boundsOf(pts);
}

}  // namespace

Vec2 ScrollView::contentPosition() const {
  const Node* c = content.get();
  if (!c) return {};
  if (const RectTransform* r = c->rectOrNull()) return r->anchoredPosition;
  return c->localPosition().xy();
}

// Every move of the content in this file ends here, so onValueChanged fires in one place and only
// when the position really changed. A content node without a rectangle keeps its z.
void ScrollView::place(Vec2 p) {
  Node* c = content.get();
  if (!c) return;
  const Vec2 before = contentPosition();
  if (c->hasRect())
    c->rect().anchoredPosition = p;
  else
    c->setLocalPosition({p.x, p.y, c->localPosition().z});
  if (!(before == p) && onValueChanged) onValueChanged(normalizedPosition());
}

// View-space vectors (the scroll view node's own units) as anchored-position deltas.
static Vec2 viewToAnchored(const Node& view, const Node& content, Vec2 v) {
  // A direct child is positioned in the view's own units already. Anything else goes through world
  // space into its parent's units, as vectors, so no node's offset enters the result.
  if (content.parent() == &view) return v;
  const Vec2 world = view.localToWorld().applyVector(v);
  const Node* parent = content.parent();
  return parent ? parent->localToWorld().inverse().applyVector(world) : world;
}

ScrollView::Range ScrollView::range(int axis) const {
  const Node* c = content.get();
  if (!c) return {};
  if (!pages.empty()) {
    // With pages the ends are the first and last entries, whatever the content's size, so the list
    // has to be in scrolling order.
    return {axisOf(pages.front(), axis), axisOf(pages.back(), axis)};
  }
  const Rect view = node().localRect();
  // A direct child (the usual case) is placed without matrix inverses, so its ends are exact.
  Rect box;
  if (c->parent() == &node() && c->localRotation() == 0) {
    const Vec3 at = c->localPosition();
    const Vec3 sc = c->localScale();
    const Rect lr = c->localRect();
    box = aabb(Affine2::trs({at.x, at.y}, 0, {sc.x, sc.y}), lr);
  } else {
    box = aabb(node().localToWorld().inverse() * c->localToWorld(), c->localRect());
  }
  const Vec2 pivot = c->rectOrNull() ? c->rectOrNull()->pivot : Vec2{0.5f, 0.5f};
  // Content smaller than the viewport is treated as the viewport's size around its pivot, so it
  // has nowhere to go.
  if (box.w < view.w) {
    const float excess = view.w - box.w;
    // The added size is split by the pivot: with 100 units missing and a pivot of 0.25, the box
    // grows 25 to the left and 75 to the right.
    box.x -= excess * pivot.x;
    box.w = view.w;
  }
  if (box.h < view.h) {
    const float excess = view.h - box.h;
    box.y -= excess * pivot.y;
    box.h = view.h;
  }
  const float pos = axisOf(contentPosition(), axis);
  Vec2 startOff, endOff;
  if (axis == 0) {
    startOff = {view.x - box.x, 0};
    endOff = {(view.x + view.w) - (box.x + box.w), 0};
  } else {
    // Start lines up the top edges and end the bottom ones. For a direct child at position 0, a
    // view from -200 to 200 and content from -800 to 200 give offsets 0 and 600. Horizontally the
    // end lies below the start, as the content moves left, so callers can't assume start <= end.
    startOff = {0, (view.y + view.h) - (box.y + box.h)};
    endOff = {0, view.y - box.y};
  }
  // On a 1/1024 grid: float rounding in the layout would otherwise leave the ends a hair off
  // the positions they stand for, and the content resting there a hair off too.
  const auto grid = [](float v) { return std::round(v * 1024.0f) / 1024.0f; };
  return {grid(pos + axisOf(viewToAnchored(node(), *c, startOff), axis)),
          grid(pos + axisOf(viewToAnchored(node(), *c, endOff), axis))};
}

float ScrollView::viewExtent(int axis) const {
  const Node* c = content.get();
  if (!c) return 0;
  const Rect view = node().localRect();
  const Vec2 v = axis == 0 ? Vec2{view.w, 0} : Vec2{0, view.h};
  // The sign is dropped because a mirrored parent would make the length negative, and rubber
  // treats an extent of 0 or less as no give.
  return std::fabs(axisOf(viewToAnchored(node(), *c, v), axis));
}

Vec2 ScrollView::screenToAnchored(Vec2 d) const {
  const Node* c = content.get();
  if (!c) return {};
  // Screen y runs down and world y up, hence the minus. On a canvas with scale factor 2, a drag 30
  // pixels down becomes 15 units down before the parent's transform is undone.
  Vec2 world{d.x, -d.y};
  if (const Canvas* cv = canvasOf(node())) {
    world = world * (1.0f / cv->scaleFactor());
  } else if (const Camera* cam = Camera::main()) {
    world = world * (1.0f / cam->pixelsPerUnit());
  }
  const Node* parent = c->parent();
  return parent ? parent->localToWorld().inverse().applyVector(world) : world;
}

Vec2 ScrollView::normalizedPosition() const {
  const Vec2 p = contentPosition();
  Vec2 n;
  for (int axis = 0; axis < 2; ++axis) {
    const Range r = range(axis);
    const float span = r.end - r.start;
    // Content with nowhere to go reports 0 instead of dividing by nearly nothing. The value is not
    // clamped, so it leaves 0..1 while the content is dragged past an end.
    setAxis(n, axis, std::fabs(span) > 1e-4f ? (axisOf(p, axis) - r.start) / span : 0.0f);
  }
  return n;
}

void ScrollView::setNormalizedPosition(Vec2 n, bool animate) {
  Vec2 p = contentPosition();
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls(axis)) continue;
    const Range r = range(axis);
    setAxis(p, axis, r.start + (r.end - r.start) * std::clamp(axisOf(n, axis), 0.0f, 1.0f));
  }
  setContentPosition(p, animate);
}

void ScrollView::setContentPosition(Vec2 p, bool animate) {
  velocity_ = {};
  if (animate) {
    for (int axis = 0; axis < 2; ++axis) {
      const Range r = range(axis);
      // Only the animated path clamps. A direct placement may land past an end, and update then
      // springs it back.
      if (scrolls(axis)) setAxis(p, axis, std::clamp(axisOf(p, axis), r.lo(), r.hi()));
    }
    animateTo(p);
    return;
  }
  animating_ = false;
  place(p);
  // Recording the page here keeps update from reporting this jump through onPageChanged.
  if (!pages.empty()) settledPage_ = nearestPage(p);
}

void ScrollView::animateTo(Vec2 target) {
  target_ = target;
  animating_ = true;
}

int ScrollView::nearestPage(Vec2 p) const {
  int best = -1;
  float bestD = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    float d = 0;
    for (int axis = 0; axis < 2; ++axis)
      if (scrolls(axis)) d += std::fabs(axisOf(pages[i], axis) - axisOf(p, axis));
    // The strict comparison gives a tie to the lower index; with no pages the result stays -1.
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

int ScrollView::currentPage() const { return pages.empty() ? -1 : nearestPage(contentPosition()); }

void ScrollView::scrollToPage(int index, bool animate) {
  if (pages.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
  const Vec2 target = pages[static_cast<std::size_t>(index)];
  if (animate) {
    velocity_ = {};
    animateTo(target);
  } else {
    setContentPosition(target, false);
  }
}

// After a flick: the nearest page beyond the current position in the direction of motion, or
// the last page that way when there is none beyond.
int ScrollView::pageAfterFlick(Vec2 p, Vec2 v) const {
  // When both axes scroll, the faster one decides, and a tie goes to the horizontal one.
  const int axis = horizontal && (!vertical || std::fabs(v.x) >= std::fabs(v.y)) ? 0 : 1;
  const float dir = axisOf(v, axis) < 0 ? -1.0f : 1.0f;
  int best = -1, extreme = -1;
  float bestD = std::numeric_limits<float>::max(), extremeV = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const float ahead = (axisOf(pages[i], axis) - axisOf(p, axis)) * dir;
    // The margin skips the page the content already rests on. With pages at 0, 400 and 800,
    // position 100 and motion upwards in value, the distances are -100, 300 and 700, so page 1
    // wins; from 900 none is ahead and the extreme, page 2, is used.
    if (ahead > kRestDistance && ahead < bestD) {
      bestD = ahead;
      best = static_cast<int>(i);
    }
    const float along = axisOf(pages[i], axis) * dir;
    if (extreme < 0 || along > extremeV) {
      extremeV = along;
      extreme = static_cast<int>(i);
    }
  }
  return best >= 0 ? best : extreme;
}

Vec2 ScrollView::releaseVelocity() const {
  if (samples_.empty()) return {};
  const Sample& last = samples_.back();
  const Sample* from = nullptr;
  for (const Sample& s : samples_)
    if (last.time - s.time <= kVelocityWindow + 1e-6) {
      from = &s;
      break;
    }
  // A lone sample, or samples at practically one time, would divide by zero, so such a release
  // counts as standing still.
  if (!from || last.time - from->time <= 1e-6) return {};
  const float dt = static_cast<float>(last.time - from->time);
  return (last.position - from->position) * (1.0f / dt);
}

void ScrollView::settle(Vec2 v) {
  for (int axis = 0; axis < 2; ++axis)
    if (!scrolls(axis)) setAxis(v, axis, 0);
  if (!pages.empty()) {
    const Vec2 p = contentPosition();
    const float speed = std::hypot(v.x, v.y);
    // A quick release goes on to the next page in its direction, even if the page just left is
    // nearer; a slow one falls to the nearest.
    const int page = speed >= flickSpeed ? pageAfterFlick(p, v) : nearestPage(p);
    velocity_ = {};
    animateTo(pages[static_cast<std::size_t>(page)]);
    return;
  }
  // Content released past an end still returns without inertia, because update springs it back at
  // zero velocity too.
  velocity_ = inertia ? v : Vec2{};
}

bool ScrollView::hitTest(Vec2 p, const WidgetFrame& f) const { return raycastTarget && f.screenRect().contains(p); }

Rect ScrollView::clipRect(const WidgetFrame& f) const {
  if (!clipContent) return {-1e7f, -1e7f, 2e7f, 2e7f};
  return f.screenRect();
}

bool ScrollView::acceptsPress() const { return interactable && content.get() != nullptr; }

bool ScrollView::wantsDrag(Vec2 m) const {
  if (horizontal && vertical) return true;
  // An exact diagonal goes to a horizontal view and not to a vertical one, so of two crossed views
  // just one claims it.
  if (horizontal) return std::fabs(m.x) >= std::fabs(m.y);
  if (vertical) return std::fabs(m.y) > std::fabs(m.x);
  return false;
}

void ScrollView::onPointer(const PointerInput& in) {
  switch (in.phase) {
    case PointerPhase::Down:
      dragging_ = true;
      // A press catches moving content: the spring and the glide both stop, and the drag starts
      // from where the content is now.
      animating_ = false;
      velocity_ = {};
      dragStartContent_ = contentPosition();
      dragStartPointer_ = in.pressPosition;
      samples_.clear();
      samples_.push_back({in.time, dragStartContent_});
      break;
    case PointerPhase::Move: {
      if (!dragging_) break;
      // Measured from the press, not from the previous move. Adding up moves would apply the
      // rubber resistance again to an already reduced distance, and the content would drift from
      // the pointer.
      const Vec2 d = screenToAnchored(in.position - dragStartPointer_);
      Vec2 p = dragStartContent_;
      for (int axis = 0; axis < 2; ++axis) {
        if (!scrolls(axis)) continue;
        const Range r = range(axis);
        float v = axisOf(dragStartContent_, axis) + axisOf(d, axis);
        const float clamped = std::clamp(v, r.lo(), r.hi());
        if (v != clamped) v = clamped + rubber(v - clamped, viewExtent(axis));
        setAxis(p, axis, v);
      }
      place(p);
      // Several moves can share one time stamp; only the latest is kept, so the samples stay at
      // distinct times.
      if (!samples_.empty() && samples_.back().time == in.time) samples_.pop_back();
      samples_.push_back({in.time, contentPosition()});
      break;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!dragging_) break;
      dragging_ = false;
      // Cancel settles like a release, so content never stays stranded between pages or past an
      // end. The samples are cleared only after releaseVelocity has read them.
      settle(releaseVelocity());
      samples_.clear();
      break;
  }
}

void ScrollView::onWheel(Vec2 steps, Vec2) {
  if (dragging_ || !content.get()) return;
  // Towards the end: the wheel turned towards the user, or pushed right.
  float forward = 0;
  if (vertical) forward = -steps.y;
  if (horizontal && !vertical) forward = steps.x != 0 ? steps.x : -steps.y;
  if (!pages.empty()) {
    // Fractions of a notch add up in wheelRest_.x, for either axis: three steps of 0.4 reach 1.2,
    // turn one page and leave 0.2.
    wheelRest_.x += forward;
    if (std::fabs(wheelRest_.x) < 1.0f) return;
    const int dir = wheelRest_.x > 0 ? 1 : -1;
    wheelRest_.x -= static_cast<float>(dir);
    // While a page change is still running, the next notch counts from its target, so quick
    // notches add up instead of repeating the same page.
    const int from = animating_ ? nearestPage(target_) : currentPage();
    scrollToPage(from + dir, true);
    return;
  }
  Vec2 p = contentPosition();
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls(axis)) continue;
    const Range r = range(axis);
    // Forward means towards the end, which may be the lower value, so the step takes its sign from
    // the range.
    const float sign = r.end >= r.start ? 1.0f : -1.0f;
    const float amount = (horizontal && vertical) ? (axis == 0 ? steps.x : -steps.y) : forward;
    setAxis(p, axis, std::clamp(axisOf(p, axis) + amount * wheelStep * sign, r.lo(), r.hi()));
  }
  velocity_ = {};
  animating_ = false;
  place(p);
}

// Takes the starting page as known, so it is not reported as a change.
void ScrollView::start() { settledPage_ = currentPage(); }

void ScrollView::update(float dt) {
  if (dt <= 0 || !content.get()) return;
  if (dragging_) {
    // Sampling goes on while the pointer rests, so holding still before letting go brings the
    // release velocity down to zero.
    samples_.push_back({engine().time(), contentPosition()});
    const double now = engine().time();
    while (samples_.size() > 2 && now - samples_.front().time > kVelocityWindow * 2) samples_.erase(samples_.begin());
    return;
  }
  Vec2 p = contentPosition();
  if (animating_) {
    bool done = true;
    for (int axis = 0; axis < 2; ++axis) {
      if (!scrolls(axis)) continue;
      float v = axisOf(velocity_, axis);
      float x = smoothDamp(axisOf(p, axis), axisOf(target_, axis), v, snapTime, dt);
      // Snaps within half a unit at under 20 units per second, since the spring alone only creeps
      // ever closer. Fast content is let through, and done holds only when each scrolling axis has
      // snapped.
      if (std::fabs(x - axisOf(target_, axis)) < kRestDistance && std::fabs(v) < kRestSpeed * 20) {
        x = axisOf(target_, axis);
        v = 0;
      } else {
        done = false;
      }
      setAxis(p, axis, x);
      setAxis(velocity_, axis, v);
    }
    if (done) {
      animating_ = false;
      velocity_ = {};
    }
    place(p);
  } else {
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
      if (!scrolls(axis)) continue;
      const Range r = range(axis);
      float x = axisOf(p, axis);
      float v = axisOf(velocity_, axis);
      const float clamped = std::clamp(x, r.lo(), r.hi());
      if (x != clamped) {
        // Past an end: spring back.
        x = smoothDamp(x, clamped, v, elasticity, dt);
        if (std::fabs(x - clamped) < kRestDistance && std::fabs(v) < kRestSpeed * 20) {
          x = clamped;
          v = 0;
        }
      } else if (v != 0) {
        // The rate is the share of speed left after one second, and raising it to dt makes the
        // loss independent of the frame rate: at 0.25, half a second takes 1000 down to 500.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < kRestSpeed) v = 0;
        x += v * dt;
      }
      if (x != axisOf(p, axis)) moved = true;
      setAxis(p, axis, x);
      setAxis(velocity_, axis, v);
    }
    // Content at rest skips place, and with it another look at the range for a callback.
    if (moved) place(p);
  }
  if (!pages.empty() && settled()) {
    const int page = currentPage();
    if (page != settledPage_) {
      // Stored before the callback, so a handler that scrolls again finds this page already
      // counted as reported.
      settledPage_ = page;
      if (onPageChanged) onPageChanged(page);
    }
  }
}

}  // namespace eng
