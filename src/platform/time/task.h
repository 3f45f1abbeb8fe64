#pragma once
// Stepwise tasks as C++20 coroutines.
//
//   eng::Task MyComponent::blink() {
//     co_await eng::waitSeconds(0.5f);     // engine time, not the wall clock
//     co_await eng::nextFrame();
//     eng::WebResponse r = co_await eng::webGet(url, eng::WebKind::Text);
//   }
//   startTask(blink());
//
// A task runs from startTask until its first wait, then resumes inside the frame loop (after
// delayed calls) once its wait is over. It belongs to the component that started it and is
// destroyed with it, wherever it is suspended. An exception escaping a task is logged and
// ends that task only.

#include "platform/time/coroutine.h"
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/web_client.h"

namespace eng {

struct TaskWait {
  enum class Kind { None, Seconds, Frame, Web } kind{Kind::None};
  double until{0};          // Seconds: engine time to resume at
  std::uint64_t frame{0};   // Frame: resume in a frame after this one
  std::shared_ptr<bool> ready;  // Web: set when the response has arrived
};

class Task {
 public:
  struct promise_type {
    TaskWait wait;
    Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_never initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Task& operator=(Task&& o) noexcept;
  ~Task();
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }
  bool done() const { return !h_ || h_.done(); }

 private:
  Handle h_{nullptr};
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(float s) { return {s}; }

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

// Awaits a GET through the engine's web client; resumes with the response.
struct WebGet {
  std::string url;
  WebKind kind{WebKind::Text};
  std::shared_ptr<WebResponse> result{std::make_shared<WebResponse>()};
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h);
  WebResponse await_resume() { return std::move(*result); }
};
inline WebGet webGet(std::string url, WebKind kind = WebKind::Text) { return WebGet{std::move(url), kind}; }

}  // namespace eng
