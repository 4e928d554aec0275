// Drives the merge functions the way the live session store does for one caption line: each
// recogniser text is reconciled with the committed transcript (replay, repeat, revision,
// continuation), then merged into or committed past the current partial text. The scripts are
// streams a recogniser really sends: growing partials, revisions, restarts that replay recent
// sentences, pauses that start a paragraph, kana fragments that turn into kanji.

#include "core/transcript_text_processor.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using P = TranscriptTextProcessor;

class MergeHarness {
 public:
  explicit MergeHarness(QString languageId) : languageId_(std::move(languageId)) {}

  void receive(const QString& text, bool isFinal = false, bool paragraphBreak = false) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return;
    QString remainder;
    if (!paragraphBreak) {
      remainder = reconcile(t);
    } else {
      // No replay, repeat or revision test across a paragraph break.
      if (!partial_.isEmpty()) commitPartial();
      pendingParagraphBreak_ = !committed_.isEmpty();
      remainder = P::incomingTailAfterCommittedText(t, committed_, false).value_or(t);
    }
    if (remainder.isEmpty()) return;
    if (partial_.isEmpty()) {
      partial_ = remainder;
      return;
    }
    if (P::isRevisionOfCurrentPartial(partial_, remainder)) {
      partial_ = P::preferredPartialText(partial_, remainder);
      return;
    }
    if (!isFinal && !paragraphBreak && P::isVolatileFragmentSuperseded(partial_, remainder)) {
      partial_ = remainder;
      return;
    }
    commitPartial();
    pendingParagraphBreak_ = paragraphBreak && !committed_.isEmpty();
    partial_ = reconcile(remainder);
  }

  // The line is closed: whatever is partial is committed.
  const QString& finish() {
    commitPartial();
    return committed_;
  }

  const QString& committed() const { return committed_; }
  const QString& partial() const { return partial_; }

 private:
  // The part of t that is new; may bring the committed text up to date on the way.
  QString reconcile(const QString& t) {
    if (const auto replay = P::incomingTailAfterRecentCommittedReplay(t, committed_, languageId_)) {
      committed_ = replay->committedText;
      return replay->tailText;
    }
    if (P::committedTranscriptAlreadyMatches(t, committed_)) return QString();
    if (const auto revised =
            P::committedTextByReplacingRevision(t, committed_, languageId_, true)) {
      committed_ = *revised;
      return QString();
    }
    return P::incomingTailAfterCommittedText(t, committed_, true).value_or(t);
  }

  void commitPartial() {
    const QString organized = P::organizeTranscript(partial_, languageId_);
    if (organized.isEmpty()) return;
    if (committed_.isEmpty()) {
      committed_ = organized;
    } else if (const auto revised =
                   P::committedTextByReplacingRevision(organized, committed_, languageId_, false)) {
      committed_ = *revised;
    } else if (P::shouldAppendCommittedPartial(organized, committed_, pendingParagraphBreak_)) {
      committed_ += (pendingParagraphBreak_ ? u"\n\n"_s : u"\n"_s) + organized;
    }
    partial_.clear();
    pendingParagraphBreak_ = false;
  }

  QString languageId_;
  QString committed_;
  QString partial_;
  bool pendingParagraphBreak_ = false;
};

struct Step {
  QString text;
  bool isFinal = false;
  bool paragraphBreak = false;
};

void expectEachOnceInOrder(const QString& transcript, const QStringList& sentences) {
  qsizetype previous = -1;
  for (const QString& sentence : sentences) {
    EXPECT_EQ(transcript.count(sentence), 1) << sentence.toStdString() << " in\n"
                                             << transcript.toStdString();
    const qsizetype at = transcript.indexOf(sentence);
    EXPECT_GT(at, previous) << sentence.toStdString() << " out of order in\n"
                            << transcript.toStdString();
    previous = at;
  }
}

TEST(MergeHarness, EnglishMeetingWithRevisionsReplayAndParagraph) {
  MergeHarness merge(u"en-US"_s);
  const Step script[] = {
      {u"Good morning"_s},
      {u"Good morning everyone"_s},
      {u"Good morning everyone. Thanks for join"_s},
      {u"Good morning everyone. Thanks for joining the call today."_s, true},
      // The recogniser starts a new segment.
      {u"Let's look at"_s},
      {u"Let's look at the results from the last quarter"_s},
      {u"Let's look at the results from the last quarter."_s, true},
      // After a restart it replays two sentences, the first already committed, and goes on.
      {u"Thanks for joining the call today. Let's look at the results from the last quarter. "
       u"Revenue grew"_s},
      {u"Thanks for joining the call today. Let's look at the results from the last quarter. "
       u"Revenue grew by twelve percent."_s,
       true},
      {u"Costs stayed flat"_s},
      // Revises a committed sentence while replaying it with the current one.
      {u"Revenue grew by twelve percent last year. Costs stayed flat in every region."_s, true},
      // It adds a word to the committed sentence: a revision, not a new sentence.
      {u"Costs stayed almost flat in every region."_s, true},
      // A pause: the next sentence starts a paragraph.
      {u"Next topic is hiring"_s, false, true},
      {u"Next topic is hiring plans for spring."_s, true},
  };
  for (const Step& step : script) merge.receive(step.text, step.isFinal, step.paragraphBreak);
  const QString transcript = merge.finish();

  EXPECT_EQ(transcript,
            u"Good morning everyone.\n"
            u"Thanks for joining the call today.\n"
            u"Let's look at the results from the last quarter.\n"
            u"Revenue grew by twelve percent last year.\n"
            u"Costs stayed almost flat in every region.\n"
            u"\n"
            u"Next topic is hiring plans for spring."_s);
  expectEachOnceInOrder(transcript,
                        {u"Good morning everyone."_s, u"Thanks for joining the call today."_s,
                         u"Let's look at the results from the last quarter."_s,
                         u"Revenue grew by twelve percent last year."_s,
                         u"Costs stayed almost flat in every region."_s,
                         u"Next topic is hiring plans for spring."_s});
}

TEST(MergeHarness, JapaneseKanaFragmentReplacedByKanji) {
  MergeHarness merge(u"ja-JP"_s);
  const Step script[] = {
      {u"えっと"_s},
      // A longer, different reading supersedes the kana fragment instead of following it.
      {u"明日の会議は"_s},
      {u"明日の会議は午後三時"_s},
      {u"明日の会議は午後三時からです。"_s, true},
      {u"しりょう"_s},
      {u"資料は事前に"_s},
      {u"資料は事前に送ります。"_s, true},
      // The recogniser repeats the whole committed transcript after a restart.
      {u"明日の会議は午後三時からです。 資料は事前に送ります。"_s, true},
      {u"次の議題です。"_s, true, true},
  };
  for (const Step& step : script) merge.receive(step.text, step.isFinal, step.paragraphBreak);
  const QString transcript = merge.finish();

  EXPECT_EQ(transcript,
            u"明日の会議は午後三時からです。\n資料は事前に送ります。\n\n次の議題です。"_s);
  EXPECT_FALSE(transcript.contains(u"えっと"_s));
  EXPECT_FALSE(transcript.contains(u"しりょう"_s));
}

// The words after the committed text change while a partial is pending: the partial is
// committed and only the words that are new in the incoming text follow it. Reconciling the
// whole incoming text again instead would take the committed sentence in a second time.
TEST(MergeHarness, ChangedTailAfterCommittedTextIsNotDoubled) {
  MergeHarness merge(u"en-US"_s);
  merge.receive(u"Hello there."_s, true);
  merge.receive(u"Hello there. How are you"_s, false, true);  // a pause: "Hello there." commits
  merge.receive(u"Hello there. Who are they"_s);
  const QString transcript = merge.finish();
  EXPECT_EQ(transcript, u"Hello there.\n\nHow are you\nWho are they"_s);
}

// Every prefix of a growing sentence arrives, then the final text: one sentence, once.
TEST(MergeHarness, WordByWordGrowthCommitsOnce) {
  const QString sentence = u"we will ship the new version of the app next week."_s;
  MergeHarness merge(u"en-US"_s);
  const QStringList words = sentence.split(u' ');
  for (qsizetype n = 1; n <= words.size(); ++n) {
    merge.receive(words.first(n).join(u' '), n == words.size());
  }
  merge.receive(u"Any questions?"_s, true);
  EXPECT_EQ(merge.finish(), sentence + u"\nAny questions?"_s);
}

}  // namespace
}  // namespace orvane
