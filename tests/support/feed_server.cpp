/*
 * Answers HTTP requests from background threads, with both listening ports reading one route table
 * through route(), which also records each path it is asked for. The constructor opens the ports
 * and starts the listeners; the destructor stops and joins them before closing the sockets they
 * use. Routes can be added or replaced while requests are running, because one mutex guards the
 * table and the record. The raw side writes its replies by hand so that it can cut them short.
 */
#include "support/feed_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

namespace testing_support {

namespace {

using namespace std::chrono_literals;

// A TCP socket bound to a free port on 127.0.0.1; the port is written to `port`.
int boundSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The port stays zero, which asks the kernel for a free one; getsockname then reads back which
  // it chose.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(a.sin_port);
  return fd;
}

// Sends everything or gives up quietly: the client may have gone, which is its right.
void sendAll(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished client
    // into an error instead of a signal that would end the process.
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

std::string statusLine(int status) {
  const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : status >= 500 ? "Server Error" : "Status";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
}

}  // namespace

FeedServer::FeedServer() {
  server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    Reply r;
    if (!route(req.path, r)) {
      res.status = 404;
      return;
    }
    res.status = r.status;
    if (!r.location.empty()) res.set_header("Location", r.location);
    if (r.chunked) {
      // The provider runs after this handler has returned, so the body is kept alive by shared
      // ownership.
      auto body = std::make_shared<const std::string>(std::move(r.body));
      res.set_chunked_content_provider(r.type, [body](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        // Pieces are at most 64 KiB: 150000 bytes go out as 65536, 65536 and 18928.
        const std::size_t n = std::min<std::size_t>(64 * 1024, body->size() - offset);
        return sink.write(body->data() + offset, n);
      });
    } else {
      res.set_content(r.body, r.type);
    }
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ > 0) {
    // The port is already bound here, and the wait below holds the constructor until the server
    // runs.
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }

  rawFd_ = boundSocket(rawPort_);
  if (rawFd_ >= 0 && ::listen(rawFd_, 16) == 0 && ::pipe2(wake_, O_CLOEXEC) == 0) {
    rawListener_ = std::thread([this] { rawLoop(); });
  } else {
    // A zero port makes ok() false; descriptors already opened are still closed by the destructor.
    rawPort_ = 0;
  }
  // Bound and never listening: the kernel answers every connection with a reset.
  refusedFd_ = boundSocket(refusedPort_);
}

FeedServer::~FeedServer() {
  if (port_ > 0) {
    server_.stop();
    if (listener_.joinable()) listener_.join();
  }
  if (rawListener_.joinable()) {
    const char stop = 1;
    // One byte in the pipe wakes the raw loop, which otherwise waits without a time limit.
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &stop, 1);
    rawListener_.join();
  }
  // held_ is filled by the raw thread without a lock, so it may be read only after the join.
  for (int fd : held_) ::close(fd);
  for (int fd : {rawFd_, wake_[0], wake_[1], refusedFd_})
    if (fd >= 0) ::close(fd);
}

void FeedServer::serve(const std::string& path, Reply r) {
  std::lock_guard lock(m_);
  routes_[path] = std::move(r);
}

std::vector<std::string> FeedServer::requested() const {
  std::lock_guard lock(m_);
  return requested_;
}

bool FeedServer::route(const std::string& path, Reply& out) {
  std::lock_guard lock(m_);
  // Recorded before the lookup, so paths that end in a 404 are listed too.
  requested_.push_back(path);
  auto it = routes_.find(path);
  if (it == routes_.end()) return false;
  // Copying under the lock lets the caller send the reply unlocked, unaffected by a later serve().
  out = it->second;
  return true;
}

void FeedServer::rawLoop() {
  for (;;) {
    pollfd fds[2] = {{rawFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Stopping is checked first, so a connection still waiting is not answered.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int fd = ::accept4(rawFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) answerRaw(fd);
  }
}

void FeedServer::answerRaw(int fd) {
  // The request head; a client that sends none within a few seconds is dropped.
  std::string head;
  char buf[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    head.append(buf, static_cast<std::size_t>(n));
  }
  std::string path;
  if (head.rfind("GET ", 0) == 0) {
    // For "GET /a.png HTTP/1.1" the second space is at 10, so 6 characters from 4 give "/a.png".
    const std::size_t end = head.find(' ', 4);
    if (end != std::string::npos) path = head.substr(4, end - 4);
  }
  Reply r;
  if (path.empty() || !route(path, r)) r = Reply{404, "", "text/plain"};

  std::string headers = statusLine(r.status) + "Content-Type: " + r.type + "\r\n";
  if (!r.location.empty()) headers += "Location: " + r.location + "\r\n";
  // The length is that of the full body even when the reply is cut, so the client can tell that
  // bytes are missing.
  headers += "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n";
  switch (r.cut) {
    case Reply::Cut::None:
      sendAll(fd, headers + r.body);
      ::close(fd);
      return;
    case Reply::Cut::ResetMidBody: {
      sendAll(fd, headers + r.body.substr(0, r.body.size() / 2));
      // A zero linger turns close into a reset instead of an orderly end.
      const linger hard{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      ::close(fd);
      return;
    }
    case Reply::Cut::StallAfterHeaders:
      sendAll(fd, headers);
      // Closing the socket here would end the client's wait, so it stays open until the
      // destructor.
      held_.push_back(fd);
      return;
  }
}

}  // namespace testing_support
