/*
 * Checks the scripted timing run on a scheduler whose time is moved by hand, then the format of
 * the printed lines and the process age. The script's callbacks are replaced by recorders, so no
 * real window is needed. One test lets the run finish and compares names, action counts and total
 * virtual time; another cancels it at chosen moments and checks that no callback follows. The
 * callbacks refer to locals of the test, which therefore have to outlive the run.
 */
#include "app/ui_bench_run.h"

#include <gtest/gtest.h>

#include "app/process_age.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

class UIBenchRunTest : public test::ManualSchedulerTest {};

TEST_F(UIBenchRunTest, PrintsTheScriptInOrderThenTheFinalLineThenExits) {
  QStringList printed;
  QStringList actions;
  bool done = false;
  bool exited = false;
  double age = 100;
  // The window lists are empty or hold a null pointer, which covers the skipping of absent
  // widgets.
  UIBenchScript script{
      .setShellExpanded =
          [&](bool expanded) {
            actions.append(expanded ? QStringLiteral("expand") : QStringLiteral("collapse"));
            // Makes the action itself take time. Six expansions and six collapses add 12 × 3 = 36
            // ms to the waits, which stays under the upper bound of 16500 ms checked below.
            scheduler.advance(std::chrono::milliseconds(3));
          },
      .openSettings = [&] { actions.append(QStringLiteral("settings")); },
      .closeSettings = [&] { actions.append(QStringLiteral("close")); },
      .showAnswersIn = [&](AnswerDisplayMode place) { actions.append(toRaw(place)); },
      .shellWindows = [] { return QList<QWidget*>{nullptr}; },
      .settingsWindows = [] { return QList<QWidget*>{}; },
      .modeWindows = [] { return QList<QWidget*>{nullptr}; },
      .processAge = [&] { return age += 5; },
      .print = [&](const QString& name, double) { printed.append(name); },
      .printDone = [&] { done = true; },
      .exit = [&] { exited = true; },
  };
  const TimePoint start = scheduler.now();
  QCoro::Task<void> run = runUIBench(scheduler, std::move(script), CancellationToken());
  ASSERT_TRUE(test::runUntilDone(run, scheduler));

  QStringList expected = {QStringLiteral("launch_first_runloop_turn"),
                          QStringLiteral("expand_first")};
  for (int i = 0; i < 5; ++i) expected.append(QStringLiteral("expand_warm_%1").arg(i));
  expected.append(QStringLiteral("settings_first"));
  for (int i = 0; i < 5; ++i) expected.append(QStringLiteral("settings_warm_%1").arg(i));
  for (const char* pass : {"first", "warm"}) {
    for (const char* place : {"window", "captionBar", "notch"}) {
      expected.append(QStringLiteral("mode_%1_%2").arg(QLatin1String(pass), QLatin1String(place)));
    }
  }
  EXPECT_EQ(printed, expected);
  // One launch line plus six each for shell, settings and places makes 19; the two earlier lines
  // bring it to 21.
  EXPECT_EQ(printed.size() + 2, 21) << "with the two launch lines printed before the run";
  EXPECT_TRUE(done);
  EXPECT_TRUE(exited);
  // One first step and five warm ones.
  EXPECT_EQ(actions.count(QStringLiteral("expand")), 6);
  EXPECT_EQ(actions.count(QStringLiteral("collapse")), 6);
  EXPECT_EQ(actions.count(QStringLiteral("settings")), 6);
  EXPECT_EQ(actions.count(QStringLiteral("close")), 6);
  // 16.4 s of waits, plus the measured actions' own (virtual) time.
  EXPECT_GE(scheduler.now() - start, std::chrono::milliseconds(16400));
  EXPECT_LT(scheduler.now() - start, std::chrono::milliseconds(16500));
}

// The application ends under the run (a log-out's SIGTERM a few seconds after the launch) and
// takes down what the script drives: once stopped, nothing of the script is called again, at
// whatever step the run waits, while the time of the rest of the ending passes.
TEST_F(UIBenchRunTest, StoppedAtAnyMomentItCallsNothingMore) {
  // Before the first turn, inside the shell's and the settings' steps, between the display
  // forms, and just before the final line.
  for (const int stopAtMs : {0, 1, 500, 1700, 3000, 7100, 9000, 12500, 16000, 16399}) {
    SCOPED_TRACE(stopAtMs);
    // The run receives a copy of this token, and cancelling the local one reaches it, since copies
    // share their state.
    CancellationToken stop;
    int calls = 0;
    int callsAfterStop = 0;
    // Counts separately what is called once the token is cancelled, so a late call is told apart
    // from the ones before the stop.
    const auto called = [&] {
      ++calls;
      if (stop.isCancelled()) ++callsAfterStop;
    };
    const auto noWindows = [called] {
      called();
      return QList<QWidget*>{};
    };
    bool exited = false;
    UIBenchScript script{
        .setShellExpanded = [called](bool) { called(); },
        .openSettings = called,
        .closeSettings = called,
        .showAnswersIn = [called](AnswerDisplayMode) { called(); },
        .shellWindows = noWindows,
        .settingsWindows = noWindows,
        .modeWindows = noWindows,
        .processAge =
            [called] {
              called();
              return 1.0;
            },
        .print = [called](const QString&, double) { called(); },
        .printDone = called,
        .exit =
            [&] {
              called();
              exited = true;
            },
    };
    QCoro::Task<void> run = runUIBench(scheduler, std::move(script), stop);
    // The callbacks take no virtual time here, so the moments follow from the waits alone. For
    // example, settings first open at 6700 ms and close at 7200, so 7100 falls while they are
    // open; 16399 is 1 ms before the final line.
    scheduler.advance(std::chrono::milliseconds(stopAtMs));
    const int callsBeforeStop = calls;
    stop.cancel();
    // Longer than the 16.4 s of the whole script, so a timer that survived the stop would have
    // fired by now.
    scheduler.advance(std::chrono::seconds(30));
    EXPECT_EQ(callsAfterStop, 0);
    EXPECT_EQ(calls, callsBeforeStop);
    EXPECT_FALSE(exited);
    EXPECT_TRUE(run.isReady()) << "the run ended, holding nothing";
  }
}

// The value is rounded to one decimal, 12.345 giving 12.3, and a negative one is printed like any
// other. The name keeps its mixed case.
TEST(BenchLineTest, HasOneDecimalAndTheNameAsGiven) {
  EXPECT_EQ(benchLine(QStringLiteral("expand_first"), 12.345),
            "ORVANE_UIBENCH expand_first=12.3\n");
  EXPECT_EQ(benchLine(QStringLiteral("launch_didFinish_start"), -1),
            "ORVANE_UIBENCH launch_didFinish_start=-1.0\n");
  EXPECT_EQ(QByteArray(kBenchDoneLine), "ORVANE_UIBENCH done=1\n");
}

// Two quick readings may be equal, so the second one is only required not to be smaller.
TEST(BenchLineTest, TheProcessAgeRisesFromTheEarliestStamp) {
  const double first = processAgeMilliseconds();
  const double second = processAgeMilliseconds();
  EXPECT_GT(first, 0);
  EXPECT_GE(second, first);
}

}  // namespace
}  // namespace orvane
