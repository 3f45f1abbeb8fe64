/*
 * Connects the frame loop to the browser page through inline JavaScript that keeps its state in
 * Module.bgPage. The popstate listener turns the user's back navigation into a count, which
 * takeBackPress() drains one at a time, while syncHistory() moves the browser's entries to match
 * the game. Both install the listener before doing their work, so either may be called first.
 */
#include "platform/runtime/web_page.h"

#include <emscripten.h>

#include <utility>

namespace eng::web {
namespace {

std::function<int(int)>& depthFunction() {
  static std::function<int(int)> f;
  return f;
}

}  // namespace

EM_JS(int, bg_page_hidden, (), { return document.hidden ? 1 : 0; });

// The history entries the game has pushed, and the back presses not yet taken. A popstate the
// game caused itself (history.go when a scene came back) is not a back press.
EM_JS(void, bg_page_history_hook, (), {
  const page = Module.bgPage || (Module.bgPage = {});
  if (page.historyHooked) return;
  page.historyHooked = true;
  page.depth = 0;
  page.backs = 0;
  page.ignore = 0;
  history.replaceState({ bg: 0 }, "");
  window.addEventListener("popstate", function(e) {
    if (page.ignore > 0) {
      page.ignore--;
      return;
    }
    const to = e.state && typeof e.state.bg === "number" ? e.state.bg : 0;
    // One navigation can skip several levels: from depth 3 to an entry marked 1, backs grows by 2.
    if (to < page.depth) {
      page.backs += page.depth - to;
      page.depth = to;
    }
  });
});

EM_JS(int, bg_page_take_back, (), {
  const page = Module.bgPage;
  if (!page || !page.backs) return 0;
  page.backs--;
  return 1;
});

// Waits while presses are untaken: the game may still show the deeper scene then, and syncing
// would push back the entry the user just left. Going from 3 to 1 is a single history.go(-2),
// which fires one popstate, hence one ignore.
EM_JS(void, bg_page_sync_history, (int depth), {
  const page = Module.bgPage;
  if (!page || page.depth === depth || page.backs > 0) return;
  if (depth > page.depth) {
    for (let d = page.depth + 1; d <= depth; ++d) history.pushState({ bg: d }, "");
  } else {
    page.ignore++;
    history.go(depth - page.depth);
  }
  page.depth = depth;
});

EM_JS(void, bg_page_run_ended, (), {
  if (Module.onRunEnded) Module.onRunEnded();
});

bool hidden() { return bg_page_hidden() != 0; }

bool takeBackPress() {
  bg_page_history_hook();
  return bg_page_take_back() != 0;
}

void syncHistory(int depth) {
  bg_page_history_hook();
  bg_page_sync_history(depth);
}

void runEnded() { bg_page_run_ended(); }

void setHistoryDepth(std::function<int(int)> depthOf) { depthFunction() = std::move(depthOf); }

// Gives 0 until a function is set, since calling an empty std::function would throw.
int historyDepthOf(int sceneIndex) {
  const auto& f = depthFunction();
  return f ? f(sceneIndex) : 0;
}

}  // namespace eng::web
