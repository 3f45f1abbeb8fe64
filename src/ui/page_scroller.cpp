/*
 * Turns the frame's pointer events into a drag, and a finished drag into a timed snap. A press
 * stores the pointer and content positions; later moves place the content from those stored
 * values, and the release picks a page and starts the snap, which the same update call begins to
 * play. dragging_ and snapping_ are never both set: beginDrag clears the snap, and release ends
 * the drag first.
 */
#include "ui/page_scroller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input/controls.h"
#include "platform/render/canvas.h"

namespace bg {

namespace {
constexpr float kClickSlop = 8;        // pixels of movement before a press becomes a drag
constexpr float kFlickSpeed = 900;     // canvas units per second that turn the page
constexpr float kRubber = 0.35f;       // how far the content follows past the ends

// Records only buttons that were interactable, so one that was already disabled stays so when
// update restores the list. The references are weak because a button may be gone by then.
void collectButtons(eng::Node& n, std::vector<eng::Weak<eng::Button>>& out) {
  if (auto* b = n.getComponent<eng::Button>(); b && b->interactable) {
    b->interactable = false;
    out.push_back(b->weakAs<eng::Button>());
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) collectButtons(*n.child(i), out);
}
}  // namespace

// The comparison is strict: with boundaries -250 and -750, x = -250 is already page 1 and x = -750
// is page 2.
int PageScroller::pageAt(float px) const {
  for (std::size_t i = 0; i < boundaries.size(); ++i)
    if (px > boundaries[i]) return static_cast<int>(i);
  return static_cast<int>(boundaries.size());
}

float PageScroller::x() const { return content ? content->rect().anchoredPosition.x : 0; }

void PageScroller::setX(float v) {
  if (content) content->rect().anchoredPosition.x = v;
}

float PageScroller::canvasScale() const {
  const eng::Canvas* c = content ? eng::canvasOf(*content) : nullptr;
  return c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
}

void PageScroller::beginDrag(float pointerX) {
  dragging_ = true;
  moved_ = false;
  // A press during a snap catches the content where it is, and the drag continues from there.
  snapping_ = false;
  startPointer_ = lastPointer_ = pointerX;
  startX_ = x();
  velocity_ = 0;
}

void PageScroller::release() {
  dragging_ = false;
  if (pages.empty()) return;
  const float here = x();
  int page = pageAt(here);
  page = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
  // A quick flick turns to the neighbouring page in its direction, even before the boundary.
  const int current = pageAt(startX_);
  // Leftward speed is negative and leads to the next page. The step counts from the page at the
  // press: a flick from page 1 reaches at least 2, but a drag already at 3 keeps 3.
  if (moved_ && velocity_ < -kFlickSpeed) page = std::max(page, current + 1);
  if (moved_ && velocity_ > kFlickSpeed) page = std::min(page, current - 1);
  // The flick may have stepped past either end, to -1 or pages.size().
  page = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
  snapFrom_ = here;
  snapTo_ = pages[static_cast<std::size_t>(page)];
  snapT_ = 0;
  snapping_ = snapFrom_ != snapTo_;
}

void PageScroller::showPagesInView() {
  const eng::Node* area = viewport ? viewport : content;
  const float width = area ? area->size().x : 0;
  const float here = x();
  // A page exactly one viewport width away is hidden; one unit nearer, it shows.
  for (std::size_t i = 0; i < pageNodes.size() && i < pages.size(); ++i)
    if (eng::Node* p = pageNodes[i]) p->setActive(std::fabs(here - pages[i]) < width);
}

void PageScroller::update(float dt) {
  if (!content || pages.empty()) return;
  const float k = canvasScale();
  for (const eng::PointerEvent& ev : engine().input().events) {
    switch (ev.kind) {
      case eng::PointerEvent::Kind::Down: {
        // Checked only at the press, so a drag already under way is not stopped by it.
        if (blocked && blocked()) break;
        const eng::Node* area = viewport ? viewport : content;
        const eng::Rect r = eng::screenBounds(*area, area->localRect(), eng::canvasOf(*area));
        if (r.contains(ev.position)) beginDrag(ev.position.x);
        break;
      }
      case eng::PointerEvent::Kind::Move: {
        if (!dragging_) break;
        if (!moved_ && std::fabs(ev.position.x - startPointer_) > kClickSlop) {
          moved_ = true;
          collectButtons(*content, muted_);
        }
        if (!moved_) break;
        // Pointer positions are screen pixels; at scale 2 a move of 30 pixels shifts the content
        // by 15 units.
        const float step = (ev.position.x - lastPointer_) / k;
        if (dt > 0) velocity_ = velocity_ * 0.5f + (step / dt) * 0.5f;
        lastPointer_ = ev.position.x;
        float v = startX_ + (ev.position.x - startPointer_) / k;
        const float hi = pages.front(), lo = pages.back();
        // Past the first page the excess is scaled: 100 units over the end shows as 35.
        if (v > hi) v = hi + (v - hi) * kRubber;
        if (v < lo) v = lo + (v - lo) * kRubber;
        setX(v);
        break;
      }
      case eng::PointerEvent::Kind::Up:
        if (dragging_) release();
        break;
    }
  }
  // The release that a drag swallowed has been delivered by now: the buttons take presses again.
  if (!dragging_ && !muted_.empty()) {
    for (auto& w : muted_)
      if (auto* b = w.get()) b->interactable = true;
    muted_.clear();
  }
  // A slide that another component started takes over from a snap still under way.
  if (snapping_ && blocked && blocked()) snapping_ = false;
  if (snapping_) {
    // A zero or negative snapSeconds finishes the snap in one frame.
    snapT_ = std::min(1.0f, snapT_ + (snapSeconds > 0 ? dt / snapSeconds : 1.0f));
    // Halfway through the time, e is 1 - 0.125 = 0.875 of the distance.
    const float e = 1 - (1 - snapT_) * (1 - snapT_) * (1 - snapT_);  // ease-out
    setX(snapFrom_ + (snapTo_ - snapFrom_) * e);
    if (snapT_ >= 1) {
      setX(snapTo_);
      snapping_ = false;
    }
  }
  showPagesInView();
}

}  // namespace bg
