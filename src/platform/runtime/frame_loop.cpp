#include "platform/runtime/frame_loop.h"

#include <algorithm>

#include "platform/log/log.h"

namespace eng {

bool runFrameLoop(Engine& engine, Platform& platform, const LoopOptions& o) {
  const float kFixedDt = o.fixedStep > 0 ? o.fixedStep : 1.0f / 60.0f;
  double last = Platform::nowSeconds();
  double nextFrameAt = last;
  while (!engine.quitRequested()) {
    if (!platform.pollEvents(engine.input())) break;
    float dt = kFixedDt;
    if (!platform.headless()) {
      const double now = Platform::nowSeconds();
      dt = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
      last = now;
    }
    // A window that cannot be seen draws nothing; one whose contents were lost redraws them all.
    engine.setDrawingSuspended(!platform.windowVisible());
    if (platform.takeExposed()) engine.invalidate();
    engine.setPointerInside(platform.pointerInside());
    engine.step(dt);
    platform.setHandCursor(engine.pointerOverControl());
    if (o.afterFrame) o.afterFrame(engine);
    if (o.runFor == 0) break;
    if (o.runFor > 0 && engine.time() >= o.runFor - 1e-9) break;
    if (!o.fast) {
      const int fps = std::max(1, engine.screen().targetFrameRate() > 0 ? engine.screen().targetFrameRate() : 60);
      nextFrameAt += platform.headless() ? kFixedDt : 1.0 / fps;
      const double now = Platform::nowSeconds();
      if (nextFrameAt > now)
        Platform::sleepSeconds(nextFrameAt - now);
      else if (now - nextFrameAt > 0.25)
        nextFrameAt = now;  // fell far behind (a stall): do not try to catch up
    }
  }
  if (!o.screenshotPath.empty()) {
    Bitmap frame;
    if (!platform.renderer().readPixels(frame) || !savePng(frame, o.screenshotPath)) {
      logError("could not write the screenshot " + o.screenshotPath);
      return false;
    }
  }
  return true;
}

}  // namespace eng
