/*
 * Checks the segmenter by feeding it text at chosen times and comparing its cuts, stable prefix
 * and snapshots with values worked out by hand. Time is passed in as an argument, so nothing
 * sleeps. Tests of timing and revisions go through update, as the translator does; tests of single
 * cut rules call the methods directly with a fixed stable end. A run of random edits at the end
 * checks that pieces are usable and that cuts stay ordered and inside the text.
 */
#include "translation/cloud_long_speech_segmenter.h"

#include <gtest/gtest.h>

#include <random>

namespace orvane {
namespace {

using namespace std::chrono_literals;

constexpr TimePoint kT0 = ManualScheduler::kStartTime;

CharacterText chars(const QString& s) { return CharacterText(s); }

QList<qsizetype> ends(const QString& s) { return CloudLongSpeechSegmenter::sentenceEnds(chars(s)); }

// Covers dots inside numbers and file names, runs of marks, and closing quotes that belong to the
// sentence. In the case with "no." the dot is at 11 and the quote after it moves the end to 13.
TEST(SentenceEnds, Table) {
  struct Case {
    const char16_t* text;
    QList<qsizetype> ends;
  };
  const Case cases[] = {
      {u"3.14 percent", {}},           {u"Hello. World", {6}},
      {u"こんにちは。」次", {7}},      {u"Really?!", {8}},
      {u"file.txt is here", {}},       {u"一つ。二つ！三つ", {3, 6}},
      {u"He said \"no.\" Then", {13}}, {u"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ends(QString::fromUtf16(c.text)), c.ends) << QString::fromUtf16(c.text).toStdString();
  }
}

TEST(CharacterText, CommonPrefixCountsWholeCharactersOnly) {
  EXPECT_EQ(chars(u"abc"_qs).commonPrefixLength(chars(u"abd"_qs)), 2);
  EXPECT_EQ(chars(u"abc"_qs).commonPrefixLength(chars(u"abc"_qs)), 3);
  EXPECT_EQ(chars(u"abc"_qs).commonPrefixLength(chars(u"ab"_qs)), 2);
  // "e" and "e" + combining acute are different characters.
  EXPECT_EQ(chars(u"xe"_qs).commonPrefixLength(chars(u"xe\u0301"_qs)), 1);
  // The thumb and its skin tone are four UTF-16 units but one character, so the shared length is
  // 1.
  EXPECT_EQ(
      chars(u"\U0001F44D\U0001F3FD!"_qs).commonPrefixLength(chars(u"\U0001F44D\U0001F3FD?"_qs)), 1);
  EXPECT_EQ(chars(u""_qs).commonPrefixLength(chars(u"a"_qs)), 0);
}

class SegmenterTest : public ::testing::Test {
 protected:
  // Feeds `text` at `ms` milliseconds after the start, as the translator does.
  QList<SplitSentence> feed(const QString& text, int ms, bool isFinal = false) {
    return segmenter.update(text, isFinal, kT0 + std::chrono::milliseconds(ms));
  }

  // GoogleTest builds the fixture anew for each test, so cuts and snapshots do not carry over.
  CloudLongSpeechSegmenter segmenter;
};

// The last position k in [open+1, stable) where hiragana (not お/ご) meets kanji or katakana,
// leaving at least `minimum` characters before it; worked out without the segmenter.
qsizetype expectedKanaBoundary(const QString& text, qsizetype stable, qsizetype minimum) {
  auto isHiragana = [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309F; };
  auto isKanjiOrKatakana = [](QChar c) {
    return (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) ||
           (c.unicode() >= 0x30A0 && c.unicode() <= 0x30FF);
  };
  // Indexes UTF-16 units directly, which fits lines where each character is one unit. As the
  // stretch starts at 0 and has no spaces, k is also the number of characters before the boundary.
  for (qsizetype k = stable - 1; k >= 1; --k) {
    if (isHiragana(text[k - 1]) && text[k - 1] != u'お' && text[k - 1] != u'ご' &&
        isKanjiOrKatakana(text[k]) && k >= minimum) {
      return k;
    }
  }
  return -1;
}

// One character arrives every 100 ms. At 4000 ms 41 characters are there and 35 are stable, fewer
// than the 40 that would force a cut, so the wait alone triggers it.
TEST_F(SegmenterTest, GrowingUnpunctuatedJapaneseIsCutAtTheLastKanaBoundaryAfterFourSeconds) {
  const QString line = QStringLiteral(
      "わたしはきのうともだちと映画をみにいってそれからレストランでばんごはんをたべてとても楽しかっ"
      "たの"
      "でまたいきたいとおもいました");
  int firstCutAt = -1;
  for (int i = 0; i < line.size() && firstCutAt < 0; ++i) {
    const int ms = i * 100;
    const CharacterText current(line.left(i + 1));
    feed(current.text(), ms);
    // Asked after the update, so the newest snapshot already takes part. The call is const and
    // does not disturb the run.
    const qsizetype stable = segmenter.stableLength(current, kT0 + std::chrono::milliseconds(ms));
    if (ms < 600) {
      EXPECT_EQ(stable, 0) << "at " << ms << " ms";
    } else {
      // Appending only: the stable text is what was there 0.6 s ago.
      EXPECT_EQ(stable, i + 1 - 6) << "at " << ms << " ms";
    }
    if (!segmenter.cuts.isEmpty()) firstCutAt = ms;
    if (ms < 4000) {
      EXPECT_TRUE(segmenter.cuts.isEmpty()) << "cut at " << ms << " ms";
    }
  }
  // The clock started with the first character at 0 ms, so four seconds are reached exactly here.
  ASSERT_EQ(firstCutAt, 4000);
  ASSERT_EQ(segmenter.cuts.size(), 1);

  const QString seen = line.left(41);
  const qsizetype stable = 41 - 6;
  // The boundary between と and 映 at 12 also qualifies, but the later one at 24, before レ, must
  // win.
  const qsizetype expected = expectedKanaBoundary(seen, stable, 6);
  ASSERT_GT(expected, 0);
  EXPECT_EQ(segmenter.cuts.first(), expected);
  EXPECT_EQ(seen.left(expected),
            QStringLiteral("わたしはきのうともだちと映画をみにいってそれから"));

  const QList<SplitSentence> pieces = splitSentences(seen, segmenter.cuts, false);
  ASSERT_EQ(pieces.size(), 2);
  // The piece before the cut counts as complete and can be translated; the rest remains the open
  // tail.
  EXPECT_EQ(pieces[0], (SplitSentence{seen.left(expected), true}));
  EXPECT_EQ(pieces[1], (SplitSentence{seen.mid(expected), false}));
}

TEST_F(SegmenterTest, FortyStableCharactersForceACutBeforeTheWait) {
  // 50 characters at once, then unchanged: stable after 0.6 s, well before 4 s.
  const QString line = QStringLiteral(
      "きょうはしごとのあとでともだちとあってえいがをみてからごはんをたべにいくよていですがまだきめ"
      "ていません");
  // At 300 ms no snapshot is old enough, so nothing is stable yet. At 600 ms the one from 0 ms
  // reaches the cutoff and the whole line is stable.
  feed(line, 0);
  feed(line, 300);
  EXPECT_TRUE(segmenter.cuts.isEmpty());
  feed(line, 600);
  ASSERT_FALSE(segmenter.cuts.isEmpty());
  // No kanji or katakana: the cut is the end of the stable text.
  EXPECT_EQ(segmenter.cuts.first(), line.size());
}

// The mark is the 17th character, above the minimum of ten, so the cut comes at 0.6 s without the
// four-second wait.
TEST_F(SegmenterTest, ClauseMarkWithTenCharactersCutsAtOnceOnceStable) {
  const QString line = QStringLiteral("きょうのかいぎではよさんについて、はなしあいます");
  feed(line, 0);
  feed(line, 600);
  ASSERT_EQ(segmenter.cuts, (QList<qsizetype>{line.indexOf(u'、') + 1}));
}

TEST_F(SegmenterTest, ClauseMarkRunsAndClosingMarksStayInThePiece) {
  const CharacterText text(QStringLiteral("あいうえおかきくけこ、」さしすせそ"));
  // Ten kana put 、 at 10 and 」 at 11; the cut goes behind both.
  EXPECT_EQ(segmenter.clauseCut(text, 0, text.count(), 10), 12);
  // Never beyond the stable end.
  EXPECT_EQ(segmenter.clauseCut(text, 0, 12, 10), 12);
  EXPECT_EQ(segmenter.clauseCut(text, 0, 11, 10), 11);
  // The mark itself counts; one more is too many.
  EXPECT_EQ(segmenter.clauseCut(text, 0, text.count(), 11), 12);
  EXPECT_EQ(segmenter.clauseCut(text, 0, text.count(), 12), std::nullopt);
}

TEST_F(SegmenterTest, DigitGroupCommasNeitherCutNorHoldBack) {
  const CharacterText text(QStringLiteral("売上は1,000万円と1，200万円でした"));
  // A minimum of 1 means that any accepted mark would cut, so no result shows that both comma
  // forms were passed over.
  EXPECT_EQ(segmenter.clauseCut(text, 0, text.count(), 1), std::nullopt);
  // Past the wait, a digit-group comma in the unstable tail does not hold the cut back.
  segmenter.openSince = kT0;
  const TimePoint later = kT0 + 5s;
  const CharacterText longer(QStringLiteral("きょうのうりあげはほんとうに1,000"));
  // The tail still changing is ",000", whose comma stands between digits.
  EXPECT_TRUE(segmenter.findCut(longer, 0, longer.count() - 4, later).has_value());
  const CharacterText clause(QStringLiteral("きょうのうりあげはほんとうに、"));
  // Here the unstable character is a real clause mark, so findCut holds back even though five
  // seconds have passed.
  EXPECT_EQ(segmenter.findCut(clause, 0, clause.count() - 1, later), std::nullopt);
}

TEST_F(SegmenterTest, WordGapCutNeedsSixCharactersBeforeTheGap) {
  const CharacterText text(QStringLiteral("we talked about it"));
  // The stable end at 14 falls on the "t" of "about", so the cut goes back to the gap at 9.
  EXPECT_EQ(segmenter.wordGapCut(text, 0, 14), 9);            // "we talked" has 8 non-space
  EXPECT_EQ(segmenter.wordGapCut(text, 0, 8), std::nullopt);  // only "we" before the gap
  EXPECT_EQ(segmenter.wordGapCut(text, 0, 15), 15);           // the stable end sits on a space
}

TEST_F(SegmenterTest, RevisionBeforeACutRemovesLaterCutsAndAppendingKeepsThem) {
  const QString first = QStringLiteral("きょうのかいぎではよさんについて、はなしあいます");
  const QString line = first + QStringLiteral("そしてらいげつのけいかくも、きめます");
  feed(first, 0);
  feed(first, 600);
  feed(line, 700);
  feed(line, 1300);
  // The cuts are at 17 and 38, each just behind a 、.
  ASSERT_EQ(segmenter.cuts.size(), 2);
  const QList<qsizetype> cuts = segmenter.cuts;

  feed(line + QStringLiteral("よろしく"), 700);
  EXPECT_EQ(segmenter.cuts.mid(0, 2), cuts);

  QString revised = line;
  // Character 35 changes, so 35 characters are still shared: the cut at 38 goes and the one at 17
  // stays.
  revised[cuts[1] - 3] = u'X';  // inside the second piece
  segmenter.reconcile(CharacterText(revised));
  EXPECT_EQ(segmenter.cuts, (QList<qsizetype>{cuts[0]}));
  EXPECT_EQ(segmenter.committedPrefix.text(), revised.left(cuts[0]));
  EXPECT_FALSE(segmenter.openStart.has_value());
}

TEST_F(SegmenterTest, ACutBeyondAShrunkTextIsIgnoredUntilReconciled) {
  const QString text = QStringLiteral("あいうえお");
  // Position 9 lies past the five characters, so the text must come back as one open piece.
  EXPECT_EQ(splitSentences(text, {9}, false), (QList<SplitSentence>{{text, false}}));
}

// The same line given as partial updates 600 ms apart is cut behind its 、; final updates must
// leave no trace even after five seconds.
TEST_F(SegmenterTest, FinalUpdatesNeitherObserveNorCut) {
  const QString line = QStringLiteral("きょうのかいぎではよさんについて、はなしあいます");
  feed(line, 0, true);
  feed(line, 5000, true);
  EXPECT_TRUE(segmenter.observations.empty());
  EXPECT_TRUE(segmenter.cuts.isEmpty());
}

TEST(SegmenterObservations, KeepOneSnapshotBeforeTheIntervalAndAtMostSixtyFour) {
  CloudLongSpeechSegmenter segmenter;
  // The snapshots span 0 to 495 ms, so none is older than the 0.6 s interval and the cap alone
  // limits them.
  for (int i = 0; i < 100; ++i) {
    segmenter.observe(CharacterText(QStringLiteral("a")), kT0 + std::chrono::milliseconds(i * 5));
  }
  EXPECT_EQ(segmenter.observations.size(), 64u);
  CloudLongSpeechSegmenter spaced;
  // With 200 ms between snapshots the cap is not reached, and each call trims by age.
  for (int i = 0; i < 10; ++i) {
    spaced.observe(CharacterText(QStringLiteral("a")), kT0 + std::chrono::milliseconds(i * 200));
  }
  // At 1.8 s the cutoff is 1.2 s: that snapshot and the two after it remain.
  EXPECT_EQ(spaced.observations.size(), 4u);
  EXPECT_EQ(spaced.observations.front().at, kT0 + 1200ms);
}

// Random edits of a random line: appends, revisions and shrinks, partial and final.
TEST(SegmenterProperty, PiecesAreNeverEmptyAndCutsStayOrderedInsideTheText) {
  // Mixes marks, scripts and spaces with two characters of several UTF-16 units, so that mistaking
  // units for characters would show.
  const QStringList alphabet = {
      QStringLiteral("あ"),      QStringLiteral("の"),      QStringLiteral("は"),
      QStringLiteral("お"),      QStringLiteral("東"),      QStringLiteral("京"),
      QStringLiteral("カ"),      QStringLiteral("ー"),      QStringLiteral("、"),
      QStringLiteral("。"),      QStringLiteral(" "),       QStringLiteral("a"),
      QStringLiteral("B"),       QStringLiteral("1"),       QStringLiteral(","),
      QStringLiteral("."),       QStringLiteral("」"),      QStringLiteral("?"),
      QStringLiteral("e\u0301"), QStringLiteral("👍🏽")};
  // The fixed seed repeats the same edits in every run. The remainder in pick is used directly
  // because standard distributions may differ between libraries.
  std::mt19937 random(20240611);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  for (int run = 0; run < 60; ++run) {
    CloudLongSpeechSegmenter segmenter;
    QString line;
    int ms = 0;
    for (int step = 0; step < 120; ++step) {
      const int action = pick(10);
      // Six in ten steps append one to three characters, two replace the end by one new character,
      // and two halve the line. An empty line is appended to.
      if (action < 6 || line.isEmpty()) {
        for (int n = 1 + pick(3); n > 0; --n) line += alphabet[pick(int(alphabet.size()))];
      } else if (action < 8) {
        const CharacterText current(line);
        // Ranges from 0, which drops the whole line, to its full length.
        const qsizetype keep = pick(int(current.count()) + 1);
        line = current.prefix(keep).text() + alphabet[pick(int(alphabet.size()))];
      } else {
        const CharacterText current(line);
        line = current.prefix(current.count() / 2).text();
      }
      // Steps of 50 to 449 ms let text become stable within some stretches and change too soon in
      // others.
      ms += 50 + pick(400);
      const bool isFinal = pick(20) == 0;
      const QList<SplitSentence> pieces =
          segmenter.update(line, isFinal, kT0 + std::chrono::milliseconds(ms));
      // Cuts are positions in the trimmed text, so they are compared with its length.
      const CharacterText trimmed(line.trimmed());
      for (const SplitSentence& piece : pieces) {
        ASSERT_FALSE(piece.text.isEmpty());
        // A stretch of bare marks or spaces must not come out as a piece.
        ASSERT_TRUE(hasLetterOrDigit(piece.text)) << piece.text.toStdString();
        ASSERT_EQ(piece.text, piece.text.trimmed());
      }
      for (qsizetype i = 0; i < segmenter.cuts.size(); ++i) {
        ASSERT_GT(segmenter.cuts[i], 0);
        ASSERT_LE(segmenter.cuts[i], trimmed.count());
        if (i > 0) {
          // Strictly ascending, so no cut is committed twice.
          ASSERT_LT(segmenter.cuts[i - 1], segmenter.cuts[i]);
        }
      }
      ASSERT_LE(segmenter.observations.size(), 64u);
    }
  }
}

}  // namespace
}  // namespace orvane
