#include "ui/windows/refit_coalescer.h"

#include <utility>

namespace orvane {

RefitCoalescer::RefitCoalescer(Scheduler& scheduler, std::function<void()> action)
    : scheduler_(scheduler),
      action_(std::move(action)),
      self_(std::make_shared<RefitCoalescer*>(this)) {}

RefitCoalescer::~RefitCoalescer() = default;

void RefitCoalescer::request() {
  if (isScheduled_) return;
  isScheduled_ = true;
  const TimePoint now = scheduler_.now();
  // A run exactly at the window's edge still counts.
  while (!recentRuns_.empty() && now - recentRuns_.front() > kBurstWindow) {
    recentRuns_.pop_front();
  }
  const int generation = generation_;
  std::weak_ptr<RefitCoalescer*> weak = self_;
  auto queued = [weak, generation] {
    // Not kept locked while running: run() notices a release inside the action.
    RefitCoalescer* target = nullptr;
    if (auto self = weak.lock()) target = *self;
    if (target) target->run(generation);
  };
  if (static_cast<int>(recentRuns_.size()) < kBurstLimit) {
    scheduler_.post(std::move(queued));
  } else {
    holdBack_ = scheduler_.after(kHoldBack, std::move(queued));
  }
}

void RefitCoalescer::cancel() {
  ++generation_;
  isScheduled_ = false;
  holdBack_.cancel();
}

void RefitCoalescer::run(int generation) {
  if (generation != generation_ || !isScheduled_) return;
  isScheduled_ = false;
  if (isRunning_) {
    // Reached from a nested turn inside the action: queue again once the action is done,
    // rather than re-posting at once, which would spin that nested loop.
    requestAfterRun_ = true;
    return;
  }
  isRunning_ = true;
  ++runCount_;
  recentRuns_.push_back(scheduler_.now());
  // The action may release the coalescer; touch nothing of it afterwards unless it survived.
  std::weak_ptr<RefitCoalescer*> alive = self_;
  const std::function<void()> action = action_;
  action();
  if (!alive.lock()) return;
  isRunning_ = false;
  if (std::exchange(requestAfterRun_, false)) request();
}

}  // namespace orvane
