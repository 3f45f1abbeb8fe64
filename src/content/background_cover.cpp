/*
 * Recomputes the node's scale from the window size every frame, so a resize needs no notification.
 */
#include "content/background_cover.h"

#include <algorithm>

#include "platform/engine.h"

namespace content {

void BackgroundCover::Apply(float screenW, float screenH) {
  if (!camera || screenW <= 0 || screenH <= 0) return;
  const float viewH = 2 * camera->orthographicSize, viewW = viewH * screenW / screenH;
  // A 2000 x 900 view gives 2000 / 1600 = 1.25, then 1.2625 with the overscan.
  float k = std::max({1.0f, viewW / artWidth, viewH / artHeight});
  if (k > 1.0f) k *= 1.01f;
  node().setLocalScale({k, k, 1});
}

void BackgroundCover::update(float) {
  eng::Screen& sc = engine().screen();
  Apply(static_cast<float>(sc.width()), static_cast<float>(sc.height()));
}

}  // namespace content
