#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/termination_signals.h"
#include "support/event_pump.h"

namespace orvane {
namespace {

using std::chrono::seconds;

// The event loop has turned once since now: what was posted before has run.
bool loopTurned() {
  bool turned = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&turned] { turned = true; }, Qt::QueuedConnection);
  return test::pumpEventsUntil([&turned] { return turned; }, seconds(10));
}

// A start that hangs before the event loop runs: the first signal waits for it, as ever; a
// second one ends the process by the signal's own action. Exit 0 only when it did not.
[[noreturn]] void twoSignalsWhileNobodyListens(int first, int second, bool withInstance) {
  TerminationSignals::install();
  std::optional<TerminationSignals> instance;
  if (withInstance) instance.emplace([](int) { std::_Exit(3); });
  ::raise(first);
  ::raise(second);
  std::_Exit(0);
}

TEST(TerminationSignalsDeathTest, ASecondSignalBeforeTheEventLoopRunsEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool withInstance : {false, true}) {
    for (const auto& [first, second] :
         {std::pair{SIGTERM, SIGTERM}, std::pair{SIGINT, SIGINT}, std::pair{SIGHUP, SIGTERM}}) {
      SCOPED_TRACE(testing::Message()
                   << first << " then " << second << (withInstance ? ", instance made" : ""));
      EXPECT_EXIT(twoSignalsWhileNobodyListens(first, second, withInstance),
                  testing::KilledBySignal(second), "");
    }
  }
}

// One alone still waits for the event loop: the start goes on and ends in order later.
TEST(TerminationSignalsDeathTest, OneSignalBeforeTheEventLoopRunsLeavesTheProcessRunning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TerminationSignals::install();
        ::raise(SIGTERM);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// Once the event loop runs, signals close together (a log-out's SIGHUP and SIGTERM) are all
// heard and none cuts the orderly end short.
TEST(TerminationSignalsTest, SignalsCloseTogetherWhileListeningAreAllHeard) {
  TerminationSignals::install();
  std::vector<int> heard;
  TerminationSignals taken([&heard](int signal) { heard.push_back(signal); });
  ASSERT_TRUE(loopTurned());
  ASSERT_EQ(::raise(SIGHUP), 0);
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_TRUE(test::pumpEventsUntil([&heard] { return heard.size() == 3; }, seconds(10)));
  EXPECT_EQ(heard, (std::vector<int>{SIGHUP, SIGTERM, SIGTERM}));
}

// The end: once listening stopped, a signal never reaches what is being taken down; the process
// ends by itself, and a second signal ends it at once.
TEST(TerminationSignalsTest, AfterListeningStoppedASignalIsNotPassedOn) {
  TerminationSignals::install();
  int heard = 0;
  TerminationSignals taken([&heard](int) { ++heard; });
  ASSERT_TRUE(loopTurned());
  taken.stopListening();
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(loopTurned());
  ASSERT_TRUE(loopTurned());
  EXPECT_EQ(heard, 0);
}

[[noreturn]] void twoSignalsAfterListeningStopped() {
  TerminationSignals::install();
  TerminationSignals taken([](int) { std::_Exit(3); });
  if (!loopTurned()) std::_Exit(4);
  taken.stopListening();
  ::raise(SIGHUP);
  if (!loopTurned()) std::_Exit(4);
  ::raise(SIGTERM);
  std::_Exit(0);
}

TEST(TerminationSignalsDeathTest, ASecondSignalAfterListeningStoppedEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(twoSignalsAfterListeningStopped(), testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace orvane
