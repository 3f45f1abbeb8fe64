#include "platform/prefs/web_store_sync.h"

#include <emscripten.h>

namespace eng::web {

// Wraps the file system calls that change files so that a change under the folder marks it.
// MEMFS stamps a file with Date.now() when it is written, and IDBFS writes back only the files
// whose stamp differs from the stored one: two writes within one millisecond, one before and
// one after a write-back, would leave the second unsaved. Each change therefore moves the
// stamp strictly forward.
EM_JS(void, bg_persist_hook, (const char* dirPtr), {
  const dir = UTF8ToString(dirPtr).replace(/[/]+$/, "");
  const sync = Module.bgSync || (Module.bgSync = { dirty: false, running: false, again: false, failures: 0 });
  if (sync.dir) return;
  sync.dir = dir;
  const under = function(path) { return typeof path === "string" && (path === dir || path.startsWith(dir + "/")); };
  let lastStamp = 0;
  const touch = function(node) {
    sync.dirty = true;
    if (node) {
      lastStamp = Math.max(Date.now(), lastStamp + 1);
      node.timestamp = lastStamp;
    }
  };
  const wrapStream = function(name) {
    const orig = FS[name];
    FS[name] = function(stream) {
      const r = orig.apply(this, arguments);
      if (stream && under(stream.path)) touch(stream.node);
      return r;
    };
  };
  const wrapPath = function(name) {
    const orig = FS[name];
    FS[name] = function(path) {
      const r = orig.apply(this, arguments);
      const p = typeof path === "string" ? path : "";
      if (under(p) || (arguments.length > 1 && under(arguments[1]))) {
        let node = null;
        try { node = FS.lookupPath(name === "rename" ? arguments[1] : p).node; } catch (e) {}
        touch(node);
      }
      return r;
    };
  };
  wrapStream("write");
  wrapStream("ftruncate");
  wrapStream("msync");
  ["truncate", "unlink", "rmdir", "rename", "mkdir", "symlink", "chmod"].forEach(wrapPath);
});

EM_JS(void, bg_persist_now, (), {
  const sync = Module.bgSync;
  if (!sync || !sync.dirty) return;
  if (sync.running) {
    sync.again = true;
    return;
  }
  const run = function() {
    sync.dirty = false;
    sync.again = false;
    sync.running = true;
    FS.syncfs(false, function(err) {
      sync.running = false;
      if (err) {
        sync.dirty = true;
        if (sync.failures++ === 0) console.warn("backgammon: could not write the saved data to the browser's storage", err);
      }
      sync.done = (sync.done || 0) + 1;
      if (sync.again || (err && sync.failures < 5)) run();
    });
  };
  run();
});

EM_JS(int, bg_persist_pending, (), {
  const sync = Module.bgSync;
  return sync && (sync.dirty || sync.running) ? 1 : 0;
});

void persistFolder(const std::string& dir) { bg_persist_hook(dir.c_str()); }
void persistChanges() { bg_persist_now(); }
bool persistPending() { return bg_persist_pending() != 0; }

}  // namespace eng::web
