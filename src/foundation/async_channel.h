#pragma once

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace orvane {

// Elements sent from any thread to one consumer coroutine, which awaits them:
//   while (auto element = co_await channel->next()) { ... }
// A waiting consumer is resumed through the executor given at construction (the thread of the
// consumer, or at once on the sending thread when producer and consumer share it).
template <class T>
class AsyncChannel {
 public:
  using Executor = std::function<void(std::function<void()>)>;

 private:
  struct State {
    std::mutex mutex;
    std::deque<T> elements;
    bool finished = false;
    std::coroutine_handle<> waiting;
    Executor resumeOn;
  };

 public:
  explicit AsyncChannel(Executor resumeOn) : state_(std::make_shared<State>()) {
    state_->resumeOn = std::move(resumeOn);
  }
  AsyncChannel(const AsyncChannel&) = delete;
  AsyncChannel& operator=(const AsyncChannel&) = delete;

  // Ignored after finish().
  void send(T element) {
    std::coroutine_handle<> waiting;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->finished) return;
      state_->elements.push_back(std::move(element));
      waiting = std::exchange(state_->waiting, {});
    }
    wake(waiting);
  }

  // The consumer reads what was sent, then the end. Idempotent.
  void finish() {
    std::coroutine_handle<> waiting;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->finished) return;
      state_->finished = true;
      waiting = std::exchange(state_->waiting, {});
    }
    wake(waiting);
  }

  bool isFinished() const {
    std::lock_guard lock(state_->mutex);
    return state_->finished;
  }

  class NextAwaiter {
   public:
    explicit NextAwaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // The compiler may move the awaiter before suspending: a moved-from one is inert.
    NextAwaiter(NextAwaiter&& other) noexcept : state_(std::move(other.state_)) {}
    NextAwaiter& operator=(NextAwaiter&&) = delete;

    bool await_ready() const {
      std::lock_guard lock(state_->mutex);
      return !state_->elements.empty() || state_->finished;
    }
    bool await_suspend(std::coroutine_handle<> waiting) {
      std::lock_guard lock(state_->mutex);
      if (!state_->elements.empty() || state_->finished) return false;
      state_->waiting = waiting;
      return true;
    }
    std::optional<T> await_resume() {
      std::lock_guard lock(state_->mutex);
      if (state_->elements.empty()) return std::nullopt;
      std::optional<T> element(std::move(state_->elements.front()));
      state_->elements.pop_front();
      return element;
    }

   private:
    std::shared_ptr<State> state_;
  };

  // The next element, or nothing once the channel is finished and drained.
  NextAwaiter next() { return NextAwaiter(state_); }

 private:
  void wake(std::coroutine_handle<> waiting) {
    if (!waiting) return;
    if (state_->resumeOn) {
      state_->resumeOn([waiting] { waiting.resume(); });
    } else {
      waiting.resume();
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace orvane
