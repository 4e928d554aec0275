/*
 * Drives the reveal on a scheduler moved by hand, so chunks, opacities and crossfades can be
 * checked at an exact nanosecond. Chunk and delay arithmetic comes first, through the static
 * functions. The later tests settle a starting text, feed in an update and advance the clock,
 * comparing the settled and appearing parts along the way. The last test puts the same state
 * behind a real label and looks at the markup it shows.
 */
#include "ui/design/streaming_transcript_text.h"

#include <gtest/gtest.h>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

class StreamingTextRevealTest : public test::ManualSchedulerTest {
 protected:
  // Starts from a settled text, as after an earlier reveal.
  void settleOn(const QString& text) {
    // Settling this way skips the animation that update() would start for growth from an empty
    // text, so a test begins with no step pending.
    reveal.disappear(text);
    ASSERT_EQ(reveal.shownText(), text);
  }
  void advanceNs(std::int64_t ns) { scheduler.advance(Duration(ns)); }

  // Declared ahead of `reveal`, whose callback increments it: the counter is initialised first and
  // destroyed last.
  int changes = 0;
  StreamingTextReveal reveal{scheduler, [this] { ++changes; }};
};

QString repeated(qsizetype n) { return QString(n, QLatin1Char('x')); }

TEST(StreamingTextChunksTest, SizesChunksByTheDelta) {
  struct Case {
    qsizetype length;
    qsizetype count;
    qsizetype size;
    qsizetype last;
    std::int64_t stepNs;
  };
  // The sizes fit a fourteenth of the length rounded up, but at least 4: 42 gives 3, raised to 4,
  // while 100 gives 8 and 360 gives 26. The last chunk takes the remainder, as in 12 * 8 + 4 =
  // 100. Eleven steps of 18 ms take 198 ms; with more chunks the step shrinks, so that 13 or 14 of
  // them still end just under 200 ms.
  const Case cases[] = {
      {3, 1, 3, 3, 18'000'000},    {42, 11, 4, 2, 18'000'000},    {43, 11, 4, 3, 18'000'000},
      {100, 13, 8, 4, 15'384'615}, {360, 14, 26, 22, 14'285'714},
  };
  for (const Case& c : cases) {
    const QStringList chunks = StreamingTextReveal::chunks(repeated(c.length));
    // Stops the test on a mismatch, because first() and last() below need a list that is not
    // empty.
    ASSERT_EQ(chunks.size(), c.count) << c.length;
    EXPECT_EQ(chunks.first().size(), c.size) << c.length;
    EXPECT_EQ(chunks.last().size(), c.last) << c.length;
    EXPECT_EQ(chunks.join(QString()), repeated(c.length));
    EXPECT_EQ(StreamingTextReveal::stepDelay(chunks.size(), true), Duration(c.stepNs)) << c.length;
  }
  EXPECT_TRUE(StreamingTextReveal::chunks(QString()).isEmpty());
  // Without chunking, the step is a fixed 120 ms here, where five chunks would otherwise take 18
  // ms each.
  EXPECT_EQ(StreamingTextReveal::stepDelay(5, false), 120ms);
  // A chunk never splits a character: 4 emoji and 2 clusters of two code points each.
  const QString clusters = QStringLiteral("👩").repeated(4) + QStringLiteral("👩\u200D💻e\u0301");
  const QStringList split = StreamingTextReveal::chunks(clusters);
  // Six characters at the minimum size of 4 split into four and two. Counted in UTF-16 units the
  // text is 15 long, which would put the cuts elsewhere.
  ASSERT_EQ(split.size(), 2);
  EXPECT_EQ(split[0], QStringLiteral("👩").repeated(4));
  EXPECT_EQ(split[1], QStringLiteral("👩\u200D💻e\u0301"));
}

TEST_F(StreamingTextRevealTest, RevealsShortGrowthInOneChunk) {
  settleOn(QStringLiteral("abc"));
  reveal.update(QStringLiteral("abcdef"), false);
  EXPECT_EQ(reveal.settledText(), QStringLiteral("abc"));
  EXPECT_EQ(reveal.appearingText(), QStringLiteral("def"));
  EXPECT_DOUBLE_EQ(reveal.appearingOpacity(), 0.12);
  // One nanosecond short of the 18 ms step: the chunk is still separate, though its opacity is
  // already rising.
  advanceNs(17'999'999);
  EXPECT_EQ(reveal.appearingText(), QStringLiteral("def"));
  EXPECT_GT(reveal.appearingOpacity(), 0.12);
  // The step falls due now and moves the chunk into the settled text. With no chunk left, the
  // opacity rests at 1 and the timer is gone.
  advanceNs(1);
  EXPECT_EQ(reveal.settledText(), QStringLiteral("abcdef"));
  EXPECT_TRUE(reveal.appearingText().isEmpty());
  EXPECT_DOUBLE_EQ(reveal.appearingOpacity(), 1.0);
  EXPECT_FALSE(reveal.isRevealing());
}

TEST_F(StreamingTextRevealTest, StepsThroughAHundredCharacterDelta) {
  settleOn(QStringLiteral("a"));
  reveal.update(QStringLiteral("a") + repeated(100), false);
  // The first chunk is on screen as soon as update() returns, so it is collected before the clock
  // moves. Each step then settles one chunk and shows the next, except the thirteenth, which has
  // nothing left to show: 1 + 12 = 13 entries.
  QStringList seen{reveal.appearingText()};
  for (int step = 0; step < 13; ++step) {
    advanceNs(15'384'615);
    if (!reveal.appearingText().isEmpty()) seen << reveal.appearingText();
  }
  EXPECT_EQ(seen.size(), 13);
  EXPECT_EQ(seen.first().size(), 8);
  EXPECT_EQ(reveal.shownText(), QStringLiteral("a") + repeated(100));
  EXPECT_FALSE(reveal.isRevealing());
}

TEST_F(StreamingTextRevealTest, RevealsUnchunkedGrowthAsOnePiece) {
  // Chunked, 200 characters would come in pieces of 15; here all of them appear together and
  // settle after 120 ms.
  reveal.setOptions({.chunked = false, .crossfadeSeconds = 0});
  reveal.update(repeated(200), false);
  EXPECT_EQ(reveal.appearingText(), repeated(200));
  advance(0.119);
  EXPECT_EQ(reveal.appearingText(), repeated(200));
  advance(0.001);
  EXPECT_EQ(reveal.settledText(), repeated(200));
}

TEST_F(StreamingTextRevealTest, ReplacesWhatCannotBeRevealed) {
  struct Case {
    const char* name;
    QString before;
    QString after;
    bool reduceMotion;
  };
  // 361 is one more than the longest animated delta, and 2401 one more than the longest animated
  // text. The combining accent merges with the "c" before it, so the last character changes
  // instead of a new one being added, and this does not count as growth.
  const Case cases[] = {
      {"delta of 361", QStringLiteral("a"), QStringLiteral("a") + repeated(361), false},
      {"rewrite", QStringLiteral("abcdef"), QStringLiteral("abcxyz"), false},
      {"shrink", QStringLiteral("abcdef"), QStringLiteral("abc"), false},
      {"accent on the last character", QStringLiteral("abc"), QStringLiteral("abc\u0301"), false},
      {"2401 characters", QString(), repeated(2401), false},
      {"reduce motion", QStringLiteral("a"), QStringLiteral("ab"), true},
      {"empty", QStringLiteral("abc"), QString(), false},
  };
  for (const Case& c : cases) {
    // One reveal serves all the cases, so each starts by settling on its own text.
    settleOn(c.before);
    reveal.update(c.after, c.reduceMotion);
    EXPECT_EQ(reveal.settledText(), c.after) << c.name;
    EXPECT_TRUE(reveal.appearingText().isEmpty()) << c.name;
    EXPECT_FALSE(reveal.isRevealing()) << c.name;
    EXPECT_FALSE(reveal.isCrossfading()) << c.name;
  }
}

TEST_F(StreamingTextRevealTest, CrossfadesARewriteWhenConfigured) {
  reveal.setOptions({.chunked = true, .crossfadeSeconds = 0.1});
  settleOn(QStringLiteral("abcdef"));
  // Only "abc" is shared, so this is a rewrite. The new text is settled at once, and the old one
  // is kept just for fading out.
  reveal.update(QStringLiteral("abcxyz"), false);
  EXPECT_EQ(reveal.settledText(), QStringLiteral("abcxyz"));
  EXPECT_EQ(reveal.crossfadeFrom(), QStringLiteral("abcdef"));
  EXPECT_TRUE(reveal.isCrossfading());
  EXPECT_DOUBLE_EQ(reveal.crossfadeProgress(), 0.0);
  advance(0.05);
  EXPECT_GT(reveal.crossfadeProgress(), 0.0);
  EXPECT_LT(reveal.crossfadeProgress(), 1.0);
  // 0.05 + 0.1 s passes the configured 0.1 s, so the progress has come to rest at exactly 1.
  advance(0.1);
  EXPECT_FALSE(reveal.isCrossfading());
  EXPECT_DOUBLE_EQ(reveal.crossfadeProgress(), 1.0);

  // Too long a text shows at once, with no crossfade either.
  reveal.update(repeated(2401), false);
  EXPECT_FALSE(reveal.isCrossfading());
}

TEST_F(StreamingTextRevealTest, AnUpdateMidRevealMeasuresFromWhatIsShown) {
  reveal.update(repeated(100), false);  // growth from nothing
  // The first chunk needs no step, so two steps leave 16 characters settled and 8 appearing.
  advanceNs(15'384'615 * 2);            // three chunks of 8 on screen
  ASSERT_EQ(reveal.shownText().size(), 24);

  // The same text cancels the reveal and changes nothing.
  reveal.update(reveal.shownText(), false);
  EXPECT_FALSE(reveal.isRevealing());
  // A step left pending would add text within this second; 24 of the 100 characters stay.
  advance(1.0);
  EXPECT_EQ(reveal.shownText().size(), 24);

  // The chunks not yet shown join the next delta: 76 + 4 = 80 characters, size 6, 14 chunks.
  reveal.update(repeated(104), false);
  EXPECT_EQ(reveal.appearingText().size(), 6);
  EXPECT_EQ(reveal.settledText().size(), 24);
  // Thirteen chunks of 6 and a last one of 2 make up the 80, and each takes one step to settle.
  advanceNs(14'285'714 * 14);
  EXPECT_EQ(reveal.settledText(), repeated(104));
}

TEST_F(StreamingTextRevealTest, DisappearingSettlesOnTheText) {
  reveal.update(repeated(50), false);
  // The text passed in wins over the one being revealed: 60 characters, not 50.
  reveal.disappear(repeated(60));
  EXPECT_EQ(reveal.settledText(), repeated(60));
  EXPECT_TRUE(reveal.appearingText().isEmpty());
  EXPECT_DOUBLE_EQ(reveal.appearingOpacity(), 1.0);
  EXPECT_FALSE(reveal.isRevealing());
  // Read after settling, so that only calls caused by the next update() would show.
  const int before = changes;
  reveal.update(repeated(60), false);  // reappearing finds nothing to do
  EXPECT_EQ(changes, before);
}

TEST_F(StreamingTextRevealTest, TheViewRevealsWhileShownAndSettlesWhenHidden) {
  StreamingTranscriptText view(scheduler);
  view.setForegroundColor(QColor(0xE6F0F8));
  view.resize(300, 100);
  view.setText(QStringLiteral("hello"));
  EXPECT_TRUE(view.reveal().shownText().isEmpty());  // nothing happens off screen
  view.show();
  // Five characters at the minimum size of 4 give "hell" and then "o"; showing the view starts
  // with the first.
  EXPECT_EQ(view.reveal().appearingText(), QStringLiteral("hell"));
  // The fading chunk is drawn in the text colour at its opacity.
  EXPECT_TRUE(view.QLabel::text().contains(QStringLiteral("rgba(230,240,248,0.120)")));
  view.setText(QStringLiteral("hello <world> & more"));
  view.hide();
  // Hiding settles on the latest text, although the reveal of "hello" had not finished.
  EXPECT_EQ(view.reveal().settledText(), QStringLiteral("hello <world> & more"));
  EXPECT_FALSE(view.reveal().isRevealing());
  // The label holds markup, so the text's own angle brackets and ampersands must be escaped to
  // appear as typed.
  EXPECT_TRUE(view.QLabel::text().contains(QStringLiteral("&lt;world&gt; &amp; more")));

  view.setLineLimit(1);
  // 400 letters cannot fit on one line of a view 300 wide, so the limit has to cut.
  view.setText(QString(400, QLatin1Char('w')));
  view.show();
  EXPECT_TRUE(view.QLabel::text().contains(QChar(0x2026)));  // cut with an ellipsis
}

}  // namespace
}  // namespace orvane
