/*
 * Tests the visibility decision, the tracker and the observer widget, from the inside out. The
 * tracker tests change a plain struct of window facts, send an event and run the scheduler by
 * hand, which separates what was requested from what was reported. The last test uses a real
 * widget and must also process Qt's events before each refresh. Latency marks are checked by
 * parsing captured standard output.
 */
#include "ui/windows/main_caption_window_observer.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>
#include <vector>

#include "foundation/latency_trace.h"
#include "support/manual_scheduler_fixture.h"
#include "support/stdout_capture.h"

namespace orvane {
namespace {

// Reduces the output to its stage names in order, skipping lines without the latency prefix. A
// visibility mark also keeps its value, for example "main.visibility=0".
QStringList marks(const QByteArray& output) {
  QStringList stages;
  for (const QByteArray& line : output.split('\n')) {
    if (!line.startsWith("ORVANE_LATENCY ")) continue;
    // 9 is the length of the searched text "stage":" with its four quotes and colon, so `start` is
    // the first character of the name.
    const int start = line.indexOf("\"stage\":\"") + 9;
    const QByteArray stage = line.mid(start, line.indexOf('"', start) - start);
    if (stage == "main.visibility") {
      stages << QStringLiteral("main.visibility=%1")
                    .arg(line.contains("\"visible\":1") ? QStringLiteral("1")
                                                        : QStringLiteral("0"));
    } else {
      stages << QString::fromLatin1(stage);
    }
  }
  return stages;
}

// The window as a fake desktop reports it.
class CaptionVisibilityTrackerTest : public test::ManualSchedulerTest {
 protected:
  // Marks are switched on for each test and off afterwards, so the setting does not leak into
  // others.
  void SetUp() override { latency_trace::setEnabledForTesting(true); }
  void TearDown() override { latency_trace::setEnabledForTesting(false); }

  CaptionWindowFacts window{.exists = true, .isVisible = true};
  // The lambda reads `window` at call time, so a test changes the facts by assigning to the member
  // before it sends the event.
  MainCaptionVisibilityTracker tracker{scheduler, [this] { return window; }};
  std::vector<bool> reports;
  void follow() {
    tracker.onVisibilityChange = [this](bool visible) { reports.push_back(visible); };
  }
};

TEST_F(CaptionVisibilityTrackerTest, ReportsOnceAndOnlyOnChange) {
  follow();
  test::StdoutCapture capture;
  tracker.windowChanged();
  EXPECT_TRUE(reports.empty());  // on the next turn
  scheduler.runPending();
  EXPECT_EQ(reports, (std::vector<bool>{true}));
  // Nothing changed in the facts: a refresh runs but reports nothing.
  tracker.handle(CaptionWindowEvent::other);
  scheduler.runPending();
  EXPECT_EQ(reports.size(), 1u);

  window.isMinimized = true;
  tracker.handle(CaptionWindowEvent::minimized);
  scheduler.runPending();
  window.isMinimized = false;
  tracker.handle(CaptionWindowEvent::restored);
  scheduler.runPending();
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(marks(capture.finish()),
            (QStringList{"main.visibility=1", "main.minimize.begin", "main.minimized",
                         "main.visibility=0", "main.restored", "main.visibility=1"}));
}

TEST_F(CaptionVisibilityTrackerTest, ManyChangesInOneTurnGiveOneReport) {
  follow();
  tracker.windowChanged();
  scheduler.runPending();
  // Three events fall before one refresh. Only the final facts count, not minimised but not
  // exposed, so the short minimise and restore give no reports of their own.
  window.isMinimized = true;
  tracker.handle(CaptionWindowEvent::minimized);
  window.isMinimized = false;
  tracker.handle(CaptionWindowEvent::restored);
  window.isExposed = false;
  tracker.handle(CaptionWindowEvent::other);
  EXPECT_TRUE(tracker.isRefreshScheduled());
  scheduler.runPending();
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(CaptionVisibilityTrackerTest, AClosingWindowIsNotVisibleThoughStillMapped) {
  follow();
  tracker.windowChanged();
  scheduler.runPending();
  // The facts still say visible; the closing flag alone turns the answer to false.
  tracker.handle(CaptionWindowEvent::willClose);
  scheduler.runPending();
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  // Still mapped: another event does not undo the close, until the window shows again.
  window.isVisible = false;
  // This event finds the window hidden and leaves the closing flag set. The next one finds it
  // visible and clears it, and the single refresh then reports true.
  tracker.handle(CaptionWindowEvent::other);
  window.isVisible = true;
  tracker.handle(CaptionWindowEvent::other);
  scheduler.runPending();
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
}

TEST(CaptionWindowVisibilityTest, EveryConditionMustHold) {
  // Each check below starts from these facts and spoils one condition, so a failure points to that
  // condition.
  const CaptionWindowFacts seen{.exists = true, .isVisible = true};
  EXPECT_TRUE(isCaptionWindowVisible(seen, false));
  EXPECT_FALSE(isCaptionWindowVisible(seen, true));
  EXPECT_FALSE(isCaptionWindowVisible({}, false));
  auto facts = seen;
  facts.isVisible = false;
  EXPECT_FALSE(isCaptionWindowVisible(facts, false));
  facts = seen;
  facts.isMinimized = true;
  EXPECT_FALSE(isCaptionWindowVisible(facts, false));
  facts = seen;
  facts.isExposed = false;
  EXPECT_FALSE(isCaptionWindowVisible(facts, false));
  facts = seen;
  facts.isApplicationHidden = true;
  EXPECT_FALSE(isCaptionWindowVisible(facts, false));
}

TEST(MainCaptionWindowObserverTest, FollowsTheWindowItSitsIn) {
  latency_trace::setEnabledForTesting(true);
  ManualScheduler scheduler;
  std::vector<bool> reports;
  QWidget window;
  window.resize(200, 100);
  // Created without a parent, so it watches nothing yet. Adding it to the layout gives it to
  // `window`, which owns it from then on; that change of parent starts the watching.
  auto* observer = new MainCaptionWindowObserver(scheduler);
  observer->setOnVisibilityChange([&](bool visible) { reports.push_back(visible); });
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(observer);
  test::StdoutCapture capture;
  window.show();
  // Two steps are needed each time: Qt delivers the window events, then the scheduler runs the
  // refresh they posted.
  QCoreApplication::processEvents();
  scheduler.runPending();
  EXPECT_EQ(reports, (std::vector<bool>{true}));

  window.setWindowState(Qt::WindowMinimized);
  QCoreApplication::processEvents();
  scheduler.runPending();
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  window.setWindowState(Qt::WindowNoState);
  QCoreApplication::processEvents();
  scheduler.runPending();
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));

  // The close event sets the closing flag, and the hide that follows finds the window invisible,
  // so the flag stays.
  window.close();
  QCoreApplication::processEvents();
  scheduler.runPending();
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));
  // Closing has no stage of its own; it shows only as the last "main.visibility=0".
  const QStringList written = marks(capture.finish());
  latency_trace::setEnabledForTesting(false);
  EXPECT_EQ(written, (QStringList{"main.visibility=1", "main.minimize.begin", "main.minimized",
                                  "main.visibility=0", "main.restored", "main.visibility=1",
                                  "main.visibility=0"}));
}

}  // namespace
}  // namespace orvane
