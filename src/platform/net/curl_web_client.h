#pragma once
// The real web client: libcurl's multi interface driven from the frame loop, no threads.
// get() only queues an easy handle; pump() runs one non-blocking curl_multi_perform and then
// delivers every finished transfer. Callbacks run after the finished transfers have been taken
// out of the client, so a callback may start new requests (they begin on the next pump) or
// cancel others. Destroying the client inside one of its own callbacks is not supported.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/web_client.h"

namespace eng {

class CurlWebClient : public WebClient {
 public:
  explicit CurlWebClient(WebSettings settings = {});
  ~CurlWebClient() override;
  CurlWebClient(const CurlWebClient&) = delete;
  CurlWebClient& operator=(const CurlWebClient&) = delete;

  RequestId get(const std::string& url, WebKind kind, Callback done) override;
  // Drops the transfer; its callback never runs. Unknown or finished ids are ignored.
  void cancel(RequestId id) override;
  void pump() override;
  std::size_t pending() const override;

  const WebSettings& settings() const { return settings_; }

 private:
  struct Transfer;  // owns the easy handle; defined in the source to keep curl out of headers
  struct Finished {
    Callback done;
    WebResponse response;
    RequestId id;
  };

  // libcurl's write callback (plain types so the header needs no curl include).
  static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user);
  void finish(Transfer& t, int curlResult);
  void drop(Transfer& t);

  WebSettings settings_{};
  void* multi_{nullptr};  // CURLM*
  std::map<RequestId, std::unique_ptr<Transfer>> active_;
  std::vector<Finished> failedEarly_;  // requests curl refused to start, reported next pump
  std::vector<Finished> delivering_;   // the batch whose callbacks are running right now
  RequestId next_{1};
  bool pumping_{false};
};

}  // namespace eng
