/*
 * Collects what happens during one frame in `current_` and appends it to the file when the frame
 * ends. Input arrives through the tap in `tapped_`, while replies and package answers come from
 * the two wrappers, which pass calls on to the real services. Text is built in `out_` and drained
 * by flush after each part. The order is create, begin, then frameState and endFrame for each
 * frame, and finish last.
 */
#include "platform/runtime/session_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/private_files.h"

namespace eng {

// The game's web client, recording each reply in the frame it is delivered in, then handing it
// on. Requests are numbered in the order the game makes them, which a replay repeats.
class SessionRecorder::Web : public WebClient {
 public:
  Web(SessionRecorder& rec, WebClient& inner) : rec_(rec), inner_(inner) {}
  RequestId get(const std::string& url, WebKind kind, Callback done) override {
    // Numbered before the inner client is called, and apart from the id it returns. SessionPlayer
    // also counts from 1 for each get, so cancelled requests keep their number in both.
    const std::uint64_t request = ++rec_.requests_;
    return inner_.get(url, kind, [this, request, done = std::move(done)](WebResponse r) {
      // Recorded first, because the response is moved into `done`. The callback holds `this`, so
      // the wrapper must live until the inner client has dropped it.
      rec_.reply(request, r);
      if (done) done(std::move(r));
    });
  }
  void cancel(RequestId id) override { inner_.cancel(id); }
  void pump() override { inner_.pump(); }
  std::size_t pending() const override { return inner_.pending(); }

 private:
  SessionRecorder& rec_;
  WebClient& inner_;
};

class SessionRecorder::Packages : public PackageQuery {
 public:
  Packages(SessionRecorder& rec, const PackageQuery& inner) : rec_(rec), inner_(inner) {}
  bool hasLaunchIntent(std::string_view package) const override {
    const bool yes = inner_.hasLaunchIntent(package);
    // Repeated queries are recorded too, since a replay uses up one answer per query.
    rec_.package(std::string(package), yes);
    return yes;
  }

 private:
  SessionRecorder& rec_;
  const PackageQuery& inner_;
};

std::unique_ptr<SessionRecorder> SessionRecorder::create(const std::string& path, std::string& error, bool replace) {
  std::unique_ptr<SessionRecorder> r(new SessionRecorder());
  r->path_ = path;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (replace ? 0 : O_EXCL);
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) {
    error = errno == ELOOP ? "it is a symbolic link" : errno == EEXIST ? "it exists" : std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "it is not a regular file";
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (::ftruncate(fd, 0) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  // Set only once all checks passed; on the earlier returns the descriptor is already closed and
  // the destructor must not close it again.
  r->fd_ = fd;
  return r;
}

SessionRecorder::~SessionRecorder() {
  if (input_) input_->setTap(nullptr);
  if (fd_ >= 0) ::close(fd_);
}

void SessionRecorder::flush() {
  const std::string bytes = out_.str();
  // Emptied even after a failure, so a long run does not pile up text that will never be written.
  out_.str({});
  if (!failure_.empty() || bytes.empty()) return;
  failure_ = writeAll(fd_, bytes);
}

void SessionRecorder::option(std::string key, std::string value) { options_.emplace_back(std::move(key), std::move(value)); }

void SessionRecorder::initialPrefs(std::vector<PrefEntry> entries) { prefs_ = std::move(entries); }

void SessionRecorder::begin(InputState& input, int width, int height) {
  SessionRecording::writeHeader(out_, options_, prefs_);
  flush();
  input_ = &input;
  input.setTap(&tapped_);
  size_ = {width, height};
  // The first frame always carries its size, which SessionPlayer::initialSize reads.
  current_.size = size_;
}

std::unique_ptr<WebClient> SessionRecorder::recordingWebClient(WebClient& inner) {
  return std::make_unique<Web>(*this, inner);
}

std::unique_ptr<PackageQuery> SessionRecorder::recordingPackageQuery(const PackageQuery& inner) {
  return std::make_unique<Packages>(*this, inner);
}

void SessionRecorder::reply(std::uint64_t request, const WebResponse& r) {
  current_.replies.push_back({request, r.url, r.ok, r.status, r.error, r.body});
}

void SessionRecorder::frameState(int width, int height, bool pointerInside, bool visible) {
  // A field is filled only on a change: a second frame at 1280 x 720 leaves `size` unset, and the
  // player keeps the last value.
  if (std::pair{width, height} != size_) current_.size = size_ = {width, height};
  if (pointerInside != inside_) current_.pointerInside = inside_ = pointerInside;
  if (visible != visible_) current_.visible = visible_ = visible;
}

void SessionRecorder::endFrame(float dt) {
  current_.dt = dt;
  // Swapping moves the events out but leaves `tapped_` itself in place, as the input still points
  // to it.
  current_.input.swap(tapped_);
  SessionRecording::writeFrame(out_, frames_, current_);
  flush();
  current_ = SessionRecording::Frame{};
  tapped_.clear();
  // Raised after writing, so the first frame is written with number 0 and writeEnd receives the
  // total.
  ++frames_;
}

bool SessionRecorder::finish(std::string& error) {
  if (finished_) return true;
  finished_ = true;
  if (input_) input_->setTap(nullptr);
  input_ = nullptr;
  SessionRecording::writeEnd(out_, frames_);
  flush();
  // close can report a write error that came late, but an earlier failure is kept as the reason.
  if (fd_ >= 0 && ::close(fd_) != 0 && failure_.empty()) failure_ = std::strerror(errno);
  fd_ = -1;
  if (!failure_.empty()) {
    error = "could not write all of it (" + failure_ + ")";
    return false;
  }
  return true;
}

}  // namespace eng
