#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>

#include "app/termination_signals.h"
#include "support/event_pump.h"

namespace orvane {
namespace {

// Taken before anything slow at start-up: a signal that comes before the instance exists waits,
// and the instance made later hears it at the event loop's first turn instead of the process
// being ended by it.
TEST(TerminationSignalsTest, ASignalBeforeTheInstanceExistsIsHeardOnceItDoes) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    TerminationSignals::install();
    ASSERT_EQ(::raise(number), 0);
    std::optional<int> heard;
    {
      TerminationSignals taken([&heard](int signal) { heard = signal; });
      EXPECT_TRUE(
          test::pumpEventsUntil([&heard] { return heard.has_value(); }, std::chrono::seconds(10)))
          << "signal " << number;
    }
    EXPECT_EQ(heard, number);
  }
}

// Installing twice keeps the first pipe: a signal between the two is not lost.
TEST(TerminationSignalsTest, InstallingAgainKeepsASignalThatCameBetween) {
  TerminationSignals::install();
  ASSERT_EQ(::raise(SIGTERM), 0);
  TerminationSignals::install();
  std::optional<int> heard;
  TerminationSignals taken([&heard](int signal) { heard = signal; });
  EXPECT_TRUE(
      test::pumpEventsUntil([&heard] { return heard.has_value(); }, std::chrono::seconds(10)));
  EXPECT_EQ(heard, SIGTERM);
}

}  // namespace
}  // namespace orvane
