// Following a long session by its changed lines: what one re-read reads, and that following line
// by line ends in the same state as re-reading the whole list each time.

#include <functional>

#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using test::u8;

// Drives two stores with the same steps and compares them. session reports single changed lines,
// wholeSession does not, and the shared scheduler lets one runPending serve both. A difference in
// state therefore points at the line-by-line path.
class ReplyAssistFollowCostTest : public test::ReplyAssistStoreTest {
 protected:
  // A second store, in the same interview, on a session that only tells of whole changes: what
  // the store did before it followed single lines.
  ReplyAssistStore& openWholeFollowing() {
    wholeSession.setReportsLineChanges(false);
    wholeStore = std::make_unique<ReplyAssistStore>(
        ReplyAssistStore::Dependencies{.scheduler = scheduler,
                                       .defaults = *defaults,
                                       .profiles = profiles,
                                       .readings = readings,
                                       .missedQuestions = &missed,
                                       .aiPool = &pool,
                                       .loadPool = &pool,
                                       .meetingsFolder = meetingsFolder});
    wholeStore->followSession(&wholeSession);
    wholeSession.setRunning(true);
    scheduler.runPending();
    return *wholeStore;
  }

  // Runs one step on both sessions, lets both stores re-read and compares what they show.
  void both(const std::function<void(test::FakeReplySession&)>& step, const char* what) {
    // The step runs twice, so its lines have to be built outside it: lines made inside would get
    // different ids in the two sessions, and stores that record by id could not agree.
    step(session);
    step(wholeSession);
    scheduler.runPending();
    expectSameState(what);
  }
  void advanceBoth(double seconds, const char* what) {
    advance(seconds);
    expectSameState(what);
  }

  // The history is compared by length alone, the other values by their contents. what names the
  // step, since a mismatch can come from any of the many calls.
  void expectSameState(const char* what) const {
    const ReplyAssistStore& a = *store;
    const ReplyAssistStore& b = *wholeStore;
    EXPECT_EQ(a.recordedLines(), b.recordedLines()) << what;
    EXPECT_EQ(a.interviewSessionLines(), b.interviewSessionLines()) << what;
    EXPECT_EQ(a.consumedLineIds(), b.consumedLineIds()) << what;
    EXPECT_EQ(a.notedOwnLineIds(), b.notedOwnLineIds()) << what;
    EXPECT_EQ(a.memoryTracker().pending, b.memoryTracker().pending) << what;
    EXPECT_EQ(a.liveHeard(), b.liveHeard()) << what;
    EXPECT_EQ(a.lastTurnKey(), b.lastTurnKey()) << what;
    EXPECT_EQ(a.lastTurnText(), b.lastTurnText()) << what;
    EXPECT_EQ(a.earlyKey(), b.earlyKey()) << what;
    EXPECT_EQ(a.lastAnsweredFingerprint(), b.lastAnsweredFingerprint()) << what;
    EXPECT_EQ(a.interviewHeard(), b.interviewHeard()) << what;
    EXPECT_EQ(a.shownQuestionLines(), b.shownQuestionLines()) << what;
    EXPECT_EQ(a.interviewHistory().size(), b.interviewHistory().size()) << what;
    EXPECT_EQ(a.isCapturing(), b.isCapturing()) << what;
  }

  // Takes the list by value, so the caller's stays as it was. The id is kept and the revision
  // raised, which makes the result a revision of the same line and not a new one.
  static QList<CaptionLine> revised(QList<CaptionLine> lines, qsizetype index, const QString& text,
                                    bool isFinal) {
    lines[index].sourceText = text;
    lines[index].isFinal = isFinal;
    lines[index].revision += 1;
    return lines;
  }

  test::FakeReplySession wholeSession;
  std::unique_ptr<ReplyAssistStore> wholeStore;
};

// Counts reads around two re-reads of a 2000-line session, one for an append and one for a
// revision. The setup's own reads happen before the counters are taken.
TEST_F(ReplyAssistFollowCostTest, ARevisionReadsOnlyTheLineThatChanged) {
  ReplyAssistStore& s = openFollowing();
  QList<CaptionLine> lines;
  for (int i = 0; i < 2000; ++i) {
    const Speaker speaker = i % 3 == 0 ? Speaker::me : Speaker::other;
    lines.append(
        line(u8("御社の事業について少しお話しします") + QString::number(i), true, speaker));
  }
  session.setLines(lines);
  scheduler.runPending();
  advance(ReplyAssistStore::kTurnEndDelay);  // the long turn ends: its lines are consumed
  ASSERT_EQ(s.recordedLines().size(), 2000);

  const int wholeReads = session.wholeReads();
  const int linesRead = session.linesRead();
  session.appendLine(line(u8("では、志望動機は"), false));
  scheduler.runPending();
  // Index 2000 is the line just appended. Its id is passed on, so the record updates its last
  // entry and stays at 2001 lines.
  session.replaceLine(
      2000, line(u8("では、志望動機は何ですか"), false, Speaker::other, session.lineAt(2000).id));
  scheduler.runPending();

  EXPECT_EQ(session.wholeReads(), wholeReads) << "no re-read copied the whole list";
  // lineAt above is one read of the test's own.
  EXPECT_EQ(session.linesRead() - linesRead, 3) << "one line per re-read";
  ASSERT_EQ(s.recordedLines().size(), 2001);
  EXPECT_EQ(s.recordedLines().last().source, u8("では、志望動機は何ですか"));
  EXPECT_EQ(s.liveHeard(), u8("では、志望動機は何ですか")) << "the turn is the unconsumed line";
}

// Takes a two-speaker list of 4000 lines through an append, a revision, an insertion and a
// removal, and adds up the lines read for each.
TEST_F(ReplyAssistFollowCostTest, ATwoSpeakerChangeReadsOnlyFromWhereTheLinesChanged) {
  ReplyAssistStore& s = openFollowing();
  QList<CaptionLine> lines;
  QList<CaptionLine> dual;
  for (int i = 0; i < 2000; ++i) {
    lines.append(line(u8("御社の事業について少しお話しします") + QString::number(i), true));
    dual.append(lines.last());
    dual.append(line(u8("はい") + QString::number(i), true, Speaker::me));
  }
  session.setLines(lines);
  session.setDualTranscript(true);
  session.setDualLines(dual);
  scheduler.runPending();
  advance(ReplyAssistStore::kTurnEndDelay);
  ASSERT_EQ(s.recordedLines().size(), 4000);

  const int wholeReads = session.wholeDualReads();
  const int linesRead = session.dualLinesRead();
  CaptionLine mine = line(u8("では、"), false, Speaker::me);
  session.appendDualLine(mine);
  scheduler.runPending();
  mine.sourceText = u8("では、よろしくお願いします");
  mine.isFinal = true;
  mine.revision += 1;
  session.replaceDualLine(4000, mine);
  scheduler.runPending();
  // An utterance placed before the newest one, and removed again.
  QList<CaptionLine> inserted = dual + QList{mine};
  const CaptionLine placed = line(u8("えっと"), true, Speaker::me);
  // The placed line takes index 3999, which moves the old 3999 to 4000 and mine to 4001: three
  // lines to read. Taking it out again leaves 4001 lines, and indexes 3999 and 4000 are read.
  inserted.insert(3999, placed);
  session.setDualLines(inserted);
  scheduler.runPending();
  session.setDualLines(dual + QList{mine});
  scheduler.runPending();

  EXPECT_EQ(session.wholeDualReads(), wholeReads) << "no re-read copied the whole list";
  EXPECT_EQ(session.dualLinesRead() - linesRead, 1 + 1 + 3 + 2) << "from the changed index on";
  // These are the 4000 lines, mine and the placed one. The record appends new lines in the order
  // they are first read, so the placed one is last there although it stood before mine in the
  // session.
  ASSERT_EQ(s.recordedLines().size(), 4002) << "a recorded line stays recorded";
  EXPECT_EQ(s.recordedLines()[4000].source, u8("では、よろしくお願いします"));
  EXPECT_EQ(s.recordedLines()[4001].source, u8("えっと"));
  EXPECT_TRUE(s.notedOwnLineIds().contains(mine.id));
  EXPECT_TRUE(s.notedOwnLineIds().contains(placed.id));
}

// What a shown or queued question holds of the session: the last lines its cloud answer reads,
// however long the session, so that the next line does not copy the whole session.
TEST_F(ReplyAssistFollowCostTest, AQuestionHoldsOnlyTheLinesItsCloudAnswerReads) {
  ReplyAssistStore& s = openFollowing();
  QList<CaptionLine> lines;
  for (int i = 0; i < 2000; ++i) {
    lines.append(line(u8("御社の事業について少しお話しします") + QString::number(i), true));
  }
  session.setLines(lines);
  scheduler.runPending();
  advance(ReplyAssistStore::kTurnEndDelay);
  // The session's newest lines, compared without printing thousands of them.
  const auto newest = [&](const QList<CaptionLine>& held) {
    const QList<CaptionLine> all = session.lines();
    if (held.size() != ReplyAssistStore::kQuestionLineLimit) {
      return ::testing::AssertionFailure() << held.size() << " lines held";
    }
    if (held != all.sliced(all.size() - held.size())) {
      return ::testing::AssertionFailure() << "not the newest lines";
    }
    return ::testing::AssertionSuccess();
  };

  // Heard while still growing: the early answer shows it and asks the cloud.
  const QString unmatched = u8("昨日の天気はどうでしたか？");
  // Not final and without a match in the bank, so the answer has to come from the cloud after the
  // early-answer delay.
  session.appendLine(line(unmatched, false));
  scheduler.runPending();
  advance(ReplyAssistStore::kEarlyAnswerDelay);
  ASSERT_EQ(s.interviewHeard(), unmatched);
  EXPECT_TRUE(newest(s.shownQuestionLines()));
  ASSERT_EQ(cloudCalls.size(), 1);
  // The expected side is computed from the full session: holding just the newest lines must change
  // neither the question's text nor its fingerprint.
  EXPECT_EQ(cloudCalls[0].text, ReplyAssistStore::cloudQuestionText(session.lines()));
  EXPECT_EQ(s.lastAnsweredFingerprint(), ReplyAssistStore::lineFingerprint(session.lines()));
  ASSERT_TRUE(s.canRegenerateAnswer());
  s.regenerateAnswer();
  scheduler.runPending();
  ASSERT_EQ(cloudCalls.size(), 2);
  EXPECT_EQ(cloudCalls[1].text, cloudCalls[0].text) << "the answer asked again of the same lines";

  // A bank question shows; the next one waits behind the card with as few lines.
  session.appendLine(line(u8("志望動機を教えてください。")));
  scheduler.runPending();
  ASSERT_TRUE(s.interviewHit().has_value());
  EXPECT_TRUE(newest(s.shownQuestionLines()));
  // Two seconds on, the first card is still up, so the second question is queued instead of shown.
  advance(2);
  session.appendLine(line(u8("あなたの弱みは何ですか？")));
  scheduler.runPending();
  ASSERT_TRUE(s.queuedQuestion().has_value());
  EXPECT_TRUE(newest(s.queuedQuestion()->lines));
}

// Walks both stores through a session's life and compares them after each step: growing and final
// lines, an empty line, a changed side, the two-speaker transcript, a stop and fresh start, and
// the cap on consumed lines.
TEST_F(ReplyAssistFollowCostTest, LineByLineEndsLikeReadingTheWholeList) {
  openFollowing();
  openWholeFollowing();
  QList<CaptionLine> lines;
  // Remembers the new list in lines for the next step and returns a step holding its own copy, so
  // both sessions get lines with the same ids.
  const auto set = [&](QList<CaptionLine> next) {
    lines = std::move(next);
    return [value = lines](test::FakeReplySession& session) { session.setLines(value); };
  };

  both(set({line(u8("御社について少しお話しします"), false)}), "a partial");
  both(set(revised(lines, 0, u8("御社について少しお話しします。"), true)), "replaced in place");
  both(set(lines + QList{line(u8("はい、よろしくお願いします"), true, Speaker::me)}), "my line");
  both(set(lines + QList{line(u8("志望動機は何です"), false)}), "a growing question");
  both(set(revised(lines, 2, u8("志望動機は何ですか"), false)), "the question's key");
  advanceBoth(ReplyAssistStore::kEarlyAnswerDelay, "the early answer");
  both(set(revised(lines, 2, u8("志望動機は何ですか？"), true)), "the final question");
  advanceBoth(ReplyAssistStore::kTurnEndDelay, "the turn end consumes");

  // recordLines skips a line without text and does not index it; the next step must then add it as
  // a new record.
  both(set(lines + QList{line(QString(), false)}), "an empty line");
  both(set(revised(lines, 3, u8("あなたの強みは何ですか？"), true)), "the empty line gets text");
  CaptionLine switched = lines[1];
  switched.speaker = Speaker::other;
  QList<CaptionLine> sideChanged = lines;
  sideChanged[1] = switched;
  both(set(sideChanged), "a line that changes sides");
  advanceBoth(ReplyAssistStore::kTurnEndDelay, "the second turn ends");

  const QList<CaptionLine> dual{line(u8("本日はありがとうございます"), true, Speaker::other),
                                line(u8("よろしくお願いいたします"), false, Speaker::me)};
  both([](test::FakeReplySession& session) { session.setDualTranscript(true); }, "dual on");
  both([&](test::FakeReplySession& session) { session.setDualLines(dual); }, "dual lines");
  QList<CaptionLine> dualFinal = dual;
  dualFinal[1].isFinal = true;
  both([&](test::FakeReplySession& session) { session.setDualLines(dualFinal); }, "mine final");
  // The other party's line is not noted, and mine counts from the moment it is final.
  EXPECT_EQ(store->notedOwnLineIds().size(), 1);
  QList<CaptionLine> dualInserted = dualFinal;
  dualInserted.insert(1, line(u8("えっと"), true, Speaker::me));
  both([&](test::FakeReplySession& session) { session.setDualLines(dualInserted); },
       "an own line placed before");
  both([&](test::FakeReplySession& session) { session.setDualLines(dualFinal); },
       "the line removed again");
  // The removed line stays noted: its id is not taken out of the set when the line leaves the
  // session.
  EXPECT_EQ(store->notedOwnLineIds().size(), 2);
  // While dual is on the record reads the two-speaker list, but the question in this main line is
  // still tracked.
  both(set(lines + QList{line(u8("最後に質問はありますか？"), true)}), "lines with dual on");
  both([](test::FakeReplySession& session) { session.setDualTranscript(false); }, "dual off");

  both([](test::FakeReplySession& session) { session.setRunning(false); }, "stop");
  // A shorter list cannot be followed by index, so this goes through the whole read even in the
  // store that follows single lines.
  both(set({}), "a new capture's empty lines");
  both([](test::FakeReplySession& session) { session.setRunning(true); }, "a fresh start");
  both(set({line(u8("自己紹介をお願いします。"), true)}), "the new capture's line");
  advanceBoth(ReplyAssistStore::kTurnEndDelay, "its turn ends");

  // Past the cap the consumed set starts over with the batch at hand.
  QList<CaptionLine> many = lines;
  // The <= adds one line more than kConsumedLimit, so the batch passes the cap whatever its value.
  for (int i = 0; i <= ReplyAssistStore::kConsumedLimit; ++i) {
    many.append(line(u8("発言") + QString::number(i), true));
  }
  both(set(many), "many lines");
  advanceBoth(ReplyAssistStore::kTurnEndDelay, "over the cap");
  both(set(lines + QList{line(u8("では次の質問です。"), true)}), "after the cap");
  advanceBoth(ReplyAssistStore::kTurnEndDelay, "the cap empties the set");
  // By now lines has kConsumedLimit + 3 entries: the new capture's line, the loop's kConsumedLimit
  // + 1 and the last one. The set must hold exactly as many.
  EXPECT_EQ(store->consumedLineIds().size(), lines.size());
  both(set(revised(lines, lines.size() - 1, u8("では次の質問ですか？"), true)), "revised");
  EXPECT_EQ(store->liveHeard(), wholeStore->liveHeard());
}

}  // namespace
}  // namespace orvane
