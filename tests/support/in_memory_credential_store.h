/*
 * Keeps credentials as strings in one map behind one mutex, which each method holds for its whole
 * body, so calls from several threads see whole updates. Code under test goes through the
 * interface, whose reads and writes raise counters; the test's own accessors reach the same map
 * and leave those counters alone. Results are copies, so they stay valid after the lock is
 * released.
 */
#pragma once

#include <QMap>
#include <QString>
#include <mutex>

#include "platform/keychain/device_credential_store.h"

namespace orvane::test {

// Credentials in a map; never fails. Thread-safe.
class InMemoryCredentialStore : public platform::DeviceCredentialStore {
 public:
  std::expected<std::optional<QString>, platform::CredentialStoreError> read(
      const QString& key) override {
    std::lock_guard lock(mutex_);
    // Counted before the lookup, so a read that finds nothing counts too.
    ++reads_;
    if (auto it = values_.constFind(key); it != values_.constEnd()) return *it;
    // A missing key is a success holding an empty optional, which callers can tell from a failure.
    return std::optional<QString>();
  }

  std::expected<void, platform::CredentialStoreError> write(const QString& value,
                                                            const QString& key) override {
    std::lock_guard lock(mutex_);
    ++writes_;
    values_.insert(key, value);
    return {};
  }

  std::expected<void, platform::CredentialStoreError> remove(const QString& key) override {
    std::lock_guard lock(mutex_);
    // Removing an absent key also succeeds, and removals raise neither counter.
    values_.remove(key);
    return {};
  }

  // Direct access for arranging and checking, outside the counts.
  std::optional<QString> value(const QString& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = values_.constFind(key); it != values_.constEnd()) return *it;
    return std::nullopt;
  }
  void set(const QString& key, const QString& value) {
    std::lock_guard lock(mutex_);
    values_.insert(key, value);
  }
  QMap<QString, QString> values() const {
    std::lock_guard lock(mutex_);
    return values_;
  }
  int readCount() const {
    std::lock_guard lock(mutex_);
    return reads_;
  }
  int writeCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
  }

 private:
  mutable std::mutex mutex_;
  QMap<QString, QString> values_;
  int reads_ = 0;
  int writes_ = 0;
};

}  // namespace orvane::test
