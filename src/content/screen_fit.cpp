#include "content/screen_fit.h"

#include <algorithm>

#include "content/game_art.h"
#include "platform/engine.h"

namespace content {

void ScreenFit::apply(float screenW, float screenH) {
  if (screenW <= 0 || screenH <= 0) return;
  const float s = canvasScaleFor(screenW, screenH);
  if (scaler) scaler->matchWidthOrHeight = canvasMatchFor(screenW, screenH);
  const float wc = screenW / s, hc = screenH / s;
  if (camera) camera->orthographicSize = hc / 2;
  if (boardGroup) {
    const float bandBottom = -hc / 2 + hc / 8, bandTop = hc / 2 - topPanelHeight;
    boardGroup->setLocalPosition({0, (bandBottom + bandTop) / 2 - boardCentreY, 0});
  }
  if (background) {
    // Drawn 1:1 whenever it already covers the screen; stretched (with a hair of overscan
    // against a seam at the edge) only for windows wider or taller than the art.
    float k = std::max({1.0f, wc / 1600.0f, hc / 900.0f});
    if (k > 1.0f) k *= 1.01f;
    background->setLocalScale({k, k, 1});
  }
  if (topBar) topBar->setSize({std::max(1600.0f, wc + 8), 60});
}

void ScreenFit::update(float) {
  eng::Screen& sc = engine().screen();
  apply(static_cast<float>(sc.width()), static_cast<float>(sc.height()));
}

}  // namespace content
