/*
 * Each call picks its answer on the caller's thread, then answer() starts a thread that runs the
 * completion with it. Scripts are thus used up in call order, though completions may run in any
 * order. mutex_ guards only the thread list, not the scripts or counters.
 */
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "session/system_permissions.h"

namespace orvane::test {

// Answers each call with the next scripted value (then the last one again), from a thread of its
// own as a system service would; counts the calls.
class ScriptedSystemPermissions final : public SystemPermissions {
 public:
  ~ScriptedSystemPermissions() override { joinAll(); }

  void captureAccess(AccessCompletion done) override {
    ++captureChecks;
    answer(std::move(done), next(capture));
  }
  void requestCaptureAccess(AccessCompletion done) override {
    ++captureRequests;
    // Without a script of its own, a request takes its answer from `capture` and uses up an entry
    // there.
    answer(std::move(done), next(captureAfterRequest.empty() ? capture : captureAfterRequest));
  }
  void microphoneStatus(StatusCompletion done) override {
    ++microphoneChecks;
    answer(std::move(done), next(microphone));
  }
  void speechRecognitionStatus(StatusCompletion done) override {
    ++speechChecks;
    answer(std::move(done), next(speech));
  }
  void requestMicrophone(StatusCompletion done) override {
    // Shares its script with microphoneStatus() and raises no counter.
    answer(std::move(done), next(microphone));
  }
  void requestSpeechRecognition(StatusCompletion done) override {
    answer(std::move(done), next(speech));
  }

  // Waits until every completion has run on its thread.
  void joinAll() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      // Taken out under the lock but joined without it, since a completion that makes another
      // request needs mutex_ in answer().
      threads.swap(threads_);
    }
    for (std::thread& thread : threads) thread.join();
  }

  std::deque<bool> capture{true};
  std::deque<bool> captureAfterRequest;
  std::deque<PermissionStatus> microphone{PermissionStatus::authorized};
  std::deque<PermissionStatus> speech{PermissionStatus::authorized};
  int captureChecks = 0;
  int captureRequests = 0;
  int microphoneChecks = 0;
  int speechChecks = 0;

 private:
  template <class T>
  static T next(std::deque<T>& script) {
    // The script must not be empty. {false, true} answers false, true, true and so on.
    T value = script.front();
    if (script.size() > 1) script.pop_front();
    return value;
  }
  template <class F, class T>
  void answer(F done, T value) {
    std::lock_guard lock(mutex_);
    threads_.emplace_back([done = std::move(done), value] { done(value); });
  }

  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

}  // namespace orvane::test
