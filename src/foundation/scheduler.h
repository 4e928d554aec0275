#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::steady_clock::time_point;

// NaN reads as zero; values beyond the range of Duration saturate.
Duration secondsToDuration(double seconds);
double toSeconds(Duration duration);

// Seconds since boot from CLOCK_MONOTONIC, with nanosecond resolution. Like the macOS system
// uptime it does not advance while the machine is suspended; nothing here needs suspend time.
double systemUptime();

// Owns one pending timer: destroying or cancelling it guarantees the callback will not run.
// Move-only; a default-constructed handle is empty. Main thread only, like its scheduler.
class TimerHandle {
 public:
  // Implemented by each scheduler; must stay safe to use after the scheduler is gone.
  class Control {
   public:
    virtual ~Control() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
  };

  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<Control> control);
  TimerHandle(TimerHandle&& other) noexcept;
  TimerHandle& operator=(TimerHandle&& other) noexcept;
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;
  ~TimerHandle();

  void cancel();
  // True until the callback starts running, the timer is cancelled or its scheduler is gone.
  bool isActive() const;

 private:
  std::shared_ptr<Control> control_;
};

// Time and "later on the main thread" for application logic. A Scheduler and everything it runs
// belong to the main thread.
class Scheduler {
 public:
  virtual ~Scheduler() = default;

  virtual void post(std::function<void()> work) = 0;
  // A negative duration counts as zero; the callback still runs later, never inside after().
  [[nodiscard]] virtual TimerHandle after(Duration delay, std::function<void()> callback) = 0;
  virtual TimePoint now() const = 0;
  virtual QDateTime wallNow() const = 0;  // UTC

  // Always suspends, even for a zero duration. If the suspended coroutine frame is destroyed,
  // the timer goes with it; if the scheduler goes away first, the coroutine never resumes.
  QCoro::Task<void> sleep(Duration duration);
};

namespace detail {

// The awaiter behind Scheduler::sleep: the pending timer lives in the awaiting frame. GCC 12
// moves (or copies) awaiters into the frame before suspending, so a moved-from one is inert.
class SleepAwaiter {
 public:
  SleepAwaiter(Scheduler& scheduler, Duration duration)
      : scheduler_(scheduler), duration_(duration) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    timer_ = scheduler_.after(duration_, [waiting] { waiting.resume(); });
  }
  void await_resume() noexcept {}

 private:
  Scheduler& scheduler_;
  Duration duration_;
  TimerHandle timer_;
};

class QtTimerHost;
struct ManualTimer;

}  // namespace detail

// Production scheduler on the Qt event loop (precise timers). Create and use it on the main
// thread; handles that outlive it are inert.
class QtScheduler : public Scheduler {
 public:
  QtScheduler();
  ~QtScheduler() override;
  QtScheduler(const QtScheduler&) = delete;
  QtScheduler& operator=(const QtScheduler&) = delete;

  void post(std::function<void()> work) override;
  [[nodiscard]] TimerHandle after(Duration delay, std::function<void()> callback) override;
  TimePoint now() const override;
  QDateTime wallNow() const override;

 private:
  std::unique_ptr<detail::QtTimerHost> host_;
};

// Virtual time for tests: nothing happens until advance() or runPending() is called.
class ManualScheduler : public Scheduler {
 public:
  static constexpr TimePoint kStartTime{std::chrono::hours(1000)};

  ManualScheduler();
  ~ManualScheduler() override;
  ManualScheduler(const ManualScheduler&) = delete;
  ManualScheduler& operator=(const ManualScheduler&) = delete;

  void post(std::function<void()> work) override;
  [[nodiscard]] TimerHandle after(Duration delay, std::function<void()> callback) override;
  TimePoint now() const override { return now_; }
  QDateTime wallNow() const override;

  // The wall clock reads `wallNow` at the current virtual time and moves with advance().
  void setWallNow(const QDateTime& wallNow);

  // Runs posted work and every timer due up to now() + duration in due-time order (ties in
  // scheduling order), with now() set to each timer's due time while it runs. Work posted and
  // timers falling due inside the window while running are included. Ends with now() at the
  // end of the window.
  void advance(Duration duration);
  // Runs posted work (including work it posts) without moving time.
  void runPending();

  // Posted work plus timers that are neither fired nor cancelled.
  size_t pendingCount() const;
  bool hasPostedWork() const { return !posted_.empty(); }
  std::optional<TimePoint> nextDueTime() const;

  using TimerKey = std::pair<TimePoint, std::uint64_t>;
  using TimerQueue = std::map<TimerKey, std::shared_ptr<detail::ManualTimer>>;

 private:
  bool runNextTimerUntil(TimePoint end);

  TimePoint now_ = kStartTime;
  std::uint64_t nextSequence_ = 0;
  std::deque<std::function<void()>> posted_;
  std::shared_ptr<TimerQueue> timers_;
  QDateTime wallAnchor_;
  TimePoint wallAnchorTime_ = kStartTime;
};

}  // namespace orvane
