/*
 * Fills a temporary folder with the demo feed and serves it from a background thread, binding the
 * port first because the feed is made with the server's address.
 */
#include "app/demo_feed_server.h"

#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>

namespace fs = std::filesystem;

DemoFeedServer::DemoFeedServer() : server_(std::make_unique<httplib::Server>()) {
  char tmpl[] = "/tmp/bg-feed-XXXXXX";
  dir_ = mkdtemp(tmpl);
  port_ = server_->bind_to_any_port("127.0.0.1");
  const std::string cmd = std::string(BG_MAKE_FEED) + " " + (dir_ / "feed").string() + " " + base() + " > /dev/null";
  made_ = std::system(cmd.c_str()) == 0;
  server_->set_mount_point("/", (dir_ / "feed").string());
  listener_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

DemoFeedServer::~DemoFeedServer() {
  // Stopping ends listen_after_bind(), without which the join would wait forever.
  server_->stop();
  listener_.join();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}
