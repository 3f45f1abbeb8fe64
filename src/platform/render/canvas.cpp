/*
 * Computes where canvas units and world units fall on the screen, and the reverse for the camera.
 * Each frame layout() must run before a canvas is used for drawing, because toScreen() reads the
 * screen size and scale it stored. canvasOf() decides which mapping a node uses, and
 * screenBounds() applies it: a canvas if one is given, otherwise the main camera, otherwise no
 * conversion.
 */
#include "platform/render/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace eng {

float CanvasScaler::scaleFor(Vec2 reference, float match, float screenW, float screenH) {
  // A size of zero or less has no usable logarithm, so the scale falls back to 1.
  if (reference.x <= 0 || reference.y <= 0 || screenW <= 0 || screenH <= 0) return 1;
  const float lw = std::log2(screenW / reference.x);
  const float lh = std::log2(screenH / reference.y);
  // With reference 1280x720 and a 2560x720 screen, lw is 1 and lh is 0: match 0 gives 2, match 1
  // gives 1, and match 0.5 gives about 1.41.
  return std::pow(2.0f, lw + (lh - lw) * std::clamp(match, 0.0f, 1.0f));
}

void Canvas::layout(int screenW, int screenH) {
  screenW_ = screenW;
  screenH_ = screenH;
  if (scalerEpoch_ != Node::treeEpoch()) {
    scalerEpoch_ = Node::treeEpoch();
    scaler_ = node().getComponent<CanvasScaler>();
  }
  // The enabled state is read on every call, since the cached pointer is refreshed only when the
  // tree epoch moves.
  const ScaleInputs in = scaler_ && scaler_->enabled()
                             ? ScaleInputs{true, scaler_->referenceResolution, scaler_->matchWidthOrHeight, screenW, screenH}
                             : ScaleInputs{false, {}, 0, 0, 0};
  if (in != scaledFrom_) {
    scaledFrom_ = in;
    scale_ = in.scaled ? CanvasScaler::scaleFor(in.reference, in.match, static_cast<float>(screenW),
                                                 static_cast<float>(screenH))
                       : 1.0f;
  }
  RectTransform& r = node().rect();
  r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = {0, 0};
  // Dividing by the scale keeps the rectangle as large as the screen: 2560 pixels at scale 2 are
  // 1280 units.
  r.sizeDelta = {screenW / scale_, screenH / scale_};
}

Vec2 Canvas::toScreen(Vec2 p) const { return {screenW_ * 0.5f + p.x * scale_, screenH_ * 0.5f - p.y * scale_}; }

// A disabled canvas is passed over and the search goes on upwards. The cast relies on kCanvas
// being set only by Canvas types.
const Canvas* canvasOf(const Node& n) {
  for (const Node* p = &n; p; p = p->parent())
    for (auto& c : p->components())
      if (c->hasTrait(Component::kCanvas) && c->enabled()) return static_cast<const Canvas*>(c.get());
  return nullptr;
}

Rect screenBounds(const Node& n, const Rect& lr, const Canvas* canvas) {
  return screenBounds(n.localToWorld(), lr, canvas);
}

Rect screenBounds(const Affine2& m, const Rect& lr, const Canvas* canvas) {
  // All four corners are mapped because a rotation can make any of them the extreme one.
  const Vec2 pts[4] = {m.apply({lr.x, lr.y}), m.apply({lr.x + lr.w, lr.y}), m.apply({lr.x, lr.y + lr.h}),
                       m.apply({lr.x + lr.w, lr.y + lr.h})};
  const Camera* cam = canvas ? nullptr : Camera::main();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 p : pts) {
    const Vec2 s = canvas ? canvas->toScreen(p) : cam ? cam->worldToScreen(p) : p;
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  Engine* e = Engine::current();
  if (!e) return 16.0f / 9.0f;
  const int h = e->screen().height();
  return h > 0 ? static_cast<float>(e->screen().width()) / h : 1.0f;
}

float Camera::pixelsPerUnit() const {
  Engine* e = Engine::current();
  const int h = e ? e->screen().height() : 720;
  // At height 720 and size 3.6 this is 100 pixels per unit.
  return orthographicSize > 0 ? h / (2 * orthographicSize) : 1.0f;
}

Vec2 Camera::worldToScreen(Vec2 w) const {
  Engine* e = Engine::current();
  const float sw = e ? static_cast<float>(e->screen().width()) : 1280.0f;
  const float sh = e ? static_cast<float>(e->screen().height()) : 720.0f;
  const Vec3 c = node().worldPosition();
  const float ppu = pixelsPerUnit();
  return {sw * 0.5f + (w.x - c.x) * ppu, sh * 0.5f - (w.y - c.y) * ppu};
}

// Inverse of worldToScreen(); both need the same fallback size and scale to stay so.
Vec2 Camera::screenToWorld(Vec2 s) const {
  Engine* e = Engine::current();
  const float sw = e ? static_cast<float>(e->screen().width()) : 1280.0f;
  const float sh = e ? static_cast<float>(e->screen().height()) : 720.0f;
  const Vec3 c = node().worldPosition();
  const float ppu = pixelsPerUnit();
  return {c.x + (s.x - sw * 0.5f) / ppu, c.y + (sh * 0.5f - s.y) / ppu};
}

Vec2 worldPointFromScreen(Vec2 s) {
  const Camera* cam = Camera::main();
  return cam ? cam->screenToWorld(s) : s;
}

Vec2 screenPointFromWorld(Vec2 w) {
  const Camera* cam = Camera::main();
  return cam ? cam->worldToScreen(w) : w;
}

}  // namespace eng
