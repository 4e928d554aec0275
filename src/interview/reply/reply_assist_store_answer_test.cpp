/*
 * Feeds spoken caption lines to a ReplyAssistStore under a clock the tests move, then checks which
 * bank answer is shown, when it appears and what later replaces it. Tests call say for a line and
 * advance to let time pass, then read the store's state and the calls recorded in bankCalls,
 * cloudCalls and missed. The first group covers matching and early answers. The second covers the
 * hold, during which a shown card keeps a new question queued, and so its tests depend on exact
 * running times. The last test pages through entries by hand with and without a heard question.
 */
#include <QSignalSpy>
#include <limits>

#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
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

  // The spy is created after the first answer, so a count of 0 shows that the end of the turn did
  // not emit the hit a second time.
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
  // Both partials and the final below carry the same id, so the store sees one line growing rather
  // than three questions.
  say(line(u8("あなたの強みは何ですか"), false, Speaker::other, id));
  advance(0.1);
  say(line(u8("あなたの強みは何ですか、簡単に教えてもらえますか"), false, Speaker::other, id));
  // Now 0.25 s have passed since the first partial but only 0.15 s since the second. A wait that
  // ignored the growth would already have fired; the next 0.05 s brings the second partial to 0.2
  // s, and the call starts.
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
  // One second is well past the 0.2 s that an early answer needs, so the missing hit comes from
  // the setting and not from too short a wait.
  advance(1);
  EXPECT_FALSE(s.interviewHit().has_value());
  say(line(u8("あなたの強みは何ですか"), true, Speaker::other, id));
  EXPECT_TRUE(s.interviewHit().has_value());
}

TEST_F(ReplyAssistAnswerTest, RemarksShortQuestionsAndMissedQuestions) {
  ReplyAssistStore& s = openFollowing();
  say(line(u8("志望動機を教えてください。")));
  advance(2);
  say(line(u8("なるほど、ありがとうございます。")));
  EXPECT_EQ(s.interviewHeard(), u8("志望動機を教えてください。")) << "a remark keeps the card";
  advance(2);
  say(line(u8("駅は遠いですか")));  // 7 characters, no bank entry
  EXPECT_EQ(s.interviewHeard(), u8("志望動機を教えてください。"));
  // The card came up at t = 0 and the clock stands at 4 s, so this reaches 19 s, past the 12 s
  // hold. Without it the next question would fall within the hold.
  advance(15);
  const QString unmatched = u8("昨日の天気はどうでしたか？");
  say(line(unmatched));
  EXPECT_EQ(s.interviewHeard(), unmatched);
  EXPECT_FALSE(s.interviewHit().has_value());
  ASSERT_EQ(missed.items().size(), 1);
  EXPECT_EQ(missed.items()[0].question, unmatched);
  // The single call belongs to the unmatched question, which also shows that the short question
  // before it asked the cloud nothing.
  EXPECT_EQ(cloudCalls.size(), 1);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

class ReplyAssistHoldTest : public test::ReplyAssistStoreTest {
 protected:
  QString shownQuestion() const {
    // An empty string stands for no hit, so a failed expectation reports a mismatch instead of
    // reading an empty optional.
    return store->interviewHit() ? store->interviewHit()->entry.question : QString();
  }
  // One question turn, finished by the turn end.
  void ask(const char* text) {
    say(line(u8(text)));
    // These 2 s count toward the hold of the card on screen, so tests must add them to their own
    // waits.
    advance(2.0);
  }
};

TEST_F(ReplyAssistHoldTest, QueueReplaceDropAndShowAfterTheHold) {
  ReplyAssistStore& s = openFollowing();
  ask("志望動機を教えてください。");  // t = 2
  ask("あなたの弱みは何ですか？");    // t = 4, within the hold
  ASSERT_TRUE(s.queuedQuestion().has_value());
  EXPECT_EQ(shownQuestion(), u8("志望動機を教えてください"));
  ask("入社可能時期を教えてください。");  // t = 6: replaces the queued question
  EXPECT_EQ(s.queuedQuestion()->match->entry.question, u8("入社可能時期を教えてください"));
  // A copy, so the comparison below shows that the repeated question left the queued one
  // untouched, although its wording differs.
  const auto queued = s.queuedQuestion();
  ask("入社可能時期はいつ頃を教えてください。");  // same entry: dropped
  EXPECT_EQ(s.queuedQuestion(), queued);
  // Four asks of 2 s each make t = 8, and 3.9 s more stops just short of the hold. The hold runs
  // from the card's appearance at t = 0; counted from the replacement queued at t = 4, it would
  // end only at 16.
  advance(3.9);  // t = 11.9
  EXPECT_EQ(shownQuestion(), u8("志望動機を教えてください"));
  advance(0.1);  // 12 s after the card
  EXPECT_EQ(shownQuestion(), u8("入社可能時期を教えてください"));
  EXPECT_FALSE(s.queuedQuestion().has_value());
  // One call is for the first card and one for the queued question once shown. The question
  // replaced in the queue never started a call.
  EXPECT_EQ(bankCalls.size(), 2) << "the queued question gets its answer started";
}

TEST_F(ReplyAssistHoldTest, PinnedCardBlocksUntilUnpinned) {
  ReplyAssistStore& s = openFollowing();
  ask("志望動機を教えてください。");
  s.setAnswerPinned(true);
  ask("あなたの弱みは何ですか？");
  // Far beyond the 12 s hold, so only the pin can be keeping the first card.
  advance(30);
  EXPECT_EQ(shownQuestion(), u8("志望動機を教えてください"));
  s.setAnswerPinned(false);
  // The hold ran out while the card was pinned, so the queued question needs only pending work to
  // run and no further time.
  scheduler.runPending();
  advance(0);
  EXPECT_EQ(shownQuestion(), u8("あなたの弱みは何ですか"));
}

TEST_F(ReplyAssistHoldTest, HugeOrBrokenHoldsStillShowTheQueuedQuestion) {
  ReplyAssistStore& s = openFollowing();
  s.setQuestionHold(std::numeric_limits<double>::quiet_NaN());
  ask("志望動機を教えてください。");
  ask("あなたの弱みは何ですか？");
  advance(12);
  EXPECT_EQ(shownQuestion(), u8("あなたの弱みは何ですか")) << "NaN holds for 12 s";
  // The second card appeared at t = 12 and the clock is now at 16. The ask below ends at 18, so
  // advancing by the maximum hold from there surely passes the end of a capped hold.
  s.setQuestionHold(1e300);
  ask("入社可能時期を教えてください。");
  ASSERT_TRUE(s.queuedQuestion().has_value());
  advance(ReplyAssistStore::kMaximumQuestionHold);
  EXPECT_EQ(shownQuestion(), u8("入社可能時期を教えてください")) << "a huge hold is capped";
}

TEST_F(ReplyAssistHoldTest, ConcreteFollowUpAfterTheHoldDeepensTheSameEntry) {
  ReplyAssistStore& s = openFollowing();
  ask("志望動機を教えてください。");
  // The clock reaches t = 14, past the hold, so the follow-up acts on the card at once instead of
  // being queued.
  advance(12);
  ask("その時、具体的に何をしましたか？");
  ASSERT_TRUE(s.interviewHit().has_value());
  EXPECT_EQ(shownQuestion(), u8("志望動機を教えてください"));
  ASSERT_TRUE(s.interviewHit()->followUp.has_value());
  EXPECT_EQ(s.interviewHit()->followUp->previousQuestion, u8("志望動機を教えてください"));
  ASSERT_EQ(bankCalls.size(), 2);
  EXPECT_EQ(bankCalls[1].kind, Kind::deepen);
  EXPECT_EQ(s.interviewMatchedTitles().size(), 1) << "a follow-up adds no title";
}

TEST_F(ReplyAssistHoldTest, SixQuestionsLeaveFiveInTheHistory) {
  ReplyAssistStore& s = openFollowing();
  const char* questions[] = {"自己紹介をお願いします。",   "志望動機を教えてください。",
                             "あなたの強みは何ですか？",   "あなたの弱みは何ですか？",
                             "なぜ日本で働きたいですか？", "入社可能時期を教えてください。"};
  for (const char* question : questions) {
    ask(question);
    // With the 2 s inside ask, each question gets 14 s, more than the hold, so each has its own
    // card and none is replaced in the queue.
    advance(12);
  }
  // The sixth question is still on the card, so the history holds the other five, newest first:
  // index 0 is the fifth question and index 3 the second.
  ASSERT_EQ(s.interviewHistory().size(), 5);
  EXPECT_EQ(s.interviewHistory()[0].question, u8("なぜ日本で働きたいですか"));
  EXPECT_EQ(s.interviewHistory()[4].question, u8("自己紹介をお願いします"));
  EXPECT_EQ(s.interviewHistory()[3].answer, u8("A社の技術で人の役に立ちたいからです。"));

  // Back with its bank question: the hit returns and the stored answer is a finished rewrite.
  const AnsweredQuestion motive = s.interviewHistory()[3];
  s.reshowHistoryItem(motive);
  EXPECT_EQ(shownQuestion(), u8("志望動機を教えてください"));
  ASSERT_TRUE(s.rewrite().has_value());
  EXPECT_EQ(s.rewrite()->ja, motive.answer);
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::ready());
  // The reshown item leaves the history and the card it displaced enters at the front, so the size
  // stays 5. That is why motive was copied out beforehand.
  EXPECT_EQ(s.interviewHistory().size(), 5);
  EXPECT_EQ(s.interviewHistory()[0].question, u8("入社可能時期を教えてください"));

  // Without its bank question the stored answer is a single option.
  AnsweredQuestion gone = s.interviewHistory()[1];
  gone.question = u8("もう題库にない質問");
  s.reshowHistoryItem(gone);
  EXPECT_FALSE(s.interviewHit().has_value());
  ASSERT_EQ(s.options().size(), 1);
  EXPECT_EQ(s.options()[0].ja, gone.answer);
  EXPECT_EQ(s.phase(), ReplyPhase::ready());

  // Choosing a bank entry keeps the previous hit first among the alternates.
  const InterviewEntry chosen = s.interviewBank().entries().first();
  s.chooseBankEntry(chosen);
  EXPECT_EQ(s.interviewHit()->entry, chosen);
  EXPECT_EQ(s.interviewHeard(), gone.heard) << "the heard text stays";
  EXPECT_TRUE(s.options().isEmpty());
  QSignalSpy hit(&s, &ReplyAssistStore::interviewHitChanged);
  // Choosing the entry already shown must change nothing, so no signal is expected.
  s.chooseBankEntry(chosen);
  EXPECT_EQ(hit.count(), 0);
}

TEST_F(ReplyAssistAnswerTest, PagingWithNoQuestionHeardCarriesTheQuestionToTheShownEntry) {
  ReplyAssistStore& s = openFollowing();
  const QList<InterviewEntry> entries = s.interviewBank().entries();
  const auto general = std::find_if(entries.begin(), entries.end(),
                                    [](const InterviewEntry& e) { return e.source != u8("A社"); });
  const auto company = std::find_if(entries.begin(), entries.end(),
                                    [](const InterviewEntry& e) { return e.source == u8("A社"); });
  ASSERT_NE(general, entries.end());
  ASSERT_NE(company, entries.end());
  // With equal questions, the checks below could not tell whether the heard text followed the
  // paging.
  ASSERT_NE(general->question, company->question);

  // The prompter opens on a general entry, then the user pages to the company's answer.
  s.chooseBankEntry(*general);
  EXPECT_EQ(s.interviewHeard(), general->question);
  s.chooseBankEntry(*company);
  EXPECT_EQ(s.interviewHit()->entry, *company);
  EXPECT_EQ(s.interviewHeard(), company->question) << "the card's question is the shown entry's";

  ASSERT_TRUE(s.canRegenerateAnswer());
  s.regenerateAnswer();
  scheduler.runPending();
  // Exactly one call after regenerating also proves that paging between entries started none.
  ASSERT_EQ(bankCalls.size(), 1);
  EXPECT_EQ(bankCalls[0].heard, company->question);
  EXPECT_EQ(bankCalls[0].entry, *company);

  // Paging back keeps following; a question actually heard is kept while paging.
  s.chooseBankEntry(*general);
  EXPECT_EQ(s.interviewHeard(), general->question);
  // Moves past the hold of the paged card, so the spoken question is shown at once. From then on
  // the heard text is real and paging must leave it alone.
  advance(60);
  say(line(u8("あなたの強みは何ですか？")));
  const std::optional<QString> heard = s.interviewHeard();
  EXPECT_EQ(heard, u8("あなたの強みは何ですか？"));
  s.chooseBankEntry(*general);
  EXPECT_EQ(s.interviewHeard(), heard);
  s.chooseBankEntry(*company);
  EXPECT_EQ(s.interviewHeard(), heard);
}

}  // namespace
}  // namespace orvane
