/*
 * Feeds the pager hand-made events with explicit times, so no clock or window is needed. Each
 * expected result pairs whether the event was consumed with the page it turned.
 */
#include "ui/windows/notch_scroll_pager.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using Result = NotchScrollPager::Result;

// One pager runs through all the steps, so each result depends on those before it. The last two
// add 0.5 and 0.5 to reach one line, 579 ms after the previous page.
TEST(NotchScrollPagerTest, WheelLinesPageWithAGap) {
  NotchScrollPager pager;
  const TimePoint start{};
  struct {
    Duration at;
    double delta;
    Result expected;
  } steps[] = {
      {0ms, -1, {true, 1}},     // down pages forwards
      {100ms, 1, {true, 0}},    // too soon: the distance waits
      {220ms, 0, {true, 0}},    // no delta
      {221ms, 1, {true, -1}},   // the waiting line (1 + 1) pages backwards
      {500ms, 0.5, {true, 0}},  // below one line
      {800ms, 0.5, {true, -1}},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(pager.handle({false, s.delta, false}, start + s.at, true), s.expected)
        << s.at.count();
  }
}

TEST(NotchScrollPagerTest, PixelDeltasCollectToTwentyEight) {
  NotchScrollPager pager;
  const TimePoint start{};
  EXPECT_EQ(pager.handle({true, -20, true}, start, true), (Result{true, 0}));
  EXPECT_EQ(pager.handle({false, -7, true}, start + 10ms, true), (Result{true, 0}));
  // The sum is now -20 - 7 - 1 = -28, which just reaches the threshold and pages forwards.
  EXPECT_EQ(pager.handle({false, -1, true}, start + 20ms, true), (Result{true, 1}));
  // A new gesture starts counting afresh.
  EXPECT_EQ(pager.handle({false, 20, true}, start + 500ms, true), (Result{true, 0}));
  // The gesture start discards the 20 pixels left from before; otherwise the sum would be 40 and
  // would page here. The next 8 make 28.
  EXPECT_EQ(pager.handle({true, 20, true}, start + 510ms, true), (Result{true, 0}));
  EXPECT_EQ(pager.handle({false, 8, true}, start + 520ms, true), (Result{true, -1}));
}

TEST(NotchScrollPagerTest, InactivePanelLetsEventsPass) {
  NotchScrollPager pager;
  EXPECT_EQ(pager.handle({false, -5, false}, TimePoint{}, false), (Result{false, 0}));
  // Nothing was collected while inactive.
  EXPECT_EQ(pager.handle({false, 0.5, false}, TimePoint{} + 1s, true), (Result{true, 0}));
}

}  // namespace
}  // namespace orvane
