/*
 * Drives the store with a fake session, a scheduler run by hand and, in the last group, a briefing
 * that logs its calls. Changes made to a followed session reach the store when the scheduler runs
 * its pending work, so several setters before one runPending form a single re-read. The first
 * tests check the order of start, lines and stop within such a read and the record that results.
 * Then come the stall watch against advancing time and the hand-over of capture and lines to the
 * briefing.
 */
#include <QSignalSpy>

#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using test::u8;

class ReplyAssistFollowTest : public test::ReplyAssistStoreTest {
 protected:
  QStringList recordedSources() const {
    QStringList sources;
    for (const RecordedLine& recorded : store->recordedLines()) sources.append(recorded.source);
    return sources;
  }
};

TEST_F(ReplyAssistFollowTest, AChangeSchedulesExactlyOneReread) {
  ReplyAssistStore& s = open();
  scheduler.runPending();  // the first data load
  s.followSession(&session);
  session.setRunning(true);
  session.setLines({line(u8("一行目"))});
  session.setLines({line(u8("一行目")), line(u8("二行目"))});
  EXPECT_TRUE(s.recordedLines().isEmpty()) << "the re-read runs later, not inside the signal";
  // Three notifications came in since the follow, the start and two line lists, and one posted
  // read answers them all.
  EXPECT_EQ(scheduler.pendingCount(), 1u);
  scheduler.runPending();
  EXPECT_EQ(recordedSources(), (QStringList{u8("一行目"), u8("二行目")}));
  session.setAudio(1000, -10);  // the sample counter never notifies
  EXPECT_FALSE(scheduler.hasPostedWork());
}

TEST_F(ReplyAssistFollowTest, StartIsHandledBeforeTheLinesThatCameWithIt) {
  ReplyAssistStore& s = open();
  s.followSession(&session);
  const CaptionLine first = line(u8("最初の行です"));
  session.setLines({first});
  scheduler.runPending();
  EXPECT_EQ(recordedSources(), QStringList{u8("最初の行です")}) << "recorded while stopped too";
  s.reloadInterviewBank();
  scheduler.runPending();
  ASSERT_FALSE(s.interviewBank().entries().isEmpty());
  // Puts a card up while stopped, so that its absence later shows that the start's reset ran.
  s.chooseBankEntry(s.interviewBank().entries().first());
  session.setLines({first, line(u8("次の行"))});
  // Set after the lines but read together with them: the store still handles the start first, then
  // takes in both lines of the list.
  session.setRunning(true);
  scheduler.runPending();
  EXPECT_FALSE(s.interviewHit().has_value()) << "the fresh start reset the card first";
  EXPECT_EQ(recordedSources().size(), 2);
  EXPECT_TRUE(s.isCapturing());
}

TEST_F(ReplyAssistFollowTest, StopRecordsTheLastLinesFirstAndSavesTheRecord) {
  struct Case {
    int lines;
    bool saved;
    int minutesRequests;
  };
  // No lines give no record, two are saved without a minutes request, three also request the
  // minutes. In each case the lines and the stop reach the store in one re-read, so saving must
  // wait until they are recorded.
  for (const Case& c : {Case{0, false, 0}, Case{2, true, 0}, Case{3, true, 1}}) {
    meetingRequests.clear();
    // Stopped and emptied before the next store follows it, or that store would begin with the
    // previous case's lines.
    session.setRunning(false);
    session.setLines({});
    ReplyAssistStore& s = open();
    s.followSession(&session);
    session.setRunning(true);
    scheduler.runPending();
    QList<CaptionLine> lines;
    for (int i = 0; i < c.lines; ++i) lines.append(line(u8("発言") + QString::number(i)));
    session.setLines(lines);
    session.setRunning(false);
    scheduler.runPending();
    EXPECT_EQ(s.recordedLines().size(), c.lines);
    EXPECT_EQ(s.savedRecordUrl().has_value(), c.saved) << c.lines;
    EXPECT_EQ(meetingRequests.size(), c.minutesRequests) << "minutes from three lines on";
  }
}

TEST_F(ReplyAssistFollowTest, RestartWithoutASavedRecordContinuesIt) {
  ReplyAssistStore& s = openFollowing();
  say(line(u8("前半の発言")));
  session.setRunning(false);
  scheduler.runPending();
  // The session's list still holds the first line after the restart, so both are expected in
  // spoken order.
  session.setRunning(true);
  say(line(u8("後半の発言")));
  EXPECT_EQ(recordedSources(), (QStringList{u8("前半の発言"), u8("後半の発言")}));
  EXPECT_EQ(s.interviewSessionLines().size(), 2);
}

TEST_F(ReplyAssistFollowTest, PauseAndResumeKeepTheQueueAndTheCard) {
  ReplyAssistStore& s = openFollowing();
  say(line(u8("志望動機を教えてください。")));
  advance(2);
  say(line(u8("あなたの弱みは何ですか？")));
  advance(2);
  ASSERT_TRUE(s.queuedQuestion().has_value());
  // A pause leaves running true, so captureRunningChanged is not called and the card and the queue
  // stay.
  session.setPaused(true);
  scheduler.runPending();
  session.setPaused(false);
  scheduler.runPending();
  EXPECT_TRUE(s.queuedQuestion().has_value());
  EXPECT_EQ(s.interviewHit()->entry.question, u8("志望動機を教えてください"));
  advance(8);
  EXPECT_EQ(s.interviewHit()->entry.question, u8("あなたの弱みは何ですか"));
}

TEST_F(ReplyAssistFollowTest, TwoSpeakerLinesAreRecordedWhileTrackingUsesTheMainLines) {
  ReplyAssistStore& s = openFollowing();
  session.setDualTranscript(true);
  const CaptionLine mine5 = line(u8("はいそうで"), true, Speaker::me);
  const CaptionLine mine6 = line(u8("はいそうです"), true, Speaker::me);
  const CaptionLine theirs = line(u8("志望動機を教えてください。"));
  session.setDualLines({theirs, mine5, mine6});
  session.setLines({theirs});
  scheduler.runPending();
  EXPECT_EQ(s.recordedLines().size(), 3) << "the record holds both speakers";
  EXPECT_TRUE(s.interviewHit().has_value()) << "tracking got the interviewer's main line";
  // Both of my lines are noted, yet one text is pending: the second begins with the first and
  // takes its place.
  EXPECT_EQ(s.memoryTracker().pending, QStringList{u8("我（本人实际说的）：はいそうです")});
  EXPECT_TRUE(s.notedOwnLineIds().contains(mine5.id));
  CaptionLine revised = mine5;
  revised.sourceText = u8("はいそうでした");
  session.setDualLines({theirs, revised, mine6});
  scheduler.runPending();
  EXPECT_EQ(s.memoryTracker().pending.size(), 1) << "a seen line is never added later";
}

class ReplyAssistStallTest : public test::ReplyAssistStoreTest {};

TEST_F(ReplyAssistStallTest, SilenceWithMovingSamplesStallsBetween45And50Seconds) {
  ReplyAssistStore& s = openFollowing();
  for (int second = 1; second <= 50; ++second) {
    // The counter moves by 16000 a second, but -60 is not above the level floor, so none of it
    // counts as activity. The stall is found at a poll, which is why its moment is given as a
    // range and not as exactly 45 seconds.
    session.setAudio(second * 16000, -60);
    advance(1);
    if (second < 45) {
      ASSERT_FALSE(s.isAudioStalled()) << second;
    }
  }
  EXPECT_TRUE(s.isAudioStalled());
  session.setAudio(2'000'000, -49);
  advance(5);
  EXPECT_FALSE(s.isAudioStalled()) << "-49 dB with a moving counter is activity";
}

TEST_F(ReplyAssistStallTest, PauseClearsAndResumeRestartsTheWatch) {
  ReplyAssistStore& s = openFollowing();
  advance(50);
  ASSERT_TRUE(s.isAudioStalled());
  session.setPaused(true);
  scheduler.runPending();
  EXPECT_FALSE(s.isAudioStalled());
  advance(100);
  EXPECT_FALSE(s.isAudioStalled()) << "no watch while paused";
  session.setPaused(false);
  scheduler.runPending();
  // 44 seconds after the resume is short of the threshold, although 100 passed during the pause; 6
  // more make 50, by which time a poll has seen the stall.
  advance(44);
  EXPECT_FALSE(s.isAudioStalled()) << "the resume is the last activity";
  advance(6);
  EXPECT_TRUE(s.isAudioStalled());
  say(line(u8("新しい行")));
  EXPECT_FALSE(s.isAudioStalled()) << "new lines are activity";
}

TEST_F(ReplyAssistStallTest, InterruptionStaysOnAfterTheStop) {
  ReplyAssistStore& s = openFollowing();
  session.setInterrupted(true);
  // Five seconds are far below the silence threshold: an interruption counts at the next poll.
  advance(5);
  EXPECT_TRUE(s.isAudioStalled());
  session.setRunning(false);
  scheduler.runPending();
  EXPECT_TRUE(s.isAudioStalled());
  session.setInterrupted(false);
  session.setRunning(true);
  scheduler.runPending();
  session.setRunning(false);
  scheduler.runPending();
  EXPECT_FALSE(s.isAudioStalled()) << "an ordinary stop clears it";
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Logs each capture and line call as text: begin, end, ingest with the list size and running, or
// changed with size, indexes and running. enabled and capturing are separate, so a test can switch
// the briefing off with its capture still open.
class RecordingBriefing : public DisabledBriefingCapture {
 public:
  bool isEnabled() const override { return enabled; }
  bool isCapturing() const override { return capturing; }
  void beginCapture() override {
    capturing = true;
    calls.append(QStringLiteral("begin"));
  }
  void endCapture() override {
    capturing = false;
    calls.append(QStringLiteral("end"));
  }
  void ingest(const QList<CaptionLine>& lines, bool running) override {
    calls.append(QStringLiteral("ingest %1 %2").arg(lines.size()).arg(running));
  }
  void ingestChanged(const QList<CaptionLine>& lines, const QList<qsizetype>& changed,
                     bool running) override {
    QStringList indexes;
    for (const qsizetype index : changed) indexes.append(QString::number(index));
    calls.append(QStringLiteral("changed %1 [%2] %3")
                     .arg(lines.size())
                     .arg(indexes.join(u','))
                     .arg(running));
  }

  bool enabled = true;
  bool capturing = false;
  QStringList calls;
};

class ReplyAssistBriefingTest : public test::ReplyAssistStoreTest {};

TEST_F(ReplyAssistBriefingTest, BriefingModeTakesTheCaptureAndItsStop) {
  RecordingBriefing fake;
  briefing = &fake;
  ReplyAssistStore& s = openFollowing();
  say(line(test::u8("志望動機を教えてください。")));
  EXPECT_TRUE(s.recordedLines().isEmpty());
  EXPECT_FALSE(s.interviewHit().has_value());
  // isCapturing still holds, so the stop goes to the briefing and not to the meeting record. The
  // lines did not change, so no further ingest is logged before the end.
  fake.enabled = false;  // turned off while its capture is open
  session.setRunning(false);
  scheduler.runPending();
  // The new line arrives as the one changed line of the list.
  EXPECT_EQ(fake.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("changed 1 [0] 1"),
                                     QStringLiteral("end")}));
}

TEST_F(ReplyAssistBriefingTest, ARevisionHandsTheBriefingOnlyTheChangedLine) {
  RecordingBriefing fake;
  briefing = &fake;
  openFollowing();
  const QUuid first = QUuid::createUuid();
  say(line(test::u8("本日は"), false, Speaker::other, first));
  say(line(test::u8("よろしくお願いします"), true, Speaker::other));
  // The first id again: the list stays at two lines and index 0 is the changed one, as the
  // expected text says.
  say(line(test::u8("本日はありがとうございます"), true, Speaker::other, first));
  ASSERT_GE(fake.calls.size(), 3);
  EXPECT_EQ(fake.calls.last(), QStringLiteral("changed 2 [0] 1"))
      << fake.calls.join(u'|').toStdString();
}

TEST_F(ReplyAssistBriefingTest, LeavingInterviewModeCancelsTheTurnTimers) {
  ReplyAssistStore& s = openFollowing();
  say(line(test::u8("あなたの強みは何ですか"), false));
  // The question was heard in interview mode, so a turn end is scheduled when the mode changes;
  // had it survived, it would consume the line.
  s.setMode(AssistMode::meeting);
  advance(3);
  EXPECT_TRUE(bankCalls.isEmpty());
  EXPECT_TRUE(s.consumedLineIds().isEmpty()) << "the turn end never ran";
}

}  // namespace
}  // namespace orvane
