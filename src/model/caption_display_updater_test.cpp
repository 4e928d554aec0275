/*
 * Runs the updater on a manually advanced scheduler, so holds end only when a test moves the time.
 * The callback collects each published text in a list, which shows both what reached the screen
 * and how often. The count of pending timers shows whether a hold was really ended or only
 * ignored.
 */
#include "model/caption_display_updater.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

class CaptionDisplayUpdaterTest : public test::ManualSchedulerTest {
 protected:
  CaptionDisplayUpdater updater{scheduler, QStringLiteral("Hello world"),
                                [this](const QString& text) { shown.append(text); }};
  // Constructed after the updater whose callback appends to it; this works because the updater's
  // constructor never publishes.
  QStringList shown;
};

TEST_F(CaptionDisplayUpdaterTest, ExtensionsShowAtOnce) {
  updater.setText("Hello world, how", true);
  updater.setText("Hello world, how are you", true);
  EXPECT_EQ(shown, (QStringList{"Hello world, how", "Hello world, how are you"}));
  // Extensions need no hold, so no re-check may have been scheduled.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(CaptionDisplayUpdaterTest, RewritesAreHeldAndTheNewestWins) {
  updater.setText("Hello word", true);
  advance(0.1);
  updater.setText("Hello words", true);
  advance(0.1);
  updater.setText("Hello wards", true);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(updater.visibleText(), "Hello world");
  // The three advances add up to 0.279 s. The hold still counts from "Hello word" at 0, although
  // each later rewrite cancelled the timer and armed it again.
  advance(0.079);
  EXPECT_TRUE(shown.isEmpty());  // 0.279 s after the first rewrite
  advance(0.001);
  EXPECT_EQ(shown, QStringList{"Hello wards"});
  EXPECT_EQ(updater.visibleText(), "Hello wards");
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  // Extra time shows that no leftover timer publishes the text again.
  advance(1);
  EXPECT_EQ(shown, QStringList{"Hello wards"});
}

TEST_F(CaptionDisplayUpdaterTest, AtMostOnePublicationPerHold) {
  // A rewrite every 0.1 s for one second: shown at 0.28, 0.56 (from the hold started at 0.3)...
  const QStringList texts = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  for (const QString& text : texts) {
    updater.setText(text, true);
    advance(0.1);
  }
  // "J" arrives at 0.9 after "I" was shown at 0.88, so it starts its own hold and appears at 1.18,
  // within this extra second.
  advance(1);
  // Holds start at 0, 0.3, 0.6 and 0.9; each shows the newest text when it ends.
  EXPECT_EQ(shown, (QStringList{"C", "F", "I", "J"}));
}

TEST_F(CaptionDisplayUpdaterTest, ExtensionCancelsTheHold) {
  updater.setText("Hello word", true);
  advance(0.1);
  updater.setText("Hello world!", true);
  EXPECT_EQ(shown, QStringList{"Hello world!"});
  // The cancel at the start of setText removed the timer; the published decision arms no other.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  advance(1);
  EXPECT_EQ(shown, QStringList{"Hello world!"});
}

TEST_F(CaptionDisplayUpdaterTest, NotLiveTextsShowEveryChange) {
  updater.setText("Hello word", false);
  updater.setText("Bye", false);
  EXPECT_EQ(shown, (QStringList{"Hello word", "Bye"}));
}

TEST_F(CaptionDisplayUpdaterTest, DestroyingTheUpdaterCancelsItsTimer) {
  {
    // The inner scope destroys the updater while its hold is running. The timer's callback
    // captures the updater, so it must not run afterwards.
    CaptionDisplayUpdater local(scheduler, "ab", [this](const QString& t) { shown.append(t); });
    local.setText("ax", true);
    EXPECT_EQ(scheduler.pendingCount(), 1u);
  }
  advance(1);
  EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
}  // namespace orvane
