#pragma once

#include <QCoroTask>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/cancellation.h"

class QThreadPool;

namespace orvane {

class Scheduler;

// Where blocking work runs. Blocking calls that may outlive their caller's interest (network,
// AI) go to longCalls(), so that abandoned calls still running cannot starve general().
class BackgroundPool {
 public:
  // Runs work on its own threads.
  explicit BackgroundPool(int maxThreadCount);
  // Runs work on the main thread as work posted to `scheduler`, so tests decide when it runs.
  explicit BackgroundPool(Scheduler& scheduler);
  ~BackgroundPool();  // waits for running work
  BackgroundPool(const BackgroundPool&) = delete;
  BackgroundPool& operator=(const BackgroundPool&) = delete;

  static BackgroundPool& general();
  static BackgroundPool& longCalls();

  bool isInline() const { return scheduler_ != nullptr; }
  int maxThreadCount() const;

  // Runs `work` on the pool, then `deliver` on the main thread. `deliver` is dropped unrun if
  // the application goes away first (foundation/main_thread.h). Call on the main thread.
  void dispatch(std::move_only_function<void()> work, std::function<void()> deliver);

 private:
  std::unique_ptr<QThreadPool> threads_;
  Scheduler* scheduler_ = nullptr;
};

namespace detail {

template <class R>
struct BackgroundResult {
  // Written by the worker before `deliver` is queued, read on the main thread after.
  std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value;
  std::exception_ptr error;
  // Main thread only; cleared when the awaiting frame goes away.
  std::coroutine_handle<> waiting;
};

// Resumes the awaiting coroutine on the main thread once the work has run. Destroying the
// suspended frame detaches it: the result is then dropped.
template <class R>
class BackgroundAwaiter {
 public:
  BackgroundAwaiter(BackgroundPool& pool, std::move_only_function<R()> work)
      : pool_(pool), work_(std::move(work)), result_(std::make_shared<BackgroundResult<R>>()) {}
  // Moved into the coroutine frame before suspending; a moved-from awaiter is inert.
  BackgroundAwaiter(BackgroundAwaiter&&) noexcept = default;
  BackgroundAwaiter& operator=(BackgroundAwaiter&&) = delete;
  ~BackgroundAwaiter() {
    if (result_) {
      result_->waiting = {};
    }
  }

  bool await_ready() const noexcept { return false; }

  void await_suspend(std::coroutine_handle<> waiting) {
    result_->waiting = waiting;
    pool_.dispatch(
        [result = result_, work = std::move(work_)]() mutable {
          try {
            if constexpr (std::is_void_v<R>) {
              work();
              result->value.emplace(true);
            } else {
              result->value.emplace(work());
            }
          } catch (...) {
            result->error = std::current_exception();
          }
          work = nullptr;  // its captures die on the worker, not on the main thread
        },
        [result = result_] {
          if (auto handle = std::exchange(result->waiting, {})) {
            handle.resume();
          }
        });
  }

  R await_resume() {
    if (result_->error) {
      std::rethrow_exception(result_->error);
    }
    if constexpr (!std::is_void_v<R>) {
      return std::move(*result_->value);
    }
  }

 private:
  BackgroundPool& pool_;
  std::move_only_function<R()> work_;
  std::shared_ptr<BackgroundResult<R>> result_;
};

}  // namespace detail

// Runs `work` on `pool` and resumes the awaiting coroutine with its result on the main thread.
// An exception thrown by `work` is rethrown to the awaiting coroutine.
//
// GCC 12 destroys lambda and aggregate temporaries of a full-expression containing co_await
// twice. A lambda whose captures own anything (shared_ptr, QString, unique_ptr, ...) must be
// named before the co_await:  auto work = [data] {...}; co_await runInBackground(pool, work);
template <class F>
auto runInBackground(BackgroundPool& pool, F&& work) -> QCoro::Task<std::invoke_result_t<F>> {
  using R = std::invoke_result_t<F>;
  // Taken before the first suspension: `work` may refer to a temporary of the caller.
  co_return co_await detail::BackgroundAwaiter<R>(
      pool, std::move_only_function<R()>(std::forward<F>(work)));
}

// As above; `work` receives `token` to notice that its result is no longer wanted.
template <class F>
auto runInBackground(BackgroundPool& pool, CancellationToken token, F&& work)
    -> QCoro::Task<std::invoke_result_t<F, const CancellationToken&>> {
  using R = std::invoke_result_t<F, const CancellationToken&>;
  // Named, not a temporary of the co_await expression: see the note above.
  std::move_only_function<R()> bound = [token = std::move(token),
                                        work = std::forward<F>(work)]() mutable {
    return std::invoke(work, std::as_const(token));
  };
  co_return co_await detail::BackgroundAwaiter<R>(pool, std::move(bound));
}

}  // namespace orvane
