#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "in_memory_credential_store.h"

namespace orvane::test {

// An in-memory store whose every call waits until release() (a keyring waiting for the user),
// then does its work. Thread-safe; destruction releases waiting calls.
class BlockingCredentialStore : public platform::DeviceCredentialStore {
 public:
  ~BlockingCredentialStore() override { release(); }

  std::expected<std::optional<QString>, platform::CredentialStoreError> read(
      const QString& key) override {
    block();
    return inner_.read(key);
  }
  std::expected<void, platform::CredentialStoreError> write(const QString& value,
                                                            const QString& key) override {
    block();
    return inner_.write(value, key);
  }
  std::expected<void, platform::CredentialStoreError> remove(const QString& key) override {
    block();
    return inner_.remove(key);
  }

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  // Waits until `count` calls have entered the store; false after `timeout`.
  bool waitForCalls(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return entered_ >= count; });
  }
  // Waits until `count` calls have finished; false after `timeout`.
  bool waitForFinished(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return finished_ >= count; });
  }

  InMemoryCredentialStore& inner() { return inner_; }

 private:
  void block() {
    {
      std::unique_lock lock(mutex_);
      ++entered_;
      changed_.notify_all();
      changed_.wait(lock, [&] { return released_; });
    }
    std::lock_guard lock(mutex_);
    ++finished_;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  int entered_ = 0;
  int finished_ = 0;
  InMemoryCredentialStore inner_;
};

}  // namespace orvane::test
