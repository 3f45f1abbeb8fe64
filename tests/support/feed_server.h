#pragma once
// An HTTP server on 127.0.0.1 for the promotion tests and benchmarks: it serves what the caller
// puts in its routes, and can also misbehave the ways a real network does.
//
// Two ports answer the same routes. The first is a well-behaved HTTP server (cpp-httplib): a
// route's status, body, content type and Location header go out as given, the body with a
// Content-Length or, for a chunked route, in chunks without one. The second, raw port answers
// by hand, one connection at a time, so that a reply can break off where no HTTP library
// would let it: a reset in the middle of the body, or headers followed by silence until the
// server stops. Besides, refusedUrl() names a port on 127.0.0.1 that is bound but never
// listens, so every connection to it is refused (the port stays reserved while the server
// lives, so nobody else can take it meanwhile).
//
// Requests are recorded (paths, in the order they arrived, from both ports). The server stops
// and releases every held connection when it is destroyed. Nothing here depends on GoogleTest.

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

class FeedServer {
 public:
  struct Reply {
    // How the raw port breaks the reply off (the first port ignores it).
    enum class Cut {
      None,               // the whole reply, then the connection closes
      ResetMidBody,       // headers with the full length, half the body, then a reset (RST)
      StallAfterHeaders,  // headers with the full length, then nothing until the server stops
    };
    Reply(int status = 200, std::string body = {}, std::string type = "text/xml", std::string location = {})
        : status(status), body(std::move(body)), type(std::move(type)), location(std::move(location)) {}
    int status{200};
    std::string body;
    std::string type{"text/xml"};
    std::string location;  // sent as Location when not empty (with a 3xx status: a redirect)
    bool chunked{false};   // the body goes out in chunks, with no Content-Length
    Cut cut{Cut::None};
  };

  FeedServer();
  ~FeedServer();
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  // False when a port could not be bound (nothing is served then).
  bool ok() const { return port_ > 0 && rawPort_ > 0 && refusedPort_ > 0; }
  std::string url(const std::string& path) const { return at(port_, path); }
  std::string rawUrl(const std::string& path) const { return at(rawPort_, path); }
  std::string refusedUrl(const std::string& path) const { return at(refusedPort_, path); }

  void serve(const std::string& path, Reply r);
  std::vector<std::string> requested() const;  // paths, in the order they arrived

 private:
  static std::string at(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  bool route(const std::string& path, Reply& out);
  void rawLoop();
  void answerRaw(int fd);

  httplib::Server server_;
  std::thread listener_;
  int port_{0};

  int rawFd_{-1};
  int rawPort_{0};
  int wake_[2]{-1, -1};  // a pipe whose write end stops the raw loop
  std::thread rawListener_;
  std::vector<int> held_;  // stalled connections, closed when the server stops (raw thread only)

  int refusedFd_{-1};
  int refusedPort_{0};

  mutable std::mutex m_;
  std::map<std::string, Reply> routes_;
  std::vector<std::string> requested_;
};

}  // namespace testing_support
