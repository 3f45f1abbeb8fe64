#pragma once
// UI canvases and the camera.
//
// A node with a Canvas is the root of a UI tree drawn over the world, in canvas units with
// the origin at the screen centre and y up. Its rectangle always covers the screen: the
// engine sets its size to screen size / scale factor each frame. With a CanvasScaler the
// scale factor follows the reference resolution and the width/height match:
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match)
// Without one it is 1 (one unit per pixel).
//
// The Camera is orthographic: `orthographicSize` is half the visible height in world units;
// the aspect is the screen's width / height unless a value was set (setAspect; 0 follows the
// screen again). The aspect is reported to the game; drawing follows the screen.
// World pixel = centre + (x, -y) * H / (2 * size).

#include <cstdint>
#include <optional>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace eng {

class CanvasScaler;

class Canvas : public Component {
 public:
  Canvas() { traits_ |= kCanvas; }
  int sortOrder{0};
  float scaleFactor() const { return scale_; }
  // Canvas units -> screen pixels (origin top-left, y down).
  Vec2 toScreen(Vec2 canvasPoint) const;
  void layout(int screenW, int screenH);  // called by the engine each frame

 private:
  float scale_{1};
  int screenW_{0}, screenH_{0};
  // The scaler on this node, found again only when the tree changed shape, and what the scale
  // was last worked out from (the same inputs give the same scale).
  const CanvasScaler* scaler_{nullptr};
  std::uint64_t scalerEpoch_{~0ull};
  struct ScaleInputs {
    bool scaled;
    Vec2 reference;
    float match;
    int w, h;
    bool operator==(const ScaleInputs&) const = default;
  };
  std::optional<ScaleInputs> scaledFrom_;
};

class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight{0};  // 0 = match width, 1 = match height
  static float scaleFor(Vec2 reference, float match, float screenW, float screenH);
};

class Camera : public Component {
 public:
  float orthographicSize{3.6f};
  Color background{0, 0, 0, 1};
  float aspect() const;
  void setAspect(float a) { aspect_ = a > 0 ? a : 0; }
  Vec2 worldToScreen(Vec2 world) const;
  Vec2 screenToWorld(Vec2 screen) const;
  float pixelsPerUnit() const;
  static Camera* main();  // the first active camera of the current engine, or null

 private:
  float aspect_{0};
};

// The canvas a node is drawn on: the nearest enabled Canvas on the node or above it; null for a
// node in world space.
const Canvas* canvasOf(const Node& n);
// Screen bounds in pixels of a rectangle given in the node's own space, through `canvas` (as
// canvasOf gives it) or, for a world-space node, the main camera.
Rect screenBounds(const Node& n, const Rect& local, const Canvas* canvas);
// The same for a node whose local-to-world transform the caller already has.
Rect screenBounds(const Affine2& localToWorld, const Rect& local, const Canvas* canvas);
// Screen pixels <-> world units through the main camera; with no camera the two are the same.
Vec2 worldPointFromScreen(Vec2 screenPoint);
Vec2 screenPointFromWorld(Vec2 worldPoint);

}  // namespace eng
