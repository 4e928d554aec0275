#pragma once

#include <functional>

#include "foundation/scheduler.h"

namespace orvane {

// Runs a state change as the shell's spring animation (response 0.3 s, damping 0.84): the
// change is applied at once for views to animate towards, and `completion` runs when the
// animation is logically complete.
class ShellAnimator {
 public:
  virtual ~ShellAnimator() = default;
  virtual void animate(const std::function<void()>& change, std::function<void()> completion) = 0;
};

// The production animator: completion after the spring has settled, on the scheduler.
class SpringShellAnimator final : public ShellAnimator {
 public:
  static constexpr double kResponse = 0.3;
  static constexpr double kDampingFraction = 0.84;

  explicit SpringShellAnimator(Scheduler& scheduler) : scheduler_(scheduler) {}

  // How long the spring takes to come within 1/1000 of its target.
  static Duration settleDuration();
  // The damped spring's progress from 0 to 1 at `seconds` after its start.
  static double progress(double seconds);

  void animate(const std::function<void()>& change, std::function<void()> completion) override;

 private:
  Scheduler& scheduler_;
  TimerHandle timer_;
};

}  // namespace orvane
