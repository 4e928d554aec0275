/*
 * Runs callbacks later, either on the Qt event loop or in virtual time moved by hand. In both
 * schedulers after() builds a timer object shared by the pending table and the returned handle, so
 * cancelling and firing meet on its active flag. A timer leaves the table and turns inactive
 * before its callback runs or is destroyed, which lets user code re-enter the scheduler from
 * there. Posted work skips the table: Qt queues it on the host object, and the manual scheduler
 * keeps a deque that it drains before and between timers.
 */
#include "foundation/scheduler.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimerEvent>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <unordered_map>
#include <vector>

namespace orvane {

Duration secondsToDuration(double seconds) {
  // NaN has to go first: it fails both range comparisons below and would reach llround, whose
  // result for it is unspecified.
  if (std::isnan(seconds)) {
    return Duration::zero();
  }
  // 2^63 exactly: any product at or beyond it does not fit the representation.
  constexpr double kLimit = 9223372036854775808.0;
  const double nanoseconds = seconds * 1e9;
  if (nanoseconds >= kLimit) {
    return Duration::max();
  }
  if (nanoseconds <= -kLimit) {
    return Duration::min();
  }
  return Duration(std::llround(nanoseconds));
}

double toSeconds(Duration duration) { return std::chrono::duration<double>(duration).count(); }

double systemUptime() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

namespace {

// Compares against the room left instead of adding first, since the sum itself could overflow. The
// subtraction holds for a base at or after the clock's epoch.
TimePoint saturatedAdd(TimePoint base, Duration delay) {
  if (delay <= Duration::zero()) {
    return base;
  }
  if (delay > TimePoint::max() - base) {
    return TimePoint::max();
  }
  return base + delay;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TimerHandle

TimerHandle::TimerHandle(std::shared_ptr<Control> control) : control_(std::move(control)) {}

TimerHandle::TimerHandle(TimerHandle&& other) noexcept : control_(std::move(other.control_)) {}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
  // Without this check, self-assignment would cancel the timer it is meant to keep.
  if (this != &other) {
    cancel();
    control_ = std::move(other.control_);
  }
  return *this;
}

TimerHandle::~TimerHandle() { cancel(); }

void TimerHandle::cancel() {
  // Released first: cancelling destroys the callback, which may own (and destroy) this handle.
  if (auto control = std::move(control_)) {
    control->cancel();
  }
}

bool TimerHandle::isActive() const { return control_ && control_->isActive(); }

// ---------------------------------------------------------------------------------------------
// Scheduler

QCoro::Task<void> Scheduler::sleep(Duration duration) {
  co_await detail::SleepAwaiter(*this, duration);
}

// ---------------------------------------------------------------------------------------------
// QtScheduler

namespace detail {

struct QtTimer;

// Owns the Qt timers of one QtScheduler; posted work is queued to it as well, so destroying
// the host drops everything still pending.
class QtTimerHost : public QObject {
 public:
  ~QtTimerHost() override;

  void arm(const std::shared_ptr<QtTimer>& timer, Duration delay);
  void disarm(int timerId);

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  std::unordered_map<int, std::shared_ptr<QtTimer>> timers_;
};

struct QtTimer final : TimerHandle::Control {
  // Becomes null when the host is destroyed, so a handle that outlives the scheduler finds nothing
  // to disarm.
  QPointer<QtTimerHost> host;
  int timerId = 0;
  Duration remaining{};  // still to wait after the current Qt timer, for very long delays
  std::function<void()> callback;
  bool active = true;

  void cancel() override {
    if (!active) {
      return;
    }
    // Cleared first, so that a cancel arriving while the callback is being destroyed returns at
    // once. The callback sits in a local and dies on return, after the host has forgotten the
    // timer.
    active = false;
    auto dropped = std::move(callback);
    callback = nullptr;
    if (host) {
      host->disarm(timerId);
    }
  }

  bool isActive() const override { return active && !host.isNull(); }
};

namespace {
// QObject::startTimer takes an int of milliseconds.
constexpr std::chrono::milliseconds kLongestQtTimer{std::numeric_limits<int>::max()};
}  // namespace

QtTimerHost::~QtTimerHost() {
  // Declared outside the loop so that the callbacks die after the table is cleared and every timer
  // is inactive; a destructor that cancels another timer then does nothing.
  std::vector<std::function<void()>> dropped;
  for (auto& [id, timer] : timers_) {
    timer->active = false;
    dropped.push_back(std::move(timer->callback));
  }
  timers_.clear();
}

void QtTimerHost::arm(const std::shared_ptr<QtTimer>& timer, Duration delay) {
  // Rounds up, so 2.1 ms waits 3 ms and a timer is not asked to fire early. A 30-day delay,
  // 2592000000 ms, exceeds the int limit: the first Qt timer takes 2147483647 ms and the other
  // 444516353 ms go into remaining.
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero()));
  timer->remaining = Duration::zero();
  if (wait > kLongestQtTimer) {
    timer->remaining = delay - kLongestQtTimer;
    wait = kLongestQtTimer;
  }
  timer->timerId = startTimer(wait, Qt::PreciseTimer);
  if (timer->timerId == 0) {
    qWarning("QtScheduler: could not start a timer; is there an event loop on this thread?");
    return;
  }
  timers_[timer->timerId] = timer;
}

void QtTimerHost::disarm(int timerId) {
  auto it = timers_.find(timerId);
  if (it == timers_.end()) {
    return;
  }
  killTimer(timerId);
  // Keep the entry alive past erase; the caller may be running inside it.
  auto keep = std::move(it->second);
  timers_.erase(it);
}

void QtTimerHost::timerEvent(QTimerEvent* event) {
  const int id = event->timerId();
  // Qt timers repeat until killed, and this one stands for a single wait.
  killTimer(id);
  auto it = timers_.find(id);
  if (it == timers_.end()) {
    return;
  }
  auto timer = std::move(it->second);
  timers_.erase(it);
  if (timer->remaining > Duration::zero()) {
    // The same timer object goes back in under a new Qt id, so the caller's handle stays active
    // and can still cancel it.
    arm(timer, timer->remaining);
    return;
  }
  timer->active = false;
  // Moved out so that the callback may drop or cancel its own handle while it runs.
  auto callback = std::move(timer->callback);
  timer->callback = nullptr;
  if (callback) {
    callback();
  }
}

}  // namespace detail

QtScheduler::QtScheduler() : host_(std::make_unique<detail::QtTimerHost>()) {}

QtScheduler::~QtScheduler() = default;

void QtScheduler::post(std::function<void()> work) {
  // The host is the context object: queued calls run from its event loop and are discarded when it
  // is destroyed.
  QMetaObject::invokeMethod(host_.get(), std::move(work), Qt::QueuedConnection);
}

TimerHandle QtScheduler::after(Duration delay, std::function<void()> callback) {
  auto timer = std::make_shared<detail::QtTimer>();
  timer->host = host_.get();
  timer->callback = std::move(callback);
  host_->arm(timer, delay);
  return TimerHandle(std::move(timer));
}

TimePoint QtScheduler::now() const { return std::chrono::steady_clock::now(); }

QDateTime QtScheduler::wallNow() const { return QDateTime::currentDateTimeUtc(); }

// ---------------------------------------------------------------------------------------------
// ManualScheduler

namespace detail {

struct ManualTimer final : TimerHandle::Control {
  // Weak, because the queue already owns the timer; it also expires with the scheduler, which
  // makes leftover handles inactive.
  std::weak_ptr<ManualScheduler::TimerQueue> queue;
  ManualScheduler::TimerKey key;
  std::function<void()> callback;
  bool active = true;

  void cancel() override {
    if (!active) {
      return;
    }
    active = false;
    auto dropped = std::move(callback);
    callback = nullptr;
    if (auto timers = queue.lock()) {
      timers->erase(key);
    }
  }

  bool isActive() const override { return active && !queue.expired(); }
};

}  // namespace detail

ManualScheduler::ManualScheduler()
    : timers_(std::make_shared<TimerQueue>()),
      wallAnchor_(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC) {}

ManualScheduler::~ManualScheduler() {
  // Callbacks are destroyed only after the bookkeeping is finished: their destructors may
  // cancel other timers or post.
  auto posted = std::move(posted_);
  TimerQueue pending;
  // Empties the shared queue in one step, so code run by a dying callback finds no old timers in
  // it.
  pending.swap(*timers_);
  std::vector<std::function<void()>> dropped;
  for (auto& [key, timer] : pending) {
    timer->active = false;
    dropped.push_back(std::move(timer->callback));
  }
}

void ManualScheduler::post(std::function<void()> work) { posted_.push_back(std::move(work)); }

TimerHandle ManualScheduler::after(Duration delay, std::function<void()> callback) {
  auto timer = std::make_shared<detail::ManualTimer>();
  timer->queue = timers_;
  // The sequence number orders timers with equal due times by when they were scheduled, and keeps
  // their keys distinct.
  timer->key = {saturatedAdd(now_, delay), nextSequence_++};
  timer->callback = std::move(callback);
  timers_->emplace(timer->key, timer);
  return TimerHandle(std::move(timer));
}

QDateTime ManualScheduler::wallNow() const {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(now_ - wallAnchorTime_);
  return wallAnchor_.addMSecs(elapsed.count());
}

void ManualScheduler::setWallNow(const QDateTime& wallNow) {
  wallAnchor_ = wallNow.toUTC();
  wallAnchorTime_ = now_;
}

void ManualScheduler::advance(Duration duration) {
  // The end is fixed before anything runs, so callbacks that schedule more work do not stretch the
  // window. A negative duration gives the current time.
  const TimePoint end = saturatedAdd(now_, duration);
  runPending();
  while (runNextTimerUntil(end)) {
    runPending();
  }
  now_ = end;
}

void ManualScheduler::runPending() {
  while (!posted_.empty()) {
    auto work = std::move(posted_.front());
    // Removed before it runs, because the work may post more and change the deque.
    posted_.pop_front();
    if (work) {
      work();
    }
  }
}

bool ManualScheduler::runNextTimerUntil(TimePoint end) {
  if (timers_->empty() || timers_->begin()->first.first > end) {
    return false;
  }
  auto timer = std::move(timers_->begin()->second);
  timers_->erase(timers_->begin());
  // A timer can be due at or before the current time; max keeps the clock from stepping back.
  now_ = std::max(now_, timer->key.first);
  timer->active = false;
  auto callback = std::move(timer->callback);
  timer->callback = nullptr;
  if (callback) {
    callback();
  }
  return true;
}

// Cancelling erases a timer from the queue, so its size counts live timers.
size_t ManualScheduler::pendingCount() const { return posted_.size() + timers_->size(); }

std::optional<TimePoint> ManualScheduler::nextDueTime() const {
  if (timers_->empty()) {
    return std::nullopt;
  }
  return timers_->begin()->first.first;
}

}  // namespace orvane
