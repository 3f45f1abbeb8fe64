/*
 * Each frame the window size is read from the engine and the menus are refitted: the canvas
 * scalers change only on narrow windows, the background scale on every pass.
 */
#include "content/menu_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render/graphics.h"
#include "ui/camera_multi_resolution.h"

namespace content {

namespace {
constexpr float kRefW = 1280, kRefH = 720;
// The lowest ratio the menu table of CameraMultiResolution has a row for: 4:3.
constexpr int kLowestTableRatio = 133;
}  // namespace

bool MenuFit::narrow(float w, float h, float minWidth) {
  if (w <= 0 || h <= 0 || w / h >= minWidth / kRefH) return false;
  const int ratio = bg::CameraMultiResolution::RatioHundredths(static_cast<int>(std::lround(w)),
                                                                static_cast<int>(std::lround(h)));
  return ratio < kLowestTableRatio;
}

// Solves the log2 blend of width and height scales for a scale of w / minWidth. At 720x720 the
// logs are -0.83 and 0, the goal -0.415, so the match is 0.5.
float MenuFit::narrowMatch(float w, float h, float minWidth) {
  const float lw = std::log2(w / kRefW), lh = std::log2(h / kRefH);
  // At 16:9 both logs agree, and the division below would be by zero.
  if (std::fabs(lh - lw) < 1e-6f) return 1;
  return std::clamp((std::log2(w / minWidth) - lw) / (lh - lw), 0.0f, 1.0f);
}

void MenuFit::apply(float w, float h) {
  if (w <= 0 || h <= 0) return;
  if (narrow(w, h, minWidth))
    for (eng::CanvasScaler* s : scalers)
      if (s) s->matchWidthOrHeight = narrowMatch(w, h, minWidth);
  if (background && camera) {
    const float viewH = 2 * camera->orthographicSize, viewW = viewH * w / h;
    const float natural = ownCameraSize > 0 ? camera->orthographicSize / ownCameraSize : 1;
    // At 2560x1080 with size 360 the view is 1707 wide, so k is 1.067, then 1.077.
    float k = std::max({natural, viewW / artWidth, viewH / artHeight});
    if (k > natural) k *= 1.01f;
    background->setLocalScale({k, k, 1});
  }
}

void MenuFit::update(float) {
  eng::Screen& sc = engine().screen();
  apply(static_cast<float>(sc.width()), static_cast<float>(sc.height()));
}

}  // namespace content
