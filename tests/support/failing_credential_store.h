/*
 * Decides before each credential call whether to answer with the error "refused" or to pass it to
 * an in-memory store. The decision combines a set of operations with an optional set of keys, both
 * under one mutex, so a test can change them while another thread is calling. A refused call
 * doesn't reach the inner store, so values saved earlier stay there.
 */
#pragma once

#include <QSet>

#include "in_memory_credential_store.h"

namespace orvane::test {

// An in-memory store whose chosen operations fail at once (a keyring that refuses access).
// By default every operation fails.
class FailingCredentialStore : public platform::DeviceCredentialStore {
 public:
  enum class Operation { read, write, remove };

  FailingCredentialStore() : failing_{Operation::read, Operation::write, Operation::remove} {}
  explicit FailingCredentialStore(QSet<Operation> failing) : failing_(std::move(failing)) {}

  std::expected<std::optional<QString>, platform::CredentialStoreError> read(
      const QString& key) override {
    if (fails(Operation::read, key))
      return std::unexpected(platform::CredentialStoreError{"refused"});
    return inner_.read(key);
  }
  std::expected<void, platform::CredentialStoreError> write(const QString& value,
                                                            const QString& key) override {
    if (fails(Operation::write, key))
      return std::unexpected(platform::CredentialStoreError{"refused"});
    return inner_.write(value, key);
  }
  std::expected<void, platform::CredentialStoreError> remove(const QString& key) override {
    if (fails(Operation::remove, key))
      return std::unexpected(platform::CredentialStoreError{"refused"});
    return inner_.remove(key);
  }

  // Only calls for these keys fail (all keys when empty).
  void setFailingKeys(QSet<QString> keys) {
    std::lock_guard lock(mutex_);
    keys_ = std::move(keys);
  }
  void setFailing(QSet<Operation> failing) {
    std::lock_guard lock(mutex_);
    failing_ = std::move(failing);
  }

  InMemoryCredentialStore& inner() { return inner_; }

 private:
  bool fails(Operation operation, const QString& key) const {
    std::lock_guard lock(mutex_);
    // Both conditions must hold: with {write} failing and the key "a" chosen, writing "a" fails,
    // while reading "a" and writing "b" go through.
    return failing_.contains(operation) && (keys_.isEmpty() || keys_.contains(key));
  }

  // Mutable because fails() is const yet has to lock it.
  mutable std::mutex mutex_;
  QSet<Operation> failing_;
  QSet<QString> keys_;
  InMemoryCredentialStore inner_;
};

}  // namespace orvane::test
