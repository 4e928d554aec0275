/*
 * Runs credential-store calls on a background pool and lets a coroutine wait for the answer for a
 * limited time. read(), write() and remove() wrap the store call in an operation, run() hands it
 * on to a GateAwaiter, and the awaiter sets a timer and then dispatches the job. Whichever
 * finishes first closes the shared Gate and resumes the caller. A time-out does not stop the store
 * call, so a write reported as timed out may still take effect.
 */
#include "cloud/credential_access.h"

#include <coroutine>

#include "foundation/background.h"
#include "platform/keychain/secret_service_credential_store.h"

namespace orvane {

namespace {

// Decides who resumes the caller: the store's answer or the time-out. Both run on the main
// thread, so the flag needs no lock.
struct Gate {
  bool open = true;
  std::coroutine_handle<> waiting;
  TimerHandle timer;
  std::optional<CredentialAccess::Outcome> outcome;

  void finish(CredentialAccess::Outcome result) {
    if (!open) {
      return;  // the other side was first: this result is dropped
    }
    // The gate is closed and filled before resuming, because the caller reads the outcome and may
    // destroy its frame inside resume(). The callback's own shared pointer keeps the gate alive
    // until finish() returns.
    open = false;
    timer.cancel();
    outcome = std::move(result);
    if (auto handle = std::exchange(waiting, {})) {
      handle.resume();
    }
  }
};

class GateAwaiter {
 public:
  GateAwaiter(std::shared_ptr<platform::DeviceCredentialStore> store,
              CredentialAccess::Operation operation, Scheduler& scheduler, BackgroundPool& pool,
              Duration timeout)
      : store_(std::move(store)),
        operation_(std::move(operation)),
        scheduler_(scheduler),
        pool_(pool),
        timeout_(timeout),
        gate_(std::make_shared<Gate>()) {}
  GateAwaiter(GateAwaiter&& other) noexcept = default;
  GateAwaiter& operator=(GateAwaiter&&) = delete;
  ~GateAwaiter() {
    // A moved-from awaiter has no gate left and must not close the one it handed over.
    if (gate_) {
      // The awaiting frame is going away: nobody is left to resume.
      gate_->waiting = {};
      gate_->open = false;
      gate_->timer.cancel();
    }
  }

  bool await_ready() const noexcept { return false; }

  void await_suspend(std::coroutine_handle<> waiting) {
    gate_->waiting = waiting;
    // The callbacks hold the gate weakly, so they do nothing once the awaiter is gone.
    std::weak_ptr<Gate> weakGate = gate_;
    gate_->timer = scheduler_.after(timeout_, [weakGate] {
      if (auto gate = weakGate.lock()) {
        gate->finish(std::unexpected(CloudError::credentialsUnavailable(true)));
      }
    });
    // The worker writes to a slot shared with the completion callback, not to the awaiter, which
    // may be gone by then after a time-out.
    auto result = std::make_shared<std::optional<CredentialAccess::StoreResult>>();
    pool_.dispatch(
        [store = store_, operation = std::move(operation_), result]() mutable {
          *result = operation(*store);
          // Releases what the operation captured, such as the value to write, as soon as the store
          // has answered.
          operation = nullptr;
        },
        [weakGate, result] {
          auto gate = weakGate.lock();
          if (!gate || !result->has_value()) return;
          if (**result) {
            // The stars go through the shared pointer, the optional slot and the store's result.
            // What is left may be an empty optional, which still counts as success.
            gate->finish(***result);
          } else {
            gate->finish(std::unexpected(CloudError::credentialsUnavailable(false)));
          }
        });
  }

  CredentialAccess::Outcome await_resume() { return std::move(*gate_->outcome); }

 private:
  std::shared_ptr<platform::DeviceCredentialStore> store_;
  CredentialAccess::Operation operation_;
  Scheduler& scheduler_;
  BackgroundPool& pool_;
  Duration timeout_;
  std::shared_ptr<Gate> gate_;
};

// Takes the access object by value, so the coroutine keeps the store alive even if the caller's
// object was a temporary. The scheduler and pool are plain pointers and must outlive the wait.
QCoro::Task<CredentialAccess::Outcome> runGated(CredentialAccess access,
                                                CredentialAccess::Operation operation,
                                                Scheduler* scheduler, BackgroundPool* pool) {
  co_return co_await GateAwaiter(access.store(), std::move(operation), *scheduler, *pool,
                                 access.timeout());
}

QCoro::Task<std::expected<void, CloudError>> withoutValue(
    QCoro::Task<CredentialAccess::Outcome> task) {
  auto outcome = co_await task;
  if (!outcome) co_return std::unexpected(outcome.error());
  co_return std::expected<void, CloudError>();
}

}  // namespace

CredentialAccess::CredentialAccess(std::shared_ptr<platform::DeviceCredentialStore> store,
                                   Scheduler& scheduler, BackgroundPool& pool, Duration timeout)
    : store_(std::move(store)), scheduler_(&scheduler), pool_(&pool), timeout_(timeout) {}

CredentialAccess CredentialAccess::secretService(Scheduler& scheduler) {
  static const auto store = std::make_shared<platform::SecretServiceCredentialStore>();
  return CredentialAccess(store, scheduler, credentialPool());
}

BackgroundPool& CredentialAccess::credentialPool() {
  // Never destroyed: quitting must not wait for a keyring that does not answer.
  static auto* pool = new BackgroundPool(8);
  return *pool;
}

QCoro::Task<CredentialAccess::Outcome> CredentialAccess::run(Operation operation) const {
  return runGated(*this, std::move(operation), scheduler_, pool_);
}

QCoro::Task<std::expected<std::optional<QString>, CloudError>> CredentialAccess::read(
    QString key) const {
  return run([key](platform::DeviceCredentialStore& store) { return store.read(key); });
}

QCoro::Task<std::expected<void, CloudError>> CredentialAccess::write(QString value,
                                                                     QString key) const {
  // Value and key are captured by copy because the operation runs on a pool thread and can outlast
  // this call. The empty optional reports success, and withoutValue() then discards it.
  return withoutValue(run([value, key](platform::DeviceCredentialStore& store) -> StoreResult {
    auto written = store.write(value, key);
    if (!written) return std::unexpected(written.error());
    return std::optional<QString>();
  }));
}

QCoro::Task<std::expected<void, CloudError>> CredentialAccess::remove(QString key) const {
  return withoutValue(run([key](platform::DeviceCredentialStore& store) -> StoreResult {
    auto removed = store.remove(key);
    if (!removed) return std::unexpected(removed.error());
    return std::optional<QString>();
  }));
}

}  // namespace orvane
