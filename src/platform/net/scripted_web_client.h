#pragma once
// A web client for tests: replies come from a table set by the test, delivered on the next
// pump() (or held until release()). Records every URL asked for.

#include <map>
#include <vector>

#include "platform/net/web_client.h"

namespace eng {

class ScriptedWebClient : public WebClient {
 public:
  // Reply for `url`: body text (ok) or an error text (not ok).
  void reply(const std::string& url, std::string body);
  void replyImage(const std::string& url, std::shared_ptr<const Image> image);
  void fail(const std::string& url, std::string error, long status = 0);
  // When held, requests stay pending until release() is called.
  void hold(bool held) { held_ = held; }
  void release() { held_ = false; }

  RequestId get(const std::string& url, WebKind kind, Callback done) override;
  void cancel(RequestId id) override;
  void pump() override;
  std::size_t pending() const override { return queue_.size(); }
  const std::vector<std::string>& requested() const { return requested_; }

 private:
  struct Pending {
    RequestId id;
    std::string url;
    WebKind kind;
    Callback done;
  };
  std::map<std::string, WebResponse> table_;
  std::vector<Pending> queue_;
  std::vector<std::string> requested_;
  RequestId next_{1};
  bool held_{false};
};

}  // namespace eng
