/*
 * Feeds utterances of both speakers to a DualChannelMerger on a made-up time axis and checks the
 * merged list, its order and the echo count. The fixture's helpers insert an utterance under a
 * fresh id and hand the id back, so a test can later revise or remove it, and texts() renders the
 * merged list to compare speaker and wording at once. One test covers the transcript formatter
 * alone, on hand-made lists. The last test runs random updates and rebuilds the list from
 * takeChanges(), with merged() as the reference.
 */
#include "core/dual_channel_merger.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include "core/dual_transcript_format.h"
#include "core/echo_filter.h"

#include "support/qt_printing.h"

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

// A fixed instant in UTC, so that the expected starts depend neither on the day of the run nor on
// the machine's time zone.
const QDateTime kBase = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);

// The cast cuts off fractions of a millisecond: 0.0015 s becomes 1 ms.
QDateTime at(double seconds) { return kBase.addMSecs(qint64(seconds * 1000)); }

// GoogleTest builds a new fixture object for each test, so the merger begins empty and a change to
// dropsEcho in one test does not reach the next.
class DualChannelMergerTest : public testing::Test {
 protected:
  DualChannelMerger merger{EchoFilter::defaultWindow, EchoFilter::defaultThreshold, true};

  // The start is passed as the time of the result too, so the utterance begins with no length.
  QUuid other(const QString& text, double start, bool isFinal = true) {
    const QUuid id = QUuid::createUuid();
    merger.update(Speaker::other, id, text, at(start), at(start), isFinal);
    return id;
  }
  // Gives no start, so the merger falls back to the time of the result.
  QUuid me(const QString& text, double time, bool isFinal = true) {
    const QUuid id = QUuid::createUuid();
    merger.update(Speaker::me, id, text, at(time), std::nullopt, isFinal);
    return id;
  }
  // Goes through line(), so that a wrong speaker shows up as well as a wrong text or order.
  QStringList texts() const {
    QStringList result;
    for (const Utterance& u : merger.merged()) result.append(DualTranscriptFormat::line(u));
    return result;
  }
};

// An interview: the microphone also picks up the interviewer's question from the speakers.
TEST_F(DualChannelMergerTest, EchoDroppedFromRenderedTranscriptButCounted) {
  other(u"Could you tell me about your last project?"_s, 0);
  me(u"tell me about your last project"_s, 3);  // the echo
  // Also close to the question, 6 s after its start against a window of 8 s, but its words differ,
  // so nearness in time alone must not drop it.
  me(u"Sure, I led the payment system migration."_s, 6);
  other(u"How large was the team?"_s, 12);
  me(u"Five engineers including me."_s, 15);

  EXPECT_EQ(merger.droppedEchoCount(), 1);
  EXPECT_EQ(DualTranscriptFormat::render(merger.merged(), u"\n"_s),
            u"【对方】Could you tell me about your last project?\n"
            u"【我】Sure, I led the payment system migration.\n"
            u"【对方】How large was the team?\n"
            u"【我】Five engineers including me."_s);
}

TEST_F(DualChannelMergerTest, WithoutDroppingEchoesStillCountsThem) {
  merger.dropsEcho = false;
  other(u"Could you tell me about your last project?"_s, 0);
  me(u"tell me about your last project"_s, 3);
  // The setting decides what merged() lists, not what counts as an echo: both utterances are
  // listed and one is still counted.
  EXPECT_EQ(merger.merged().size(), 2);
  EXPECT_EQ(merger.droppedEchoCount(), 1);
}

TEST_F(DualChannelMergerTest, EqualStartsKeepArrivalOrderAcrossSpeakers) {
  const QDateTime same = at(5);
  const QUuid first = QUuid::createUuid();
  const QUuid second = QUuid::createUuid();
  const QUuid third = QUuid::createUuid();
  merger.update(Speaker::me, first, u"first words"_s, same, std::nullopt, false);
  merger.update(Speaker::other, second, u"second words here"_s, same, same, false);
  merger.update(Speaker::me, third, u"third"_s, same, std::nullopt, false);
  // A revision does not change the arrival number.
  merger.update(Speaker::me, first, u"first words, revised"_s, at(6), std::nullopt, true);
  // The revision came at second 6, yet the utterance keeps start 5 and the first arrival number.
  // With a new number it would be listed last.
  EXPECT_EQ(texts(), (QStringList{u"【我】first words, revised"_s, u"【对方】second words here"_s,
                                  u"【我】third"_s}));
}

TEST_F(DualChannelMergerTest, SortedByStartNotArrival) {
  other(u"later question"_s, 10);
  // Arrives second and its result is 10 s later than its start; the start, 2, is what places it
  // before the question at 10.
  merger.update(Speaker::me, QUuid::createUuid(), u"earlier answer"_s, at(12), at(2), true);
  EXPECT_EQ(texts(), (QStringList{u"【我】earlier answer"_s, u"【对方】later question"_s}));
}

TEST_F(DualChannelMergerTest, BlankTextForNewIdStoresNothing) {
  const QUuid id = QUuid::createUuid();
  // Blank means white space as well, not just the empty string.
  merger.update(Speaker::me, id, u"  \n"_s, at(1), std::nullopt, false);
  EXPECT_TRUE(merger.merged().isEmpty());
  // The id can still arrive later with text.
  merger.update(Speaker::me, id, u"now"_s, at(2), std::nullopt, false);
  EXPECT_EQ(texts(), (QStringList{u"【我】now"_s}));
}

TEST_F(DualChannelMergerTest, BlankTextForExistingIdRemovesIt) {
  const QUuid id = me(u"hello there"_s, 1);
  merger.update(Speaker::me, id, u" "_s, at(2), std::nullopt, true);
  EXPECT_TRUE(merger.merged().isEmpty());
}

TEST_F(DualChannelMergerTest, RevisionKeepsStartAndNeverMovesEndBack) {
  const QUuid id = QUuid::createUuid();
  merger.update(Speaker::me, id, u"hello"_s, at(10), std::nullopt, false);
  // Each argument tries to break a rule: the text has outer spaces to be trimmed, the result time
  // 7 lies before the end 10, and the start 1 is ignored because the id is already held.
  merger.update(Speaker::me, id, u" hello there "_s, at(7), at(1), true);
  const QList<Utterance> all = merger.merged();
  ASSERT_EQ(all.size(), 1);
  EXPECT_EQ(all[0].text, u"hello there"_s);
  EXPECT_EQ(all[0].start, at(10));
  EXPECT_EQ(all[0].end, at(10));
  EXPECT_TRUE(all[0].isFinal);
}

TEST_F(DualChannelMergerTest, UnknownSpeakerIgnored) {
  merger.update(Speaker::unknown, QUuid::createUuid(), u"who"_s, at(1), std::nullopt, true);
  EXPECT_TRUE(merger.merged().isEmpty());
}

TEST_F(DualChannelMergerTest, ResetEmptiesButKeepsSettings) {
  merger.dropsEcho = false;
  other(u"a question"_s, 1);
  merger.reset();
  EXPECT_TRUE(merger.merged().isEmpty());
  EXPECT_FALSE(merger.dropsEcho);
  // The window passed to the constructor survives the reset; 8 is the value of
  // EchoFilter::defaultWindow, in seconds.
  EXPECT_DOUBLE_EQ(merger.echoWindow, 8);
}

TEST(DualTranscriptFormat, LinesRenderPromptableContext) {
  const auto u = [](Speaker s, const QString& text, bool isFinal) {
    return Utterance(QUuid::createUuid(), s, text, at(0), std::nullopt, isFinal);
  };
  EXPECT_EQ(DualTranscriptFormat::line(u(Speaker::me, u"ok"_s, true)), u"【我】ok"_s);
  // An unknown speaker has no label, so not even empty brackets appear.
  EXPECT_EQ(DualTranscriptFormat::line(u(Speaker::unknown, u"bare"_s, true)), u"bare"_s);
  EXPECT_EQ(DualTranscriptFormat::render({}, u"\n"_s), u""_s);

  const QList<Utterance> list = {u(Speaker::other, u"Q1"_s, true), u(Speaker::me, u"A1"_s, true),
                                 u(Speaker::unknown, u"X"_s, true),
                                 u(Speaker::me, u"partial"_s, false),
                                 u(Speaker::me, u"答え２"_s, true)};
  // Keeps Q1 and X. The user's three utterances go, final or not, while the unknown speaker stays.
  const QList<Utterance> promptable = DualTranscriptFormat::promptable(list);
  ASSERT_EQ(promptable.size(), 2);
  EXPECT_EQ(promptable[0].text, u"Q1"_s);
  EXPECT_EQ(promptable[1].text, u"X"_s);

  // "partial" is left out because it is not final.
  EXPECT_EQ(DualTranscriptFormat::myContext(list, 100), u"A1\n答え２"_s);
  // The cut is made after joining, so the line break counts: it and the three characters of the
  // last text make four.
  EXPECT_EQ(DualTranscriptFormat::myContext(list, 4), u"\n答え２"_s);  // characters
  EXPECT_EQ(DualTranscriptFormat::myContext(list, 0), u""_s);
  EXPECT_EQ(DualTranscriptFormat::myContext(list, -3), u""_s);  // defined, no crash
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A sorted list kept by the reported changes alone equals merged() after every update.
TEST(DualChannelMergerChangesTest, ApplyingTheChangesKeepsTheMergedList) {
  // Dropping is on, so an update of one speaker can make an utterance of the other appear in the
  // list or vanish from it.
  DualChannelMerger merger{EchoFilter::defaultWindow, EchoFilter::defaultThreshold, true};
  // A fixed seed lets a failing step be reached again by running the same build.
  QRandomGenerator random(7);
  // The first two strings are alike enough to give echoes, and the empty one removes an utterance
  // or does nothing when the id is not held.
  const QStringList texts{"the numbers look strong",
                          "numbers look strong",
                          "hello there",
                          "a long answer about the plan",
                          "",
                          "plan"};
  QList<QUuid> ids;
  QList<DualChannelMerger::OrderKey> keys;
  QList<Utterance> kept;
  qint64 clock = 1'700'000'000'000;
  for (int step = 0; step < 500; ++step) {
    clock += random.bounded(3000);
    // One id list serves both speakers, so an id can be held for both at once; the speaker in the
    // key keeps the two apart.
    if (ids.isEmpty() || random.bounded(3) == 0) ids.append(QUuid::createUuid());
    const QUuid id = ids[random.bounded(ids.size())];
    const Speaker speaker = random.bounded(2) == 0 ? Speaker::other : Speaker::me;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(clock, Qt::UTC);
    // The other party's start may lie up to 4999 ms back, which makes insertions land inside the
    // list and not just at its end.
    merger.update(speaker, id, texts[random.bounded(texts.size())], at,
                  speaker == Speaker::other ? std::optional(at.addMSecs(-random.bounded(5000)))
                                            : std::nullopt,
                  random.bounded(2) == 0);
    for (const DualChannelMerger::Change& change : merger.takeChanges()) {
      // `keys` and `kept` run in parallel: the index found in one is used in the other, so every
      // insertion or removal has to be made in both.
      const auto place = std::lower_bound(keys.begin(), keys.end(), change.key);
      const qsizetype index = place - keys.begin();
      const bool present = place != keys.end() && *place == change.key;
      if (present && change.utterance) {
        kept[index] = *change.utterance;
      } else if (present) {
        keys.removeAt(index);
        kept.removeAt(index);
      } else if (change.utterance) {
        keys.insert(index, change.key);
        // A change that is neither present nor carries an utterance needs no action: it was not
        // listed before and is not listed now.
        kept.insert(index, *change.utterance);
      }
    }
    // Stops at the first difference, since the steps after it would start from a wrong list.
    ASSERT_EQ(kept, merger.merged()) << "step " << step;
  }
  // Shows that echoes were present at the end, so the last comparison did involve dropped
  // utterances.
  EXPECT_GT(merger.droppedEchoCount(), 0);
}

}  // namespace
}  // namespace orvane
