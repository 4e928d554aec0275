/*
 * Lets coroutines take turns through a locked flag and a queue of waiters held in shared state. A
 * free gate is taken in await_ready without suspending; otherwise await_suspend queues the
 * coroutine, and handOn later posts its resumption.
 */
#include "capture/capture_operation_gate.h"

namespace orvane {

CaptureOperationGate::CaptureOperationGate(std::shared_ptr<MainThreadQueue> mainThread)
    : state_(std::make_shared<State>()) {
  state_->mainThread = std::move(mainThread);
}

CaptureOperationGate::Awaiter::~Awaiter() {
  // Harmless after a normal resume, since the entry has left the queue; for a coroutine destroyed
  // while waiting it keeps the dead handle from being resumed.
  if (waiter_) waiter_->abandoned = true;
}

bool CaptureOperationGate::Awaiter::await_ready() const {
  if (state_->isLocked) return false;
  state_->isLocked = true;
  return true;
}

void CaptureOperationGate::Awaiter::await_suspend(std::coroutine_handle<> waiting) {
  waiter_ = std::make_shared<Waiter>(Waiter{.handle = waiting, .abandoned = false});
  state_->waiters.push_back(waiter_);
}

void CaptureOperationGate::leave() { handOn(state_); }

void CaptureOperationGate::handOn(const std::shared_ptr<State>& state) {
  if (state->waiters.empty()) {
    state->isLocked = false;
    return;
  }
  std::shared_ptr<Waiter> next = std::move(state->waiters.front());
  state->waiters.pop_front();
  // isLocked stays true until the posted work runs, and the captured state outlives a gate
  // destroyed meanwhile.
  state->mainThread->post([state, next] {
    // A waiter whose frame is gone cannot leave: pass the gate on for it.
    if (next->abandoned) {
      handOn(state);
    } else {
      next->handle.resume();
    }
  });
}

}  // namespace orvane
