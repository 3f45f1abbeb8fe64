#pragma once
// The browser's web client: each GET is the page's fetch(), with the desktop client's limits
// (curl_web_client.h): http and https only, before and after redirects (at most the browser's
// own number of them); a connect timeout (no response headers by then) and a total timeout; the
// body capped at maxBodyBytes, refused early when the announced length is over it and cut off
// as soon as the bytes that arrived pass it. Credentials are never sent. A feed on another
// origin needs its server's CORS header (Access-Control-Allow-Origin), as in any page.
// The browser runs the transfers; pump() delivers those that finished since the last pump, on
// the engine thread, with the same rules as the desktop client: a callback may start new
// requests or cancel others; a cancelled request's callback never runs.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/web_client.h"

namespace eng {

class FetchWebClient : public WebClient {
 public:
  explicit FetchWebClient(WebSettings settings = {});
  ~FetchWebClient() override;
  FetchWebClient(const FetchWebClient&) = delete;
  FetchWebClient& operator=(const FetchWebClient&) = delete;

  RequestId get(const std::string& url, WebKind kind, Callback done) override;
  void cancel(RequestId id) override;
  void pump() override;
  std::size_t pending() const override { return active_.size() + arrived_.size(); }

  // Called by the page's script when a transfer ends (see fetch_web_client.cpp).
  void arrived(RequestId id, long status, std::string error, std::string body);

 private:
  struct Transfer {
    std::string url;
    WebKind kind{WebKind::Text};
    Callback done;
  };
  struct Arrived {
    RequestId id;
    long status;
    std::string error;
    std::string body;
  };
  WebSettings settings_{};
  std::map<RequestId, Transfer> active_;
  std::vector<Arrived> arrived_;
  RequestId next_{1};
  bool pumping_{false};
};

std::unique_ptr<WebClient> makeFetchWebClient(WebSettings settings = {});

}  // namespace eng
