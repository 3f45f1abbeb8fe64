#pragma once
// Horizontal paging of a scrolled content node by dragging, on the engine's plain pointer
// input. A press inside the viewport starts a drag; the content follows the pointer (with a
// rubber band past the first and last page); on release it eases to a page: the one the
// boundaries put the content in, or the next one in the direction of a quick flick.
//
// Pages are anchored x positions of the content, first to last (decreasing). `boundaries[i]`
// separates page i from page i + 1: an x above it belongs to page i or earlier.
//
// Without clipping, a page that does not overlap the viewport is hidden (its node inactive), so
// that wide windows do not show the next page beside the viewport and nothing on it takes a
// press.
//
// A drag that has moved more than a few pixels makes the buttons on the content ignore the
// release, so a swipe that starts on a card does not also press it.

#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace eng {
class Button;
}

namespace bg {

class PageScroller : public eng::Component {
 public:
  eng::Node* content{nullptr};   // the scrolled node, moved by its anchored x
  eng::Node* viewport{nullptr};  // where a drag may start (its rectangle on screen)
  std::vector<float> pages;      // rest positions, first page first
  std::vector<float> boundaries; // pages.size() - 1 values
  std::vector<eng::Node*> pageNodes;  // optional: page i's node, hidden while out of view
  std::function<bool()> blocked; // while true no drag starts (another slide is moving it)
  float snapSeconds{0.28f};

  int pageAt(float x) const;
  bool dragging() const { return dragging_; }
  bool snapping() const { return snapping_; }

 protected:
  void update(float dt) override;

 private:
  void beginDrag(float pointerX);
  void release();
  void setX(float x);
  void showPagesInView();
  float x() const;
  float canvasScale() const;

  bool dragging_{false}, moved_{false}, snapping_{false};
  float startPointer_{0}, startX_{0}, lastPointer_{0};
  float velocity_{0};  // canvas units per second, smoothed
  float snapFrom_{0}, snapTo_{0}, snapT_{0};
  std::vector<eng::Weak<eng::Button>> muted_;
};

}  // namespace bg
