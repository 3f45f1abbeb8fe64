/*
 * Runs GET requests through the browser's fetch() and hands the results to C++ callbacks on the
 * frame loop. get() records the request in active_ and starts a script in the page, which keeps
 * its own map from id to abort controller and timers. When a transfer ends, the script copies the
 * error and body into the heap and calls bg_fetch_arrived, which forwards them through g_client to
 * arrived(). They wait in arrived_ until pump() matches them with active_, applies status and
 * decoding, and runs the callback.
 */
#include "platform/net/fetch_web_client.h"

#include <emscripten.h>

#include <utility>

#include "platform/log/log.h"

namespace eng {
namespace {

// The one live client the page's script reports to (the application makes one).
FetchWebClient* g_client = nullptr;

std::string capText(std::size_t cap) { return "response larger than " + std::to_string(cap) + " bytes"; }

}  // namespace

// The transfer itself, in the page. Reports back exactly once through _bg_fetch_arrived, unless
// cancelled first (bg_fetch_cancel aborts it and drops the report). Errors are short texts as on
// the desktop; an empty error with a status is a finished transfer.
EM_JS(void, bg_fetch_start, (double id, const char* urlPtr, int connectMs, int totalMs, double cap), {
  const url = UTF8ToString(urlPtr);
  const live = Module.bgFetches || (Module.bgFetches = new Map());
  const ctl = new AbortController();
  const entry = { ctl: ctl, why: "" };
  live.set(id, entry);
  const report = function(status, error, bytes) {
    // The first report deletes the entry, so a later one for the same id, such as from the
    // rejection an abort causes, also stops here.
    if (!live.has(id)) return;  // cancelled
    live.delete(id);
    clearTimeout(entry.connect);
    clearTimeout(entry.total);
    const err = lengthBytesUTF8(error) + 1;
    const errPtr = _malloc(err);
    stringToUTF8(error, errPtr, err);
    const n = bytes ? bytes.length : 0;
    // At least one byte is requested so that an empty body still has a buffer to point to.
    const body = _malloc(Math.max(n, 1));
    if (n) HEAPU8.set(bytes, body);
    try {
      // The C++ side copies both buffers into strings before returning, so they can be freed right
      // after.
      _bg_fetch_arrived(id, status, errPtr, body, n);
    } finally {
      _free(errPtr);
      _free(body);
    }
  };
  const webOnly = function(u) {
    try {
      const p = new URL(u, location.href).protocol;
      return p === "http:" || p === "https:";
    } catch (e) {
      return false;
    }
  };
  if (!webOnly(url)) {
    // Deferred so that the report never runs inside get(), just as with a real transfer.
    setTimeout(function() { report(0, "only http and https addresses are fetched", null); }, 0);
    return;
  }
  entry.connect = setTimeout(function() { entry.why = "connection timed out"; ctl.abort(); }, connectMs);
  entry.total = setTimeout(function() { entry.why = "request timed out"; ctl.abort(); }, totalMs);
  fetch(url, { signal: ctl.signal, credentials: "omit", redirect: "follow", cache: "no-cache" })
    .then(async function(r) {
      // Headers are in, so only the total timeout still covers the reading of the body.
      clearTimeout(entry.connect);
      if (!webOnly(r.url || url)) return report(0, "redirected away from http and https", null);
      // A missing header gives Number(null), which is 0 and passes; the count below then enforces
      // the cap.
      const announced = Number(r.headers.get("Content-Length"));
      if (announced > cap) {
        entry.why = "too large";
        ctl.abort();
        return report(r.status, "response larger than " + cap + " bytes", null);
      }
      const parts = [];
      let have = 0;
      if (r.body && r.body.getReader) {
        const reader = r.body.getReader();
        for (;;) {
          const next = await reader.read();
          if (next.done) break;
          have += next.value.length;
          // Checked before the chunk is kept: with a cap of 100, 90 bytes held and a chunk of 20,
          // 110 is refused, while exactly 100 passes.
          if (have > cap) {
            entry.why = "too large";
            ctl.abort();
            return report(r.status, "response larger than " + cap + " bytes", null);
          }
          parts.push(next.value);
        }
      } else {
        const all = new Uint8Array(await r.arrayBuffer());
        if (all.length > cap) return report(r.status, "response larger than " + cap + " bytes", null);
        parts.push(all);
        have = all.length;
      }
      // Joins the chunks in order: lengths 3 and 5 give 8 bytes, written at offsets 0 and 3.
      const bytes = new Uint8Array(have);
      let at = 0;
      for (const p of parts) {
        bytes.set(p, at);
        at += p.length;
      }
      report(r.status, "", bytes);
    })
    .catch(function(e) {
      if (entry.why === "too large") return;
      // A timer sets entry.why before aborting, so its text wins over the browser's generic abort
      // message.
      report(0, entry.why || ("could not fetch: " + (e && e.message ? e.message : String(e))), null);
    });
});

// The entry is deleted before the abort, so the rejected fetch finds nothing to report.
EM_JS(void, bg_fetch_cancel, (double id), {
  const live = Module.bgFetches;
  const entry = live && live.get(id);
  if (!entry) return;
  live.delete(id);
  clearTimeout(entry.connect);
  clearTimeout(entry.total);
  entry.ctl.abort();
});

extern "C" EMSCRIPTEN_KEEPALIVE void bg_fetch_arrived(double id, int status, const char* error, const char* body,
                                                       int length) {
  if (g_client == nullptr) return;
  g_client->arrived(static_cast<RequestId>(id), status, error ? error : "",
                    std::string(body, static_cast<std::size_t>(length > 0 ? length : 0)));
}

FetchWebClient::FetchWebClient(WebSettings settings) : settings_(std::move(settings)) { g_client = this; }

FetchWebClient::~FetchWebClient() {
  for (auto& [id, t] : active_) bg_fetch_cancel(static_cast<double>(id));
  // A newer client may have registered itself since; its pointer must stay.
  if (g_client == this) g_client = nullptr;
}

RequestId FetchWebClient::get(const std::string& url, WebKind kind, Callback done) {
  const RequestId id = next_++;
  // Stored before the start, because arrived() drops ids that active_ lacks.
  active_.emplace(id, Transfer{url, kind, std::move(done)});
  // Ids cross to the script as doubles, which hold integers exactly up to 2^53.
  bg_fetch_start(static_cast<double>(id), url.c_str(), static_cast<int>(settings_.connectTimeoutMs),
                 static_cast<int>(settings_.totalTimeoutMs), static_cast<double>(settings_.maxBodyBytes));
  return id;
}

void FetchWebClient::cancel(RequestId id) {
  if (active_.erase(id) > 0) bg_fetch_cancel(static_cast<double>(id));
  // Also drops a result that has arrived but is not yet delivered.
  std::erase_if(arrived_, [id](const Arrived& a) { return a.id == id; });
}

void FetchWebClient::arrived(RequestId id, long status, std::string error, std::string body) {
  if (active_.count(id) == 0) return;
  arrived_.push_back(Arrived{id, status, std::move(error), std::move(body)});
}

void FetchWebClient::pump() {
  if (pumping_) return;
  pumping_ = true;
  // Taking the whole list first leaves results that arrive later for the next pump.
  std::vector<Arrived> batch = std::move(arrived_);
  arrived_.clear();
  for (Arrived& a : batch) {
    auto it = active_.find(a.id);
    if (it == active_.end()) continue;  // cancelled by an earlier callback of this batch
    // Moved out and erased before the callback runs, so the callback can change active_ freely,
    // even by cancelling its own id.
    Transfer t = std::move(it->second);
    active_.erase(it);
    WebResponse r;
    r.url = t.url;
    r.status = a.status;
    if (!a.error.empty()) {
      r.error = std::move(a.error);
    } else {
      r.body = std::move(a.body);
      if (r.body.size() > settings_.maxBodyBytes) {
        r.body.clear();
        r.error = capText(settings_.maxBodyBytes);
      } else if (r.status >= 400) {
        // A 404 becomes "HTTP 404"; the body stays in the response for the caller.
        r.error = "HTTP " + std::to_string(r.status);
      } else if (t.kind == WebKind::Image) {
        r.image = decodeImage(r.body, t.url);
        if (!r.image) r.error = "could not decode image";
      }
    }
    r.ok = r.error.empty();
    if (!r.ok) logInfo("web: GET " + t.url + " failed: " + r.error);
    if (t.done) t.done(std::move(r));
  }
  pumping_ = false;
}

std::unique_ptr<WebClient> makeFetchWebClient(WebSettings settings) {
  return std::make_unique<FetchWebClient>(std::move(settings));
}

}  // namespace eng
