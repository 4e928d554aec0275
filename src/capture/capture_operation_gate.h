#pragma once

#include <coroutine>
#include <cstddef>
#include <deque>
#include <memory>

#include "capture/main_thread_queue.h"

namespace orvane {

// Admits one start or stop of a capture at a time, first come first served:
//   co_await gate.enter(); ...the operation...; gate.leave();
// Waiting blocks no thread. Every enter() is paired with exactly one leave(), whatever the
// operation's outcome. There is no time-out and no cancellation.
//
// Main thread only. leave() hands the gate straight to the first waiter (no newcomer gets in
// between), which then resumes through `mainThread`, after the leaving operation has moved on.
class CaptureOperationGate {
  struct Waiter {
    std::coroutine_handle<> handle;
    bool abandoned = false;  // its frame was destroyed while it waited
  };
  struct State {
    std::shared_ptr<MainThreadQueue> mainThread;
    bool isLocked = false;
    std::deque<std::shared_ptr<Waiter>> waiters;
  };

 public:
  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // Moved into the coroutine frame before suspending; a moved-from awaiter is inert.
    Awaiter(Awaiter&& other) noexcept
        : state_(std::move(other.state_)), waiter_(std::move(other.waiter_)) {}
    Awaiter& operator=(Awaiter&&) = delete;
    ~Awaiter();

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() noexcept {}

   private:
    std::shared_ptr<State> state_;
    std::shared_ptr<Waiter> waiter_;
  };

  explicit CaptureOperationGate(std::shared_ptr<MainThreadQueue> mainThread);

  // Returns when the caller holds the gate: at once when it is free.
  Awaiter enter() { return Awaiter(state_); }
  // Releases the gate or hands it to the next waiter.
  void leave();

  bool isLocked() const { return state_->isLocked; }
  std::size_t waiterCount() const { return state_->waiters.size(); }

 private:
  static void handOn(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
};

}  // namespace orvane
