// The frame loop of the browser build (frame_loop.h): one engine frame per animation frame of
// the page (emscripten_set_main_loop with the browser's own rate), never a blocking loop. Per
// frame, as on the desktop: the window's state reaches the engine, input is polled (plus one
// press of the back key for each use of the browser's back button), the engine steps, and the
// cursor follows the pointer; then the page's history follows the scene, and whatever the frame
// changed in the saved data is written back to the browser's storage.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/input/hit_area.h"
#include "platform/log/log.h"
#include "platform/render/image_decoder.h"
#include "platform/prefs/web_store_sync.h"
#include "platform/runtime/frame_loop.h"
#include "platform/runtime/web_page.h"

// web/library.js: links in what SDL's audio script calls.
extern "C" void bg_web_library_deps();

namespace eng {
namespace {

struct WebLoop {
  Engine* engine{nullptr};
  Platform* platform{nullptr};
  LoopOptions options;
  float fixedDt{1.0f / 60.0f};
  double last{0};
  bool backHeld{false};
  bool ended{false};
};

// The page counts the frames and notes when the first one was drawn (the browser tests and the
// benchmark read them).
EM_JS(void, bg_page_frame, (double frame, int drawn), {
  Module.bgFrames = frame;
  if (drawn && !Module.bgFirstDrawn) Module.bgFirstDrawn = performance.now();
});

// The run's objects live in the frames of runApplication and its callers, which the main loop
// below leaves by throwing (emscripten_set_main_loop's "simulate an infinite loop"). Where C++
// exceptions are enabled, each frame with a cleanup that the throw passes gives its stack back on
// the way out, so that everything the page calls later (the animation frames, the fetch reports)
// would build its frames on top of the run's objects. The stack's depth here is kept, and the
// page (page.js) moves the stack back to it once the start has returned: from then on all calls
// stack up below the run, which stays where it is.
EM_JS(void, bg_keep_stack, (), {
  const sp = stackSave();
  Module.bgKeepStack = function() { stackRestore(sp); };
});

// The longest picture decode of a frame so far, in milliseconds (the benchmark reads it).
EM_JS(void, bg_page_slice, (double ms), {
  Module.bgSlices = (Module.bgSlices || 0) + 1;
  Module.bgSliceMaxMs = Math.max(Module.bgSliceMaxMs || 0, ms);
});

// One engine frame; false once the run is over.
bool stepOnce(WebLoop& l, float dt) {
  Engine& engine = *l.engine;
  Platform& platform = *l.platform;
  if (!platform.pollEvents(engine.input())) return false;
  // A use of the browser's back button is one press of the back key: down in this frame, up in
  // the next.
  if (l.backHeld) {
    engine.input().pushBack(false);
    l.backHeld = false;
  } else if (web::takeBackPress()) {
    engine.input().pushBack(true);
    l.backHeld = true;
  }
  const bool visible = !web::hidden() && platform.windowVisible();
  engine.setDrawingSuspended(!visible);
  if (platform.takeExposed()) engine.invalidate();
  engine.setPointerInside(platform.pointerInside());
  engine.step(dt);
  bg_page_frame(static_cast<double>(engine.frameCount()), engine.lastFrameDraw() != Engine::FrameDraw::None ? 1 : 0);
  platform.setHandCursor(engine.pointerOverControl());
  if (l.options.afterFrame) l.options.afterFrame(engine);
  web::syncHistory(web::historyDepthOf(engine.activeSceneIndex()));
  if (engine.quitRequested()) return false;
  if (l.options.runFor == 0) return false;
  if (l.options.runFor > 0 && engine.time() >= l.options.runFor - 1e-9) return false;
  return true;
}

void end(WebLoop& l) {
  l.ended = true;
  emscripten_cancel_main_loop();
  web::persistChanges();
  bool ok = true;
  if (!l.options.screenshotPath.empty()) {
    Bitmap frame;
    if (!l.platform->renderer().readPixels(frame) || !savePng(frame, l.options.screenshotPath)) {
      logError("could not write the screenshot " + l.options.screenshotPath);
      ok = false;
    }
  }
  if (l.options.finished) l.options.finished(ok);
  web::runEnded();
}

void animationFrame(void* arg) {
  WebLoop& l = *static_cast<WebLoop*>(arg);
  if (l.ended) return;
  bool going = true;
  if (l.options.fast) {
    // As many fixed steps as fit in most of one animation frame, leaving the page the rest.
    const double until = Platform::nowSeconds() + 0.012;
    do {
      going = stepOnce(l, l.fixedDt);
    } while (going && Platform::nowSeconds() < until);
  } else {
    const double now = Platform::nowSeconds();
    const float dt = static_cast<float>(std::clamp(now - l.last, 0.0, 0.1));
    l.last = now;
    going = stepOnce(l, dt);
  }
  // Pictures waiting to be decoded: one a frame, after the frame's own work.
  const double sliceStart = Platform::nowSeconds();
  if (ImageDecoder::shared().runSlice()) bg_page_slice((Platform::nowSeconds() - sliceStart) * 1000.0);
  web::persistChanges();
  if (!going) end(l);
}

}  // namespace

// Where a press on the named node would land, in the canvas's pixels (NaN when no such node is
// shown): the browser tests tap the real controls with it, as the desktop's autoplay finds them.
extern "C" EMSCRIPTEN_KEEPALIVE double bg_web_node_x(const char* name) {
  Engine* e = Engine::current();
  Node* n = e ? e->findNode(name) : nullptr;
  return n && n->activeInHierarchy() ? screenPointOf(*n).x : NAN;
}
extern "C" EMSCRIPTEN_KEEPALIVE double bg_web_node_y(const char* name) {
  Engine* e = Engine::current();
  Node* n = e ? e->findNode(name) : nullptr;
  return n && n->activeInHierarchy() ? screenPointOf(*n).y : NAN;
}

// How many fingers the game's input holds this frame (the browser tests check that the page's
// multi-touch reaches it).
extern "C" EMSCRIPTEN_KEEPALIVE int bg_web_touch_count() {
  Engine* e = Engine::current();
  return e ? static_cast<int>(e->input().touches.size()) : 0;
}

bool runFrameLoop(Engine& engine, Platform& platform, const LoopOptions& o) {
  // Lives as long as the page: the run's objects stay where runApplication made them, since the
  // main loop below never returns into its caller.
  bg_web_library_deps();
  bg_keep_stack();
  auto* l = new WebLoop();
  l->engine = &engine;
  l->platform = &platform;
  l->options = o;
  l->fixedDt = o.fixedStep > 0 ? o.fixedStep : 1.0f / 60.0f;
  l->last = Platform::nowSeconds();
  emscripten_set_main_loop_arg(animationFrame, l, 0, 1);
  return true;  // not reached: the page's animation frames run the loop from here on
}

}  // namespace eng
