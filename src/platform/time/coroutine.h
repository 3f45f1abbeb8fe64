#pragma once
// The coroutine support library, wherever the standard library keeps it: <coroutine> in a C++20
// library, <experimental/coroutine> in older ones (the web compiler's libc++ has only that,
// which the compiler accepts just the same). Code names the types through eng::coro.

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#endif
