/*
 * Drives a store through whole caption captures and checks what comes out: the meeting record, its
 * minutes, the to-dos, the project archive and the interview debrief. A test changes the session's
 * lines or running state, then runs the scheduler by hand, because the store's reactions, file
 * writes and AI replies arrive through queued work. The AI side is a set of lambdas that answer
 * from fixture fields, which a test may change before the request is made. Results are read twice,
 * from the store's state and from the files in the temporary folder. The debrief tests build on
 * the record tests' fixture, since a debrief can draw on the recorded lines.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "interview/records/meeting_record.h"
#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "model/data_layout.h"
#include "model/text/ui_text_reply.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::u8;

// Local time: the record stamp is made in the system's zone, so it reads 0905 in any zone.
QDateTime at(int hour, int minute, int second = 0) {
  // The fixed day and the given hour and minute are what the expected file names spell out: at(10,
  // 30) on a first line leads to "2025-03-01 1030".
  return QDateTime(QDate(2025, 3, 1), QTime(hour, minute, second), QTimeZone::systemTimeZone());
}

// Adds canned AI replies, dated caption lines and meeting folder helpers to the store fixture.
// Everything is set up so that one call to openMeeting() and one to capture() run a complete
// meeting.
class ReplyAssistRecordsTest : public test::ReplyAssistStoreTest {
 protected:
  ReplyAssistRecordsTest() {
    // Minutes, to-dos and archive go through one and the same call, so the system prompt is what
    // tells them apart; a prompt that is neither of the two tested here gets the minutes reply.
    // The fields are read when the request comes, so a test can still change them after
    // construction.
    meetingReply = [this](const MeetingRequest& request) -> std::expected<QString, QString> {
      if (request.system == ReplyAssistStore::todoPrompt()) return todoReply;
      if (request.system == ReplyAssistStore::archivePrompt()) return archiveReply;
      return minutesReply;
    };
  }

  // The record's file name and time column come from createdAt, so a line needs a known time
  // before a test can predict either.
  static CaptionLine timed(const QString& text, const QDateTime& created,
                           Speaker speaker = Speaker::other) {
    CaptionLine caption = line(text, true, speaker);
    caption.createdAt = created;
    return caption;
  }

  // One capture of these lines, from start to stop.
  void capture(const QList<CaptionLine>& lines) {
    // The start is drained by itself, so the store has begun the capture before the lines come in.
    session.setRunning(true);
    scheduler.runPending();
    // New lines are added to those the session still holds. A test that wants a second capture
    // with lines of its own must call session.setLines({}) first.
    QList<CaptionLine> all = session.lines();
    all.append(lines);
    session.setLines(all);
    // Nothing is drained between the last lines and the stop, so the stop has to take in those
    // lines itself before it completes the record.
    session.setRunning(false);
    scheduler.runPending();
  }

  // Three lines is the smallest capture that also gets minutes. They lie 0, 4 and 9 seconds into
  // one minute, so with the defaults the file stamp is 0905.
  QList<CaptionLine> threeLines(int hour = 9, int minute = 5) {
    return {timed(u8("本日はよろしくお願いします"), at(hour, minute)),
            timed(u8("よろしくお願いします"), at(hour, minute, 4), Speaker::me),
            timed(u8("では始めましょう"), at(hour, minute, 9))};
  }

  // Mode and project are in place before the store starts following the session, so the first
  // capture already sees both. Passing no project files the record under 未分类.
  ReplyAssistStore& openMeeting(std::optional<MeetingProject> project = std::nullopt) {
    ReplyAssistStore& s = open();
    scheduler.runPending();  // the first data load
    s.setMode(AssistMode::meeting);
    s.setCurrentProject(project);
    s.followSession(&session);
    return s;
  }

  // The kind is stored as its Chinese label, such as 客户沟通 for MeetingKind::client. The name goes
  // into the JSON as it is, so it must not contain a quote or a backslash. Both arguments are
  // given to a single arg() call, which keeps a "%2" inside the name from being replaced.
  void writeProject(const QString& name, const char* kind) {
    writeFile(u8("meetings/") + name + u8("/project.json"),
              QStringLiteral("{\"name\":\"%1\",\"kind\":\"%2\"}")
                  .arg(name, QString::fromUtf8(kind))
                  .toUtf8());
  }

  QString meetingsFile(const QString& relative) const { return path(u8("meetings/") + relative); }
  QString supportRoot() const { return DataLayout::current(*defaults).supportRoot; }

  // Matches on the complete system prompt and keeps the order in which the requests were made.
  QList<MeetingRequest> requestsWith(const QString& system) const {
    QList<MeetingRequest> found;
    for (const MeetingRequest& request : meetingRequests) {
      if (request.system == system) found.append(request);
    }
    return found;
  }

  // The defaults let a meeting run through without a failure: "[]" is a readable to-do reply with
  // zero entries. Assigning std::unexpected to one of the fields makes that step fail instead.
  std::expected<QString, QString> minutesReply = u8("## 概要\n纪要正文");
  std::expected<QString, QString> todoReply = u8("[]");
  std::expected<QString, QString> archiveReply = u8("# P\n新档案");
};

// --- the record ---

TEST_F(ReplyAssistRecordsTest, RecordIsStampedFiledUnsortedAndLaidOut) {
  ReplyAssistStore& s = openMeeting();
  QList<CaptionLine> lines = threeLines();
  // The first line has a translation and the third gets an unknown speaker, so one record shows
  // the three layouts: label with arrow line, label alone, and no label.
  lines[0].translatedText = u8("今天请多关照");
  lines[2].speaker = Speaker::unknown;
  capture(lines.mid(0, 2) + QList<CaptionLine>{lines[2]});
  const QString file = meetingsFile(u8("未分类/2025-03-01 0905 会议记录.md"));
  // No project was set, hence the folder 未分类; 0905 is the time of the first line, not that of the
  // stop.
  ASSERT_EQ(s.savedRecordUrl(), std::optional(file));
  const QString text =
      QString::fromUtf8(readFile(u8("meetings/未分类/2025-03-01 0905 会议记录.md")));
  // The date handed in is invalid, so the 0905 in the heading asserted below can have come from
  // nothing but the lines.
  EXPECT_EQ(text, meetingRecordText(s.recordedLines(), QDateTime()));
  EXPECT_TRUE(text.startsWith(u8("# 会议记录 2025-03-01 0905\n\n")));
  EXPECT_TRUE(
      text.contains(u8("  【对方】本日はよろしくお願いします\n          → 今天请多关照\n")));
  EXPECT_TRUE(text.contains(u8("  【我】よろしくお願いします\n")));
  // After the two spaces that follow the time comes the text itself: an unknown speaker gets no 【】
  // label.
  EXPECT_TRUE(text.endsWith(u8("  では始めましょう\n")));
}

// A failed translation leaves its notice on screen only: the record, and the minutes request
// made from it, keep the line without a translation until a real one arrives.
TEST_F(ReplyAssistRecordsTest, AFailedTranslationIsNeverRecordedAsOne) {
  ReplyAssistStore& s = openMeeting();
  const QString notice = u8("Can't read the account saved on this computer.");
  QList<CaptionLine> lines = threeLines();
  // The notice and the "Translating..." text sit in the same field as a real translation. The
  // state beside it is what keeps them out of the record; the third line leaves its state alone
  // and its text does count.
  lines[0].translatedText = notice;
  lines[0].translationState = CaptionLine::TranslationState::notice;
  lines[1].translatedText = u8("Translating...");
  lines[1].translationState = CaptionLine::TranslationState::pending;
  lines[2].translatedText = u8("那就开始吧");
  session.setRunning(true);
  scheduler.runPending();
  session.setLines(lines);
  scheduler.runPending();
  // Checked before the stop, so the filtering is shown to happen as lines are taken in and not
  // just when the file is written.
  ASSERT_EQ(s.recordedLines().size(), 3);
  EXPECT_EQ(s.recordedLines()[0].translation, QString());
  EXPECT_EQ(s.recordedLines()[1].translation, QString());
  EXPECT_EQ(s.recordedLines()[2].translation, u8("那就开始吧"));
  // The second line's translation arrives before the stop.
  lines[1].translatedText = u8("请多关照");
  lines[1].translationState = CaptionLine::TranslationState::translated;
  session.setLines(lines);
  session.setRunning(false);
  scheduler.runPending();
  const QString text =
      QString::fromUtf8(readFile(u8("meetings/未分类/2025-03-01 0905 会议记录.md")));
  EXPECT_FALSE(text.contains(notice)) << text.toStdString();
  EXPECT_FALSE(text.contains(u8("Translating"))) << text.toStdString();
  // The line break straight after the Japanese text shows that the line itself was kept while its
  // translation was left out.
  EXPECT_TRUE(text.contains(u8("  【对方】本日はよろしくお願いします\n")));
  EXPECT_FALSE(text.contains(u8("本日はよろしくお願いします\n          →")));
  EXPECT_TRUE(text.contains(u8("【我】よろしくお願いします\n          → 请多关照\n")));
  for (const MeetingRequest& request : meetingRequests) {
    EXPECT_FALSE(request.user.contains(notice)) << "no AI request carries the notice";
  }
}

// A kill during the meeting keeps the record up to the last checkpoint; the stop completes the
// same file.
TEST_F(ReplyAssistRecordsTest, CheckpointsWriteTheRecordWhileTheCaptureRuns) {
  ReplyAssistStore& s = openMeeting();
  const QString file = meetingsFile(u8("未分类/2025-03-01 0905 会议记录.md"));
  session.setRunning(true);
  scheduler.runPending();
  const QList<CaptionLine> lines = threeLines();
  session.setLines(lines.mid(0, 1));
  // Stops one millisecond short of the interval, where no file may exist yet; the further
  // millisecond below has to produce it. This pins the boundary from both sides.
  scheduler.advance(ReplyAssistStore::kRecordCheckpointInterval - std::chrono::milliseconds(1));
  EXPECT_FALSE(QFile::exists(file));
  scheduler.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(QString::fromUtf8(readFile(u8("meetings/未分类/2025-03-01 0905 会议记录.md"))),
            meetingRecordText(s.recordedLines(), QDateTime()));
  EXPECT_TRUE(meetingRequests.isEmpty()) << "no minutes before the end";

  session.setLines(lines);
  scheduler.advance(ReplyAssistStore::kRecordCheckpointInterval);
  const QString text =
      QString::fromUtf8(readFile(u8("meetings/未分类/2025-03-01 0905 会议记录.md")));
  EXPECT_TRUE(text.endsWith(u8("  【对方】では始めましょう\n"))) << text.toStdString();
  // The second checkpoint has written the longer text over the first file. Had it treated its own
  // file as a foreign one, a second, numbered file would be here.
  EXPECT_EQ(QDir(meetingsFile(u8("未分类"))).entryList(QDir::Files).size(), 1);

  session.setRunning(false);
  scheduler.runPending();
  EXPECT_EQ(s.savedRecordUrl(), std::optional(file));
  EXPECT_EQ(QDir(meetingsFile(u8("未分类"))).entryList(QDir::Files).size(), 2)
      << "the record, completed, and its minutes";
  // The count is taken after the minutes are through, so a later increase could come from nothing
  // but work that outlived the stop.
  const qsizetype written = meetingRequests.size();
  scheduler.advance(std::chrono::minutes(5));
  EXPECT_EQ(meetingRequests.size(), written) << "no checkpoint after the stop";
}

// The thresholds are 0, 2 and 3 lines: an empty capture leaves no file, two lines give a record
// without minutes, and three give both.
TEST_F(ReplyAssistRecordsTest, LineCountDecidesRecordAndMinutes) {
  struct Case {
    int lines;
    bool recordFile;
    bool minutes;
  };
  for (const Case& c : {Case{0, false, false}, Case{2, true, false}, Case{3, true, true}}) {
    meetingRequests.clear();
    // The rounds share one session and one folder. Since capture() appends, lines left from the
    // round before would push the count over the threshold, and an old file would answer the
    // existence check.
    session.setLines({});
    QDir(meetingsFile(QString())).removeRecursively();
    ReplyAssistStore& s = openMeeting();
    capture(threeLines().mid(0, c.lines));
    EXPECT_EQ(QFile::exists(meetingsFile(u8("未分类/2025-03-01 0905 会议记录.md"))), c.recordFile)
        << c.lines;
    // With no project chosen the minutes are asked for as for a client meeting, so that kind's
    // prompt is the one to look for.
    EXPECT_EQ(requestsWith(ReplyAssistStore::minutesSystemPrompt(MeetingKind::client)).size(),
              c.minutes ? 1 : 0)
        << c.lines;
    EXPECT_EQ(s.minutesPhase(), c.minutes ? ReplyPhase::ready() : ReplyPhase::idle()) << c.lines;
  }
}

TEST_F(ReplyAssistRecordsTest, BriefingModeWritesNoRecord) {
  // Differs from the disabled capture in one answer, which is enough to switch the store to the
  // briefing behaviour.
  class On : public DisabledBriefingCapture {
   public:
    bool isEnabled() const override { return true; }
  } fake;
  // Set before openMeeting(), so the store that is opened there works with the enabled briefing
  // from its start.
  briefing = &fake;
  openMeeting();
  capture(threeLines());
  // Not even the meetings folder is created, though the three lines would otherwise be enough for
  // a record and minutes.
  EXPECT_FALSE(QDir(meetingsFile(QString())).exists());
  EXPECT_TRUE(meetingRequests.isEmpty());
}

// Two interviews on a meetings folder that never took a file: each is a record of its own, held
// apart, its minutes made of its own lines, and each written to a file of its own once the folder
// takes files.
TEST_F(ReplyAssistRecordsTest, TwoCapturesOnAFolderThatNeverTookAFileStayTwoRecords) {
  const test::UiLanguage chinese("zh-Hans");
  // A plain file at the folder's path makes it impossible to create the folder, whatever rights
  // the tests run with.
  writeFile(u8("meetings"), "a file where the folder belongs");
  ReplyAssistStore& s = openMeeting();
  QSignalSpy changed(&s, &ReplyAssistStore::heldMeetingRecordsChanged);
  capture(threeLines());
  EXPECT_FALSE(s.savedRecordUrl().has_value());
  EXPECT_TRUE(
      s.meetingRecordSaveFailure().value_or(QString()).startsWith(u8("会议记录保存失败：")));
  ASSERT_EQ(s.heldMeetingRecords().size(), 1);
  EXPECT_GE(changed.size(), 1);

  // The session starts the next capture with no lines, as a new session does.
  session.setLines({});
  // Another time gives this record a file name of its own, and no text is shared with the first
  // capture, so a mix-up would show in the checks below.
  capture({timed(u8("二回目の面接です"), at(10, 30)), timed(u8("はい"), at(10, 30, 4), Speaker::me),
           timed(u8("お願いします"), at(10, 30, 9))});
  EXPECT_EQ(s.recordedLines().size(), 3) << "the second capture's lines alone";
  // A copy, because the store's own list is empty after the save below and the written files are
  // still compared with these texts.
  const auto held = s.heldMeetingRecords();
  ASSERT_EQ(held.size(), 2);
  EXPECT_NE(held[0].id, held[1].id);
  EXPECT_EQ(held[0].fileName, u8("2025-03-01 0905 会议记录.md"));
  EXPECT_EQ(held[1].fileName, u8("2025-03-01 1030 会议记录.md"));
  EXPECT_TRUE(held[0].text.contains(u8("本日はよろしくお願いします")));
  EXPECT_FALSE(held[0].text.contains(u8("二回目の面接です")));
  EXPECT_TRUE(held[1].text.contains(u8("二回目の面接です")));
  EXPECT_FALSE(held[1].text.contains(u8("本日はよろしくお願いします")));
  // The second stop's minutes are asked about the second interview only.
  QList<MeetingRequest> minutes;
  // The to-do requests land in the same list; the transcript heading singles out the requests for
  // minutes.
  for (const MeetingRequest& request : meetingRequests) {
    if (request.user.contains(u8("# 本次会议逐字记录"))) minutes.append(request);
  }
  // Both captures got their minutes although neither record could be saved.
  ASSERT_EQ(minutes.size(), 2);
  EXPECT_TRUE(minutes[1].user.contains(u8("二回目の面接です")));
  EXPECT_FALSE(minutes[1].user.contains(u8("本日はよろしくお願いします")))
      << minutes[1].user.toStdString();

  ASSERT_TRUE(QFile::remove(path(u8("meetings"))));
  // One save with the obstacle gone must write both held records, not just the latest, each under
  // the name it was held with.
  s.saveMeetingRecord();
  EXPECT_TRUE(s.heldMeetingRecords().isEmpty());
  EXPECT_EQ(QString::fromUtf8(readFile(u8("meetings/未分类/2025-03-01 0905 会议记录.md"))),
            held[0].text);
  EXPECT_EQ(QString::fromUtf8(readFile(u8("meetings/未分类/2025-03-01 1030 会议记录.md"))),
            held[1].text);
}

TEST_F(ReplyAssistRecordsTest,
       AnEarlierRecordOfTheSameMinuteIsKeptAndTheSameRecordRewritesItsFile) {
  // The earlier file has the very name the new record would take, since both carry the stamp 0905.
  writeFile(u8("meetings/未分类/2025-03-01 0905 会议记录.md"), "earlier record");
  ReplyAssistStore& s = openMeeting();
  capture(threeLines());
  EXPECT_EQ(readFile(u8("meetings/未分类/2025-03-01 0905 会议记录.md")), "earlier record");
  EXPECT_EQ(s.savedRecordUrl(),
            std::optional(meetingsFile(u8("未分类/2025-03-01 0905 会议记录 2.md"))));
  // The minutes name without a number was free, yet the 2 is used, so that a record and its
  // minutes can be matched by name.
  EXPECT_EQ(QString::fromUtf8(readFile(u8("meetings/未分类/2025-03-01 0905 会议纪要 2.md"))),
            *minutesReply)
      << "the minutes follow the record's name";
  // Saving again has to recognise file 2 as this record's own. Looking for a free name once more
  // would leave a copy numbered 3.
  s.saveMeetingRecord();
  EXPECT_EQ(s.savedRecordUrl(),
            std::optional(meetingsFile(u8("未分类/2025-03-01 0905 会议记录 2.md"))));
  EXPECT_FALSE(QFile::exists(meetingsFile(u8("未分类/2025-03-01 0905 会议记录 3.md"))));
}

// A record written once and then refused (the disk became full or read-only) is held, its
// failure said once while the capture runs, kept through the next capture's reset, and written
// to its own file when the folder takes files again.
TEST_F(ReplyAssistRecordsTest, ARecordTheFolderRefusesIsHeldSaidOnceAndWrittenLater) {
  // The failure text is compared with its English wording, so the interface language is fixed
  // first.
  const test::UiLanguage english("en-US");
  ReplyAssistStore& s = openMeeting();
  QSignalSpy said(&s, &ReplyAssistStore::meetingRecordSaveFailed);
  const QString first = u8("meetings/未分类/2025-03-01 0905 会议记录.md");
  session.setRunning(true);
  scheduler.runPending();
  const QList<CaptionLine> lines = threeLines();
  session.setLines(lines.mid(0, 1));
  scheduler.advance(ReplyAssistStore::kRecordCheckpointInterval);
  ASSERT_TRUE(QFile::exists(path(first)));
  EXPECT_TRUE(s.heldMeetingRecords().isEmpty());

  // Replacing the folder by a file makes the next write fail although the first one succeeded, as
  // a disk that stops taking files would.
  ASSERT_TRUE(QDir(meetingsFile(u8("未分类"))).removeRecursively());
  writeFile(u8("meetings/未分类"), "a file where the folder belongs");
  session.setLines(lines);
  scheduler.advance(ReplyAssistStore::kRecordCheckpointInterval);
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(
      said[0][0].toString().startsWith(QStringLiteral("Couldn't save the meeting record: ")))
      << said[0][0].toString().toStdString();
  EXPECT_EQ(s.meetingRecordSaveFailure(), std::optional(said[0][0].toString()));
  // Three more checkpoints pass with the folder still blocked; the signal count staying at 1 shows
  // that repeated failures of one record are not announced again.
  scheduler.advance(3 * ReplyAssistStore::kRecordCheckpointInterval);
  EXPECT_EQ(said.size(), 1) << "not again every 30 s";
  const auto held = s.heldMeetingRecords();
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0].fileName, u8("2025-03-01 0905 会议记录.md"));
  // The third line arrived after the last successful write, so the held text is the newer,
  // complete one and not the copy that had reached the disk.
  EXPECT_TRUE(held[0].text.endsWith(u8("  【对方】では始めましょう\n")))
      << held[0].text.toStdString();

  session.setRunning(false);
  scheduler.runPending();
  // This is the reset the held record must survive: the next capture starts without lines and
  // clears the current recording.
  session.setLines({});
  session.setRunning(true);
  scheduler.runPending();
  EXPECT_TRUE(s.recordedLines().isEmpty()) << "the next capture starts afresh";
  ASSERT_EQ(s.heldMeetingRecords().size(), 1) << "the refused record stays held";
  EXPECT_EQ(s.heldMeetingRecords()[0], held[0]);

  ASSERT_TRUE(QFile::remove(meetingsFile(u8("未分类"))));
  session.setLines({timed(u8("続きです"), at(10, 30))});
  // No explicit save is made here. The new capture's own checkpoint also writes the held record,
  // which empties the list and clears the failure.
  scheduler.advance(ReplyAssistStore::kRecordCheckpointInterval);
  EXPECT_TRUE(s.heldMeetingRecords().isEmpty());
  EXPECT_EQ(s.meetingRecordSaveFailure(), std::nullopt);
  EXPECT_EQ(QString::fromUtf8(readFile(first)), held[0].text);
  EXPECT_TRUE(QFile::exists(meetingsFile(u8("未分类/2025-03-01 1030 会议记录.md"))));
}

TEST_F(ReplyAssistRecordsTest, TheProjectIsFixedAtTheFreshStart) {
  const MeetingProject project{u8("P社案件"), MeetingKind::client};
  ReplyAssistStore& s = openMeeting(project);
  session.setRunning(true);
  scheduler.runPending();
  // The choice changes after the start has been drained but before the first line, so a store that
  // looked up the project on the first line or at the stop would file this under 未分类.
  s.setCurrentProject(std::nullopt);
  session.setLines(threeLines().mid(0, 1));
  session.setRunning(false);
  scheduler.runPending();
  EXPECT_TRUE(QFile::exists(meetingsFile(u8("P社案件/2025-03-01 0905 会议记录.md"))));
}

TEST_F(ReplyAssistRecordsTest, StoppingAnInterviewWithoutAStreamingRewriteKeepsTheCard) {
  ReplyAssistStore& s = openFollowing();
  say(timed(u8("志望動機を教えてください。"), at(9, 5)));
  ASSERT_TRUE(s.interviewHit().has_value());
  const ReplyPhase before = s.rewritePhase();
  // Guards the premise: a rewrite still streaming at the stop would be a different case.
  ASSERT_FALSE(before.isThinking());
  session.setRunning(false);
  scheduler.runPending();
  EXPECT_TRUE(s.interviewHit().has_value()) << "the stop leaves all clearing to the next start";
  EXPECT_EQ(s.rewritePhase(), before);
  // One line is enough for a record, and an interview gets one just as a meeting does.
  EXPECT_TRUE(s.savedRecordUrl().has_value());
}

TEST_F(ReplyAssistRecordsTest, StoppingAnInterviewStopsTheQueuedQuestionFromReplacingTheCard) {
  ReplyAssistStore& s = openFollowing();
  say(timed(u8("志望動機を教えてください。"), at(9, 5)));
  advance(2);
  say(timed(u8("あなたの弱みは何ですか？"), at(9, 6)));
  advance(2);
  // The second question came while the first card was showing, so it waits; without this the long
  // advance below would prove nothing.
  ASSERT_TRUE(s.queuedQuestion().has_value());
  session.setRunning(false);
  scheduler.runPending();
  // Time passes well beyond the pauses used above, giving a timer that had survived the stop the
  // chance to bring up the queued question.
  advance(60);
  EXPECT_EQ(s.interviewHit()->entry.question, u8("志望動機を教えてください"));
  EXPECT_TRUE(s.queuedQuestion().has_value()) << "kept, only no longer shown on its own";
}

// --- minutes ---

TEST_F(ReplyAssistRecordsTest, MinutesMessageKeepsTheTranscriptsLastSixtyThousandCharacters) {
  // 70,000 characters in total: the 10,000 a's are exactly the part over the limit, so a cut at
  // the wrong end or off by one leaves an a in the result or drops a b.
  const QString transcript = QString(10000, QLatin1Char('a')) + QString(60000, QLatin1Char('b'));
  const QString message =
      ReplyAssistStore::minutesMessage(u8("背景"), QString(), QString(), transcript);
  // The archive and the reference material were passed as empty strings; their headings stay and
  // （无） stands below them.
  EXPECT_EQ(message, u8("# 背景资料\n背景\n\n# 项目档案（之前的会议）\n（无）\n\n# 参考资料\n（无）"
                        "\n\n# 本次会议逐字记录\n") +
                         QString(60000, QLatin1Char('b')));
}

TEST_F(ReplyAssistRecordsTest,
       MinutesBackgroundIsTheJobContextForInterviewsAndTheReplyContextElse) {
  writeFile(u8("job-context.md"), "JOB CONTEXT");
  writeFile(u8("reply-context.md"), "REPLY CONTEXT");
  writeFile(u8("meetings/P/项目档案.md"), "OLD ARCHIVE");
  // The static request reads its background from the support folder and the old archive from the
  // project's folder, so both roots are handed in and no store is needed.
  const ReplyAssistStore::MeetingSources sources{.supportRoot = path(),
                                                 .meetingsFolder = meetingsFile(QString())};
  struct Case {
    MeetingKind kind;
    const char* background;
  };
  for (const Case& c :
       {Case{MeetingKind::interview, "JOB CONTEXT"}, Case{MeetingKind::seminar, "JOB CONTEXT"},
        Case{MeetingKind::client, "REPLY CONTEXT"},
        Case{MeetingKind::internship, "REPLY CONTEXT"}}) {
    QString system, user;
    double timeout = 0;
    // The lambda stands in for the AI call: it notes the three arguments it gets and answers at
    // once, so the values can be checked as soon as requestMinutes returns.
    const auto result = ReplyAssistStore::requestMinutes(
        [&](const QString& s, const QString& u, double t) -> std::expected<QString, QString> {
          system = s;
          user = u;
          timeout = t;
          return u8("纪要");
        },
        u8("逐字"), c.kind, u8("P"), sources);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, u8("纪要"));
    EXPECT_EQ(system, ReplyAssistStore::minutesSystemPrompt(c.kind));
    EXPECT_EQ(timeout, 150);
    EXPECT_TRUE(user.startsWith(u8("# 背景资料\n") + QString::fromUtf8(c.background)))
        << toRaw(c.kind).toStdString();
    EXPECT_TRUE(user.contains(u8("# 项目档案（之前的会议）\nOLD ARCHIVE\n\n")));
    EXPECT_TRUE(user.endsWith(u8("# 本次会议逐字记录\n逐字")));
  }
}

TEST_F(ReplyAssistRecordsTest, MinutesPromptNamesTheKindAndItsSections) {
  const QString prompt = ReplyAssistStore::minutesSystemPrompt(MeetingKind::interview);
  EXPECT_TRUE(prompt.startsWith(u8(
      "你是 用户 的会议记录员。这是一场「面试」。根据会议逐字记录（日语原文 + 机器翻译，可能有识别"
      "错误）写一份中文会议纪要，用 Markdown，按以下结构：\n## 面试概要（公司、阶段、面试官）\n")));
  EXPECT_TRUE(
      prompt.endsWith(u8("## 下一步与待办（谁 / 做什么 / "
                         "期限）\n只写记录里出现过的内容，听不清或不确定的标注「（待确认"
                         "）」，不要编造。项目档案只用来理解之前的经过，不要把旧内容写成本次发生的"
                         "事。\n邮件署名和 用户 的"
                         "名字只用背景资料「署名」里的写法，不要自己把名字转写成汉字或片假名。")));
  // Counting a line break followed by "## " finds the section headings; the first one is included
  // because a line of introduction comes before it.
  EXPECT_EQ(ReplyAssistStore::minutesSystemPrompt(MeetingKind::seminar).count(u8("\n## ")), 8);
  EXPECT_EQ(ReplyAssistStore::minutesSystemPrompt(MeetingKind::client).count(u8("\n## ")), 6);
  EXPECT_EQ(ReplyAssistStore::minutesSystemPrompt(MeetingKind::internship).count(u8("\n## ")), 4);
}

TEST_F(ReplyAssistRecordsTest, MinutesFailureShowsTheDescriptionAndStartsNothingElse) {
  minutesReply = std::unexpected(u8("网络断了"));
  ReplyAssistStore& s = openMeeting();
  capture(threeLines());
  EXPECT_EQ(s.minutesPhase(), ReplyPhase::failed(u8("网络断了")));
  EXPECT_EQ(s.todoPhase(), ReplyPhase::idle());
  // The to-dos are drawn from the minutes, so without minutes there is nothing to ask about and
  // the failed request stays the single one.
  EXPECT_EQ(meetingRequests.size(), 1);
}

TEST_F(ReplyAssistRecordsTest, MinutesThenTodosWithOwnTodosTicked) {
  // Prose and a code fence surround the array, and both must be skipped. The first owner decodes
  // to a space, 我 and a line break; it is still expected to be ticked, so surrounding whitespace
  // must not count.
  todoReply =
      u8("好的：\n```json\n[{\"title\":\"寄资料\",\"owner\":\" 我\\n\",\"due\":\"未定\"},"
         "{\"title\":\"报价\",\"owner\":\"对方\",\"due\":\"2025-03-08\"},"
         "{\"title\":\"确认\",\"owner\":\"用户\",\"due\":\"未定\"}]\n```\n以上。");
  ReplyAssistStore& s = openMeeting();
  capture(threeLines());
  EXPECT_EQ(s.minutes(), *minutesReply);
  EXPECT_EQ(s.minutesPhase(), ReplyPhase::ready());
  EXPECT_EQ(QString::fromUtf8(readFile(u8("meetings/未分类/2025-03-01 0905 会议纪要.md"))),
            *minutesReply);
  const auto todoRequests = requestsWith(ReplyAssistStore::todoPrompt());
  ASSERT_EQ(todoRequests.size(), 1);
  // The to-dos are asked for with the finished minutes as the message, not with the transcript.
  EXPECT_EQ(todoRequests[0].user, *minutesReply);
  EXPECT_EQ(todoRequests[0].timeout, 60);
  ASSERT_EQ(s.todos().size(), 3);
  EXPECT_TRUE(s.todos()[0].isSelected);
  EXPECT_FALSE(s.todos()[1].isSelected);
  EXPECT_FALSE(s.todos()[2].isSelected);
  EXPECT_EQ(s.todoPhase(), ReplyPhase::ready());
  EXPECT_EQ(s.dossierPhase(), ReplyPhase::idle()) << "no project, no archive";
  EXPECT_TRUE(requestsWith(ReplyAssistStore::archivePrompt()).isEmpty());
}

TEST_F(ReplyAssistRecordsTest, ParseTodosTable) {
  struct Case {
    const char* reply;
    int count;  // -1: unreadable
  };
  // Text around the array is accepted and an unknown key is ignored. A reply without an array, a
  // cut-off one, brackets in the wrong order, a missing due, a title that is a number and an
  // element that is no object each make the reply unreadable; "[]" is a valid answer with a count
  // of 0.
  const Case cases[] = {
      {"[]", 0},
      {"```json\n[{\"title\":\"a\",\"owner\":\"我\",\"due\":\"未定\"}]\n```", 1},
      {"这是待办：[{\"title\":\"a\",\"owner\":\"本人\",\"due\":\"x\",\"extra\":1}] 完", 1},
      {"没有待办", -1},
      {"[{\"title\":\"a\"", -1},
      {"] then [", -1},
      {"[{\"title\":\"a\",\"owner\":\"我\"}]", -1},
      {"[{\"title\":1,\"owner\":\"我\",\"due\":\"x\"}]", -1},
      {"[1]", -1},
  };
  for (const Case& c : cases) {
    const QString reply = u8(c.reply);
    const auto todos = ReplyAssistStore::parseTodos(reply);
    if (c.count < 0) {
      ASSERT_FALSE(todos.has_value()) << c.reply;
      // The error carries the whole reply, not just the part that failed to parse.
      EXPECT_EQ(todos.error(), LegacyAssistResponse::CLIError::unreadable(reply));
    } else {
      ASSERT_TRUE(todos.has_value()) << c.reply;
      EXPECT_EQ(todos->size(), c.count);
    }
  }
  // 301 characters, to check that a long reply too is handed to the error uncut; whatever its
  // description does with the length is then the same on both sides.
  const QString longReply = u8("无") + QString(300, QLatin1Char('x'));
  EXPECT_EQ(ReplyAssistStore::parseTodos(longReply).error().localizedDescription(),
            LegacyAssistResponse::CLIError::unreadable(longReply).localizedDescription());
}

TEST_F(ReplyAssistRecordsTest, AnUnreadableTodoReplyFailsTheTodosOnly) {
  todoReply = u8("没有找到待办");
  ReplyAssistStore& s = openMeeting();
  capture(threeLines());
  EXPECT_EQ(s.todoPhase(),
            ReplyPhase::failed(
                LegacyAssistResponse::CLIError::unreadable(*todoReply).localizedDescription()));
  // The minutes were complete before the to-dos were asked for, so their phase stays ready.
  EXPECT_EQ(s.minutesPhase(), ReplyPhase::ready());
}

TEST_F(ReplyAssistRecordsTest, TodoPromptIsItsThreeLines) {
  // Index 1 is the second line of the prompt, the JSON shape. Its keys title, owner and due are
  // the ones parseTodos() insists on, so the two must change together.
  EXPECT_EQ(ReplyAssistStore::todoPrompt().split(QLatin1Char('\n'))[1],
            u8("[{\"title\":\"一句话写清楚要做的事，动词开头\",\"owner\":\"用户 或 对方 或 未定\","
               "\"due\":\"YYYY-MM-DD 或原文里的说法，没有就写 未定\"}]"));
}

// --- the project archive ---

TEST_F(ReplyAssistRecordsTest, FirstMeetingOfAProjectWritesItsArchiveAndReloads) {
  writeProject(u8("P"), "客户沟通");
  ReplyAssistStore& s = openMeeting(MeetingProject{u8("P"), MeetingKind::client});
  // The spy is attached after openMeeting() has run the first load, so that load is not counted
  // and the signals seen belong to the reload.
  QSignalSpy reloads(&s, &ReplyAssistStore::dataLoadStateChanged);
  capture(threeLines());
  const auto archive = requestsWith(ReplyAssistStore::archivePrompt());
  ASSERT_EQ(archive.size(), 1);
  EXPECT_EQ(archive[0].timeout, 120);
  // The meeting date is printed in a form that depends on the locale. The check therefore stops at
  // the opening bracket before it, and the next one resumes at the closing bracket.
  EXPECT_TRUE(archive[0].user.startsWith(
      u8("# 项目\nP（客户沟通）\n\n# 旧档案\n（第一次会议，还没有档案）\n\n# 本次会议（")));
  EXPECT_TRUE(archive[0].user.endsWith(u8("）纪要\n") + *minutesReply));
  EXPECT_EQ(QString::fromUtf8(readFile(u8("meetings/P/项目档案.md"))), *archiveReply);
  EXPECT_EQ(s.dossierPhase(), ReplyPhase::ready());
  EXPECT_GE(reloads.count(), 2) << "loading, then ready again";
  EXPECT_EQ(s.dataLoadState(), DataLoadState::ready());
  EXPECT_TRUE(QFile::exists(meetingsFile(u8("P/2025-03-01 0905 会议记录.md"))));
}

TEST_F(ReplyAssistRecordsTest, ArchiveMessageCarriesTheOldArchiveAndTheMeetingDate) {
  // The locale is passed in, so the expected date does not depend on the machine's settings; it is
  // built from the same short date and time formats, joined by a space.
  const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
  const QDateTime date = at(9, 5);
  EXPECT_EQ(ReplyAssistStore::archiveMessage(u8("P"), MeetingKind::seminar, date, u8("旧"),
                                             u8("新纪要"), locale),
            u8("# 项目\nP（说明会）\n\n# 旧档案\n旧\n\n# 本次会议（") +
                locale.toString(date, locale.dateFormat(QLocale::ShortFormat) + u8(" ") +
                                          locale.timeFormat(QLocale::ShortFormat)) +
                u8("）纪要\n新纪要"));
}

// In the first case the reply would be usable and the old file is the obstacle; in the other two
// the old file is readable and the reply is the obstacle. The outcome must be the same: old bytes
// untouched and a failure shown.
TEST_F(ReplyAssistRecordsTest, AnArchiveIsNeverReplacedWhenUnreadableOrByAnEmptyReply) {
  const test::UiLanguage chinese("zh-Hans");
  struct Case {
    const char* name;
    bool unreadable;
    std::expected<QString, QString> reply;
  };
  const Case cases[] = {
      {"unreadable old archive", true, u8("# 新")},
      {"empty reply", false, u8("  \n")},
      {"failed request", false, std::unexpected(u8("超时"))},
  };
  for (const Case& c : cases) {
    QDir(meetingsFile(QString())).removeRecursively();
    session.setLines({});
    writeProject(u8("P"), "客户沟通");
    if (c.unreadable) {
      // The byte 0xff cannot occur in UTF-8, so this file exists but does not decode. Treating it
      // like a missing archive would overwrite it.
      writeFile(u8("meetings/P/项目档案.md"), QByteArray("\xff\xfe old", 7));
    } else {
      writeFile(u8("meetings/P/项目档案.md"), "OLD");
    }
    // Compared as raw bytes, because the first case's content has no valid text form.
    const QByteArray before = readFile(u8("meetings/P/项目档案.md"));
    archiveReply = c.reply;
    ReplyAssistStore& s = openMeeting(MeetingProject{u8("P"), MeetingKind::client});
    capture(threeLines());
    EXPECT_EQ(readFile(u8("meetings/P/项目档案.md")), before) << c.name;
    EXPECT_TRUE(s.dossierPhase().message().startsWith(u8("项目档案更新失败："))) << c.name;
    EXPECT_EQ(s.minutesPhase(), ReplyPhase::ready()) << c.name;
  }
}

TEST_F(ReplyAssistRecordsTest, LateTodosAndArchiveOfTheLastMeetingLeaveTheNewRecordAlone) {
  // The AI work gets a scheduler of its own, so it waits until the test runs it and the main
  // scheduler can be driven from inside a request.
  ManualScheduler aiScheduler;
  BackgroundPool aiPool{aiScheduler};
  meetingPool = &aiPool;
  writeProject(u8("P"), "客户沟通");
  todoReply = u8("[{\"title\":\"寄资料\",\"owner\":\"我\",\"due\":\"未定\"}]");
  bool restarted = false;
  meetingReply = [&](const MeetingRequest& request) -> std::expected<QString, QString> {
    if (request.system == ReplyAssistStore::minutesSystemPrompt(MeetingKind::client)) {
      return minutesReply;
    }
    // The minutes have been answered by now, so the restart falls between them and the follow-up
    // results. The flag keeps the second follow-up request from starting the capture again.
    if (!restarted) {  // the next capture starts while the to-dos and the archive are asked for
      restarted = true;
      session.setLines({});
      session.setRunning(true);
      scheduler.runPending();
    }
    return request.system == ReplyAssistStore::todoPrompt() ? todoReply : archiveReply;
  };
  ReplyAssistStore& s = openMeeting(MeetingProject{u8("P"), MeetingKind::client});
  capture(threeLines());
  // Runs the requests that capture() left waiting on the separate pool, restart included; the main
  // scheduler is then drained for whatever they passed back.
  aiScheduler.runPending();
  scheduler.runPending();
  ASSERT_TRUE(restarted);
  EXPECT_TRUE(s.isCapturing());
  // The reply held one to-do, so an empty list means it was dropped because its meeting is no
  // longer the current one.
  EXPECT_TRUE(s.todos().isEmpty());
  EXPECT_EQ(s.todoPhase(), ReplyPhase::idle());
  EXPECT_EQ(s.dossierPhase(), ReplyPhase::idle());
  EXPECT_EQ(QString::fromUtf8(readFile(u8("meetings/P/项目档案.md"))), *archiveReply)
      << "the finished meeting's archive is still written";
  EXPECT_EQ(s.dataLoadState(), DataLoadState::ready());
  // The pool and its scheduler are locals of this test while the store is a fixture member, so the
  // store has to go first or it would outlive the pool it was given.
  store.reset();
}

TEST_F(ReplyAssistRecordsTest, TheNextCaptureResetsASavedRecord) {
  ReplyAssistStore& s = openMeeting();
  capture(threeLines());
  // Makes sure there is a finished state to reset; the checks below would also hold for a store
  // that had done nothing.
  ASSERT_EQ(s.minutesPhase(), ReplyPhase::ready());
  session.setLines({});
  session.setRunning(true);
  scheduler.runPending();
  EXPECT_TRUE(s.recordedLines().isEmpty());
  EXPECT_FALSE(s.savedRecordUrl().has_value());
  EXPECT_TRUE(s.minutes().isEmpty());
  EXPECT_EQ(s.minutesPhase(), ReplyPhase::idle());
  EXPECT_EQ(s.todoPhase(), ReplyPhase::idle());
}

// --- the debrief ---

class ReplyAssistDebriefTest : public ReplyAssistRecordsTest {
 protected:
  // Replaces the debrief call with one that logs its input and answers from the queue, or with 总结
  // when the queue is empty.
  ReplyAssistStore& openDebrief() {
    ReplyAssistStore& s = openMeeting();
    s.setDebriefCall(
        [this](const InterviewDebriefInput& input) -> std::expected<InterviewDebrief, QString> {
          debriefInputs.append(input);
          // Replies are used in the order they were queued, one per call, so a test with several
          // debriefs can tell from the summary which call a result came from.
          if (!debriefReplies.isEmpty()) return debriefReplies.takeFirst();
          return debrief(u8("总结"));
        });
    return s;
  }

  static InterviewDebrief debrief(const QString& summary, int drafts = 0) {
    InterviewDebrief result;
    result.company = u8("A社");
    result.generatedAt = at(11, 0).toUTC();
    result.summary = summary;
    for (int i = 0; i < drafts; ++i) {
      MissingBankDraft draft;
      // Drafts are ticked by id, so each one needs an id of its own. Titles count from 0: two
      // drafts are 问题0 and 问题1.
      draft.id = QUuid::createUuid();
      draft.title = u8("问题") + QString::number(i);
      result.missingDrafts.append(draft);
    }
    return result;
  }

  QList<InterviewDebriefInput> debriefInputs;
  QList<std::expected<InterviewDebrief, QString>> debriefReplies;
};

TEST_F(ReplyAssistDebriefTest, RecordedLinesServeWhenThereAreNoInterviewLines) {
  ReplyAssistStore& s = openDebrief();
  capture(threeLines());
  EXPECT_TRUE(s.interviewSessionLines().isEmpty());
  EXPECT_EQ(s.debriefSourceLines(), s.recordedLines());
  s.generateDebrief(path(u8("reports")));
  // The phase changes within the call itself, before the scheduler has run the request, so a
  // waiting state can be shown at once.
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::thinking());
  scheduler.runPending();
  ASSERT_EQ(debriefInputs.size(), 1);
  EXPECT_EQ(debriefInputs[0].transcript, recordedTranscript(s.recordedLines()));
  EXPECT_EQ(debriefInputs[0].context, loadJobContext(supportRoot()));
  EXPECT_TRUE(debriefInputs[0].profile.has_value());
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::ready());
  EXPECT_EQ(s.interviewDebrief()->summary, u8("总结"));
  ASSERT_TRUE(s.savedDebriefUrl().has_value());
  EXPECT_TRUE(QFile::exists(*s.savedDebriefUrl()));
  EXPECT_FALSE(s.debriefSaveError().has_value());
}

TEST_F(ReplyAssistDebriefTest, InterviewLinesAreTheSourceWhenThereAreAny) {
  ReplyAssistStore& s = openFollowing();
  s.setDebriefCall(
      [this](const InterviewDebriefInput& input) -> std::expected<InterviewDebrief, QString> {
        debriefInputs.append(input);
        return debrief(u8("总结"));
      });
  say(timed(u8("志望動機を教えてください。"), at(9, 5)));
  // From here on lines are recorded but no longer count as interview lines: two lines recorded,
  // one of them from the interview. This makes the two possible sources differ.
  s.setMode(AssistMode::meeting);
  say(timed(u8("会議の話"), at(9, 6)));
  EXPECT_EQ(s.recordedLines().size(), 2);
  EXPECT_EQ(s.debriefSourceLines(), s.interviewSessionLines());
  s.generateDebrief(path(u8("reports")));
  scheduler.runPending();
  ASSERT_EQ(debriefInputs.size(), 1);
  EXPECT_EQ(debriefInputs[0].company, std::optional(u8("A社")));
  EXPECT_EQ(debriefInputs[0].matchedBankQuestions, s.interviewMatchedTitles());
  EXPECT_FALSE(debriefInputs[0].bankQuestionTitles.isEmpty());
  // The meeting line is in the recorded lines, so finding it here would mean that the wrong source
  // was used.
  EXPECT_FALSE(debriefInputs[0].transcript.contains(u8("会議の話")));
}

TEST_F(ReplyAssistDebriefTest, NoLinesAsksNothingAndSaysSoInTheInterfaceLanguage) {
  ReplyAssistStore& s = openDebrief();
  {
    const test::UiLanguage simplified("zh-Hans");
    s.generateDebrief(path(u8("reports")));
    EXPECT_EQ(
        s.debriefPhase(),
        ReplyPhase::failed(u8("还没有记录到本场面试字幕。先开始收音，或结束面试后再生成复盘。")));
  }
  const test::UiLanguage traditional("zh-Hant");
  s.generateDebrief(path(u8("reports")));
  EXPECT_EQ(
      s.debriefPhase(),
      ReplyPhase::failed(u8("還沒有記錄到本場面試字幕。先開始收音，或結束面試後再生成復盤。")));
  // The failure was already visible without this; draining shows that no request had been queued
  // behind it.
  scheduler.runPending();
  EXPECT_TRUE(debriefInputs.isEmpty());
  EXPECT_FALSE(s.interviewDebrief().has_value());
  EXPECT_FALSE(QDir(path(u8("reports"))).exists());
}

TEST_F(ReplyAssistDebriefTest, TwoInARowKeepTheSecond) {
  ReplyAssistStore& s = openDebrief();
  capture(threeLines());
  // The first call takes 第一 and the second 第二, so the summary shown below tells whose result won.
  debriefReplies = {debrief(u8("第一")), debrief(u8("第二"))};
  s.generateDebrief(path(u8("reports")));
  s.generateDebrief(path(u8("reports")));
  scheduler.runPending();
  EXPECT_EQ(debriefInputs.size(), 2) << "the first call still ran to its end";
  EXPECT_EQ(s.interviewDebrief()->summary, u8("第二"));
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::ready());
}

TEST_F(ReplyAssistDebriefTest, AFailedSaveStillShowsTheDebriefWithTheError) {
  const test::UiLanguage chinese("zh-Hans");
  ReplyAssistStore& s = openDebrief();
  capture(threeLines());
  writeFile(u8("reports"), "a file where the folder belongs");
  s.generateDebrief(path(u8("reports")));
  scheduler.runPending();
  // Saving comes after the debrief itself, so a blocked reports folder leaves the phase at ready
  // and is reported through debriefSaveError() instead.
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::ready());
  EXPECT_TRUE(s.interviewDebrief().has_value());
  EXPECT_FALSE(s.savedDebriefUrl().has_value());
  ASSERT_TRUE(s.debriefSaveError().has_value());
  EXPECT_TRUE(s.debriefSaveError()->startsWith(u8("复盘报告自动保存失败：")))
      << s.debriefSaveError()->toStdString();
}

TEST_F(ReplyAssistDebriefTest, AFailedDebriefShowsItsDescriptionAndKeepsTheEarlierOne) {
  ReplyAssistStore& s = openDebrief();
  capture(threeLines());
  s.generateDebrief(path(u8("reports")));
  scheduler.runPending();
  // The first debrief ran on the default answer because the queue was empty; this failure is for
  // the second one.
  debriefReplies.append(std::unexpected(u8("超时")));
  s.generateDebrief(path(u8("reports")));
  scheduler.runPending();
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::failed(u8("超时")));
  EXPECT_EQ(s.interviewDebrief()->summary, u8("总结"));
}

TEST_F(ReplyAssistDebriefTest, CancelWithAndWithoutAnEarlierDebrief) {
  ReplyAssistStore& s = openDebrief();
  capture(threeLines());
  s.generateDebrief(path(u8("reports")));
  // Nothing has been drained yet, so the cancel comes before the result. Without an earlier
  // debrief to return to, the phase falls back to idle.
  s.cancelDebrief();
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::idle());
  scheduler.runPending();
  EXPECT_FALSE(s.interviewDebrief().has_value()) << "the cancelled result is dropped";
  s.generateDebrief(path(u8("reports")));
  scheduler.runPending();
  debriefReplies.append(debrief(u8("第二")));
  s.generateDebrief(path(u8("reports")));
  s.cancelDebrief();
  // This time an earlier debrief exists, so the cancel returns to ready. The queued 第二 must not
  // replace it once the scheduler runs.
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::ready());
  scheduler.runPending();
  EXPECT_EQ(s.interviewDebrief()->summary, u8("总结"));
}

TEST_F(ReplyAssistDebriefTest, DraftTicks) {
  ReplyAssistStore& s = openDebrief();
  capture(threeLines());
  debriefReplies.append(debrief(u8("总结"), 2));
  s.generateDebrief(path(u8("reports")));
  scheduler.runPending();
  ASSERT_EQ(s.interviewDebrief()->missingDrafts.size(), 2);
  const QUuid second = s.interviewDebrief()->missingDrafts[1].id;
  QSignalSpy changes(&s, &ReplyAssistStore::interviewDebriefChanged);
  // A fresh id matches neither draft. No change signal may follow, as nothing was altered.
  s.setDraftSelected(QUuid::createUuid(), false);
  EXPECT_EQ(changes.count(), 0) << "an unknown id changes nothing";
  s.setDraftSelected(second, false);
  // This draft was not touched by the test, so the check also shows that drafts start out ticked.
  EXPECT_TRUE(s.interviewDebrief()->missingDrafts[0].isSelected);
  EXPECT_FALSE(s.interviewDebrief()->missingDrafts[1].isSelected);
  s.setAllDraftsSelected(false);
  EXPECT_TRUE(s.interviewDebrief()->selectedDrafts().isEmpty());
  s.setAllDraftsSelected(true);
  EXPECT_EQ(s.interviewDebrief()->selectedDrafts().size(), 2);
}

TEST_F(ReplyAssistDebriefTest, TheNextCaptureAfterASavedDebriefClearsTheInterview) {
  ReplyAssistStore& s = openFollowing();
  s.setDebriefCall([](const InterviewDebriefInput&) -> std::expected<InterviewDebrief, QString> {
    return debrief(u8("总结"));
  });
  say(timed(u8("志望動機を教えてください。"), at(9, 5)));
  session.setRunning(false);
  scheduler.runPending();
  s.generateDebrief(path(u8("reports")));
  scheduler.runPending();
  ASSERT_TRUE(s.savedDebriefUrl().has_value());
  // The card's title has to be there first, otherwise finding the list empty after the restart
  // would show nothing.
  ASSERT_FALSE(s.interviewMatchedTitles().isEmpty());
  const QString key = s.missedSessionKey();
  session.setLines({});
  session.setRunning(true);
  scheduler.runPending();
  EXPECT_TRUE(s.interviewSessionLines().isEmpty());
  EXPECT_TRUE(s.interviewMatchedTitles().isEmpty());
  EXPECT_NE(s.missedSessionKey(), key);
  EXPECT_FALSE(s.interviewDebrief().has_value());
  EXPECT_FALSE(s.savedDebriefUrl().has_value());
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::idle());
}

// After a relaunch the debrief reads an earlier run's record: it is of the company its folder
// stands for, reviewed against that company's bank, whatever the prepare page has chosen since.
TEST_F(ReplyAssistDebriefTest, ASavedRecordIsReviewedAsItsOwnCompanysInterview) {
  // Gives B社 a bank of its own with one fact and one question, both different from what A社 has, so
  // the debrief input reveals which bank was read.
  writeFile(u8("InterviewBank/题库/B社.md"),
            "# B社 题库\n\n## 公司速查卡\n\n- 本社は大阪\n\n## 面试常见问题 + 参考回答\n\n"
            "**Q1. 弊社を選んだ理由は何ですか**\n> 物流の仕事がしたいからです。\n\n");
  // Written straight to disk as an earlier run would have left it, so this store has recorded no
  // lines itself.
  const QByteArray record =
      "# 会议记录 2025-03-01 0905\n\n09:05:00  【对方】志望動機は？\n09:05:10  【我】物流です\n";
  struct Case {
    const char* folder;
    bool described;
    std::optional<QString> company;
    const char* notes;  // what the company notes hold; empty: none
    const char* title;  // a question of that company's own bank; null: none
  };
  // B社 appears with and without a project.json: the folder name alone is enough to give the
  // company. 未分类 stands for no company, so it has neither notes nor a title. A社 is the case where
  // the record's company is also the one chosen now.
  const Case cases[] = {
      {"B社", true, u8("B社"), "本社は大阪", "弊社を選んだ理由は何ですか"},
      {"B社", false, u8("B社"), "本社は大阪", "弊社を選んだ理由は何ですか"},
      {"未分类", false, std::nullopt, "", nullptr},
      {"A社", true, u8("A社"), "本社は東京", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + std::string(c.described ? " described" : ""));
    QDir(path(u8("meetings"))).removeRecursively();
    writeFile(u8("meetings/") + u8(c.folder) + u8("/2025-03-01 0905 会议记录.md"), record);
    if (c.described) writeProject(u8(c.folder), "面试");
    // Makes A社 the company chosen now, so in the B社 and 未分类 rounds the record and the current
    // choice disagree.
    seedCompany(u8("A社"));
    ReplyAssistStore& s = open();
    s.setDebriefCall(
        [this](const InterviewDebriefInput& input) -> std::expected<InterviewDebrief, QString> {
          debriefInputs.append(input);
          return debrief(u8("总结"));
        });
    scheduler.runPending();
    ASSERT_TRUE(s.debriefReadsSavedRecord());
    EXPECT_EQ(s.debriefCompany(), c.company);
    // The list belongs to the fixture and carries over from round to round; the size check below
    // expects this round's request alone.
    debriefInputs.clear();
    s.generateDebrief(path(u8("reports")));
    scheduler.runPending();
    ASSERT_EQ(debriefInputs.size(), 1);
    const InterviewDebriefInput& input = debriefInputs[0];
    EXPECT_EQ(input.company, c.company);
    EXPECT_TRUE(input.transcript.contains(u8("【我】物流です")));
    if (*c.notes != 0) {
      EXPECT_TRUE(input.companyNotes.contains(u8(c.notes))) << input.companyNotes.toStdString();
    } else {
      // Both companies' notes contain 本社, so its absence shows that neither was used for an
      // unsorted record.
      EXPECT_FALSE(input.companyNotes.contains(u8("本社"))) << input.companyNotes.toStdString();
    }
    if (c.title != nullptr) {
      EXPECT_TRUE(input.bankQuestionTitles.contains(u8(c.title)));
    }
    // An empty optional compares unequal to a string, so the 未分类 round is checked here as well.
    if (c.company != u8("A社")) {
      EXPECT_FALSE(input.companyNotes.contains(u8("本社は東京"))) << "not the company chosen now";
    }
    EXPECT_EQ(s.interviewCompany(), std::optional(u8("A社"))) << "the choice itself stays";
  }
}

// After a relaunch the debrief reads the last saved record; its failed attempt, or one that is
// still running, is about that record and goes when the next interview begins, whatever it left.
TEST_F(ReplyAssistDebriefTest, TheNextCaptureDropsTheAttemptOnTheEarlierRecord) {
  struct Case {
    const char* name;
    // Three outcomes in one field: no value leaves the call waiting, an error makes it fail, and a
    // debrief lets it succeed.
    std::optional<std::expected<InterviewDebrief, QString>> reply;  // none: still running
    bool failedSave = false;
  };
  const QList<Case> cases = {
      {"failed", std::unexpected(u8("超时")), false},
      {"still running", std::nullopt, false},
      {"made but not saved", debrief(u8("旧的")), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This first store exists to put a record on disk; opening another one over the same folder
    // then plays the relaunch.
    openDebrief();
    capture(threeLines());
    // The next launch finds that record on disk and nothing of this run.
    session.setLines({});
    ReplyAssistStore& s = openDebrief();
    ASSERT_TRUE(s.debriefReadsSavedRecord());
    // The path differs per case, so the file put in the way of one report folder does not block
    // the others.
    const QString reports = path(u8("reports-") + QString::fromLatin1(c.name));
    if (c.failedSave) writeFile(u8("reports-") + QString::fromLatin1(c.name), "in the way");
    if (c.reply) debriefReplies.append(*c.reply);
    s.generateDebrief(reports);
    // In the "still running" case the scheduler is left alone, so the request is still waiting
    // when the next capture starts.
    if (c.reply) scheduler.runPending();
    ASSERT_NE(s.debriefPhase(), ReplyPhase::idle());

    const auto phase = [&s] {
      return std::to_string(int(s.debriefPhase().kind())) + " " +
             s.debriefPhase().message().toStdString();
    };
    session.setRunning(true);
    // In the "still running" case this also lets the waiting request finish. The capture has begun
    // by then, so its result must be dropped.
    scheduler.runPending();
    EXPECT_EQ(s.debriefPhase(), ReplyPhase::idle()) << "as the interview begins: " << phase();
    // A later hour gives the new record its own name, apart from the 0905 one. The phase is
    // checked again after the stop, in case the old attempt comes back with it.
    session.setLines(threeLines(10, 0));
    session.setRunning(false);
    scheduler.runPending();
    EXPECT_EQ(s.debriefPhase(), ReplyPhase::idle()) << "as it ends: " << phase();
    EXPECT_FALSE(s.interviewDebrief().has_value());
    EXPECT_FALSE(s.debriefSaveError().has_value());
    // Queue and session outlast the round, so a reply or line left here would leak into the next
    // case.
    debriefReplies.clear();
    session.setLines({});
  }
}

}  // namespace
}  // namespace orvane
