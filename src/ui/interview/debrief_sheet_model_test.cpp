/*
 * Exercises the debrief sheet's model against a reply-assist store whose debrief call is scripted,
 * with a clipboard and a workspace that record what reaches them. Each test calls make() first,
 * since the model does not exist before that; records that stand for an earlier run are written to
 * disk ahead of it. Starting a generation only queues work, so a test runs the scheduler before it
 * reads the result through the model's getters. Expectations then compare those getters with the
 * store's debrief, the recorded calls and the files on disk. Appending to a bank takes two steps,
 * a preview that writes nothing and a confirmation that writes.
 */
#include "ui/interview/debrief_sheet_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include "interview/bank/bank_text.h"
#include "interview/bank/interview_bank.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "model/text/ui_text_debrief_sheet.h"
#include "model/text/ui_text_library.h"
#include "platform/desktop/clipboard.h"
#include "support/qt_printing.h"
#include "support/recording_workspace.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::u8;

// One day earlier than the fixture's clock, so a date in the output tells which of the two it came
// from: 2026-05-06 is the debrief's, 2026-05-07 is the append's.
const QDateTime kGenerated(QDate(2026, 5, 6), QTime(9, 30), QTimeZone::systemTimeZone());

// Each call makes a new id, so two questions with the same text are still different ones. Leave
// the bank question out for a missing one.
DebriefAskedQuestion asked(const char* heard, InterviewQuestionStatus status,
                           std::optional<QString> bank = std::nullopt) {
  return DebriefAskedQuestion{QUuid::createUuid(), u8(heard), std::move(bank), status, QString()};
}

// The id is new on every call, so a test that selects or copies a draft must take the id from the
// store's debrief; a second structured() would give ids the store has never seen. Points and the
// sample answer are the same for each draft, and only the title and the cautions tell them apart.
MissingBankDraft draft(const char* title, QStringList cautions = {}) {
  MissingBankDraft made;
  made.id = QUuid::createUuid();
  made.title = u8(title);
  made.points = {u8("結論から")};
  made.sampleAnswerJA = u8("はい、そうです。");
  made.cautions = std::move(cautions);
  return made;
}

// The debrief the scripted call answers: two questions, two drafts (one with a caution) and
// three follow-ups.
InterviewDebrief structured() {
  InterviewDebrief debrief;
  debrief.company = u8("A社");
  debrief.generatedAt = kGenerated;
  debrief.summary = u8("落ち着いて答えられた。");
  // One question of each status, which gives the header counts of 1 matched and 1 missing and
  // leaves exactly one question under either filter.
  debrief.askedQuestions = {
      asked("志望動機は？", InterviewQuestionStatus::matched, u8("志望動機を教えてください")),
      asked("最近の失敗は？", InterviewQuestionStatus::missing)};
  // Only the second draft carries a caution, so the pair covers both outcomes of
  // needsConfirmation() and makes the append preview report cautions.
  debrief.missingDrafts = {draft("最近の失敗は？"), draft("残業について", {u8("残業時間")})};
  debrief.followUpActions = {u8("お礼メール"), u8("資料を送る"), u8("日程を確認")};
  return debrief;
}

// Adds the scripted debrief call, the recording services and the model to the store fixture. The
// model reaches these members by reference and through lambdas that capture the fixture, so they
// have to outlive it.
class DebriefSheetModelTest : public test::ReplyAssistStoreTest {
 protected:
  // Builds the store, the scripted call and the model, in that order. Pass false to leave this run
  // without captions, either to review a saved record or to have nothing to review.
  DebriefSheetModel& make(bool withLines = true) {
    ReplyAssistStore& s = openFollowing();
    s.setDebriefCall(
        [this](const InterviewDebriefInput&) -> std::expected<InterviewDebrief, QString> {
          ++debriefCalls;
          // Queued replies go out first, oldest first, one per call. With none queued the call
          // answers structured(), so a plain regenerate() followed by a scheduler run brings back
          // the standard debrief.
          if (!replies.isEmpty()) return replies.takeFirst();
          return structured();
        });
    // One caption line, which is why tests that use the default see a line count of 1 and can
    // generate at once.
    if (withLines) say(line(u8("my name is john")));
    // The folders and the clock are passed as functions, so the model sees a change a test makes
    // later without being built again.
    model = std::make_unique<DebriefSheetModel>(DebriefSheetModel::Services{
        .assist = s,
        .clipboard = clipboard,
        .workspace = &workspace,
        .meetingsFolder = [this] { return path(u8("meetings")); },
        .bankFolder = [this] { return InterviewBank::folderUrl(*defaults); },
        .now = [this] { return now; },
        .missedQuestions = &missed,
    });
    return *model;
  }

  // Generates and lets the job finish.
  void generated(const InterviewDebrief& reply = structured()) {
    // Goes to the end of the queue, so the reply is the one used only if nothing is still waiting
    // there.
    replies.append(reply);
    model->generate();
    // generate() leaves the sheet thinking; the answer arrives only when the queued work runs.
    scheduler.runPending();
    // A failed ASSERT leaves this helper, not the calling test, which then goes on with whatever
    // state the model is in.
    ASSERT_EQ(model->content(), DebriefSheetModel::Content::report);
  }

  QString bankFile() const { return path(u8("InterviewBank/题库/A社.md")); }

  // The expected titles and messages are Chinese literals, so the interface language has to be
  // fixed before the model produces text.
  test::UiLanguage chinese{"zh-Hans"};
  RecordingClipboard clipboard;
  test::RecordingWorkspace workspace;
  // The clock stands still unless a test moves it. It gives the backup stamp 20260507-100203, and
  // two appends in a row fall in the same second.
  QDateTime now{QDate(2026, 5, 7), QTime(10, 2, 3), QTimeZone::systemTimeZone()};
  // Holds either a debrief or an error text, the same type the scripted call returns, so a failed
  // call can be queued as well.
  QList<std::expected<InterviewDebrief, QString>> replies;
  int debriefCalls = 0;
  // Declared last so that it is destroyed first, while the clipboard, the workspace and the base
  // fixture's store it refers to are still alive.
  std::unique_ptr<DebriefSheetModel> model;
};

TEST_F(DebriefSheetModelTest, WithoutCaptionsNothingCanGenerate) {
  DebriefSheetModel& m = make(false);
  EXPECT_EQ(m.lineCount(), 0);
  EXPECT_EQ(m.lineCountText(), u8("基于本场 0 段字幕，自动存盘"));
  EXPECT_FALSE(m.canGenerate());
  // Both actions have to check for lines themselves: nothing is run here, the call counter stays
  // at 0 and the content stays idle instead of turning into a failure.
  m.generate();
  m.regenerate();
  EXPECT_EQ(debriefCalls, 0);
  EXPECT_EQ(m.content(), DebriefSheetModel::Content::idle);
  // A failure reached another way still offers no retry without captions.
  store->generateDebrief(path(u8("meetings")));
  // Calling the store directly goes round the model's own check, and the store then reports a
  // failure rather than staying idle.
  EXPECT_EQ(m.content(), DebriefSheetModel::Content::failed);
  EXPECT_FALSE(m.canGenerate());
  EXPECT_FALSE(m.showsRegenerate()) << "the failure card carries its own Retry";
}

// After a relaunch this run has no lines: the debrief reads the newest record saved before it,
// says which, opens it, and gives way to this run's own lines once there are any.
TEST_F(DebriefSheetModelTest, AfterARelaunchTheLastSavedRecordIsReviewed) {
  const QString record = path(u8("meetings/未分类/2026-05-06 0930 会议记录.md"));
  // Two timed captions, the first with its translation on an indented arrow line.
  writeFile(u8("meetings/未分类/2026-05-06 0930 会议记录.md"),
            "# 会议记录 2026-05-06 0930\n\n"
            "09:30:00  【对方】志望動機は？\n"
            "          → 你的志望动机是？\n"
            "09:30:10  【我】物流の仕事がしたいです\n");
  DebriefSheetModel& m = make(false);
  scheduler.runPending();
  // The arrow line belongs to the caption above it and is not counted, so three lines of text make
  // two captions.
  EXPECT_EQ(m.lineCount(), 2);
  EXPECT_EQ(m.lineCountText(),
            UIText::debriefSavedRecordLineCount(2, u8("2026-05-06 0930 会议记录.md")));
  EXPECT_EQ(m.sourceRecordPath(), std::optional<QString>(record));
  EXPECT_TRUE(m.canGenerate());
  m.openSourceRecord();
  EXPECT_EQ(workspace.openedFiles, QStringList{record});

  QString transcript;
  // Replaces the fixture's scripted call to catch the transcript it is given; debriefCalls and the
  // queued replies play no part from here on.
  store->setDebriefCall([&transcript](const InterviewDebriefInput& input)
                            -> std::expected<InterviewDebrief, QString> {
    transcript = input.transcript;
    return structured();
  });
  m.generate();
  scheduler.runPending();
  EXPECT_EQ(m.content(), DebriefSheetModel::Content::report);
  EXPECT_TRUE(transcript.contains(u8("【对方】志望動機は？"))) << transcript.toStdString();
  // Though not counted as a caption, the translation still reaches the debrief call.
  EXPECT_TRUE(transcript.contains(u8("→ 你的志望动机是？")));

  // This run's own line: the debrief is this run's again.
  say(line(u8("my name is john")));
  // The count drops from 2 to 1: the run's own lines replace the saved record and are not added to
  // it.
  EXPECT_EQ(m.lineCount(), 1);
  EXPECT_EQ(m.lineCountText(), UIText::debriefLineCount(1));
}

// The chip names the company of what is reviewed: an earlier run's record of no company shows
// none, not the company the prepare page holds now, and its drafts go to no company's bank.
TEST_F(DebriefSheetModelTest, AfterARelaunchTheChipShowsTheRecordsOwnCompany) {
  const QByteArray record = "# 会议记录 2026-05-06 0930\n\n09:30:00  【对方】志望動機は？\n";
  writeFile(u8("meetings/未分类/2026-05-06 0930 会议记录.md"), record);
  DebriefSheetModel& m = make(false);
  scheduler.runPending();
  // The store already holds a company at this point, so the general bank's name on the chip can
  // only come from the record under review.
  ASSERT_EQ(store->interviewCompany(), std::optional(u8("A社")));
  EXPECT_EQ(m.companyChipText(), UIText::debriefGeneralBank());
  generated(structured());
  m.toggleAllDrafts();
  EXPECT_FALSE(m.draftToolbar().previewEnabled) << "no company to append to";
  m.previewAppend();
  EXPECT_FALSE(m.appendPreview().has_value()) << "A社's bank is not the reviewed interview's";
  EXPECT_TRUE(m.appendError().has_value());

  // This run's own line is an interview of the company chosen now.
  say(line(u8("my name is john")));
  // The first own line switches the chip with no scheduler run in between.
  EXPECT_EQ(m.companyChipText(), u8("A社"));
}

// A newest record that is empty or no longer reads as one, as a crash or an edit leaves it, gives
// way to the one before instead of a review of nothing.
TEST_F(DebriefSheetModelTest, AnEmptyOrBrokenNewestRecordGivesWayToTheOneBefore) {
  writeFile(u8("meetings/B社/2026-05-06 0930 会议记录.md"),
            "# 会议记录 2026-05-06 0930\n\n09:30:00  【对方】志望動機は？\n"
            "09:30:10  【我】物流の仕事がしたいです\n");
  // By name this is the newest record, but it has a heading and no captions, so there is nothing
  // in it to review.
  writeFile(u8("meetings/未分类/2026-05-07 1000 会议记录.md"), "# 会议记录 2026-05-07 1000\n\n");
  // The next newest. The byte 0xff never occurs in UTF-8, so this cannot be read as text and the
  // search goes on to the record of 2026-05-06.
  writeFile(u8("meetings/未分类/2026-05-07 0900 会议记录.md"), "\xff\xfe");
  DebriefSheetModel& m = make(false);
  scheduler.runPending();
  EXPECT_EQ(m.lineCount(), 2);
  EXPECT_EQ(m.lineCountText(),
            UIText::debriefSavedRecordLineCount(2, u8("2026-05-06 0930 会议记录.md")));
  EXPECT_EQ(m.sourceRecordPath(),
            std::optional(path(u8("meetings/B社/2026-05-06 0930 会议记录.md"))));
  // The record's text names no company, so this name comes from the folder the record lies in.
  EXPECT_EQ(m.companyChipText(), u8("B社"));
  EXPECT_TRUE(m.canGenerate());
}

TEST_F(DebriefSheetModelTest, CancelReturnsToIdleOrToThePreviousReport) {
  DebriefSheetModel& m = make();
  ASSERT_EQ(m.lineCount(), 1);
  EXPECT_FALSE(m.showsRegenerate()) << "no review yet: the body's Generate is the way";
  m.generate();
  EXPECT_FALSE(m.showsRegenerate()) << "the first run has nothing to regenerate";
  EXPECT_EQ(m.content(), DebriefSheetModel::Content::thinking);
  EXPECT_FALSE(m.canGenerate()) << "no second run while one is thinking";
  // Cancelled before the scheduler has run, so the run that follows is the moment a late result
  // would show up if it were not dropped.
  m.cancel();
  scheduler.runPending();
  EXPECT_EQ(m.content(), DebriefSheetModel::Content::idle);
  EXPECT_FALSE(store->interviewDebrief().has_value()) << "the cancelled job's result is dropped";

  generated();
  InterviewDebrief second = structured();
  second.summary = u8("二回目");
  // A different summary marks the second run, so the last check can tell which of the two reports
  // is still there.
  replies.append(second);
  EXPECT_TRUE(m.showsRegenerate());
  m.regenerate();
  EXPECT_EQ(m.content(), DebriefSheetModel::Content::thinking);
  EXPECT_TRUE(m.showsRegenerate()) << "a review exists while the next one is thinking";
  ASSERT_TRUE(m.countChips().has_value()) << "the previous run's counts stay while thinking";
  m.cancel();
  scheduler.runPending();
  EXPECT_EQ(m.content(), DebriefSheetModel::Content::report);
  // Only the summaries are compared, since each structured() call makes new ids and two whole
  // debriefs would differ.
  EXPECT_EQ(store->interviewDebrief()->summary, structured().summary);
}

TEST_F(DebriefSheetModelTest, HeaderCountsAndCompany) {
  DebriefSheetModel& m = make();
  EXPECT_EQ(m.companyChipText(), u8("A社"));
  EXPECT_FALSE(m.countChips().has_value());
  generated();
  // From the standard reply: the question about motives is matched, the one about a recent failure
  // is missing.
  EXPECT_EQ(m.countChips(), (DebriefSheetModel::CountChips{1, 1}));
  InterviewDebrief allMatched = structured();
  allMatched.askedQuestions = {asked("一", InterviewQuestionStatus::matched)};
  m.regenerate();
  // The queue is empty, so this run answers with the standard debrief. The one-question reply is
  // queued after it and used by the next regenerate().
  replies.clear();
  scheduler.runPending();
  replies.append(allMatched);
  m.regenerate();
  scheduler.runPending();
  // With no missing question the chips are still there and show a count of 0; they go only when
  // the debrief is not structured.
  EXPECT_EQ(m.countChips(), (DebriefSheetModel::CountChips{1, 0}));
  store->setInterviewCompany(std::nullopt);
  scheduler.runPending();
  EXPECT_EQ(m.companyChipText(), u8("通用题库"));
}

TEST_F(DebriefSheetModelTest, TheSavedReportIsCopiedOpenedAndRevealed) {
  DebriefSheetModel& m = make();
  // Before the first run there is neither a saved file nor a failure to tell of.
  EXPECT_FALSE(m.notice().saved || m.notice().warning);
  generated();
  const DebriefSheetModel::Notice notice = m.notice();
  ASSERT_TRUE(notice.saved.has_value());
  EXPECT_FALSE(notice.warning.has_value());
  // Reports are filed in a folder per company below the meetings folder.
  EXPECT_TRUE(notice.saved->path.startsWith(path(u8("meetings/A社/"))));
  EXPECT_TRUE(QFile::exists(notice.saved->path));
  EXPECT_EQ(notice.saved->title,
            u8("复盘报告已自动保存：") + QFileInfo(notice.saved->path).fileName());
  m.copyWholeReport();
  EXPECT_EQ(clipboard.texts.last(), store->interviewDebrief()->reportMarkdown());
  EXPECT_EQ(m.copiedMessage(), u8("已复制完整复盘 Markdown"));
  m.openSavedReport();
  m.revealSavedReport();
  EXPECT_EQ(workspace.openedFiles, QStringList{notice.saved->path});
  EXPECT_EQ(workspace.revealedFiles, QStringList{notice.saved->path});
}

// No program opens the record, the report or its folder: each is said with its path, which can
// be copied; a later open that works, or another record to review, takes the notice away.
TEST_F(DebriefSheetModelTest, AFileNoProgramOpensIsSaidWithItsPathToCopy) {
  const QString record = path(u8("meetings/未分类/2026-05-06 0930 会议记录.md"));
  writeFile(u8("meetings/未分类/2026-05-06 0930 会议记录.md"),
            "# 会议记录 2026-05-06 0930\n\n"
            "09:30:00  【对方】志望動機は？\n"
            "          → 你的志望动机是？\n");
  DebriefSheetModel& m = make(false);
  scheduler.runPending();
  ASSERT_EQ(m.sourceRecordPath(), std::optional<QString>(record));
  // From here the workspace reports failure but still records each request.
  workspace.opensFiles = false;
  workspace.revealsFiles = false;
  EXPECT_FALSE(m.unopened().has_value());
  m.openSourceRecord();
  ASSERT_TRUE(m.unopened().has_value());
  // The model passes on the text of the library's own message, which contains the full path.
  EXPECT_EQ(m.unopened()->text, UIText::libraryNoProgramOpensFile(record));
  EXPECT_TRUE(m.unopened()->text.contains(record));
  EXPECT_FALSE(m.unopened()->copied);
  m.copyUnopenedPath();
  EXPECT_EQ(clipboard.texts.last(), record);
  EXPECT_TRUE(m.unopened()->copied);
  workspace.opensFiles = true;
  m.openSourceRecord();
  EXPECT_FALSE(m.unopened().has_value()) << "this open worked";
  // Two entries for the same file: the attempt that failed and the one that worked.
  EXPECT_EQ(workspace.openedFiles, (QStringList{record, record}));

  workspace.opensFiles = false;
  generated();
  const QString report = m.notice().saved->path;
  m.openSavedReport();
  ASSERT_TRUE(m.unopened().has_value());
  EXPECT_EQ(m.unopened()->path, report);
  m.revealSavedReport();
  ASSERT_TRUE(m.unopened().has_value());
  // A failed reveal replaces the earlier notice and names the folder rather than the report,
  // because the folder is what could not be shown. The path offered for copying is the folder's
  // too.
  EXPECT_EQ(m.unopened()->text, UIText::libraryNoFileManager(QFileInfo(report).absolutePath()));
  EXPECT_EQ(m.unopened()->path, QFileInfo(report).absolutePath());

  // The next interview leaves that report behind; once it has lines of its own, the saved
  // record is no longer what the sheet reviews either.
  session.setRunning(false);
  // Stopping and starting the session makes a new interview. The scheduler runs after each step so
  // that the store and then the model take it in.
  scheduler.runPending();
  session.setRunning(true);
  scheduler.runPending();
  EXPECT_FALSE(m.unopened().has_value());
  // The new run has no captions yet, so the saved record is still the source and a failed open of
  // it is reported again below.
  ASSERT_EQ(m.sourceRecordPath(), std::optional<QString>(record));
  m.openSourceRecord();
  ASSERT_TRUE(m.unopened().has_value());
  say(line(u8("my name is john")));
  // The first own caption makes this run the source. The record's path is no longer offered, so
  // its notice goes as well.
  EXPECT_FALSE(m.unopened().has_value());
}

// A rerun whose report cannot be saved must not point at the earlier run's file.
TEST_F(DebriefSheetModelTest, AFailedSaveAfterAGoodRunShowsTheWarning) {
  DebriefSheetModel& m = make();
  generated();
  ASSERT_TRUE(m.notice().saved.has_value());
  const QString earlier = m.notice().saved->path;
  ASSERT_TRUE(QDir(path(u8("meetings"))).removeRecursively());
  // A plain file now has the name of the meetings folder, so no folder can be made there and the
  // next save must fail.
  writeFile(u8("meetings"), QByteArray("not a folder"));
  InterviewDebrief second = structured();
  second.summary = u8("二回目");
  replies.append(second);
  m.regenerate();
  scheduler.runPending();
  ASSERT_EQ(m.content(), DebriefSheetModel::Content::report);
  // The store still holds the first run's path, so it is the model that has to hide it: notice()
  // lets the failed save win, and the open and reveal actions below follow the same rule.
  EXPECT_EQ(store->savedDebriefUrl(), std::optional(earlier)) << "the store keeps it";
  const DebriefSheetModel::Notice notice = m.notice();
  EXPECT_FALSE(notice.saved.has_value());
  ASSERT_TRUE(notice.warning.has_value());
  EXPECT_TRUE(notice.warning->startsWith(u8("复盘报告自动保存失败：")))
      << (*notice.warning).toStdString();
  m.openSavedReport();
  m.revealSavedReport();
  EXPECT_TRUE(workspace.openedFiles.isEmpty()) << "the old report is not offered as this one";
  EXPECT_TRUE(workspace.revealedFiles.isEmpty());
}

TEST_F(DebriefSheetModelTest, SummaryCardGeneratorLineAndFallback) {
  DebriefSheetModel& m = make();
  InterviewDebrief ownKey = structured();
  ownKey.provider = AssistProvider::deepSeek;
  // An empty summary does not hide the card of a structured debrief; the model returns no text and
  // leaves the wording for that to the view.
  ownKey.summary.clear();
  generated(ownKey);
  EXPECT_TRUE(m.showsSummaryCard(DebriefPage::questions));
  EXPECT_FALSE(m.showsSummaryCard(DebriefPage::followUps));
  EXPECT_EQ(m.generatorLine(), u8("由 自备密钥 生成"));
  EXPECT_FALSE(m.summaryMarkdown().has_value()) << "shown as （无总结）";

  InterviewDebrief cloud = structured();
  cloud.provider = AssistProvider::orvaneCloud;
  replies.append(cloud);
  m.regenerate();
  scheduler.runPending();
  // A debrief from the cloud provider gets no generator line; the line is kept for the user's own
  // key.
  EXPECT_FALSE(m.generatorLine().has_value());
  EXPECT_EQ(m.summaryMarkdown(), structured().summary);

  // A lead-in, a summary section and a details section, so the test can see that only the body
  // view drops the summary while the copy keeps the whole text.
  const QString text = u8("前置き\n\n## 总结\n良い\n\n## 詳細\n本文です");
  InterviewDebrief fallback;
  fallback.company = u8("A社");
  fallback.generatedAt = kGenerated;
  // This reply carries its text as fallback Markdown and no questions, drafts or follow-ups, which
  // makes it an unstructured debrief. The questions page shows the text and the other two pages
  // only refer to it.
  fallback.fallbackMarkdown = text;
  replies.append(fallback);
  m.regenerate();
  scheduler.runPending();
  EXPECT_FALSE(m.countChips().has_value());
  EXPECT_FALSE(m.showsSummaryCard(DebriefPage::questions)) << "its summary is empty";
  EXPECT_EQ(m.body(DebriefPage::questions), DebriefSheetModel::Body::fallback);
  EXPECT_EQ(m.body(DebriefPage::missingDrafts), DebriefSheetModel::Body::fallbackElsewhere);
  EXPECT_EQ(m.body(DebriefPage::followUps), DebriefSheetModel::Body::fallbackElsewhere);
  EXPECT_FALSE(m.showsFallbackFormatNotice()) << "the text has headings";
  EXPECT_FALSE(m.fallbackBody().contains(u8("良い"))) << "the summary section is not in the body";
  m.copyFallbackMarkdown();
  EXPECT_EQ(clipboard.texts.last(), text) << "verbatim, summary included";
  EXPECT_EQ(m.copiedMessage(), u8("已复制纯 Markdown 复盘内容"));

  // No heading at all in this text, which is the one condition for the format notice; the reply
  // before had headings and showed none.
  fallback.fallbackMarkdown = u8("見出しのない返事");
  fallback.summary = u8("要約");
  replies.append(fallback);
  m.regenerate();
  scheduler.runPending();
  EXPECT_TRUE(m.showsFallbackFormatNotice());
  // For a fallback debrief the card depends on the summary field: it was hidden above while the
  // field was empty and appears once there is text.
  EXPECT_TRUE(m.showsSummaryCard(DebriefPage::questions));
}

TEST_F(DebriefSheetModelTest, TheMissedQuestionsPanelOnlyOnTheDraftsPageWithOpenItems) {
  DebriefSheetModel& m = make();
  for (DebriefPage page : allDebriefPages()) EXPECT_FALSE(m.showsMissedQuestionsPanel(page));
  // The missed question is stored under this key and looked up by it, so an empty key would leave
  // the checks below without meaning.
  ASSERT_FALSE(store->missedSessionKey().isEmpty());
  missed.record(u8("好きな食べ物は？"), u8("A社"), store->missedSessionKey(), kGenerated);
  scheduler.runPending();
  EXPECT_FALSE(m.showsMissedQuestionsPanel(DebriefPage::questions));
  EXPECT_TRUE(m.showsMissedQuestionsPanel(DebriefPage::missingDrafts));
  EXPECT_FALSE(m.showsMissedQuestionsPanel(DebriefPage::followUps));
}

// --- questions and follow-ups ---

TEST_F(DebriefSheetModelTest, FiltersKeepAndNumberTheQuestions) {
  DebriefSheetModel& m = make();
  InterviewDebrief none = structured();
  none.askedQuestions.clear();
  generated(none);
  for (DebriefQuestionFilter filter : allDebriefQuestionFilters()) {
    m.setQuestionFilter(filter);
    // An empty list gives 0 / 0 under each filter instead of an empty text.
    EXPECT_EQ(m.shownCountText(), u8("显示 0 / 0 题"));
    EXPECT_TRUE(m.shownQuestions().isEmpty());
  }
  // The loop leaves its last filter set, so it is put back before the next debrief is counted.
  m.setQuestionFilter(DebriefQuestionFilter::all);
  m.regenerate();
  scheduler.runPending();
  EXPECT_EQ(m.shownCountText(), u8("显示 2 / 2 题"));
  m.setQuestionFilter(DebriefQuestionFilter::missing);
  ASSERT_EQ(m.shownQuestions().size(), 1);
  EXPECT_EQ(m.shownQuestions()[0].heard, u8("最近の失敗は？"));
  // The first number follows the filter, the second stays the debrief's total: 1 of 2.
  EXPECT_EQ(m.shownCountText(), u8("显示 1 / 2 题"));
  m.setQuestionFilter(DebriefQuestionFilter::matched);
  EXPECT_EQ(m.shownQuestions()[0].heard, u8("志望動機は？"));
  EXPECT_EQ(debriefQuestionFilterTitle(DebriefQuestionFilter::missing), u8("题库缺失"));
}

TEST_F(DebriefSheetModelTest, FollowUpsAreCopiedAsAChecklist) {
  DebriefSheetModel& m = make();
  generated();
  const QUuid before = QUuid::createUuid();
  // Copying a single draft first sets its mark, so the test can show that a copy of something else
  // changes the message and leaves the mark alone.
  m.copyDraft(store->interviewDebrief()->missingDrafts[0].id);
  const std::optional<QUuid> copiedDraft = m.copiedDraftId();
  m.copyFollowUps();
  EXPECT_EQ(clipboard.texts.last(), u8("- [ ] お礼メール\n- [ ] 資料を送る\n- [ ] 日程を確認"));
  EXPECT_EQ(m.copiedMessage(), u8("已复制会后跟进要点"));
  EXPECT_EQ(m.copiedDraftId(), copiedDraft) << "the single-draft mark stays";
  EXPECT_NE(m.copiedDraftId(), before);
  EXPECT_EQ(followUpChecklist({}), QString());
}

// --- missing drafts ---

TEST_F(DebriefSheetModelTest, TheDraftToolbarFollowsTheSelection) {
  DebriefSheetModel& m = make();
  InterviewDebrief none = structured();
  // Without drafts there is nothing to select, copy or append, and the copy title still gives its
  // count as 0.
  none.missingDrafts.clear();
  generated(none);
  DebriefSheetModel::DraftToolbar bar = m.draftToolbar();
  EXPECT_FALSE(bar.selectAllEnabled);
  EXPECT_FALSE(bar.copyEnabled);
  EXPECT_FALSE(bar.previewEnabled);
  EXPECT_EQ(bar.copyTitle, u8("复制已选 Markdown（0）"));

  m.regenerate();
  scheduler.runPending();
  bar = m.draftToolbar();
  EXPECT_EQ(bar.selectAllTitle, u8("取消全选")) << "drafts arrive ticked";
  EXPECT_TRUE(bar.previewEnabled);
  EXPECT_EQ(bar.previewToolTip, u8("先查看完整追加 diff 预览，二次确认后才写入，且自动备份原文件"));
  // With each draft ticked, the toggle unticks them; the title names what the next press will do.
  m.toggleAllDrafts();
  bar = m.draftToolbar();
  EXPECT_EQ(bar.selectAllTitle, u8("全选"));
  EXPECT_FALSE(bar.copyEnabled);
  EXPECT_FALSE(bar.previewEnabled);
  const QList<MissingBankDraft> drafts = store->interviewDebrief()->missingDrafts;
  m.setDraftSelected(drafts[0].id, true);
  // One of two is ticked. A partial selection still offers to select the rest, and only the second
  // tick turns the title to deselecting.
  EXPECT_EQ(m.draftToolbar().selectAllTitle, u8("全选"));
  m.setDraftSelected(drafts[1].id, true);
  EXPECT_EQ(m.draftToolbar().selectAllTitle, u8("取消全选"));

  // A name of blanks disables the preview just as no company does, but it keeps the normal
  // tooltip. Only a company that is not set brings the request to choose one.
  store->setInterviewCompany(u8("  "));
  scheduler.runPending();
  bar = m.draftToolbar();
  EXPECT_FALSE(bar.previewEnabled);
  EXPECT_EQ(bar.previewToolTip, u8("先查看完整追加 diff 预览，二次确认后才写入，且自动备份原文件"));
  store->setInterviewCompany(std::nullopt);
  scheduler.runPending();
  bar = m.draftToolbar();
  EXPECT_FALSE(bar.previewEnabled);
  EXPECT_TRUE(bar.previewToolTip.startsWith(u8("请先在面试面板中选择公司")))
      << (bar.previewToolTip).toStdString();
}

TEST_F(DebriefSheetModelTest, CopiesTheSelectionAndSingleDrafts) {
  DebriefSheetModel& m = make();
  generated();
  const QList<MissingBankDraft> drafts = store->interviewDebrief()->missingDrafts;
  m.copySelectedDrafts();
  // The blocks keep the debrief's order, with one blank line between them and none after the last.
  EXPECT_EQ(clipboard.texts.last(),
            drafts[0].markdownBlock() + u8("\n\n") + drafts[1].markdownBlock());
  EXPECT_EQ(m.copiedMessage(), u8("已复制 2 条缺失题 Obsidian Markdown"));
  EXPECT_FALSE(m.copiedDraftId().has_value());
  m.copyDraft(drafts[1].id);
  EXPECT_EQ(clipboard.texts.last(), drafts[1].markdownBlock());
  EXPECT_EQ(m.copiedDraftId(), drafts[1].id);
  EXPECT_EQ(m.copiedMessage(), u8("已复制「残業について」Markdown"));
  m.copyDraft(drafts[0].id);
  EXPECT_EQ(m.copiedDraftId(), drafts[0].id) << "the mark moves";
  m.copySelectedDrafts();
  EXPECT_EQ(m.copiedDraftId(), drafts[0].id) << "copying the selection leaves it";
  // A caution alone is enough for the badge.
  EXPECT_FALSE(containsConfirmationMarker(drafts[1].title + drafts[1].sampleAnswerJA));
  EXPECT_TRUE(drafts[1].needsConfirmation());
  EXPECT_FALSE(drafts[0].needsConfirmation());
}

// --- appending to the company bank ---

TEST_F(DebriefSheetModelTest, AppendsToAnExistingBankAfterABackup) {
  DebriefSheetModel& m = make();
  generated();
  const QByteArray old = readFile(u8("InterviewBank/题库/A社.md"));
  m.previewAppend();
  ASSERT_TRUE(m.appendPreview().has_value()) << (m.appendError().value_or(QString())).toStdString();
  const auto preview = *m.appendPreview();
  EXPECT_TRUE(preview.fileExists);
  EXPECT_EQ(preview.draftCount, 2);
  EXPECT_TRUE(preview.hasCautions);
  // Canonical paths are compared because a temporary folder may be reached through a symbolic
  // link, and the plain strings could then differ for the same file.
  EXPECT_EQ(QFileInfo(preview.targetUrl).canonicalFilePath(),
            QFileInfo(bankFile()).canonicalFilePath());
  EXPECT_TRUE(preview.appendBlock.startsWith(u8("## 面试复盘补录问题（2026-05-06）")))
      << "dated by the debrief, not by the append";
  EXPECT_TRUE(QFile(bankFile()).size() == old.size()) << "a preview writes nothing";

  m.confirmAppend();
  EXPECT_FALSE(m.appendPreview().has_value());
  ASSERT_TRUE(m.appendResult().has_value()) << (m.appendError().value_or(QString())).toStdString();
  EXPECT_EQ(m.appendResult()->appendedCount, 2);
  ASSERT_TRUE(m.appendResult()->backupUrl.has_value());
  // The stamp is the fixture's clock, 2026-05-07 10:02:03, placed between the bank's name and its
  // ending.
  EXPECT_EQ(QFileInfo(*m.appendResult()->backupUrl).fileName(), u8("A社.20260507-100203.bak.md"));
  EXPECT_EQ(QFileInfo(*m.appendResult()->backupUrl).dir().dirName(), u8(".backups"));
  QFile backup(*m.appendResult()->backupUrl);
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
  EXPECT_EQ(backup.readAll(), old);
  const QByteArray grown = readFile(u8("InterviewBank/题库/A社.md"));
  // The old content has to stay at the front unchanged: the drafts are added at the end and
  // nothing before them is rewritten.
  EXPECT_TRUE(grown.startsWith(old));
  EXPECT_TRUE(grown.contains("### 残業について"));
  // The store picks up the grown bank file in queued work, so its entries are read only after this
  // run.
  scheduler.runPending();
  bool reloaded = false;
  for (const InterviewEntry& entry : store->interviewBank().entries()) {
    reloaded = reloaded || entry.question.contains(u8("残業について"));
  }
  EXPECT_TRUE(reloaded) << "the new questions are matched without a restart";

  // The second append in the same second gets a numbered backup.
  m.previewAppend();
  m.confirmAppend();
  ASSERT_TRUE(m.appendResult().has_value());
  // The clock has not moved, so the plain name is taken by the first backup; the suffix -2 keeps
  // that one from being overwritten.
  EXPECT_EQ(QFileInfo(*m.appendResult()->backupUrl).fileName(), u8("A社.20260507-100203-2.bak.md"));
  m.revealAppendedFile();
  EXPECT_EQ(workspace.revealedFiles, QStringList{m.appendResult()->targetUrl});
}

TEST_F(DebriefSheetModelTest, AppendsANewBankFileWithoutBackup) {
  DebriefSheetModel& m = make();
  store->setInterviewCompany(u8("B社"));
  scheduler.runPending();
  generated();
  m.previewAppend();
  ASSERT_TRUE(m.appendPreview().has_value());
  // No bank file exists for this company, and the preview says so before anything is written.
  EXPECT_FALSE(m.appendPreview()->fileExists);
  m.confirmAppend();
  ASSERT_TRUE(m.appendResult().has_value());
  EXPECT_FALSE(m.appendResult()->backupUrl.has_value());
  // A new file gets the bank's title line first and then the same kind of block that would be
  // added to an existing one.
  EXPECT_TRUE(readFile(u8("InterviewBank/题库/B社.md"))
                  .startsWith("# B社 面试题库\n\n## 面试复盘补录问题"));
}

TEST_F(DebriefSheetModelTest, AFailedBackupWritesNothingAndARetryClearsTheError) {
  DebriefSheetModel& m = make();
  generated();
  const QByteArray old = readFile(u8("InterviewBank/题库/A社.md"));
  // A file where the backup folder must go: the folder cannot be made.
  writeFile(u8("InterviewBank/题库/.backups"), QByteArray("in the way"));
  m.previewAppend();
  m.confirmAppend();
  ASSERT_TRUE(m.appendError().has_value());
  EXPECT_TRUE(m.appendError()->startsWith(u8("原题库文件自动备份失败，已中止写入：")))
      << (*m.appendError()).toStdString();
  // The preview survives the failure, so confirmAppend() can be called again without a new one, as
  // happens below once the obstacle is gone.
  EXPECT_TRUE(m.appendPreview().has_value()) << "the preview stays up";
  EXPECT_FALSE(m.appendResult().has_value());
  EXPECT_EQ(readFile(u8("InterviewBank/题库/A社.md")), old) << "byte for byte";

  m.cancelAppendPreview();
  EXPECT_TRUE(m.appendError().has_value()) << "cancel keeps the failure on the page";
  m.previewAppend();
  EXPECT_FALSE(m.appendError().has_value()) << "a new preview clears it";
  m.confirmAppend();
  EXPECT_TRUE(m.appendError().has_value());
  ASSERT_TRUE(QFile::remove(path(u8("InterviewBank/题库/.backups"))));
  m.confirmAppend();
  EXPECT_FALSE(m.appendError().has_value()) << "confirming again clears the error first";
  ASSERT_TRUE(m.appendResult().has_value());

  m.regenerate();
  // The result is dropped as soon as regenerate() is called, before the new debrief arrives.
  EXPECT_FALSE(m.appendResult().has_value()) << "regenerating forgets the append";
  scheduler.runPending();
}

TEST_F(DebriefSheetModelTest, WithoutACompanyThePreviewSaysSo) {
  DebriefSheetModel& m = make();
  generated();
  // The company is cleared after the debrief is there. Its reply named A社, yet the preview is
  // refused, so the target follows the company chosen now and not the name in the reply.
  store->setInterviewCompany(std::nullopt);
  scheduler.runPending();
  m.previewAppend();
  EXPECT_FALSE(m.appendPreview().has_value());
  EXPECT_EQ(m.appendError(),
            u8("请先选择公司后再追加到公司题库；通用题库请使用一键复制手动粘贴。"));
}

}  // namespace
}  // namespace orvane
