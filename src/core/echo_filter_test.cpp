/*
 * Checks the speaker raw values and labels, the default end of an utterance, and the echo filter's
 * normalising, scoring and matching. The helpers build utterances at second offsets from one fixed
 * instant, so the window cases do not depend on the clock. Most isEcho cases vary one condition at
 * a time: length, gap, direction of containment, threshold or speaker.
 */
#include "core/echo_filter.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

const QDateTime kBase = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);

// Fractions of a second are kept down to whole milliseconds; the rest is cut off.
QDateTime at(double seconds) { return kBase.addMSecs(qint64(seconds * 1000)); }

Utterance said(Speaker speaker, const QString& text, double start, double end) {
  return Utterance(QUuid::createUuid(), speaker, text, at(start), at(end), true);
}

TEST(Speaker, RawValuesAndLabels) {
  EXPECT_EQ(toRaw(Speaker::other), u"other"_s);
  EXPECT_EQ(toRaw(Speaker::me), u"me"_s);
  EXPECT_EQ(toRaw(Speaker::unknown), u"unknown"_s);
  // Round trip: each value must survive being written and read back.
  for (Speaker s : {Speaker::other, Speaker::me, Speaker::unknown}) {
    EXPECT_EQ(speakerFromRaw(toRaw(s)), s);
  }
  EXPECT_EQ(speakerFromRaw(u"Other"_s), std::nullopt);  // case-sensitive
  EXPECT_EQ(speakerFromRaw(u""_s), std::nullopt);
  EXPECT_EQ(speakerLabel(Speaker::other), u"对方"_s);
  EXPECT_EQ(speakerLabel(Speaker::me), u"我"_s);
  EXPECT_EQ(speakerLabel(Speaker::unknown), std::nullopt);
}

TEST(Utterance, AbsentEndIsStart) {
  const Utterance u(QUuid::createUuid(), Speaker::me, u"hi"_s, at(3), std::nullopt, false);
  EXPECT_EQ(u.end, at(3));
}

TEST(EchoFilter, Normalized) {
  EXPECT_EQ(EchoFilter::normalized(u"Hello, World!"_s), u"helloworld"_s);
  EXPECT_EQ(EchoFilter::normalized(u"今日は、晴れ。"_s), u"今日は晴れ"_s);
  EXPECT_EQ(EchoFilter::normalized(u"Café №5"_s), u"café5"_s);  // № is a symbol
}

struct SimilarityCase {
  QString a;
  QString b;
  double expected;
};

// In the last row 今日 and 日は are shared between four and three bigrams, which gives 4/7.
TEST(EchoFilter, SimilarityTable) {
  const SimilarityCase cases[] = {
      {u"ab"_s, u"ab!"_s, 1.0},   // equal once normalised
      {u"a"_s, u"ab"_s, 0.0},     // one character
      {u"abc"_s, u"abd"_s, 0.5},  // one of two bigrams each
      {u""_s, u"abc"_s, 0.0},     // empty
      {u"!!"_s, u"abc"_s, 0.0},   // empty once normalised
      {u"aaaa"_s, u"aa"_s, 0.5},  // multiset: "aa" three times against once: 2*1/(3+1)
      {u"今日は晴れ"_s, u"今日は雨"_s, 2.0 * 2 / (4 + 3)},
  };
  for (const SimilarityCase& c : cases) {
    EXPECT_DOUBLE_EQ(EchoFilter::similarity(c.a, c.b), c.expected)
        << c.a.toStdString() << " / " << c.b.toStdString();
  }
}

TEST(EchoFilter, ShortUtteranceIsNeverAnEcho) {
  // "ok!" normalises to two characters, under the minimum of four, so the matching text is not
  // even compared.
  const Utterance mine = said(Speaker::me, u"ok!"_s, 10, 11);
  EXPECT_FALSE(EchoFilter::isEcho(mine, {said(Speaker::other, u"ok"_s, 10, 11)}, 8, 0.55));
}

// The other party ended `gap` seconds before the user started.
struct WindowCase {
  double gap;
  bool expected;
};

TEST(EchoFilter, ContainmentWithinWindow) {
  // The other utterance ends at 10 s, so the gap is the whole distance. The limit is inclusive:
  // 8000 ms passes and 9000 ms does not.
  const WindowCase cases[] = {{5, true}, {8, true}, {9, false}};
  for (const WindowCase& c : cases) {
    const Utterance theirs = said(Speaker::other, u"okay, see you tomorrow then"_s, 0, 10);
    const Utterance mine = said(Speaker::me, u"see you tomorrow"_s, 10 + c.gap, 12 + c.gap);
    EXPECT_EQ(
        EchoFilter::isEcho(mine, {theirs}, EchoFilter::defaultWindow, EchoFilter::defaultThreshold),
        c.expected)
        << "gap " << c.gap;
  }
}

TEST(EchoFilter, WindowIsSymmetric) {
  // The user's utterance ended 8 s before the other one started: still compared.
  const Utterance theirs = said(Speaker::other, u"see you tomorrow then"_s, 20, 22);
  EXPECT_TRUE(
      EchoFilter::isEcho(said(Speaker::me, u"see you tomorrow"_s, 10, 12), {theirs}, 8, 0.55));
  // Ending at 11.9 s leaves 8.1 s before the other utterance starts at 20 s, just outside the
  // window.
  EXPECT_FALSE(
      EchoFilter::isEcho(said(Speaker::me, u"see you tomorrow"_s, 9, 11.9), {theirs}, 8, 0.55));
}

TEST(EchoFilter, ContainmentIsOneWay) {
  // The user said more than the other party: not contained, and not similar enough.
  const Utterance theirs = said(Speaker::other, u"tomorrow"_s, 0, 1);
  const Utterance mine = said(Speaker::me, u"see you tomorrow at the station then"_s, 1, 3);
  // "tomorrow" has 7 bigrams, all found among the 29 of the longer text: 2 * 7 / (7 + 29) is about
  // 0.39, below 0.55.
  EXPECT_FALSE(EchoFilter::isEcho(mine, {theirs}, 8, 0.55));
  EXPECT_TRUE(EchoFilter::isEcho(said(Speaker::me, u"tomorrow"_s, 1, 2),
                                 {said(Speaker::other, u"see you tomorrow"_s, 0, 1)}, 8, 0.55));
}

TEST(EchoFilter, SimilarButNotContained) {
  const Utterance theirs = said(Speaker::other, u"the meeting starts at three"_s, 0, 2);
  const Utterance mine = said(Speaker::me, u"the meeting start at three"_s, 2, 4);
  // The normalised texts share 20 bigrams out of 22 and 21, so the score is 40/43, about 0.93.
  // That lies between the two thresholds used here.
  EXPECT_TRUE(EchoFilter::isEcho(mine, {theirs}, 8, 0.55));
  EXPECT_FALSE(EchoFilter::isEcho(mine, {theirs}, 8, 0.99));
}

TEST(EchoFilter, OnlyTheOtherPartyIsCompared) {
  const Utterance mine = said(Speaker::me, u"see you tomorrow"_s, 1, 2);
  EXPECT_FALSE(EchoFilter::isEcho(mine, {said(Speaker::me, u"see you tomorrow"_s, 0, 1)}, 8, 0.55));
  EXPECT_FALSE(
      EchoFilter::isEcho(mine, {said(Speaker::unknown, u"see you tomorrow"_s, 0, 1)}, 8, 0.55));
  // The right speaker at the right time, but "!!!" normalises to nothing and is skipped.
  EXPECT_FALSE(EchoFilter::isEcho(mine, {said(Speaker::other, u"!!!"_s, 0, 1)}, 8, 0.55));
}

}  // namespace
}  // namespace orvane
