/*
 * Drives AfterFirstFrame with a real QWidget and a scheduler whose time moves only by advance().
 * The first expose, the two-second limit, and the destruction of the object or its window are each
 * tried as the event that decides whether the counted callback runs.
 */
#include "app/after_first_frame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <memory>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

constexpr Duration kLimit = std::chrono::seconds(2);

class AfterFirstFrameTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override { window_.winId(); }  // its native window, not yet shown

  // Delivers what the platform sent, then what the scheduler has due now.
  void settle() {
    QCoreApplication::processEvents();
    advance(0);
  }

  QWidget window_;
  int runs_ = 0;
};

TEST_F(AfterFirstFrameTest, WaitsForTheWindowsFirstExposeThenRunsOnce) {
  AfterFirstFrame after(scheduler, &window_, kLimit, [this] { ++runs_; });
  settle();
  // One second is short of the two-second limit, so a count of zero shows the work is held for the
  // expose.
  advance(1.0);
  EXPECT_EQ(runs_, 0);
  EXPECT_TRUE(after.isWaiting());

  window_.show();
  // The expose may take several turns to arrive. Scheduler time stays at 1.0 meanwhile, so the
  // limit cannot be what runs the work.
  for (int i = 0; i < 50 && runs_ == 0; ++i) settle();
  EXPECT_EQ(runs_, 1);
  EXPECT_FALSE(after.isWaiting());
  // Later frames and the limit add nothing.
  window_.hide();
  window_.show();
  settle();
  // Scheduler time is now 6.0, well past the limit.
  advance(5.0);
  EXPECT_EQ(runs_, 1);
}

TEST_F(AfterFirstFrameTest, AWindowAlreadyOnScreenOrNeverShownRunsItAnyway) {
  window_.show();
  for (int i = 0; i < 50 && !window_.windowHandle()->isExposed(); ++i) settle();
  ASSERT_TRUE(window_.windowHandle()->isExposed());
  AfterFirstFrame shown(scheduler, &window_, kLimit, [this] { ++runs_; });
  EXPECT_EQ(runs_, 0) << "never inside the constructor";
  advance(0);
  EXPECT_EQ(runs_, 1);

  QWidget hidden;
  int hiddenRuns = 0;
  AfterFirstFrame neverShown(scheduler, &hidden, kLimit, [&hiddenRuns] { ++hiddenRuns; });
  AfterFirstFrame noWindow(scheduler, nullptr, kLimit, [&hiddenRuns] { ++hiddenRuns; });
  // At 1.9 neither limit has passed; at 2.1 both have, hence two runs.
  advance(1.9);
  EXPECT_EQ(hiddenRuns, 0);
  advance(0.2);
  EXPECT_EQ(hiddenRuns, 2);
}

TEST_F(AfterFirstFrameTest, GoneBeforeTheFrameOrWithItsWindowGoneItNeverRunsLate) {
  auto after = std::make_unique<AfterFirstFrame>(scheduler, &window_, kLimit, [this] { ++runs_; });
  after.reset();
  window_.show();
  settle();
  advance(5.0);
  EXPECT_EQ(runs_, 0);

  auto other = std::make_unique<QWidget>();
  other->winId();
  AfterFirstFrame outlived(scheduler, other.get(), kLimit, [this] { ++runs_; });
  other.reset();
  advance(5.0);
  EXPECT_EQ(runs_, 1) << "the limit still runs the work";
}

}  // namespace
}  // namespace orvane
