#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

// A value that arrives later on the main thread, awaited by at most one coroutine:
//   AsyncReply<int> reply; ...; int v = co_await reply.wait();  (elsewhere: reply.resolve(3))
// Copies share one slot. Destroying the suspended awaiting frame detaches it, so a late
// resolve() never resumes a dead frame. Main thread only.
template <class T>
class AsyncReply {
  struct State {
    std::optional<T> value;
    std::coroutine_handle<> waiting;
  };

 public:
  AsyncReply() : state_(std::make_shared<State>()) {}

  bool isResolved() const { return state_->value.has_value(); }

  // The first value wins; later ones are dropped. Resumes the waiting coroutine at once.
  void resolve(T value) {
    if (state_->value) return;
    state_->value.emplace(std::move(value));
    if (auto waiting = std::exchange(state_->waiting, {})) waiting.resume();
  }

  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // Moved into the frame before suspending; a moved-from awaiter is inert.
    Awaiter(Awaiter&& other) noexcept : state_(std::move(other.state_)) {}
    Awaiter& operator=(Awaiter&&) = delete;
    ~Awaiter() {
      if (state_ && suspended_) state_->waiting = {};
    }

    bool await_ready() const noexcept { return state_->value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiting) {
      suspended_ = true;
      state_->waiting = waiting;
    }
    T await_resume() {
      suspended_ = false;
      return std::move(*state_->value);
    }

   private:
    std::shared_ptr<State> state_;
    bool suspended_ = false;
  };

  Awaiter wait() const { return Awaiter(state_); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace orvane
