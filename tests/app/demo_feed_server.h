#pragma once
// The demo feed (build/make_feed's documents and pictures), written for and served from a free
// port on 127.0.0.1 while the object lives, for runs of the game binary with --feed.

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class DemoFeedServer {
 public:
  DemoFeedServer();
  ~DemoFeedServer();
  DemoFeedServer(const DemoFeedServer&) = delete;
  DemoFeedServer& operator=(const DemoFeedServer&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string mainFeed() const { return base() + "/main.plist"; }
  bool made() const { return made_; }  // false when make_feed failed: nothing is served
  // A path in the server's own temporary folder (removed with it).
  std::string sub(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<httplib::Server> server_;
  std::thread listener_;
  int port_{0};
  bool made_{false};
};
