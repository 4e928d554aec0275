/*
 * Plays caption lines into a following assistant and checks when a question is answered, when it
 * is dropped as a repeat and when the card stays as it is. The lists of recorded bank and cloud
 * calls show how often an answer was really requested. Time is moved on by hand with advance, so
 * the waits for early answers, turn ends and the card hold can be tested exactly.
 */
#include <QSignalSpy>

#include "interview/reply_assist_store.h"
#include "interview/reply_assist_store_test_fixture.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using test::u8;
using Kind = InterviewRewriteRequest::Kind;

class ReplyAssistAnswerTest : public test::ReplyAssistStoreTest {
 protected:
  QString shownEntrySource() const {
    return store->interviewHit() ? store->interviewHit()->entry.source : QString();
  }
};

TEST_F(ReplyAssistAnswerTest, OneFinalLineIsAnsweredAtOnceAndConsumedAtTheTurnEnd) {
  ReplyAssistStore& s = openFollowing();
  const CaptionLine question = line(u8("志望動機を教えてください。"));
  say(question);
  ASSERT_TRUE(s.interviewHit().has_value());
  EXPECT_EQ(s.interviewHit()->entry.source, u8("A社"));
  EXPECT_EQ(s.interviewHit()->entry.question, u8("志望動機を教えてください"));
  EXPECT_EQ(s.shownAnswerText(), u8("A社の技術で人の役に立ちたいからです。"));
  EXPECT_EQ(s.interviewHeard(), u8("志望動機を教えてください。"));
  ASSERT_EQ(bankCalls.size(), 1);
  EXPECT_EQ(bankCalls[0].kind, Kind::answer);
  EXPECT_TRUE(s.isPanelVisible());
  EXPECT_EQ(s.interviewMatchedTitles(), QStringList{u8("志望動機を教えてください")});

  // Created after the first answer, so it counts only what the turn end adds.
  QSignalSpy hit(&s, &ReplyAssistStore::interviewHitChanged);
  advance(2.0);
  EXPECT_EQ(hit.count(), 0);
  EXPECT_EQ(bankCalls.size(), 1) << "the turn end repeats the key and is dropped";
  EXPECT_TRUE(s.consumedLineIds().contains(question.id));
  EXPECT_EQ(s.lastTurnText(), u8("志望動機を教えてください。"));
}

TEST_F(ReplyAssistAnswerTest, PartialQuestionIsAnsweredEarlyAndNotAgainWhenFinal) {
  ReplyAssistStore& s = openFollowing();
  const QUuid id = QUuid::createUuid();
  say(line(u8("あなたの強みは何ですか"), false, Speaker::other, id));
  advance(0.1);
  say(line(u8("あなたの強みは何ですか、簡単に教えてもらえますか"), false, Speaker::other, id));
  // This is 0.25 seconds after the first partial but only 0.15 after the second. The next step
  // makes it 0.2 after the second, and the answer comes.
  advance(0.15);
  EXPECT_TRUE(bankCalls.isEmpty()) << "growth with a new key restarts the wait";
  advance(0.05);
  ASSERT_EQ(bankCalls.size(), 1);
  EXPECT_EQ(s.interviewHit()->entry.question, u8("あなたの強みは何ですか"));
  say(line(u8("あなたの強みは何ですか、簡単に教えてもらえますか"), true, Speaker::other, id));
  advance(3);
  EXPECT_EQ(bankCalls.size(), 1) << "the final with the same key is a repeat";
}

TEST_F(ReplyAssistAnswerTest, WithoutEarlyAnswersOnlyCompleteTurnsAnswer) {
  defaults->set(QString::fromLatin1(ReplyAssistStore::kEarlyAnswerKey), false);
  ReplyAssistStore& s = openFollowing();
  const QUuid id = QUuid::createUuid();
  say(line(u8("あなたの強みは何ですか"), false, Speaker::other, id));
  // Five times the 0.2 seconds within which an early answer would have come.
  advance(1);
  EXPECT_FALSE(s.interviewHit().has_value());
  // The final line is answered with no further advance, so only the partial was held back.
  say(line(u8("あなたの強みは何ですか"), true, Speaker::other, id));
  EXPECT_TRUE(s.interviewHit().has_value());
}

TEST_F(ReplyAssistAnswerTest, RemarksShortQuestionsAndMissedQuestions) {
  ReplyAssistStore& s = openFollowing();
  say(line(u8("志望動機を教えてください。")));
  // Two seconds let the turn end, so the next line starts a new one.
  advance(2);
  say(line(u8("なるほど、ありがとうございます。")));
  EXPECT_EQ(s.interviewHeard(), u8("志望動機を教えてください。")) << "a remark keeps the card";
  advance(2);
  say(line(u8("駅は遠いですか")));  // 7 characters, no bank entry
  EXPECT_EQ(s.interviewHeard(), u8("志望動機を教えてください。"));
  // Fifteen seconds outlast the default hold of 12, so the next question can take over the card.
  advance(15);
  const QString unmatched = u8("昨日の天気はどうでしたか？");
  say(line(unmatched));
  EXPECT_EQ(s.interviewHeard(), unmatched);
  EXPECT_FALSE(s.interviewHit().has_value());
  // Only the long unmatched question is noted as missed; the remark and the short question are
  // not.
  ASSERT_EQ(missed.items().size(), 1);
  EXPECT_EQ(missed.items()[0].question, unmatched);
  EXPECT_EQ(cloudCalls.size(), 1);
}

}  // namespace
}  // namespace orvane
