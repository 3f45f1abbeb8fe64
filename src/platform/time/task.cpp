/*
 * Ends, moves and suspends stepwise tasks. Each awaitable's await_suspend only writes a TaskWait
 * into the promise saying what would end the wait.
 */
#include "platform/time/task.h"

#include <exception>

#include "platform/engine.h"
#include "platform/log/log.h"

namespace eng {

void Task::promise_type::unhandled_exception() {
  try {
    // Rethrowing the exception in flight is what lets the handlers below tell its type.
    throw;
  } catch (const std::exception& e) {
    logError(std::string("task ended by an exception: ") + e.what());
  } catch (...) {
    logError("task ended by an unknown exception");
  }
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Task::~Task() {
  if (h_) h_.destroy();
}

void WaitSeconds::await_suspend(Task::Handle h) const {
  Engine* e = Engine::current();
  h.promise().wait = TaskWait{TaskWait::Kind::Seconds, (e ? e->time() : 0) + seconds, 0, nullptr};
}

void NextFrame::await_suspend(Task::Handle h) const {
  Engine* e = Engine::current();
  h.promise().wait = TaskWait{TaskWait::Kind::Frame, 0, e ? e->frameCount() : 0, nullptr};
}

void WebGet::await_suspend(Task::Handle h) {
  auto ready = std::make_shared<bool>(false);
  h.promise().wait = TaskWait{TaskWait::Kind::Web, 0, 0, ready};
  Engine* e = Engine::current();
  if (!e) {
    result->url = url;
    result->error = "no engine";
    *ready = true;
    return;
  }
  // The callback shares ownership of the result and the flag, so a response that comes after the
  // task is destroyed still writes to live memory. The result is filled before the flag is set.
  auto res = result;
  e->web().get(url, kind, [res, ready](WebResponse r) {
    *res = std::move(r);
    *ready = true;
  });
}

}  // namespace eng
