#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <expected>
#include <memory>
#include <optional>

#include "cloud/cloud_error.h"
#include "foundation/scheduler.h"
#include "platform/keychain/device_credential_store.h"

namespace orvane {

class BackgroundPool;

// Timed access to a credential store: each operation runs on a worker pool, and the caller
// waits at most `timeout`. Whichever comes first, the store's answer or the time-out, resumes
// the caller (exactly once); a late answer is dropped, even a write that did succeed. A store
// that is still blocked keeps its worker until it returns. Every store failure reads as
// credentialsUnavailable(timedOut: false), the time-out as credentialsUnavailable(timedOut:
// true).
//
// Call on the main thread; the scheduler and the pool must outlive every operation.
class CredentialAccess {
 public:
  static constexpr Duration kStandardTimeout = std::chrono::seconds(5);

  CredentialAccess(std::shared_ptr<platform::DeviceCredentialStore> store, Scheduler& scheduler,
                   BackgroundPool& pool, Duration timeout = kStandardTimeout);

  // The system keyring behind the standard time-out, on the credential pool.
  static CredentialAccess secretService(Scheduler& scheduler);
  // Process-wide workers for credential operations; several may run (and block) at once.
  static BackgroundPool& credentialPool();

  QCoro::Task<std::expected<std::optional<QString>, CloudError>> read(QString key) const;
  QCoro::Task<std::expected<void, CloudError>> write(QString value, QString key) const;
  QCoro::Task<std::expected<void, CloudError>> remove(QString key) const;

  const std::shared_ptr<platform::DeviceCredentialStore>& store() const { return store_; }
  Duration timeout() const { return timeout_; }

  // What a store operation gives: a value for reads, nothing otherwise.
  using StoreResult = std::expected<std::optional<QString>, platform::CredentialStoreError>;
  using Outcome = std::expected<std::optional<QString>, CloudError>;
  using Operation = std::function<StoreResult(platform::DeviceCredentialStore&)>;

  // Runs one store operation under the gate.
  QCoro::Task<Outcome> run(Operation operation) const;

 private:
  std::shared_ptr<platform::DeviceCredentialStore> store_;
  Scheduler* scheduler_;
  BackgroundPool* pool_;
  Duration timeout_;
};

}  // namespace orvane
