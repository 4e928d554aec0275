#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "cloud/main_thread_bridge.h"
#include "manual_scheduler_fixture.h"

namespace orvane::test {

// Main-thread work asked for by background threads waits in a queue until the test's main
// thread serves it on the ManualScheduler (serveWhile). Thread-safe.
class QueuedMainThreadBridge final : public MainThreadBridge {
 public:
  // Gives up a wait for a worker after this long, so a fault cannot hang the test run.
  static constexpr auto kLongestWait = std::chrono::seconds(60);

  bool runAndWait(Work work, const CancellationToken& cancellation) override {
    auto item = std::make_shared<Item>();
    item->work = std::move(work);
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(item);
      changed_.notify_all();
    }
    const CancellationRegistration registration = cancellation.onCancel([this] { wake(); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return item->done || cancellation.isCancelled(); });
    return item->done;
  }

  // Wakes serveWhile() to look at its condition again.
  void wake() {
    std::lock_guard lock(mutex_);
    changed_.notify_all();
  }

  // On the main thread: serves queued work, each item run to its end on `scheduler`, while
  // `busy()` holds (call wake() when it may have changed).
  void serveWhile(const std::function<bool()>& busy, ManualScheduler& scheduler) {
    for (;;) {
      std::shared_ptr<Item> item;
      {
        std::unique_lock lock(mutex_);
        const bool woken =
            changed_.wait_for(lock, kLongestWait, [&] { return !queue_.empty() || !busy(); });
        if (!woken) {
          ADD_FAILURE() << "a background call did not finish";
          return;
        }
        if (queue_.empty()) return;
        item = queue_.front();
        queue_.pop_front();
      }
      auto task = item->work();
      runUntilDone(task, scheduler);  // a task that never ends is a test failure already
      std::lock_guard lock(mutex_);
      item->done = true;
      ++served_;
      changed_.notify_all();
    }
  }

  int served() const {
    std::lock_guard lock(mutex_);
    return served_;
  }

 private:
  struct Item {
    Work work;
    bool done = false;
  };

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Item>> queue_;
  int served_ = 0;
};

// Runs `call` on a thread of its own while the main thread serves `bridge`; gives its result.
template <class F>
auto callServing(QueuedMainThreadBridge& bridge, ManualScheduler& scheduler, F call) {
  using R = decltype(call());
  std::optional<R> result;
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    result.emplace(call());
    finished = true;
    bridge.wake();
  });
  bridge.serveWhile([&] { return !finished.load(); }, scheduler);
  worker.join();
  return std::move(*result);
}

}  // namespace orvane::test
