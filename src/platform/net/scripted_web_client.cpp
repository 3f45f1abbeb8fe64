#include "platform/net/scripted_web_client.h"

#include <algorithm>

namespace eng {

void ScriptedWebClient::reply(const std::string& url, std::string body) {
  WebResponse r;
  r.url = url;
  r.ok = true;
  r.status = 200;
  r.body = std::move(body);
  table_[url] = std::move(r);
}

void ScriptedWebClient::replyImage(const std::string& url, std::shared_ptr<const Image> image) {
  WebResponse r;
  r.url = url;
  r.ok = image != nullptr;
  r.status = 200;
  if (!r.ok) r.error = "could not decode image";
  r.image = std::move(image);
  table_[url] = std::move(r);
}

void ScriptedWebClient::fail(const std::string& url, std::string error, long status) {
  WebResponse r;
  r.url = url;
  r.ok = false;
  r.status = status;
  r.error = std::move(error);
  table_[url] = std::move(r);
}

RequestId ScriptedWebClient::get(const std::string& url, WebKind kind, Callback done) {
  const RequestId id = next_++;
  requested_.push_back(url);
  queue_.push_back(Pending{id, url, kind, std::move(done)});
  return id;
}

void ScriptedWebClient::cancel(RequestId id) {
  std::erase_if(queue_, [id](const Pending& p) { return p.id == id; });
}

void ScriptedWebClient::pump() {
  if (held_) return;
  // Only what was queued before this pump is answered; requests made by the callbacks wait
  // for the next one, as with the real client. Each entry is looked up again before it runs
  // because an earlier callback may have cancelled it.
  std::vector<RequestId> batch;
  batch.reserve(queue_.size());
  for (const Pending& p : queue_) batch.push_back(p.id);
  for (RequestId id : batch) {
    if (held_) return;  // a callback called hold(true)
    auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Pending& p) { return p.id == id; });
    if (it == queue_.end()) continue;
    Pending p = std::move(*it);
    queue_.erase(it);

    WebResponse r;
    if (auto found = table_.find(p.url); found != table_.end()) {
      r = found->second;
      // A text reply given for an image request is decoded, as the real client would.
      if (r.ok && p.kind == WebKind::Image && !r.image) {
        r.image = decodeImage(r.body, p.url);
        if (!r.image) {
          r.ok = false;
          r.error = "could not decode image";
        }
      }
    } else {
      r.url = p.url;
      r.error = "no scripted reply";
    }
    if (p.done) p.done(std::move(r));
  }
}

}  // namespace eng
