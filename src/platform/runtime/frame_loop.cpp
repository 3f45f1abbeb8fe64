/*
 * Drives the engine one step per pass: poll events, settle the frame's duration and window state,
 * step, then wait for the next deadline. Duration and state come from the player when replaying,
 * otherwise from the platform. Every way out of the loop leads through the same ending, which
 * restores live input after a replay and writes the screenshot if one was asked for.
 */
#include "platform/runtime/frame_loop.h"

#include <algorithm>

#include "platform/log/log.h"

namespace eng {

bool runFrameLoop(Engine& engine, Platform& platform, const LoopOptions& o) {
  const float kFixedDt = o.fixedStep > 0 ? o.fixedStep : 1.0f / 60.0f;
  SessionPlayer* const player = o.player;
  // A replay is not recorded: when both are given, the player wins.
  SessionRecorder* const recorder = player ? nullptr : o.recorder;
  if (player) platform.setLiveInputIgnored(true);
  bool saidHeadlessSize = false;
  double last = Platform::nowSeconds();
  double nextFrameAt = last;
  while (!engine.quitRequested()) {
    if (!platform.pollEvents(engine.input())) break;
    float dt = kFixedDt;
    bool visible = true, inside = true;
    if (player) {
      const auto f = player->next(engine.input());
      if (!f) break;  // the recording's last frame has been played
      dt = f->dt;
      visible = f->visible;
      inside = f->pointerInside;
      // The resize is tried for every recorded size change; the flag only limits the message to
      // one per run.
      if (f->sizeChanged && !platform.resizeWindow(f->size.first, f->size.second) && !saidHeadlessSize) {
        saidHeadlessSize = true;
        player->diverged("the recording resized its window to " + std::to_string(f->size.first) + "x" +
                         std::to_string(f->size.second) + ", which a headless frame cannot follow");
      }
    } else {
      if (!platform.headless()) {
        const double now = Platform::nowSeconds();
        // After a 2 s stall the engine advances by just 0.1 s; the rest is dropped, since last
        // moves to now regardless.
        dt = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
      }
      visible = platform.windowVisible();
      inside = platform.pointerInside();
      if (recorder) recorder->frameState(platform.renderer().width(), platform.renderer().height(), inside, visible);
    }
    // A window that cannot be seen draws nothing; one whose contents were lost redraws them all.
    engine.setDrawingSuspended(!visible);
    if (platform.takeExposed()) engine.invalidate();
    engine.setPointerInside(inside);
    engine.step(dt);
    if (recorder) recorder->endFrame(dt);
    platform.setHandCursor(engine.pointerOverControl());
    if (o.afterFrame) o.afterFrame(engine);
    if (!player) {
      if (o.runFor == 0) break;
      // The small tolerance keeps rounding in the summed steps from costing one extra frame.
      if (o.runFor > 0 && engine.time() >= o.runFor - 1e-9) break;
    }
    if (!o.fast) {
      const int fps = std::max(1, engine.screen().targetFrameRate() > 0 ? engine.screen().targetFrameRate() : 60);
      // Deadlines advance from the previous deadline, not from now, so an overlong sleep shortens
      // the next wait instead of adding up. At 60 frames per second each is about 16.7 ms after
      // the last.
      nextFrameAt += player ? dt : platform.headless() ? kFixedDt : 1.0 / fps;
      const double now = Platform::nowSeconds();
      // A lag of up to 0.25 s is made up by running frames without sleeping.
      if (nextFrameAt > now)
        Platform::sleepSeconds(nextFrameAt - now);
      else if (now - nextFrameAt > 0.25)
        nextFrameAt = now;  // fell far behind (a stall): do not try to catch up
    }
  }
  if (player) platform.setLiveInputIgnored(false);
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
