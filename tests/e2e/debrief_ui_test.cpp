// The interview debrief on the review page of the real application: an interview with A社, its
// debrief from the cloud, the saved report, the pages, and the drafts appended to A社's bank.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QStandardPaths>
#include <optional>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/heard_lines.h"
#include "foundation/env.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_debrief_sheet.h"
#include "model/text/ui_text_library.h"
#include "session/translation_session_store.h"
#include "support/private_secret_service.h"
#include "ui/design/chip.h"
#include "ui/design/menu_value_label.h"

namespace orvane::test {
namespace {

// Decodes the literal as UTF-8, which the Japanese and Chinese strings of these tests need; read
// as Latin-1, one such character would become several wrong ones.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Builds one server-sent event: delta("a") gives `data: {"delta":"a"}` and the blank line that
// ends the event. The JSON has to be compact, because indented output would spread the payload
// over several lines and break the data field; newlines inside the text are escaped by JSON.
QByteArray delta(const QString& text) {
  return "data: " +
         QJsonDocument(QJsonObject{{QStringLiteral("delta"), text}})
             .toJson(QJsonDocument::Compact) +
         "\n\n";
}

// What the cloud answers to the debrief: two questions, two drafts (one with a caution) and
// three follow-ups.
QString debriefReply() {
  // The tests count on this content. Two asked questions, one of them missing, give "Showing 2 /
  // 2" and then "1 / 2" under the filter; two drafts give "added 2" after the append; the caution
  // on the second draft brings up the caution row in the preview; the three follow-ups are
  // compared word for word on the clipboard. Changing an entry here means changing those checks.
  const QJsonObject reply{
      {QStringLiteral("summary"), u8("自己紹介は落ち着いていた。")},
      {QStringLiteral("askedQuestions"),
       QJsonArray{QJsonObject{{QStringLiteral("heard"), u8("自己紹介をお願いします")},
                              {QStringLiteral("status"), QStringLiteral("matched")},
                              {QStringLiteral("matchedBankQuestion"), u8("自己紹介をしてください")},
                              {QStringLiteral("feedback"), u8("結論から話せた。")}},
                  QJsonObject{{QStringLiteral("heard"), u8("最近の失敗は何ですか")},
                              {QStringLiteral("status"), QStringLiteral("missing")},
                              {QStringLiteral("feedback"), u8("具体例が足りない。")}}}},
      {QStringLiteral("missingDrafts"),
       QJsonArray{QJsonObject{{QStringLiteral("title"), u8("最近の失敗は何ですか")},
                              {QStringLiteral("points"), QJsonArray{u8("失敗→学び")}},
                              {QStringLiteral("sampleAnswerJA"), u8("締め切りを読み違えました。")}},
                  QJsonObject{{QStringLiteral("title"), u8("残業は大丈夫ですか")},
                              {QStringLiteral("sampleAnswerJA"), u8("繁忙期は対応できます。")},
                              {QStringLiteral("cautions"), QJsonArray{u8("残業時間")}}}}},
      {QStringLiteral("followUpActions"),
       QJsonArray{u8("お礼メールを送る"), u8("資料を送る"), u8("次の日程を確認する")}},
  };
  // The review itself is JSON carried as text: delta() puts this string inside another JSON
  // object, so its quotes are escaped a second time on the wire.
  return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// Fixture for the debrief tests. SetUp prepares the keyring, the scripted cloud, the folders and
// the settings but does not start the application; each test calls launch() itself, after adding
// whatever files or cloud answers it needs on top.
class DebriefUiTest : public ApplicationUiTest {
 protected:
  // A bank with a single question, the same text that debriefReply() names as the matched one.
  // Neither draft title occurs here, so finding one in the file later shows that the append wrote
  // it.
  static constexpr const char* kBank =
      "# A社 题库\n\n## 面试常见问题 + 参考回答\n\n"
      "**Q1. 自己紹介をしてください**\n> 山田です。\n\n";

  QString dataFolder() const { return home() + QStringLiteral("/OrvaneData"); }
  // The file's base name is the company name that SetUp stores in the settings, so the two have to
  // change together.
  QString bankFile() const { return dataFolder() + u8("/InterviewBank/题库/A社.md"); }
  QString meetings() const { return home() + QStringLiteral("/meetings"); }

  // Everything here has to be in place before launch(): the bus address and the meetings folder go
  // into the environment, and the settings and the bank are files on disk. A failed ASSERT or FAIL
  // leaves SetUp at that point, with the later steps undone.
  void SetUp() override {
    ApplicationUiTest::SetUp();
    // The cloud signs this computer in with a device secret kept in the desktop keyring.
    auto secrets = PrivateSecretService::start(path(QStringLiteral("bus")), home(),
                                               path(QStringLiteral("run")));
    // Installed by scripts/install-deps: a bus or keyring that does not start is a failure.
    if (!secrets) FAIL() << "no Secret Service: " << secrets.error().toStdString();
    secrets_ = std::move(*secrets);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", secrets_->address().toUtf8().constData(), 1);
    cloud().script("POST", "/v1/device/session",
                   {ScriptedReply::json(200, R"({"token":"device-1","account":{}})")});
    // Only the debrief gets an answer; the live answers of the interview are not part of this.
    cloud().respond("POST", "/v1/ai/stream", [](const RecordedRequest& request) {
      // The quotes are part of the search. Where a JSON string merely mentions the quoted word,
      // its quotes are escaped and the closing one follows a backslash, so such text does not
      // match; a plain JSON key or value "debrief" does.
      if (!request.body.contains("\"debrief\"")) {
        return ScriptedReply::json(503, R"({"error":"unavailable"})");
      }
      // The whole review arrives in one delta, followed by the event that marks the stream as
      // done.
      return ScriptedReply::eventStream({delta(debriefReply()), "data: {\"done\":true}\n\n"});
    });
    // Built inside the member so that the override outlasts SetUp; a local object would be
    // destroyed on return, before the test launches the application.
    meetings_.emplace("ORVANE_MEETINGS_DIR", meetings());

    // Opening a QFile for writing creates the file but not its missing parent folders, so the path
    // is made first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(bankFile()).absolutePath()));
    QFile file(bankFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kBank);
    file.close();
    QJsonObject settings = returningUserSettings();
    settings.insert(QStringLiteral("orvane.dataFolder"), dataFolder());
    settings.insert(QStringLiteral("orvane.interviewCompany"), u8("A社"));
    writeSettings(settings);
  }

  // Gives an empty string when the label does not exist, so it can be polled while a page is still
  // being built and used in failure messages without a null check.
  QString labelText(const char* name) const {
    auto* label = find<QLabel>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QString();
  }

  // Searches the meetings folder with its subfolders, so a report is found whichever company
  // folder it went to, and the caller checks the folder. The pattern leaves out meeting records,
  // whose names end differently. The order of the results is not fixed, which is why the tests
  // check for exactly one before using the first.
  QStringList reports() const {
    QStringList found;
    QDirIterator files(meetings(), {u8("*面试复盘.md")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) found << files.next();
    return found;
  }

  // A record an earlier run saved: what the review reads after a launch.
  QString writeEarlierRecord() const {
    const QString record = meetings() + u8("/未分类/2026-05-06 0930 会议记录.md");
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns a string.
    EXPECT_TRUE(QDir().mkpath(QFileInfo(record).absolutePath()));
    QFile file(record);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Two timed lines, the other side's question and the user's answer; the indented arrow line
    // carries the translation of the line above it.
    file.write(u8("# 会议记录 2026-05-06 0930\n\n"
                  "09:30:00  【对方】自己紹介をお願いします\n"
                  "          → 请做自我介绍\n"
                  "09:30:10  【我】山田です\n")
                   .toUtf8());
    return record;
  }

  // The review step of the work window, once the debrief reads the record of an earlier run.
  bool openReviewOfEarlierRecord() {
    expandPanel();
    QWidget* work = waitForWidget(QStringLiteral("orvane.workbench"));
    if (work == nullptr) return false;
    typeKey(work->window(), Qt::Key_2, Qt::ControlModifier);
    if (waitForWidget(QStringLiteral("orvane.workbench.reviewPage")) == nullptr) return false;
    return waitUntil([&] { return app().replyStores().store().debriefReadsSavedRecord(); },
                     kWindowTimeout);
  }

  // Empty until SetUp has started the service. Held by the fixture because the application reaches
  // the keyring through this service's bus address for the whole test.
  std::unique_ptr<PrivateSecretService> secrets_;
  // Optional because its value depends on the test's home folder and is filled in during SetUp.
  std::optional<env::ScopedOverride> meetings_;
};

// Runs one interview through to the bank in a single launch, and the stages build on each other:
// the captions enable the review button, the review brings the questions, follow-ups and drafts,
// and the drafts feed the preview that is then appended.
TEST_F(DebriefUiTest, AnInterviewIsDebriefedAndItsDraftsJoinTheCompanyBank) {
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();

  press(panel, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  // At least one heard line has to exist before the interview is stopped, since the review is made
  // from the captions and its button is expected to be enabled below.
  ASSERT_TRUE(waitUntil([&] { return !heardLines(session).isEmpty(); }, kCaptionTimeout));
  // The start folded the panel away for the answers: opened again, it stops on Ctrl+Return, and
  // the end of the live step is the review.
  expandPanel();
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return !session.isRunning(); }, kSessionTimeout));
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.workbench.reviewPage")), nullptr);
  auto* generate = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.generate"));
  ASSERT_NE(generate, nullptr);
  // The spaces around the zero matter: they match a count of exactly 0, while a count such as 10
  // does not contain " 0 ".
  EXPECT_FALSE(labelText("orvane.debrief.lineCount").contains(QStringLiteral(" 0 ")))
      << labelText("orvane.debrief.lineCount").toStdString();
  ASSERT_TRUE(generate->isEnabled()) << "the interview's captions are there";
  EXPECT_EQ(find(QStringLiteral("orvane.debrief.regenerate")), nullptr)
      << "no review yet: nothing to regenerate";
  settle();
  grab(panel, QStringLiteral("e2e-debrief-before-review"));
  // The sheet builds its content again when the stored record comes in, which on a busy machine
  // is after the button above was found.
  generate = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.generate"));
  ASSERT_NE(generate, nullptr);
  click(generate);

  ASSERT_NE(waitForWidget(QStringLiteral("orvane.debrief.savedNotice"), kSessionTimeout), nullptr)
      << labelText("orvane.debrief.failedMessage").toStdString();
  // Read after the saved notice has appeared, so the report is already on disk when the folder is
  // searched.
  const QStringList saved = reports();
  ASSERT_EQ(saved.size(), 1) << saved.join(u' ').toStdString();
  // The interview was held with A社 set, so its report belongs in that company's folder; the
  // closing slash keeps a folder whose name merely begins the same from matching.
  EXPECT_TRUE(saved[0].startsWith(meetings() + u8("/A社/")));
  auto* title = find<QLabel>(QStringLiteral("orvane.debrief.savedNoticeTitle"));
  ASSERT_NE(title, nullptr);
  // The expected name comes from the file found on disk, so the notice and the folder have to
  // agree.
  EXPECT_EQ(title->toolTip(), u8("Review report saved: ") + QFileInfo(saved[0]).fileName());
  EXPECT_EQ(labelText("orvane.debrief.shownCount"), u8("Showing 2 / 2 questions"));
  EXPECT_NE(find(QStringLiteral("orvane.debrief.regenerate")), nullptr) << "a review exists now";
  ASSERT_NE(find(QStringLiteral("orvane.debrief.question.2")), nullptr);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-debrief-questions"));

  auto* missing = find<QAbstractButton>(QStringLiteral("orvane.debrief.filter.missing"));
  ASSERT_NE(missing, nullptr);
  click(missing);
  ASSERT_TRUE(waitUntil(
      [&] { return labelText("orvane.debrief.shownCount") == u8("Showing 1 / 2 questions"); },
      kWindowTimeout));
  // The question that stays is the second one in the reply, yet row 2 is gone: rows are numbered
  // by their place in the filtered list, not in the review.
  EXPECT_EQ(find(QStringLiteral("orvane.debrief.question.2")), nullptr);

  auto* followUps = find<QAbstractButton>(QStringLiteral("orvane.review.debriefPage.2"));
  ASSERT_NE(followUps, nullptr);
  click(followUps);
  auto* copy = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.copyFollowUps"));
  ASSERT_NE(copy, nullptr);
  click(copy);
  ASSERT_TRUE(waitUntil(
      [&] {
        // The follow-ups are copied as unticked Markdown tasks, one per line, with no newline
        // after the last.
        return QApplication::clipboard()->text() ==
               u8("- [ ] お礼メールを送る\n- [ ] 資料を送る\n- [ ] 次の日程を確認する");
      },
      kWindowTimeout))
      << QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(labelText("orvane.debrief.copiedMessage"), u8("Copied the follow-ups"));

  auto* drafts = find<QAbstractButton>(QStringLiteral("orvane.review.debriefPage.1"));
  ASSERT_NE(drafts, nullptr);
  click(drafts);
  auto* preview = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.previewAppend"));
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(preview->isEnabled());
  // Taken before the append is confirmed, so that the prefix check further down can show that the
  // existing text of the bank was left as it was. The lambda also closes the file again before the
  // application writes to it.
  const QByteArray before = [&] {
    QFile in(bankFile());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }();
  click(preview);
  auto* dialog = waitForWidget<QDialog>(QStringLiteral("orvane.debrief.appendPreview"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_GE(dialog->width(), 620);
  EXPECT_GE(dialog->height(), 460);
  // Comes from the second draft, the one whose reply carries a caution about overtime hours.
  EXPECT_NE(find(QStringLiteral("orvane.debrief.appendCaution")), nullptr);
  settle(std::chrono::milliseconds(800));
  grab(dialog, QStringLiteral("e2e-debrief-append-preview"));

  auto* confirm = find<QAbstractButton>(QStringLiteral("orvane.debrief.appendConfirm"));
  ASSERT_NE(confirm, nullptr);
  click(confirm);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.debrief.appendResult")), nullptr)
      << labelText("orvane.debrief.appendErrorText").toStdString();
  EXPECT_EQ(find(QStringLiteral("orvane.debrief.appendPreview")), nullptr) << "the sheet closed";
  QFile after(bankFile());
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  const QByteArray grown = after.readAll();
  // The old bytes must still open the file and the file must be longer: the drafts were added
  // behind the existing text and nothing before them was rewritten.
  EXPECT_TRUE(grown.startsWith(before));
  EXPECT_GT(grown.size(), before.size());
  EXPECT_TRUE(grown.contains(u8("### 残業は大丈夫ですか").toUtf8()));
  const QStringList backups =
      QDir(QFileInfo(bankFile()).absolutePath() + QStringLiteral("/.backups"))
          .entryList(QDir::Files);
  // One append leaves one backup, named after the bank file it was taken from.
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(backups[0].startsWith(u8("A社.")));
  auto* result = find<QLabel>(QStringLiteral("orvane.debrief.appendResultTitle"));
  ASSERT_NE(result, nullptr);
  // Both drafts count, so the one with a caution is added as well and not held back.
  EXPECT_EQ(result->toolTip(), u8("Safely added 2 to A社.md (bank reloaded)"));
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-debrief-appended"));
}

// After a relaunch the review reads the last session's record, which lies in no company's
// folder. Choosing B社 on the prepare page since then does not make it B社's interview: the chip
// names no company, B社's notes are not sent, and the report is saved as one of no company.
TEST_F(DebriefUiTest, AfterARelaunchAnotherCompanyChosenLeavesTheRecordsReviewAlone) {
  {
    // SetUp has already created this folder for A社's bank, so the file can be opened directly. It
    // has to exist before the launch whose company list is to offer B社.
    QFile other(dataFolder() + u8("/InterviewBank/题库/B社.md"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The note about the head office in Osaka is a marker: the test later looks for exactly this
    // text in the request sent to the cloud.
    other.write(
        QByteArray("# B社 题库\n\n## 公司速查卡\n\n- 本社は大阪\n\n"
                   "## 面试常见问题 + 参考回答\n\n**Q1. 弊社の志望理由は？**\n> 物流です。\n\n"));
  }
  Application& first = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(
      waitUntil([&] { return first.session().isRunning() && isRecording(); }, kSessionTimeout))
      << first.session().statusMessage().toStdString();
  ASSERT_TRUE(waitUntilListening()) << first.session().statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil([&] { return !heardLines(first.session()).isEmpty(); }, kCaptionTimeout));
  expandPanel();
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  // Waits for the record's path and not merely for the session to stop, because the relaunch below
  // must not come before the record is saved.
  ASSERT_TRUE(waitUntil([&] { return first.replyStores().store().savedRecordUrl().has_value(); },
                        kSessionTimeout));
  // Copied out as a string, because the store it comes from belongs to the first run and the path
  // is compared again after the relaunch.
  const QString record = *first.replyStores().store().savedRecordUrl();
  ASSERT_TRUE(record.startsWith(meetings() + u8("/未分类/"))) << record.toStdString();

  relaunch();
  // Fetched anew from app(): `first` and its store belong to the run that has just ended and must
  // not be used from here on.
  ReplyAssistStore& store = app().replyStores().store();
  expandPanel();
  auto* company = waitForWidget<MenuValueButton>(QStringLiteral("orvane.workbench.companyPicker"));
  ASSERT_NE(company, nullptr);
  // The banks may still be loading after the launch; until B社 is in the list the menu has no such
  // entry to choose.
  ASSERT_TRUE(
      waitUntil([&] { return store.interviewCompanies().contains(u8("B社")); }, kWindowTimeout));
  click(company);
  ASSERT_TRUE(chooseMenuEntry(QStringLiteral("orvane.workbench.companyPicker.menu"), u8("B社")));
  ASSERT_TRUE(waitUntil([&] { return store.interviewCompany() == u8("B社"); }, kWindowTimeout));

  QWidget* work = waitForWidget(QStringLiteral("orvane.workbench"));
  ASSERT_NE(work, nullptr);
  typeKey(work->window(), Qt::Key_2, Qt::ControlModifier);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.workbench.reviewPage")), nullptr);
  ASSERT_TRUE(
      waitUntil([&] { return store.lastSavedRecord() && store.lastSavedRecord()->path == record; },
                kWindowTimeout));
  EXPECT_TRUE(waitUntil(
      [&] {
        // Looked up again on every poll and checked for null, since the sheet can rebuild its
        // content while the record comes in.
        auto* chip = find<Chip>(QStringLiteral("orvane.debrief.companyChip"));
        return chip != nullptr && chip->text() == UIText::debriefGeneralBank();
      },
      kWindowTimeout))
      << "the chip names the company chosen now";
  settle();
  grab(work->window(), QStringLiteral("e2e-debrief-relaunch-record-of-no-company"));

  // Remembers how many requests came before the click. With 5 earlier ones the loop below starts
  // at index 5, so an older request cannot be taken for this review.
  const std::size_t asked = cloud().requests().size();
  auto* generate = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.generate"));
  ASSERT_NE(generate, nullptr);
  ASSERT_TRUE(generate->isEnabled());
  click(generate);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.debrief.savedNotice"), kSessionTimeout), nullptr)
      << labelText("orvane.debrief.failedMessage").toStdString();
  const QStringList saved = reports();
  ASSERT_EQ(saved.size(), 1) << saved.join(u' ').toStdString();
  EXPECT_TRUE(saved[0].startsWith(meetings() + u8("/未分类/"))) << saved[0].toStdString();
  QByteArray debriefBody;
  const std::vector<RecordedRequest> requests = cloud().requests();
  for (std::size_t i = asked; i < requests.size(); ++i) {
    if (requests[i].body.contains("\"debrief\"")) debriefBody = requests[i].body;
  }
  // Without this check the next one would prove nothing, because an empty body does not contain
  // B社's notes either.
  ASSERT_FALSE(debriefBody.isEmpty());
  EXPECT_FALSE(debriefBody.contains(u8("本社は大阪").toUtf8())) << "B社's notes were sent";
  EXPECT_EQ(store.interviewCompany(), std::optional(u8("B社"))) << "the choice itself stays";
}

// This desktop has no program for a .md file (no xdg-open, no handler in the test's home): Open
// Record says so with the record's path, and Copy Path puts the path on the clipboard.
TEST_F(DebriefUiTest, OpenRecordWithoutAProgramForMarkdownSaysSoAndCopiesThePath) {
  if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) {
    GTEST_SKIP() << "xdg-open is installed: the desktop takes the file and fails on its own";
  }
  const QString record = writeEarlierRecord();
  launch();
  ASSERT_TRUE(openReviewOfEarlierRecord());
  auto* open = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.openRecord"));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->toolTip(), record);
  // Checked before the click, so that the message found afterwards can be put down to the click.
  EXPECT_EQ(find(QStringLiteral("orvane.debrief.unopened")), nullptr);
  click(open);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.debrief.unopened")), nullptr);
  EXPECT_EQ(labelText("orvane.debrief.unopenedText"), UIText::libraryNoProgramOpensFile(record));
  auto* copy = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.copyPath"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(), UIText::libraryCopyPath());
  settle(std::chrono::milliseconds(800));
  grab(copy->window(), QStringLiteral("e2e-debrief-record-not-opened"));
  click(copy);
  ASSERT_TRUE(
      waitUntil([&] { return QApplication::clipboard()->text() == record; }, kWindowTimeout))
      << QApplication::clipboard()->text().toStdString();
  // Fetched again instead of reusing the earlier pointer, as the button now shows a different text
  // and may have been rebuilt.
  copy = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.copyPath"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(), UIText::libraryCopied());
  settle(std::chrono::milliseconds(800));
  grab(copy->window(), QStringLiteral("e2e-debrief-record-path-copied"));
}

// A review of an earlier run's record fails; the next interview ends, and its review shows no
// failure of that earlier attempt, only what it can do for this interview.
TEST_F(DebriefUiTest, ANewInterviewsReviewShowsNoFailureOfAnEarlierRecord) {
  writeEarlierRecord();
  // Takes the place of the handler from SetUp, so that here the debrief request is refused too and
  // the review ends in its failed card.
  cloud().respond("POST", "/v1/ai/stream", [](const RecordedRequest&) {
    return ScriptedReply::json(503, R"({"error":"unavailable"})");
  });
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  ASSERT_TRUE(openReviewOfEarlierRecord());
  auto* generate = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.generate"));
  ASSERT_NE(generate, nullptr);
  // The store having read the record does not mean the button has caught up yet, so its enabled
  // state is polled before the click.
  ASSERT_TRUE(waitUntil([&] { return generate->isEnabled(); }, kWindowTimeout));
  click(generate);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.debrief.failedCard"), kSessionTimeout), nullptr);
  const QString failure = labelText("orvane.debrief.failedMessage");
  EXPECT_FALSE(failure.isEmpty());
  settle(std::chrono::milliseconds(800));
  grab(find(QStringLiteral("orvane.debrief.failedCard"))->window(),
       QStringLiteral("e2e-debrief-earlier-record-failed"));

  QWidget* work = waitForWidget(QStringLiteral("orvane.workbench"));
  ASSERT_NE(work, nullptr);
  QWidget* panel = work->window();
  // The new interview is started from the review step with the failure still showing, which is the
  // state that must not carry over.
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  ASSERT_TRUE(waitUntilListening()) << session.statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil([&] { return !heardLines(session).isEmpty(); }, kCaptionTimeout));
  expandPanel();
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return !session.isRunning(); }, kSessionTimeout));
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.workbench.reviewPage")), nullptr);
  generate = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.generate"));
  ASSERT_NE(generate, nullptr) << labelText("orvane.debrief.failedMessage").toStdString();
  ReplyAssistStore& store = application.replyStores().store();
  // The record is saved on its own schedule after the session stops; its path is needed for the
  // comparison with the button's tooltip.
  ASSERT_TRUE(waitUntil([&] { return store.savedRecordUrl().has_value(); }, kSessionTimeout));
  auto* open = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.openRecord"));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->toolTip(), *store.savedRecordUrl()) << "this interview's own record";
  EXPECT_EQ(find(QStringLiteral("orvane.debrief.failedCard")), nullptr);
  // Checks the store as well as the card: the phase itself has to be back at idle, not just the
  // failure hidden from view.
  EXPECT_EQ(store.debriefPhase(), ReplyPhase::idle());
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-debrief-new-interview-after-failure"));
}

}  // namespace
}  // namespace orvane::test
