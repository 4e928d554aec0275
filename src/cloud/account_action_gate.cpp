#include "cloud/account_action_gate.h"

#include "cloud/account_store.h"

namespace orvane {

AccountActionGate::AccountActionGate(Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler) {}

QCoro::Task<bool> AccountActionGate::run(AccountAction action, AccountStore& store,
                                         Operation operation, CancellationToken cancellation) {
  if (isPending(action)) co_return false;
  insertPending(action);
  for (bool waited = false;; waited = true) {
    // A caller that went away while waiting is not served, even once the gate is free.
    if (waited && cancellation.isCancelled()) {
      removePending(action);
      co_return false;
    }
    // Main thread only: nothing can run between this test and the setting below.
    if (!running_) {
      setRunning(true);
      co_await store.runOperation(operation);
      setRunning(false);
      removePending(action);
      co_return true;
    }
    if (cancellation.isCancelled()) {
      removePending(action);
      co_return false;
    }
    co_await scheduler_.sleep(kPollInterval);
  }
}

void AccountActionGate::removePending(AccountAction action) {
  if (pending_.erase(action) > 0) emit pendingChanged();
}

void AccountActionGate::insertPending(AccountAction action) {
  if (pending_.insert(action).second) emit pendingChanged();
}

void AccountActionGate::setRunning(bool running) {
  if (running_ == running) return;
  running_ = running;
  emit runningChanged();
}

}  // namespace orvane
