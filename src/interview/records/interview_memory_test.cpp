/*
 * Tests the interview memory from single sentence pieces up to a request sent through the cloud
 * router. One long script drives a single tracker through its life: small talk, an update with
 * lines arriving meanwhile, a blank result, a failure, a reset and the closing by shown answers.
 * Its steps build on each other, so the counts expected late in the script depend on every earlier
 * call. Smaller tests then fix the rules for splitting, closing and shortening the opening, and
 * the last one checks the body that is really sent.
 */
#include "interview/records/interview_memory.h"

#include <gtest/gtest.h>

#include "foundation/text.h"
#include "interview/records/cloud_router_test_fixture.h"
#include "support/fake_reading_service.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

// Stands in for the bank's intent analysis: these words name an interview intent.
bool namesIntent(const QString& piece) {
  return piece.contains(QStringLiteral("志望動機")) || piece.contains(QStringLiteral("自己紹介"));
}

QString repeated(const QString& character, int count) { return character.repeated(count); }

// Follows one tracker through a whole interview. The numbers to keep in mind are the pending lines
// (an update is due at three), the small talk skipped (two allowed) and the answers shown (three
// close the opening).
TEST(InterviewMemoryTrackerTest, ScriptedInterview) {
  InterviewMemoryTracker tracker;

  // The opening: a connection check and two pieces of small talk stay in it.
  EXPECT_FALSE(tracker.recordInterviewerTurn(
      QStringLiteral("  本日はよろしくお願いします。\n聞こえますか？ "), namesIntent));
  EXPECT_FALSE(tracker.opening.isClosed);
  // The opening joins the pieces without the line break, while the pending line further down still
  // has it.
  EXPECT_EQ(tracker.opening.raw, QStringLiteral("本日はよろしくお願いします。聞こえますか？"));
  // Only the second pending line, so no update is due, and the question mark uses the first of the
  // two small talk allowances.
  EXPECT_FALSE(tracker.recordInterviewerTurn(QStringLiteral("今日は暑いですね？"), namesIntent));
  EXPECT_EQ(tracker.opening.smallTalkSkipped, 1);
  // The third line makes an update due.
  EXPECT_TRUE(tracker.recordInterviewerTurn(QStringLiteral("道は混んでいましたか？"), namesIntent));
  EXPECT_EQ(tracker.opening.smallTalkSkipped, 2);
  EXPECT_FALSE(tracker.opening.isClosed);
  tracker.recordShownAnswer(QStringLiteral("  大丈夫です。 "));
  EXPECT_EQ(tracker.pending,
            (QStringList{QStringLiteral("面试官：本日はよろしくお願いします。\n聞こえますか？"),
                         QStringLiteral("面试官：今日は暑いですね？"),
                         QStringLiteral("面试官：道は混んでいましたか？"),
                         QStringLiteral("我（提词屏给出的回答）：大丈夫です。")}));

  // An update takes the four lines; two more arrive while it runs.
  const auto update = tracker.startUpdate();
  ASSERT_TRUE(update.has_value());
  EXPECT_EQ(update->consumed, 4);
  EXPECT_EQ(update->generation, 0);
  EXPECT_EQ(tracker.startUpdate(), std::nullopt) << "one update at a time";
  // The third question without an intent is no small talk any more: it closes the opening.
  EXPECT_FALSE(tracker.recordInterviewerTurn(QStringLiteral("趣味は何ですか？"), namesIntent))
      << "an update is in flight";
  EXPECT_TRUE(tracker.opening.isClosed);
  const QString openingBefore = tracker.opening.raw;
  tracker.recordShownAnswer(QStringLiteral("読書です。"));
  // Six lines are pending and four were consumed, so the two that arrived during the update
  // remain. The result is trimmed before it becomes the memory.
  tracker.applyUpdate(QStringLiteral("  面接官は丁寧。  \n"), update->consumed, update->generation);
  EXPECT_EQ(tracker.memory, QStringLiteral("面接官は丁寧。"));
  EXPECT_EQ(tracker.updatesApplied, 1);
  EXPECT_FALSE(tracker.isUpdating);
  EXPECT_EQ(tracker.pending, (QStringList{QStringLiteral("面试官：趣味は何ですか？"),
                                          QStringLiteral("我（提词屏给出的回答）：読書です。")}));
  EXPECT_EQ(tracker.opening.raw, openingBefore) << "closed: nothing more is added";

  // An empty answer ends the update and changes nothing else.
  const auto empty = tracker.startUpdate();
  ASSERT_TRUE(empty.has_value());
  // Two lines were taken, yet both stay pending, because a blank result must not cost the words it
  // failed to summarise.
  tracker.applyUpdate(QStringLiteral(" \n "), empty->consumed, empty->generation);
  EXPECT_FALSE(tracker.isUpdating);
  EXPECT_EQ(tracker.memory, QStringLiteral("面接官は丁寧。"));
  EXPECT_EQ(tracker.pending.size(), 2);

  // A failure keeps the lines for the next attempt.
  const auto failing = tracker.startUpdate();
  ASSERT_TRUE(failing.has_value());
  tracker.abandonUpdate(failing->generation);
  EXPECT_FALSE(tracker.isUpdating);
  EXPECT_EQ(tracker.pending.size(), 2);

  // After an applied update only the third pending line counts, however long the turn.
  const auto all = tracker.startUpdate();
  tracker.applyUpdate(QStringLiteral("二回目"), all->consumed, all->generation);
  EXPECT_TRUE(tracker.pending.isEmpty());
  // 250 characters would pass the 200 needed for an early first summary, but updates have already
  // been applied, so the turn counts as one line like any other.
  EXPECT_FALSE(tracker.recordInterviewerTurn(repeated(QStringLiteral("あ"), 250), namesIntent));
  EXPECT_FALSE(tracker.recordInterviewerTurn(QStringLiteral("はい"), namesIntent));
  EXPECT_TRUE(tracker.recordInterviewerTurn(QStringLiteral("なるほど"), namesIntent));
  EXPECT_FALSE(tracker.recordInterviewerTurn(QStringLiteral(" \n\t"), namesIntent));
  EXPECT_EQ(tracker.pending.size(), 3) << "a blank turn changes nothing";

  // A reset starts the next generation; the old update's result is dropped.
  const auto late = tracker.startUpdate();
  // This update belongs to generation 0 and is still under way when the tracker is replaced.
  ASSERT_TRUE(late.has_value());
  tracker = tracker.reset();
  InterviewMemoryTracker fresh;
  fresh.generation = 1;
  EXPECT_EQ(tracker, fresh);
  tracker.applyUpdate(QStringLiteral("古い要約"), late->consumed, late->generation);
  tracker.abandonUpdate(late->generation);
  // Neither the late result nor the late failure may leave a trace. The comparison covers every
  // field, including the memory and the busy flag.
  EXPECT_EQ(tracker, fresh);

  // The first long turn makes an update due at once; a second one during it does not.
  EXPECT_TRUE(tracker.recordInterviewerTurn(repeated(QStringLiteral("い"), 250), namesIntent));
  EXPECT_EQ(tracker.pending.size(), 1);
  ASSERT_TRUE(tracker.startUpdate().has_value());
  EXPECT_FALSE(tracker.recordInterviewerTurn(repeated(QStringLiteral("う"), 250), namesIntent));

  // Three shown answers close the opening though no question was recognised.
  tracker.recordShownAnswer(QStringLiteral("一つ目"));
  // A blank answer is not counted, which is why the opening is still open after the next call.
  tracker.recordShownAnswer(QStringLiteral("  "));
  tracker.recordShownAnswer(QStringLiteral("二つ目"));
  EXPECT_FALSE(tracker.opening.isClosed);
  tracker.recordShownAnswer(QStringLiteral("三つ目"));
  EXPECT_TRUE(tracker.opening.isClosed);
  EXPECT_EQ(tracker.opening.answersShown, 3);

  // The user's own lines count from six characters.
  const qsizetype before = tracker.pending.size();
  tracker.recordOwnLine(QStringLiteral(" はい、そう "));  // five characters
  // Seven characters, so the line is kept. The five of the line before are counted after trimming;
  // its two outer spaces would otherwise have brought it to seven as well.
  tracker.recordOwnLine(QStringLiteral("はい、そうです"));
  EXPECT_EQ(tracker.pending.size(), before + 1);
  EXPECT_EQ(tracker.pending.last(), QStringLiteral("我（本人实际说的）：はい、そうです"));
}

TEST(InterviewOpeningTest, AnInterviewQuestionClosesAndKeepsThePiecesBeforeIt) {
  InterviewOpening opening;
  // The second sentence names an intent and closes the opening, so "最後に" is never looked at. As
  // the intent is known, no small talk is counted.
  opening.capture(QStringLiteral("ありがとうございます。では、志望動機を教えてください。最後に"),
                  namesIntent);
  EXPECT_TRUE(opening.isClosed);
  EXPECT_EQ(opening.raw, QStringLiteral("ありがとうございます。"));
  EXPECT_EQ(opening.smallTalkSkipped, 0);
}

TEST(InterviewOpeningTest, TheBankIntentsTellQuestionsFromSmallTalk) {
  // Declared before the test function that holds a reference to it, so it is destroyed after it.
  test::FakeReadingService readings;
  const InterviewIntentTest intents = bankIntentTest(readings);
  EXPECT_TRUE(intents(QStringLiteral("では、志望動機を教えてください。")));
  EXPECT_FALSE(intents(QStringLiteral("今日は暑いですね？")));

  InterviewMemoryTracker tracker;
  // Both pieces come in one turn: the first passes as small talk and is kept, the second closes
  // the opening. It ends in "。", which shows that a request counts as a question without a
  // question mark.
  tracker.recordInterviewerTurn(
      QStringLiteral("今日は暑いですね？では、志望動機を教えてください。"), intents);
  EXPECT_TRUE(tracker.opening.isClosed);
  EXPECT_EQ(tracker.opening.raw, QStringLiteral("今日は暑いですね？"));
  EXPECT_EQ(tracker.opening.smallTalkSkipped, 1);
}

TEST(InterviewOpeningTest, ConnectionChecksNeverCloseNorCountAsSmallTalk) {
  // The samples vary the mark at the end: full width, half width and an ellipsis before it. None
  // of them names an intent and the opening is empty, so without the check list each would be
  // counted as small talk; a count of 0 proves that it was caught earlier.
  for (const char* check : {"音声は聞こえていますか？", "画面、見えますか?", "では始めてもいい？",
                            "準備はよろしいですか？", "カメラに映っていますか…？"}) {
    InterviewOpening opening;
    EXPECT_FALSE(opening.isInterviewQuestion(QString::fromUtf8(check), namesIntent)) << check;
    EXPECT_EQ(opening.smallTalkSkipped, 0) << check;
  }
  // Past 99 characters of opening there is no small talk allowance.
  InterviewOpening longOpening;
  // One character over the limit of 99. The same question would pass as small talk in an empty
  // opening.
  longOpening.raw = repeated(QStringLiteral("あ"), 100);
  EXPECT_TRUE(longOpening.isInterviewQuestion(QStringLiteral("趣味は何ですか？"), namesIntent));
}

TEST(InterviewOpeningTest, Pieces) {
  // Pieces that end in a mark keep their leading space, while those ended by a line break or by
  // the end of the text are trimmed. U+2028 and CR LF both count as line breaks, and the empty
  // stretches between breaks leave no piece.
  EXPECT_EQ(InterviewOpening::pieces(QStringLiteral(" はい。 そうですか?\u2028\t次\r\n\n  最後 ")),
            (QStringList{QStringLiteral(" はい。"), QStringLiteral(" そうですか?"),
                         QStringLiteral("次"), QStringLiteral("最後")}));
  EXPECT_TRUE(InterviewOpening::pieces(QStringLiteral(" \n\t\n")).isEmpty());
}

TEST(InterviewOpeningTest, GrowthIsCutToHeadAndTail) {
  InterviewOpening opening;
  opening.append(repeated(QStringLiteral("a"), 5000));
  opening.append(QStringLiteral("  \n"));
  EXPECT_EQ(text::graphemeCount(opening.raw), 5000) << "a blank text adds nothing";
  opening.append(repeated(QStringLiteral("b"), 1000));  // 6001 with the line feed
  // The tail of 3000 characters is counted from the end: 1000 b, the line feed that joined the two
  // texts, and 1999 a. With the head of 1500 and a new line feed that makes 4501.
  const QString expected = repeated(QStringLiteral("a"), 1500) + u'\n' +
                           repeated(QStringLiteral("a"), 1999) + u'\n' +
                           repeated(QStringLiteral("b"), 1000);
  EXPECT_EQ(opening.raw, expected);
  EXPECT_EQ(text::graphemeCount(opening.raw), 4501);
}

TEST(InterviewOpeningTest, WhatTheRewriteCarries) {
  struct Row {
    int length;
    int expected;
  };
  for (const Row& row : {Row{29, 0}, Row{40, 40}, Row{1500, 1500}, Row{2000, 1500}}) {
    InterviewOpening opening;
    // The padding adds three characters of white space. Were it counted, the row of 29 would reach
    // 32 and pass the minimum of 30, and the row of 1500 would be shortened.
    opening.raw = QStringLiteral(" \n") + repeated(QStringLiteral("話"), row.length) + u' ';
    const QString carried = opening.forRewrite();
    EXPECT_EQ(text::graphemeCount(carried), row.expected) << row.length;
    if (row.length == 40) {
      EXPECT_EQ(carried, repeated(QStringLiteral("話"), 40));
    }
  }
  InterviewOpening opening;
  opening.raw = repeated(QStringLiteral("前"), 1000) + repeated(QStringLiteral("後"), 1000);
  // 1500 less the 10 characters of the marker leaves 1490: two fifths, 596, from the front and the
  // other 894 from the back.
  EXPECT_EQ(opening.forRewrite(), repeated(QStringLiteral("前"), 596) +
                                      QStringLiteral("\n……（中略）……\n") +
                                      repeated(QStringLiteral("後"), 894));
}

TEST(ElideMiddleTest, ShortTextsStayAndLongOnesHaveTheLimit) {
  EXPECT_EQ(elideMiddle(QStringLiteral("abc"), 3), QStringLiteral("abc"));
  // 36 characters against a limit of 20: the marker takes 10, which leaves 4 for the start and 6
  // for the end.
  const QString cut = elideMiddle(QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz"), 20);
  EXPECT_EQ(cut, QStringLiteral("0123\n……（中略）……\nuvwxyz"));
  EXPECT_EQ(text::graphemeCount(cut), 20);
}

class InterviewMemorySummaryTest : public test::CloudRouterTest {};

TEST_F(InterviewMemorySummaryTest, SendsTheNotesBodyAndReturnsTheText) {
  InterviewMemoryTracker tracker;
  tracker.memory = QStringLiteral("前回の要約");
  // Each line has 5004 characters with its label, so the joined text has 10009 and must be cut.
  // The last 8000 are the whole second line, the line feed and 2995 characters of the first.
  tracker.pending = {QStringLiteral("面试官：") + repeated(QStringLiteral("古"), 5000),
                     QStringLiteral("面试官：") + repeated(QStringLiteral("新"), 5000)};
  // The reply comes in two parts, and summarize must return them joined.
  streamReply({QStringLiteral("新しい"), QStringLiteral("要約")});

  const auto update = tracker.startUpdate();
  ASSERT_TRUE(update.has_value());
  const auto summary =
      serving([&] { return InterviewMemoryTracker::summarize(*router, update->request); });
  ASSERT_TRUE(summary.has_value()) << qPrintable(summary.error().logDescription());
  EXPECT_EQ(*summary, QStringLiteral("新しい要約"));

  const QJsonObject body = lastBody();
  EXPECT_EQ(body.value("task").toString(), QStringLiteral("notes"));
  EXPECT_EQ(body.value("previous_memory").toString(), QStringLiteral("前回の要約"));
  const QString transcript = body.value("new_transcript").toString();
  EXPECT_EQ(text::graphemeCount(transcript), 8000);
  // startUpdate leaves the pending lines in place until a result is applied, so the expected text
  // can still be built from them here.
  EXPECT_EQ(transcript, text::graphemeSuffix(tracker.pending.join(u'\n'), 8000));
  EXPECT_TRUE(transcript.endsWith(repeated(QStringLiteral("新"), 5000)));
  EXPECT_FALSE(body.contains("profile"));
  EXPECT_FALSE(body.contains("session")) << "memory updates belong to no cloud session";
  QStringList keys = body.keys();
  keys.sort();
  // The exact list of keys makes this test fail if any further field ever finds its way into a
  // memory request.
  EXPECT_EQ(keys, (QStringList{"new_transcript", "previous_memory", "task"}));
}

}  // namespace
}  // namespace orvane
