#pragma once

#include <QEasingCurve>
#include <QPointF>
#include <functional>

#include "foundation/scheduler.h"

namespace orvane {

// An animation curve. An ease-out runs its duration; a spring (response, damping fraction) runs
// until it has settled within a thousandth of its travel, and that end is what callers wait for.
struct MotionToken {
  enum class Curve { easeOut, easeInOut, spring };
  Curve curve = Curve::easeOut;
  double seconds = 0;  // ease curves only
  double response = 0;
  double dampingFraction = 1;

  // How long a change takes: none under Reduce Motion, which applies every change at once.
  double durationSeconds(bool reduceMotion) const;
  // The eased travel at `fraction` of the duration: 0 at 0, exactly 1 from 1 on.
  double progress(double fraction) const;
  QEasingCurve easingCurve() const;
};

struct DesignMotion {
  static constexpr MotionToken fast{MotionToken::Curve::easeOut, 0.14};
  static constexpr MotionToken standard{MotionToken::Curve::easeOut, 0.22};
  static constexpr MotionToken spring{MotionToken::Curve::spring, 0, 0.28, 0.86};
  // The meters' height change.
  static constexpr MotionToken meterHeights{MotionToken::Curve::easeOut, 0.12};
};

// One animated number on the Scheduler: frames at 60 a second until it reaches its target;
// under Reduce Motion the target applies at once. `onFrame` runs after every change.
class MotionValue {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  MotionValue(Scheduler& scheduler, double initial, std::function<void()> onFrame);

  void animateTo(double target, const MotionToken& token, bool reduceMotion);
  // Ends any animation at `value`.
  void set(double value);

  // Runs each time the value reaches its target: at the curve's end (a spring's settling), or at
  // once when the change applies without animation.
  void setOnSettled(std::function<void()> onSettled) { onSettled_ = std::move(onSettled); }

  double value() const { return value_; }
  double target() const { return to_; }
  bool isAnimating() const { return frame_.isActive(); }

 private:
  void scheduleFrame();
  void step();

  Scheduler& scheduler_;
  std::function<void()> onFrame_;
  std::function<void()> onSettled_;
  MotionToken token_{};
  double from_ = 0;
  double to_ = 0;
  double value_ = 0;
  double duration_ = 0;
  TimePoint start_{};
  TimerHandle frame_;
};

}  // namespace orvane
