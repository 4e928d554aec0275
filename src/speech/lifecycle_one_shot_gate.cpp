/*
 * Parks coroutine handles until the gate opens; the mutex decides whether a waiter is queued or
 * goes straight on.
 */
#include "speech/lifecycle_one_shot_gate.h"

namespace orvane {

bool LifecycleOneShotGate::Awaiter::await_suspend(std::coroutine_handle<> waiting) {
  std::lock_guard lock(gate_->lock_);
  // The gate may have opened since await_ready looked; returning false then resumes the caller at
  // once, where queuing it would leave it waiting for good.
  if (gate_->isOpen_) return false;
  gate_->waiters_.push_back(waiting);
  return true;
}

void LifecycleOneShotGate::open() {
  std::vector<std::coroutine_handle<>> waiters;
  {
    std::lock_guard lock(lock_);
    if (isOpen_) return;
    isOpen_ = true;
    // Taken out under the lock and resumed after it, because a resumed coroutine may use the gate
    // again and std::mutex is not recursive.
    waiters.swap(waiters_);
  }
  for (std::coroutine_handle<> waiting : waiters) waiting.resume();
}

bool LifecycleOneShotGate::isOpen() const {
  std::lock_guard lock(lock_);
  return isOpen_;
}

}  // namespace orvane
