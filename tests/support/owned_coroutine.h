#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace orvane::test {

// A coroutine whose frame dies with its owner, even while suspended. QCoro::Task detaches a
// suspended frame instead, so this is how a test destroys a frame in the middle of an await.
class OwnedCoroutine {
 public:
  struct promise_type {
    OwnedCoroutine get_return_object() {
      return OwnedCoroutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  OwnedCoroutine(OwnedCoroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  OwnedCoroutine& operator=(OwnedCoroutine&&) = delete;
  ~OwnedCoroutine() { destroy(); }

  bool done() const { return handle_ && handle_.done(); }
  void destroy() {
    if (handle_) {
      std::exchange(handle_, {}).destroy();
    }
  }

 private:
  explicit OwnedCoroutine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

  std::coroutine_handle<promise_type> handle_;
};

}  // namespace orvane::test
