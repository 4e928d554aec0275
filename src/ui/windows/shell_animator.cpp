#include "ui/windows/shell_animator.h"

#include <cmath>
#include <numbers>

namespace orvane {

double SpringShellAnimator::progress(double seconds) {
  if (seconds <= 0) return 0;
  const double omega = 2 * std::numbers::pi / kResponse;
  const double zeta = kDampingFraction;
  const double damped = omega * std::sqrt(1 - zeta * zeta);
  const double envelope = std::exp(-zeta * omega * seconds);
  return 1 - envelope *
                 (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
}

Duration SpringShellAnimator::settleDuration() {
  const double omega = 2 * std::numbers::pi / kResponse;
  // The envelope bounds the error; the factor covers the sine term.
  const double factor = 1 / std::sqrt(1 - kDampingFraction * kDampingFraction);
  return secondsToDuration(std::log(1000 * factor) / (kDampingFraction * omega));
}

void SpringShellAnimator::animate(const std::function<void()>& change,
                                  std::function<void()> completion) {
  change();
  // A newer animation supersedes the older one's completion, as a retargeted spring does.
  if (!completion) {
    timer_.cancel();
    return;
  }
  timer_ = scheduler_.after(settleDuration(), std::move(completion));
}

}  // namespace orvane
