/*
 * Keeps listening time as the sum of ended stretches plus one open stretch. Closing a stretch adds
 * its length, so pauses add nothing, and a full stop clears the sum.
 */
#include "model/capture_clock.h"

namespace orvane {

void CaptureClock::update(bool isRunning, bool isPaused, TimePoint now) {
  if (isRunning && !isPaused) {
    if (!runningSince) runningSince = now;
    return;
  }
  if (runningSince) {
    accumulated += toSeconds(now - *runningSince);
    runningSince.reset();
  }
  if (!isRunning && !isPaused) accumulated = 0;
}

double CaptureClock::elapsed(TimePoint at) const {
  return runningSince ? accumulated + toSeconds(at - *runningSince) : accumulated;
}

}  // namespace orvane
