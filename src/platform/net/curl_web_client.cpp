#include "platform/net/curl_web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/log/log.h"


namespace eng {

struct CurlWebClient::Transfer {
  RequestId id{0};
  std::string url;
  WebKind kind{WebKind::Text};
  Callback done;
  CURL* easy{nullptr};
  std::string body;
  std::size_t cap{0};
  bool overCap{false};
  bool sized{false};  // the body's room was made from the announced length
  char error[CURL_ERROR_SIZE]{};
};

namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) logWarn("web: curl_global_init failed");
  });
}

CURLM* multiOf(void* p) { return static_cast<CURLM*>(p); }

std::string capText(std::size_t cap) {
  return "body larger than " + std::to_string(cap) + " bytes";
}

}  // namespace

// Called by curl with each piece of the body. Refusing a piece (returning less than its size)
// aborts the transfer, which is the only way to stop a chunked body that never said how long
// it would be.
std::size_t CurlWebClient::writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (bytes > t->cap - t->body.size()) {
    t->overCap = true;
    return 0;
  }
  // Room for the whole body at once when its length was announced (curl has already refused a
  // length over the cap): growing it piece by piece copies a picture of several MiB over and
  // over inside the frames that receive it.
  if (!t->sized) {
    t->sized = true;
    curl_off_t length = -1;
    if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
      t->body.reserve(std::min(static_cast<std::size_t>(length), t->cap));
  }
  t->body.append(data, bytes);
  return bytes;
}

CurlWebClient::CurlWebClient(WebSettings settings) : settings_(settings) {
  initCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) logWarn("web: curl_multi_init failed; every request will fail");
}

CurlWebClient::~CurlWebClient() {
  for (auto& [id, t] : active_) {
    if (multi_ != nullptr) curl_multi_remove_handle(multiOf(multi_), t->easy);
    curl_easy_cleanup(t->easy);
  }
  active_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(multiOf(multi_));
}

RequestId CurlWebClient::get(const std::string& url, WebKind kind, Callback done) {
  const RequestId id = next_++;
  auto fail = [&](std::string why) {
    WebResponse r;
    r.url = url;
    r.error = std::move(why);
    failedEarly_.push_back(Finished{std::move(done), std::move(r), id});
    return id;
  };
  if (multi_ == nullptr) return fail("web client unavailable");

  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->url = url;
  t->kind = kind;
  t->cap = settings_.maxBodyBytes;
  t->easy = curl_easy_init();
  if (t->easy == nullptr) return fail("could not start request");

  CURL* e = t->easy;
  CURLcode rc = CURLE_OK;
  auto set = [&rc](CURLcode c) {
    if (rc == CURLE_OK) rc = c;
  };
  set(curl_easy_setopt(e, CURLOPT_URL, url.c_str()));
  set(curl_easy_setopt(e, CURLOPT_PRIVATE, t.get()));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error));
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  // Only the web: no file:, ftp: or anything else, neither asked for nor reached by redirect.
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
  set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs));
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs));
  // Refuses early when the server announces a length over the cap; chunked bodies are caught
  // by writeBody.
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap)));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
  if (!settings_.userAgent.empty()) set(curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str()));
  if (rc != CURLE_OK) {
    curl_easy_cleanup(e);
    return fail(curl_easy_strerror(rc));
  }
  if (CURLMcode mc = curl_multi_add_handle(multiOf(multi_), e); mc != CURLM_OK) {
    curl_easy_cleanup(e);
    return fail(curl_multi_strerror(mc));
  }
  t->done = std::move(done);
  active_.emplace(id, std::move(t));
  return id;
}

void CurlWebClient::drop(Transfer& t) {
  curl_multi_remove_handle(multiOf(multi_), t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

void CurlWebClient::cancel(RequestId id) {
  if (auto it = active_.find(id); it != active_.end()) {
    drop(*it->second);
    active_.erase(it);
    return;
  }
  for (auto it = failedEarly_.begin(); it != failedEarly_.end(); ++it) {
    if (it->id == id) {
      failedEarly_.erase(it);
      return;
    }
  }
  // Finished in this pump but its callback has not run yet: keep it from running.
  for (Finished& f : delivering_) {
    if (f.id == id) f.done = nullptr;
  }
}

void CurlWebClient::finish(Transfer& t, int curlResult) {
  const auto result = static_cast<CURLcode>(curlResult);
  WebResponse r;
  r.url = t.url;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (result != CURLE_OK) {
    if (t.overCap || result == CURLE_FILESIZE_EXCEEDED) {
      r.error = capText(t.cap);
    } else if (t.error[0] != '\0') {
      r.error = t.error;
    } else {
      r.error = curl_easy_strerror(result);
    }
  } else {
    r.body = std::move(t.body);
    takeBody(r, t.kind);
  }
  settleResponse(r);

  const RequestId id = t.id;
  Callback done = std::move(t.done);
  drop(t);
  active_.erase(id);  // destroys t
  delivering_.push_back(Finished{std::move(done), std::move(r), id});
}

void CurlWebClient::pump() {
  if (pumping_) return;  // a callback pumping again would re-enter the batch being delivered
  pumping_ = true;
  struct Reset {
    CurlWebClient* self;
    ~Reset() {
      self->delivering_.clear();
      self->pumping_ = false;
    }
  } reset{this};

  delivering_ = std::move(failedEarly_);
  failedEarly_.clear();
  if (multi_ != nullptr) {
    // One non-blocking step; the frame loop calls again next frame, so no poll or wait here.
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      const CURLcode result = msg->data.result;
      if (t != nullptr) finish(*t, result);
    }
  }
  // Everything finished is out of active_ now; callbacks may get() or cancel() freely.
  for (std::size_t i = 0; i < delivering_.size(); ++i) {
    Callback done = std::move(delivering_[i].done);
    delivering_[i].done = nullptr;
    if (done) done(std::move(delivering_[i].response));
  }
}

std::size_t CurlWebClient::pending() const { return active_.size() + failedEarly_.size(); }

std::unique_ptr<WebClient> makeCurlWebClient(WebSettings settings) {
  return std::make_unique<CurlWebClient>(settings);
}

}  // namespace eng
