/*
 * Adds up scroll deltas until they reach a threshold, then reports one page and starts again from
 * zero. Time and activity are passed in, so the only state is the sum and the time of the last
 * page.
 */
#include "ui/windows/notch_scroll_pager.h"

#include <chrono>
#include <cmath>

namespace orvane {

using namespace std::chrono_literals;

namespace {
constexpr double kPreciseThreshold = 28;
constexpr double kLineThreshold = 1;
constexpr Duration kPageGap = 220ms;
}  // namespace

NotchScrollPager::Result NotchScrollPager::handle(const ScrollInput& input, TimePoint now,
                                                  bool active) {
  if (!active) return {};
  if (input.gestureBegan) accumulated_ = 0;
  if (input.deltaY == 0 || !std::isfinite(input.deltaY)) return {true, 0};
  accumulated_ += input.deltaY;
  const double threshold = input.precise ? kPreciseThreshold : kLineThreshold;
  if (std::abs(accumulated_) < threshold) return {true, 0};
  // The sum is kept, so the waiting distance counts towards the next event after the gap.
  if (lastPageAt_ && now - *lastPageAt_ <= kPageGap) return {true, 0};
  const int page = accumulated_ < 0 ? 1 : -1;
  // Any surplus is dropped: one delta of 100 pixels turns one page, not three.
  accumulated_ = 0;
  lastPageAt_ = now;
  return {true, page};
}

}  // namespace orvane
