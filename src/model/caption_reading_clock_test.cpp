/*
 * Tests the reading time as a plain function and the holds against a manual clock. The table
 * covers both character widths, the floor and the ceiling. The fixture tests then move time
 * between calls, to show when a key keeps its first shown time, when it restarts and when it is
 * forgotten.
 */
#include "model/caption_reading_clock.h"

#include <gtest/gtest.h>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

TEST(CaptionReadingTimeTest, GrowsWithTextBetweenTwoAndEightSeconds) {
  // Spaces and punctuation add nothing. The mixed row has 32 narrow letters for 2 s and 14 wide
  // ones for 2 s, which with the base of 0.8 s gives 4.8.
  const struct {
    const char* name;
    QString text;
    double seconds;
  } cases[] = {
      {"punctuation only", QString::fromUtf16(u"。、！ ... ?"), 0},
      {"empty", "", 0},
      {"short reply", QString::fromUtf16(u"はい"), 2},
      {"five letters", "Hello", 2},
      {"21 kana", QString(21, QChar(0x3042)), 3.8},
      {"64 letters with spaces", QString("abcdefgh ").repeated(8), 4.8},
      {"mixed widths", QString("ab").repeated(16) + QString::fromUtf16(u"漢字").repeated(7), 4.8},
      {"digits count", "12345678901234567890123456789012345678901234567890123456789012345",
       0.8 + 65 * 0.0625},
      {"50 wide", QString(50, QChar(0x6F22)), 0.8 + 50.0 / 7},
      {"51 wide hits the ceiling", QString(51, QChar(0x6F22)), 8},
      {"very long", QString("word ").repeated(1000), 8},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CaptionReadingClock::readingTime(c.text), c.seconds, 1e-9) << c.name;
  }
}

class CaptionReadingClockTest : public test::ManualSchedulerTest {
 protected:
  std::optional<TimePoint> hold(const QString& key, const QString& text) {
    return clock.holdUntil(key, text, scheduler.now());
  }
  TimePoint at(double secondsFromStart) const {
    return ManualScheduler::kStartTime + secondsToDuration(secondsFromStart);
  }

  CaptionReadingClock clock;
};

TEST_F(CaptionReadingClockTest, EmptyOrPunctuationIsNotHeld) {
  EXPECT_EQ(hold("a#1", ""), std::nullopt);
  // An empty text returns before the key is stored, whereas the dots below are stored but have a
  // reading time of zero.
  EXPECT_EQ(clock.keyCount(), 0);
  EXPECT_EQ(hold("a#1", QString::fromUtf16(u"……")), std::nullopt);
}

TEST_F(CaptionReadingClockTest, GrowingCaptionKeepsItsFirstShownTime) {
  EXPECT_EQ(hold("line#1", "Hello"), at(2));
  advance(1);
  // 27 letters: 0.8 + 27/16 s, counted from the first word.
  const QString grown = "Hello there my friend how are you";
  EXPECT_EQ(hold("line#1", grown), at(0.8 + 27 * 0.0625));
  advance(0.5);
  // Shown shorter again: still a continuation, still timed from the first word.
  EXPECT_EQ(hold("line#1", "Hello there"), at(2));
  advance(1);
  // The time is now 2.5 s, just past the end at 2.4875. The shorter text in between did not
  // replace the stored one, or this call would still have matched only by extending it.
  EXPECT_EQ(hold("line#1", grown), std::nullopt);  // its reading time has passed
}

TEST_F(CaptionReadingClockTest, RevisionThatIsNoContinuationRestartsTheHold) {
  hold("line#1", "Hello there");
  advance(1.5);
  // Neither text is a prefix of the other, so the hold counts from 1.5 s, plus the two-second
  // floor.
  EXPECT_EQ(hold("line#1", "Goodbye"), at(1.5 + 2));
  advance(1);
  // The stored text is now "Goodbye": the earlier text is no continuation of it.
  EXPECT_EQ(hold("line#1", "Hello there"), at(2.5 + 2));
}

TEST_F(CaptionReadingClockTest, LongTextHeldAtMostEightSecondsAfterFirstShown) {
  const QString text = QString(60, QChar(0x6F22));
  EXPECT_EQ(hold("k", text), at(8));
  advance(7.5);
  // The longer text is also capped at eight seconds and still counted from the first showing, so
  // the end does not move.
  EXPECT_EQ(hold("k", text + QString::fromUtf16(u"続き")), at(8));
  advance(0.5);
  // At exactly 8 s nothing is left to hold, since the end must lie after the present.
  EXPECT_EQ(hold("k", text), std::nullopt);
}

TEST_F(CaptionReadingClockTest, KeysAreIndependent) {
  hold("a", "Hello");
  advance(1);
  EXPECT_EQ(hold("b", "Hello"), at(3));
  // Showing "b" at 1 s leaves the first shown time of "a" at 0.
  EXPECT_EQ(hold("a", "Hello"), at(2));
}

TEST_F(CaptionReadingClockTest, RemembersAtMostTwoHundredKeys) {
  for (int i = 0; i < 200; ++i) hold(QString("line#%1").arg(i), "Hello");
  EXPECT_EQ(clock.keyCount(), 200);
  advance(1);
  EXPECT_EQ(hold("line#0", "Hello"), at(2));  // 200 keys: the oldest is still known

  hold("line#200", "Hello");  // the 201st key pushes out the oldest
  EXPECT_EQ(clock.keyCount(), 200);
  // Only "line#0" was evicted; "line#1" keeps its start at 0.
  EXPECT_EQ(hold("line#1", "Hello"), at(2));
  // Adding "line#0" again evicts "line#1", now the oldest, so the count stays at 200.
  EXPECT_EQ(hold("line#0", "Hello"), at(3));  // forgotten: a new hold from now
  EXPECT_EQ(clock.keyCount(), 200);
}

}  // namespace
}  // namespace orvane
