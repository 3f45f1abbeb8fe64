#pragma once
// A scroll view: its node's UI rectangle is the viewport, and `content` (a node below it with a
// UI rectangle) is moved by changing its anchored position. Horizontal, vertical or both.
//
// The range of the content's anchored position on a scrolled axis runs from the start (the
// content's left or top edge at the viewport's) to the end (its right or bottom edge at the
// viewport's); content smaller than the viewport has no room to move. With `pages` the range
// instead runs from the first page to the last, and the content comes to rest only on a page.
// The normalised position is 0 at the start and 1 at the end of each axis.
//
// Dragging (mouse or finger, anywhere over the viewport, also starting on a control inside the
// content, whose click is then cancelled) moves the content with the pointer; past either end it
// follows only part of the way (rubber band). On release the content coasts with the release
// speed, slowing by `decelerationRate` (the share of the speed kept after one second), and a
// content past an end springs back in about `elasticity` seconds. With pages it settles on the
// nearest page instead, or, after a release faster than `flickSpeed`, on the next page in the
// direction of the flick. A wheel notch moves `wheelStep` units, or one page with pages.
// Children are clipped to the viewport.

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/widget.h"

namespace eng {

class ScrollView : public Widget {
 public:
  ScrollView() { roles_ = kHitTest | kClips | kPress | kDrag | kWheel; }

  Weak<Node> content;
  bool horizontal{true};
  bool vertical{true};
  bool interactable{true};
  bool raycastTarget{true};  // the viewport itself takes presses where no child does
  bool clipContent{true};
  bool showsHover() const override { return false; }  // one drags it; its buttons show their own
  bool inertia{true};
  float decelerationRate{0.135f};
  float elasticity{0.1f};   // seconds, roughly, to spring back past an end
  float wheelStep{60};      // content units per wheel notch (without pages)
  std::vector<Vec2> pages;  // anchored positions the content rests on; empty: no paging
  float snapTime{0.12f};    // seconds, roughly, to settle on a page or an animated position
  float flickSpeed{500};    // content units per second

  std::function<void(Vec2)> onValueChanged;  // the normalised position, whenever it changes
  std::function<void(int)> onPageChanged;    // a new page settled on

  Vec2 contentPosition() const;
  // Moves the content to an anchored position (kept within the range only when animated).
  void setContentPosition(Vec2 anchored, bool animate = false);
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 normalized, bool animate = false);
  // The page nearest the content's position (-1 without pages).
  int currentPage() const;
  void scrollToPage(int index, bool animate = true);
  Vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  // Neither dragged nor moving.
  bool settled() const { return !dragging_ && !animating_ && velocity_ == Vec2{}; }

  bool hitTest(Vec2 screenPoint, const WidgetFrame& frame) const override;
  Rect clipRect(const WidgetFrame& frame) const override;
  bool acceptsPress() const override;
  bool wantsDrag(Vec2 movement) const override;
  void onPointer(const PointerInput& input) override;
  void onWheel(Vec2 steps, Vec2 screenPoint) override;

 protected:
  void start() override;
  void update(float dt) override;

 private:
  struct Range {
    float start{0}, end{0};
    float lo() const { return start < end ? start : end; }
    float hi() const { return start < end ? end : start; }
  };
  struct Sample {
    double time;
    Vec2 position;
  };
  bool scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
  Range range(int axis) const;
  float viewExtent(int axis) const;  // the viewport's size in anchored units
  Vec2 screenToAnchored(Vec2 screenDelta) const;
  void place(Vec2 anchored);
  void animateTo(Vec2 target);
  int nearestPage(Vec2 p) const;
  int pageAfterFlick(Vec2 p, Vec2 v) const;
  void settle(Vec2 releaseVelocity);
  Vec2 releaseVelocity() const;

  bool dragging_{false};
  bool animating_{false};
  Vec2 target_{};
  Vec2 velocity_{};
  Vec2 dragStartContent_{};
  Vec2 dragStartPointer_{};
  std::vector<Sample> samples_;
  Vec2 wheelRest_{};
  int settledPage_{-1};
};

}  // namespace eng
