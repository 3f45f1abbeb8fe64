#include "platform/runtime/session_player.h"

#include "platform/log/log.h"

namespace eng {

// Answers the game's requests from the recording: each request gets the number the recording
// gave it (the order of asking), and its reply is delivered by the pump of the frame it was
// delivered in when recorded. A request with no recorded reply stays pending, as it did then.
class SessionPlayer::Web : public WebClient {
 public:
  explicit Web(SessionPlayer& player) : player_(player) {}

  RequestId get(const std::string& url, WebKind kind, Callback done) override {
    // Counts from 1 and never steps back, so a cancelled request still uses up its number and
    // later ones keep matching.
    const RequestId id = ++requests_;
    pending_.emplace(id, Pending{url, kind, std::move(done)});
    return id;
  }
  void cancel(RequestId id) override { pending_.erase(id); }
  std::size_t pending() const override { return pending_.size(); }

  // Only the address is kept; it points into the player's own recording, which stays unchanged
  // during play.
  void lineUp(const std::vector<SessionRecording::Reply>& replies) { due_ = &replies; }

  void pump() override {
    const std::vector<SessionRecording::Reply>* due = due_;
    // Cleared before delivery, so a second pump in the same frame delivers nothing twice.
    due_ = nullptr;
    if (!due) return;
    for (const SessionRecording::Reply& r : *due) {
      auto it = pending_.find(r.request);
      if (it == pending_.end()) {
        player_.diverged("a reply for request " + std::to_string(r.request) + " (" + r.url +
                         "), which this run did not make or had cancelled");
        continue;
      }
      // Taken out of the map before the callback runs, because the callback may itself call get()
      // or cancel() and change the map.
      Pending p = std::move(it->second);
      pending_.erase(it);
      WebResponse w;
      w.url = p.url;
      if (p.url != r.url) {
        player_.diverged("request " + std::to_string(r.request) + " was for " + p.url + ", the recording's for " + r.url);
        w.error = "not in the recording";
      } else {
        w.ok = r.ok;
        w.status = r.status;
        w.error = r.error;
        w.body = r.body;
        // The recording holds the raw body, not the picture, so images are decoded again here.
        if (w.ok && p.kind == WebKind::Image) {
          w.image = decodeImage(w.body, p.url);
          if (!w.image) {
            w.ok = false;
            w.error = "could not decode image";
          }
        }
      }
      if (p.done) p.done(std::move(w));
    }
  }

 private:
  struct Pending {
    std::string url;
    WebKind kind;
    Callback done;
  };
  SessionPlayer& player_;
  std::map<RequestId, Pending> pending_;
  const std::vector<SessionRecording::Reply>* due_{nullptr};
  RequestId requests_{0};
};

// Answers each package query as the recording did, query by query for each name.
class SessionPlayer::Packages : public PackageQuery {
 public:
  Packages(SessionPlayer& player, const SessionRecording& rec) : player_(player) {
    SessionRecording::FrameReader frames(rec);
    for (SessionRecording::Frame f; frames.next(f);)
      for (const auto& [name, yes] : f.packages) answers_[name].push_back(yes);
  }
  bool hasLaunchIntent(std::string_view package) const override {
    auto it = answers_.find(package);
    if (it == answers_.end() || it->second.empty()) {
      player_.diverged("a package query for " + std::string(package) + " that the recording does not have");
      return false;
    }
    const bool yes = it->second.front();
    it->second.pop_front();
    return yes;
  }

 private:
  SessionPlayer& player_;
  mutable std::map<std::string, std::deque<bool>, std::less<>> answers_;
};

SessionPlayer::SessionPlayer(SessionRecording recording)
    : rec_(std::move(recording)), frames_(std::make_unique<SessionRecording::FrameReader>(rec_)) {
  web_ = std::make_unique<Web>(*this);
  packages_ = std::make_unique<Packages>(*this, rec_);
  state_.size = initialSize();
}

SessionPlayer::~SessionPlayer() = default;

WebClient& SessionPlayer::web() { return *web_; }
PackageQuery& SessionPlayer::packages() { return *packages_; }

std::pair<int, int> SessionPlayer::initialSize() const {
  SessionRecording::FrameReader frames(rec_);
  SessionRecording::Frame first;
  if (frames.next(first) && first.size) return *first.size;
  return {1280, 720};
}

std::optional<SessionPlayer::FrameInput> SessionPlayer::next(InputState& input) {
  // Read as played: only this frame is held apart from the file's bytes. Its replies stay
  // lined up until the next frame is read.
  if (!frames_->next(current_)) return std::nullopt;
  ++played_;
  const SessionRecording::Frame& f = current_;
  for (const InputEvent& e : f.input) input.apply(e);
  web_->lineUp(f.replies);
  state_.dt = f.dt;
  state_.sizeChanged = f.size && *f.size != state_.size;
  if (f.size) state_.size = *f.size;
  if (f.pointerInside) state_.pointerInside = *f.pointerInside;
  if (f.visible) state_.visible = *f.visible;
  return state_;
}

void SessionPlayer::diverged(std::string what) {
  logWarn("replay: " + what);
  // The log gets every message, but the kept list stops at 100.
  if (divergences_.size() < 100) divergences_.push_back(std::move(what));
}

}  // namespace eng
