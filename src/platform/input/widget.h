#pragma once
// Widgets: the one interface through which the engine draws, hit-tests and feeds the pointer to
// components, without knowing their concrete kinds. A new widget is one new class that derives
// from Widget, declares its roles in its constructor and overrides the calls of those roles.
//
// Roles, and what the engine does with each while it walks the tree in drawing order (tree
// order: scene, then survivors; a later node is drawn over an earlier one):
//   kDraws    draw(renderer, frame) once per rendered frame.
//   kHitTest  hitTest(point, frame): the node is a raycast target at that screen point. The
//             topmost target under the pointer is where a press lands.
//   kClips    clipRect(frame): the node's descendants are drawn, and hit, only inside that
//             screen rectangle (intersected with any clip above it).
//   kPress    the widget takes presses landing on its node or its descendants. The nearest one
//             from the topmost target upwards gets the press if acceptsPress(); if it does not,
//             nothing gets it (a control that is not interactable still covers what is below),
//             and a target with no kPress widget above it swallows the press.
//   kDrag     drags: once the pointer has moved kDragThreshold pixels from the press point,
//             the widget holding the press keeps it if it is a kDrag widget whose
//             wantsDrag(movement) says yes (a slider; a scroll view in its direction); otherwise
//             the nearest kDrag widget above that wants it takes the drag over, and the holder
//             gets Cancel, and no click. This is decided once per press.
//   kWheel    onWheel() for wheel steps over its node or its descendants (nearest one wins).
//
// Hover: the engine tells the kPress widget under a resting mouse pointer, while it would take a
// press and shows a hover (showsHover), that it is hovered (setHovered), and tells it again when that ends. Graphics on the
// same node draw their hover look from it (hoveredControlOn), so the look changes the drawing
// and is redrawn like any other change.
//
// Pointer phases reach the widget holding the press as onPointer(): Down, then Move for every
// movement while held, then Up (with `over` true when released over this same widget, which is
// when a click fires) or Cancel (the press was taken over by a drag, abandoned by the platform,
// or the widget went away). A widget that takes over a drag gets its own Down at that moment,
// with pressPosition still the point where the press began.

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace eng {

class Canvas;
class Camera;
class Renderer;

// Where a widget's node is in this frame, as the engine's walk carries it down the tree.
struct WidgetFrame {
  WidgetFrame(const Node& n, const Affine2& w, const Canvas* cv, const Camera* cam, const Rect* own = nullptr)
      : node(n), world(w), canvas(cv), camera(cam), ownRect(own) {}
  const Node& node;
  const Affine2& world;         // the node's local-to-world transform
  const Canvas* canvas;         // the canvas it is drawn on; null for a world-space node
  const Camera* camera;         // the main camera (world-space nodes); may be null
  const Rect* ownRect;          // the node's localRect() as the walk worked it out, if it did
  Rect localRect() const { return ownRect ? *ownRect : node.localRect(); }
  // Screen bounds in pixels of a rectangle in the node's own space (the node's own rectangle
  // by default).
  Rect screenRect(const Rect& local) const;
  Rect screenRect() const { return screenRect(localRect()); }
};

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerInput {
  PointerPhase phase{PointerPhase::Down};
  Vec2 position{};       // screen pixels
  Vec2 pressPosition{};  // where this press went down
  Vec2 delta{};          // movement since the last event of this press
  bool over{false};      // Up only: released over this widget
  double time{0};        // engine time of the frame
};

class Widget : public Component {
 public:
  enum Role : unsigned {
    kDraws = 1,
    kHitTest = 2,
    kClips = 4,
    kPress = 8,
    kDrag = 16,
    kWheel = 32,
  };
  // Pixels the pointer moves from its press point before a drag is taken over.
  static constexpr float kDragThreshold = 8;

  static constexpr bool kIsWidget = true;

  Widget() { traits_ |= kWidget; }
  unsigned roles() const { return roles_; }
  bool hasRole(unsigned r) const { return (roles_ & r) != 0; }

  virtual void draw(Renderer& /*renderer*/, const WidgetFrame& /*frame*/) {}
  virtual bool hitTest(Vec2 /*screenPoint*/, const WidgetFrame& /*frame*/) const { return false; }
  virtual Rect clipRect(const WidgetFrame& frame) const { return frame.screenRect(); }
  // Whether a press (or a drag to take over) may start on this widget now.
  virtual bool acceptsPress() const { return false; }
  virtual bool wantsDrag(Vec2 /*movement*/) const { return true; }
  virtual void onPointer(const PointerInput& /*input*/) {}
  // `steps`: wheel notches this frame, x right, y away from the user.
  virtual void onWheel(Vec2 /*steps*/, Vec2 /*screenPoint*/) {}

  bool hovered() const { return hovered_; }
  void setHovered(bool on) { hovered_ = on; }
  // Whether the pointer resting on it shows the hover look and the hand: a control one presses,
  // not an area one scrolls.
  virtual bool showsHover() const { return hasRole(kPress); }

 protected:
  unsigned roles_{0};

 private:
  bool hovered_{false};
};

// Whether a control on this node is hovered and would take a press (graphics on the node show
// their hover look then).
bool hoveredControlOn(const Node& node);

}  // namespace eng
