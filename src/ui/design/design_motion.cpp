/*
 * Turns timing tokens into eased travel and drives one number along it. A token yields a duration
 * and a progress value, and MotionValue samples that progress on scheduler timers, interpolating
 * between a start and a target. Each step arms the next one until the elapsed fraction reaches 1,
 * when the value lands on the target and the settled callback runs. The same curves are also
 * offered as QEasingCurve objects for Qt's own animations.
 */
#include "ui/design/design_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {
namespace {

constexpr double kSettleTolerance = 0.001;

double springOmega(const MotionToken& token) { return 2 * std::numbers::pi / token.response; }

// The oscillation's amplitude is bounded by its envelope over sqrt(1 - ζ²): past this time it
// stays within the tolerance of its end.
double springSettleSeconds(const MotionToken& token) {
  // The clamp keeps both divisions finite: 0 would never settle and 1 would make the square root
  // zero. For response 0.28 and damping 0.86, omega is about 22.44 and the result is ln(1 / (0.001
  // * 0.510)) / 19.3, about 0.393 s.
  const double zeta = std::clamp(token.dampingFraction, 0.05, 0.999);
  return std::log(1 / (kSettleTolerance * std::sqrt(1 - zeta * zeta))) /
         (zeta * springOmega(token));
}

// A unit step response of the damped spring at `t` seconds.
double springAt(const MotionToken& token, double t) {
  const double omega = springOmega(token);
  const double zeta = std::clamp(token.dampingFraction, 0.0, 1.0);
  const double decay = std::exp(-zeta * omega * t);
  // Critical damping needs its own formula, because the damped frequency below would be zero and
  // is divided by.
  if (zeta >= 1) return 1 - decay * (1 + omega * t);
  const double damped = omega * std::sqrt(1 - zeta * zeta);
  return 1 - decay * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
}

// The unit cubic Bézier timing curves (0,0) (x1,y1) (x2,y2) (1,1), solved for x by bisection.
double bezierTiming(double x1, double y1, double x2, double y2, double x) {
  auto coordinate = [](double a, double b, double s) {
    const double r = 1 - s;
    return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
  };
  double low = 0, high = 1, s = x;
  // Forty halvings narrow s to about 1e-12. This works because x never decreases along the curve
  // while x1 and x2 lie within 0 and 1.
  for (int i = 0; i < 40; ++i) {
    s = (low + high) / 2;
    (coordinate(x1, x2, s) < x ? low : high) = s;
  }
  return coordinate(y1, y2, s);
}

// A plain function cannot carry a token, so this is bound to DesignMotion::spring whichever spring
// token asked for the curve.
double springEasing(qreal fraction) { return DesignMotion::spring.progress(fraction); }

}  // namespace

double MotionToken::durationSeconds(bool reduceMotion) const {
  if (reduceMotion) return 0;
  return curve == Curve::spring ? springSettleSeconds(*this) : seconds;
}

double MotionToken::progress(double fraction) const {
  // The negated test also sends NaN to 0.
  if (!(fraction > 0)) return 0;
  // The spring is still up to a thousandth away at its settling time, so the end is pinned to 1
  // here.
  if (fraction >= 1) return 1;
  switch (curve) {
    case Curve::easeOut:
      return bezierTiming(0, 0, 0.58, 1, fraction);
    case Curve::easeInOut:
      return bezierTiming(0.42, 0, 0.58, 1, fraction);
    case Curve::spring:
      return springAt(*this, fraction * springSettleSeconds(*this));
  }
  return 1;
}

QEasingCurve MotionToken::easingCurve() const {
  switch (curve) {
    case Curve::easeOut: {
      QEasingCurve easing(QEasingCurve::BezierSpline);
      // These control points must match the ones in progress(), or Qt animations and MotionValue
      // would drift apart.
      easing.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
      return easing;
    }
    case Curve::easeInOut: {
      QEasingCurve easing(QEasingCurve::BezierSpline);
      easing.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
      return easing;
    }
    case Curve::spring: {
      // Qt's custom curves take a plain function; the one spring token is all it needs.
      QEasingCurve easing;
      easing.setCustomType(&springEasing);
      return easing;
    }
  }
  return {};
}

MotionValue::MotionValue(Scheduler& scheduler, double initial, std::function<void()> onFrame)
    : scheduler_(scheduler),
      onFrame_(std::move(onFrame)),
      from_(initial),
      to_(initial),
      value_(initial) {}

void MotionValue::animateTo(double target, const MotionToken& token, bool reduceMotion) {
  // Already heading for this target, or resting on it: the running curve keeps its start time and
  // no callback runs.
  if (target == to_ && (isAnimating() || value_ == target)) return;
  const double duration = token.durationSeconds(reduceMotion);
  // Besides Reduce Motion this catches tokens of zero length, so step() never divides by zero.
  if (duration <= 0) {
    set(target);
    return;
  }
  token_ = token;
  // A retarget starts from the value shown now, so reversing at 0.6 runs from 0.6 to 0 over a full
  // duration without a jump.
  from_ = value_;
  to_ = target;
  duration_ = duration;
  start_ = scheduler_.now();
  scheduleFrame();
}

void MotionValue::set(double value) {
  frame_.cancel();
  from_ = to_ = value;
  const bool changed = value_ != value;
  value_ = value;
  // An unchanged value skips the frame callback, yet the settled callback below still runs.
  if (changed && onFrame_) onFrame_();
  if (onSettled_) onSettled_();
}

void MotionValue::scheduleFrame() {
  frame_ = scheduler_.after(secondsToDuration(kFrameSeconds), [this] { step(); });
}

void MotionValue::step() {
  // Progress follows the clock, not a frame count, so a late frame catches up: 0.07 s into 0.14 s
  // is 0.5.
  const double fraction = toSeconds(scheduler_.now() - start_) / duration_;
  value_ = from_ + (to_ - from_) * token_.progress(fraction);
  const bool settled = fraction >= 1;
  if (settled) {
    value_ = to_;
  } else {
    // Armed before the callback, so onFrame_ sees isAnimating() as true and a set() made there
    // cancels this timer.
    scheduleFrame();
  }
  if (onFrame_) onFrame_();
  if (settled && onSettled_) onSettled_();
}

}  // namespace orvane
