/*
 * Implements cancellation as one flag and a table of callbacks in a state shared by a token and
 * its registrations. The first cancel() sets the flag, then runs the callbacks one at a time on
 * its own thread without holding the mutex. Dropping a registration removes its callback or, if
 * another thread is running it just then, waits for it to finish, so what the callback refers to
 * can be destroyed afterwards.
 */
#include "foundation/cancellation.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace orvane {

namespace detail {

struct CancellationState {
  std::mutex mutex;
  std::condition_variable callbackFinished;
  std::atomic<bool> cancelled{false};
  std::map<unsigned long long, std::function<void()>> callbacks;
  // Starts at 1 because 0 in runningId means that no callback is running.
  unsigned long long nextId = 1;
  unsigned long long runningId = 0;
  std::thread::id runningThread;

  void runCallbacks() {
    for (;;) {
      std::function<void()> callback;
      {
        std::lock_guard lock(mutex);
        if (callbacks.empty()) {
          return;
        }
        auto first = callbacks.begin();
        runningId = first->first;
        runningThread = std::this_thread::get_id();
        // Taken out under the lock but called without it, so a callback may itself use the token
        // or drop registrations.
        callback = std::move(first->second);
        callbacks.erase(first);
      }
      // Whatever happens, a registration waiting for this callback must be released.
      struct Finish {
        CancellationState& state;
        std::function<void()>& callback;
        ~Finish() {
          // Frees the captures before runningId is cleared, so a waiting unregister() returns once
          // they are gone too.
          callback = nullptr;
          {
            std::lock_guard lock(state.mutex);
            state.runningId = 0;
          }
          state.callbackFinished.notify_all();
        }
      } finish{*this, callback};
      callback();
    }
  }

  void unregister(unsigned long long id) {
    // Outlives the lock, since destroying the callback's captures may run code that needs this
    // mutex.
    std::function<void()> dropped;
    std::unique_lock lock(mutex);
    if (auto it = callbacks.find(id); it != callbacks.end()) {
      dropped = std::move(it->second);
      callbacks.erase(it);
      lock.unlock();
      return;
    }
    // A callback that unregisters itself must not wait for itself.
    if (runningThread != std::this_thread::get_id()) {
      callbackFinished.wait(lock, [&] { return runningId != id; });
    }
  }
};

}  // namespace detail

CancellationRegistration::CancellationRegistration(std::shared_ptr<detail::CancellationState> state,
                                                   unsigned long long id)
    : state_(std::move(state)), id_(id) {}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
  if (this != &other) {
    reset();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

CancellationRegistration::~CancellationRegistration() { reset(); }

void CancellationRegistration::reset() {
  if (auto state = std::move(state_)) {
    state->unregister(std::exchange(id_, 0));
  }
}

CancellationToken::CancellationToken() : state_(std::make_shared<detail::CancellationState>()) {}

bool CancellationToken::isCancelled() const {
  return state_->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::cancel() const {
  {
    std::lock_guard lock(state_->mutex);
    // Set under the lock, so a concurrent onCancel() either has its callback in the table before
    // runCallbacks() starts or sees the flag. A repeated cancel() returns here, even while the
    // first is still running callbacks.
    if (state_->cancelled.exchange(true, std::memory_order_acq_rel)) {
      return;
    }
  }
  state_->runCallbacks();
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->cancelled.load(std::memory_order_relaxed)) {
      const auto id = state_->nextId++;
      state_->callbacks.emplace(id, std::move(callback));
      return CancellationRegistration(state_, id);
    }
  }
  // Already cancelled: the callback runs on the registering thread, outside the lock, and the
  // empty registration has nothing to undo.
  if (callback) {
    callback();
  }
  return {};
}

}  // namespace orvane
