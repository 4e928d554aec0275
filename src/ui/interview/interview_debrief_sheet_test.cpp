/*
 * Drives an InterviewDebriefSheet through its visible child widgets, found by object name, and
 * checks their texts, enabled states and presence. A test calls make() first, which opens the
 * store, installs a scripted debrief call and lays the sheet on a painted canvas. A run is then
 * started by a click or by generated(), and scheduler.runPending() delivers its outcome before the
 * report is read. Replies queued in the fixture are used first, structured() after them. Many
 * steps also render the canvas to PNG files, which are written but not compared with anything.
 */
#include "ui/interview/interview_debrief_sheet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include "interview/bank/interview_bank.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "platform/desktop/clipboard.h"
#include "support/fake_desktop_appearance.h"
#include "support/recording_workspace.h"
#include "support/ui_language.h"
#include "ui/design/chip.h"

#ifndef ORVANE_SCREENSHOT_DIR
// The fallback is a relative path, so without a build definition the images land under the working
// directory of the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using test::u8;

// A fixed moment in the system's own time zone, so that shown as local time it reads 09:30
// wherever the tests run.
const QDateTime kGenerated(QDate(2026, 5, 6), QTime(9, 30), QTimeZone::systemTimeZone());

// The second point carries the ※要確認 mark, so a draft made here asks for a check even when its
// cautions list is empty. The ids are fresh at each call and can't be compared between two drafts.
MissingBankDraft draft(const char* title, QStringList cautions = {}) {
  MissingBankDraft made;
  made.id = QUuid::createUuid();
  made.title = u8(title);
  made.points = {u8("失敗から学んだこと"), u8("売上の数字（※要確認）")};
  made.sampleAnswerJA = u8("締め切りを読み違えたことがあります。\nそれ以来、逆算して計画します。");
  made.sampleAnswerZH = u8("我曾看错截止日期，此后都倒推计划。");
  made.cautions = std::move(cautions);
  return made;
}

// The expected counts in the tests come from these lists: one matched and one missing question
// give 缺失 1 and 显示 2 / 2 题, and two drafts give the 2 in the copy and append texts. A change here
// has to be carried over to those strings.
InterviewDebrief structured() {
  InterviewDebrief debrief;
  debrief.company = u8("A社");
  debrief.generatedAt = kGenerated;
  debrief.summary = u8("自己紹介は落ち着いていた。**具体例**をもう一つ。");
  debrief.askedQuestions = {
      {QUuid::createUuid(), u8("自己紹介をお願いします"), u8("自己紹介をしてください"),
       InterviewQuestionStatus::matched, u8("結論から話せた。")},
      {QUuid::createUuid(), u8("最近の失敗は何ですか"), std::nullopt,
       InterviewQuestionStatus::missing, u8("具体例が足りない。")}};
  debrief.missingDrafts = {draft("最近の失敗は何ですか"),
                           draft("残業は大丈夫ですか", {u8("残業時間")})};
  debrief.followUpActions = {u8("お礼メールを送る"), u8("資料を送る"), u8("次の日程を確認する")};
  return debrief;
}

// Paints the canvas behind the sheet, as the review page does.
class Canvas : public QWidget {
 public:
  // With autoFillBackground set, Qt fills the widget with the palette's Window colour before the
  // children paint, so repaintScheme() only has to change that colour. The appearance is held by
  // reference and must outlive the canvas, which the order of the fixture's fields ensures.
  explicit Canvas(platform::DesktopAppearance& appearance) : appearance_(appearance) {
    setAutoFillBackground(true);
  }
  // The palette stores a resolved colour and doesn't follow a later setPrefersDark(), so grab()
  // calls this before each picture.
  void repaintScheme() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, DesignColor::canvas.resolve(colorSchemeOf(appearance_)));
    setPalette(colours);
  }

 private:
  platform::DesktopAppearance& appearance_;
};

class InterviewDebriefSheetTest : public test::ReplyAssistStoreTest {
 protected:
  // Call it once and before any other helper, since sheet and canvas are null until then. With
  // withLines false the store has no captions, which is what keeps the generate buttons disabled.
  InterviewDebriefSheet& make(bool withLines = true, DebriefPage page = DebriefPage::questions) {
    ReplyAssistStore& s = openFollowing();
    s.setDebriefCall(
        [this](const InterviewDebriefInput&) -> std::expected<InterviewDebrief, QString> {
          // Takes one queued entry per run, in order, and an entry may hold an error text instead
          // of a debrief. Once the queue is empty, each further run answers with structured().
          if (!replies.isEmpty()) return replies.takeFirst();
          return structured();
        });
    if (withLines) say(line(u8("my name is john")));
    canvas = std::make_unique<Canvas>(appearance);
    canvas->resize(900, 640);
    auto* layout = new QVBoxLayout(canvas.get());
    layout->setContentsMargins(0, 16, 0, 0);
    // The canvas is the parent and deletes the sheet along with itself, so this raw pointer is
    // valid for as long as canvas holds the widget.
    sheet = new InterviewDebriefSheet(
        InterviewDebriefSheet::Options{
            .services = {.assist = s,
                         .clipboard = clipboard,
                         .workspace = &workspace,
                         .meetingsFolder = [this] { return path(u8("meetings")); },
                         .bankFolder = [this] { return InterviewBank::folderUrl(*defaults); },
                         .now = [] { return QDateTime(QDate(2026, 5, 7), QTime(10, 2, 3)); },
                         .missedQuestions = &missed},
            .appearance = appearance,
            .embeddedPage = page,
            .makeMissedQuestionsPanel =
                [this](QWidget* parent) {
                  // The count tells a panel kept across rebuilds from a new one that merely has
                  // the same object name.
                  ++panelsMade;
                  auto* panel = new QLabel(u8("missed questions"), parent);
                  panel->setObjectName(u8("orvane.test.missedPanel"));
                  return panel;
                }},
        canvas.get());
    layout->addWidget(sheet);
    canvas->show();
    return *sheet;
  }

  template <class W = QWidget>
  W* child(const char* name) const {
    // findChildren() searches the whole tree and also returns hidden widgets, so the first one
    // visible relative to the canvas is taken. Null means that nothing of that name is shown,
    // which the tests use to check absence. A rebuild can replace widgets, so look them up again
    // after a change instead of keeping the pointer.
    for (W* found : sheet->findChildren<W*>(QString::fromLatin1(name))) {
      if (found->isVisibleTo(canvas.get())) return found;
    }
    return nullptr;
  }

  // Runs a whole generation: the reply is queued, generate() starts the run and runPending() lets
  // its result arrive. The reply goes to the end of the queue, so it belongs to this run only if
  // nothing was queued before.
  void generated(const InterviewDebrief& reply = structured()) {
    replies.append(reply);
    sheet->model().generate();
    scheduler.runPending();
  }

  void grab(const char* file) {
    canvas->repaintScheme();
    // Handling events can post new ones, such as layout requests after a palette change. The
    // second pass takes those, so that the picture shows the settled state.
    QApplication::processEvents();
    QApplication::processEvents();
    QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it is cleared before anything is painted on it.
    image.fill(Qt::transparent);
    canvas->render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    // A failed ASSERT here leaves grab() only; the calling test is marked as failed but goes on
    // with its next line.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + u'/' + QString::fromLatin1(file))) << file;
  }

  // Keeps the interface in Simplified Chinese for the whole test, which the expected texts rely
  // on. A test that needs another language declares its own override before make().
  test::UiLanguage chinese{"zh-Hans"};
  test::FakeDesktopAppearance appearance;
  RecordingClipboard clipboard;
  test::RecordingWorkspace workspace;
  QList<std::expected<InterviewDebrief, QString>> replies;
  std::unique_ptr<Canvas> canvas;
  InterviewDebriefSheet* sheet = nullptr;
  int panelsMade = 0;
};

TEST_F(InterviewDebriefSheetTest, WithoutCaptionsEveryGenerateButtonIsDisabled) {
  make(false);
  auto* generate = child<QAbstractButton>("orvane.debrief.generate");
  ASSERT_NE(generate, nullptr);
  EXPECT_FALSE(generate->isEnabled());
  EXPECT_EQ(child<QAbstractButton>("orvane.debrief.regenerate"), nullptr)
      << "no review yet: the body's Generate is the way";
  EXPECT_EQ(child<QLabel>("orvane.debrief.lineCount")->text(), u8("基于本场 0 段字幕，自动存盘"));
  grab("debrief-idle.png");
  // The disabled button can't start a run, so the store is called directly. Without captions it
  // fails at once, which is why no runPending() is needed before the retry button is looked up.
  store->generateDebrief(path(u8("meetings")));
  auto* retry = child<QAbstractButton>("orvane.debrief.retry");
  ASSERT_NE(retry, nullptr);
  EXPECT_FALSE(retry->isEnabled());
  EXPECT_EQ(child<QLabel>("orvane.debrief.failedMessage")->text(), store->debriefPhase().message());
  appearance.setPrefersDark(true);
  grab("debrief-failed-dark.png");
  appearance.setPrefersDark(false);
  grab("debrief-failed.png");
}

TEST_F(InterviewDebriefSheetTest, ThinkingOffersCancelWhichReturnsToIdle) {
  make();
  auto* generate = child<QAbstractButton>("orvane.debrief.generate");
  ASSERT_TRUE(generate->isEnabled());
  // No runPending() follows this click, so the outcome has not been delivered and the sheet stays
  // on its thinking page while it is checked and drawn.
  generate->click();
  ASSERT_NE(child("orvane.debrief.thinkingTitle"), nullptr);
  EXPECT_EQ(child<QAbstractButton>("orvane.debrief.regenerate"), nullptr)
      << "the first run has nothing to regenerate";
  appearance.setPrefersDark(true);
  grab("debrief-thinking-dark.png");
  appearance.setPrefersDark(false);
  grab("debrief-thinking.png");
  child<QAbstractButton>("orvane.debrief.cancel")->click();
  // Gives a late reply of the cancelled run its chance to arrive. If it were still accepted, a
  // report would take the place of the idle page expected next.
  scheduler.runPending();
  EXPECT_NE(child("orvane.debrief.idleTitle"), nullptr);
  appearance.setPrefersDark(true);
  grab("debrief-idle-dark.png");
}

TEST_F(InterviewDebriefSheetTest, TheReportShowsItsChipsNoticeAndQuestions) {
  make();
  generated();
  auto* missingChip = child<Chip>("orvane.debrief.missingChip");
  ASSERT_NE(missingChip, nullptr);
  EXPECT_EQ(missingChip->text(), u8("缺失 1"));
  EXPECT_EQ(missingChip->tint(), DesignColor::warning);
  ASSERT_NE(child("orvane.debrief.savedNotice"), nullptr);
  EXPECT_EQ(child("orvane.debrief.saveWarning"), nullptr);
  EXPECT_EQ(child<QLabel>("orvane.debrief.shownCount")->text(), u8("显示 2 / 2 题"));
  grab("debrief-questions.png");
  child<QAbstractButton>("orvane.debrief.filter.missing")->click();
  EXPECT_EQ(child<QLabel>("orvane.debrief.shownCount")->text(), u8("显示 1 / 2 题"));
  // The missing question is second in the list, yet its row answers to suffix 1 and no row has
  // suffix 2. The suffix is therefore not the one-based place in the full list.
  EXPECT_NE(child("orvane.debrief.question.1"), nullptr);
  EXPECT_EQ(child("orvane.debrief.question.2"), nullptr);
  child<QAbstractButton>("orvane.debrief.copyAll")->click();
  EXPECT_EQ(child<QLabel>("orvane.debrief.copiedMessage")->text(), u8("已复制完整复盘 Markdown"));

  InterviewDebrief none = structured();
  // Drops the second question, the only missing one. The chip then stays visible with 缺失 0 but
  // changes from the warning tint to the secondary text colour.
  none.askedQuestions.pop_back();
  replies.append(none);
  child<QAbstractButton>("orvane.debrief.regenerate")->click();
  scheduler.runPending();
  // Looked up again because the regenerate may have replaced the chip that the earlier pointer
  // names.
  missingChip = child<Chip>("orvane.debrief.missingChip");
  EXPECT_EQ(missingChip->text(), u8("缺失 0"));
  EXPECT_EQ(missingChip->tint(), DesignColor::textSecondary);
  EXPECT_NE(child("orvane.debrief.copiedNotice"), nullptr) << "a regenerate keeps the notice";
}

TEST_F(InterviewDebriefSheetTest, AFailedSaveOfTheLatestRunShowsTheWarningRow) {
  make();
  generated();
  // The first run could save. Now a plain file takes the name of the meetings folder, so the next
  // run can neither create the folder nor write into it. The warning must replace the saved
  // notice, since the row speaks of the latest run and not of the earlier success.
  ASSERT_TRUE(QDir(path(u8("meetings"))).removeRecursively());
  writeFile(u8("meetings"), QByteArray("a file"));
  child<QAbstractButton>("orvane.debrief.regenerate")->click();
  scheduler.runPending();
  EXPECT_EQ(child("orvane.debrief.savedNotice"), nullptr);
  ASSERT_NE(child("orvane.debrief.saveWarning"), nullptr);
  EXPECT_TRUE(child<QLabel>("orvane.debrief.saveWarningText")
                  ->text()
                  .startsWith(u8("复盘报告自动保存失败")));
  grab("debrief-save-warning.png");
}

TEST_F(InterviewDebriefSheetTest, AFallbackDebriefOnEachPage) {
  // Declared before make(), so the sheet is built with Traditional Chinese texts such as 自備金鑰.
  const test::UiLanguage traditional{"zh-Hant"};
  make();
  // Carries only a summary and free markdown, with no questions, drafts or actions. The questions
  // page therefore shows the summary card without count chips, and the two other pages show their
  // empty box.
  InterviewDebrief fallback;
  fallback.company = u8("A社");
  fallback.generatedAt = kGenerated;
  fallback.provider = AssistProvider::deepSeek;
  fallback.summary = u8("整体表现稳定。");
  fallback.fallbackMarkdown =
      u8("## 总结\n整体表现稳定。\n\n## 逐题\n- 自己紹介：结论先行\n- 志望動機：再具体一点");
  generated(fallback);
  EXPECT_EQ(child("orvane.debrief.matchedChip"), nullptr);
  ASSERT_NE(child("orvane.debrief.summaryCard"), nullptr);
  EXPECT_EQ(child<QLabel>("orvane.debrief.generatorLine")->text(), u8("由 自備金鑰 生成"));
  EXPECT_EQ(child("orvane.debrief.fallbackNotice"), nullptr);
  child<QAbstractButton>("orvane.debrief.copyMarkdown")->click();
  // The copied text must be the reply's own markdown unchanged, not one put together again from
  // the separate fields.
  EXPECT_EQ(clipboard.texts.last(), *fallback.fallbackMarkdown);
  grab("debrief-fallback-zh-hant.png");
  sheet->setEmbeddedPage(DebriefPage::followUps);
  EXPECT_NE(child("orvane.debrief.emptyBox"), nullptr);
  EXPECT_EQ(child("orvane.debrief.summaryCard"), nullptr);
  sheet->setEmbeddedPage(DebriefPage::missingDrafts);
  EXPECT_NE(child("orvane.debrief.emptyBox"), nullptr);
  appearance.setPrefersDark(true);
  sheet->setEmbeddedPage(DebriefPage::questions);
  grab("debrief-fallback-dark.png");
}

TEST_F(InterviewDebriefSheetTest, TheMissedQuestionsPanelOutlivesTheSheetsRebuilds) {
  make(true, DebriefPage::missingDrafts);
  generated();
  // The question is recorded under the store's current session key, because the panel depends on
  // open questions of this session. The runPending() after it lets the change reach the sheet.
  missed.record(u8("好きな食べ物は？"), u8("A社"), store->missedSessionKey(), kGenerated);
  scheduler.runPending();
  QWidget* panel = child("orvane.test.missedPanel");
  ASSERT_NE(panel, nullptr);
  // A change of the store rebuilds the sheet; the panel and what it holds stay.
  missed.record(u8("休日は何をしていますか？"), u8("A社"), store->missedSessionKey(), kGenerated);
  scheduler.runPending();
  sheet->setEmbeddedPage(DebriefPage::questions);
  sheet->setEmbeddedPage(DebriefPage::missingDrafts);
  // deleteLater() takes effect only when DeferredDelete events are handled. Sending them now makes
  // sure that a panel marked for deletion by a rebuild would really be gone before the pointers
  // are compared.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(child("orvane.test.missedPanel"), panel);
  EXPECT_EQ(panelsMade, 1);
  // Every question handled: the panel goes, and a later question gets a fresh one.
  QSet<QUuid> all;
  // Dismissing all recorded questions leaves none open, which is the condition for the panel to
  // go. The next record() then has to build a second one, so panelsMade rises from 1 to 2.
  for (const MissedQuestion& item : missed.items()) all.insert(item.id);
  missed.setStatus(MissedQuestion::Status::dismissed, all);
  scheduler.runPending();
  EXPECT_EQ(child("orvane.test.missedPanel"), nullptr);
  missed.record(u8("最後に質問はありますか？"), u8("A社"), store->missedSessionKey(), kGenerated);
  scheduler.runPending();
  EXPECT_NE(child("orvane.test.missedPanel"), nullptr);
  EXPECT_EQ(panelsMade, 2);
}

TEST_F(InterviewDebriefSheetTest, TheMissingDraftsPageAndItsAppend) {
  make(true, DebriefPage::missingDrafts);
  generated();
  EXPECT_EQ(child("orvane.test.missedPanel"), nullptr) << "no open missed question";
  missed.record(u8("好きな食べ物は？"), u8("A社"), store->missedSessionKey(), kGenerated);
  scheduler.runPending();
  EXPECT_NE(child("orvane.test.missedPanel"), nullptr);
  sheet->setEmbeddedPage(DebriefPage::questions);
  EXPECT_EQ(child("orvane.test.missedPanel"), nullptr);
  sheet->setEmbeddedPage(DebriefPage::missingDrafts);

  // Drafts start out selected, so the button offers to clear the selection and the copy button
  // counts both.
  auto* selectAll = child<QAbstractButton>("orvane.debrief.selectAll");
  EXPECT_EQ(selectAll->text(), u8("取消全选"));
  EXPECT_EQ(child<QAbstractButton>("orvane.debrief.copySelected")->text(),
            u8("复制已选 Markdown（2）"));
  // Both drafts have the marked point and the second also has a caution of its own. The count is 2
  // and not 3, so a draft with two reasons shows one caution row.
  const QList<QWidget*> cautions = sheet->findChildren<QWidget*>(u8("orvane.debrief.draftCaution"));
  EXPECT_EQ(cautions.size(), 2) << "a marked point and a caution both ask for a check";

  child<QAbstractButton>("orvane.debrief.previewAppend")->click();
  DebriefAppendPreviewDialog* dialog = sheet->appendPreviewDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_GE(dialog->minimumWidth(), 620);
  EXPECT_GE(dialog->minimumHeight(), 460);
  auto* diff = dialog->findChild<QPlainTextEdit*>(u8("orvane.debrief.appendDiff"));
  ASSERT_NE(diff, nullptr);
  EXPECT_EQ(diff->toPlainText(), sheet->model().appendPreview()->diffPreview);
  // Read after the preview has opened and before Escape, so the comparison covers what cancelling
  // does.
  const QByteArray old = readFile(u8("InterviewBank/题库/A社.md"));
  QTest::keyClick(dialog, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(sheet->model().appendPreview().has_value()) << "Escape cancels";
  EXPECT_EQ(readFile(u8("InterviewBank/题库/A社.md")), old) << "nothing written";

  // Cancelling keeps the selection, so the second preview holds both drafts again and the
  // confirmation reports 2 added. The dialog is fetched anew, since the cancelled one may no
  // longer exist.
  child<QAbstractButton>("orvane.debrief.previewAppend")->click();
  dialog = sheet->appendPreviewDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QAbstractButton*>(u8("orvane.debrief.appendConfirm"))->click();
  QApplication::processEvents();
  ASSERT_NE(child("orvane.debrief.appendResult"), nullptr);
  EXPECT_EQ(child<QLabel>("orvane.debrief.appendResultTitle")->text(),
            u8("已安全追加 2 条到 A社.md（并已重新加载题库）"));
  EXPECT_NE(child("orvane.debrief.appendBackup"), nullptr);
  child<QAbstractButton>("orvane.debrief.draftCopy")->click();
  EXPECT_EQ(child<QAbstractButton>("orvane.debrief.draftCopy")->text(), u8("已复制"));
  grab("debrief-missing-drafts.png");
  appearance.setPrefersDark(true);
  grab("debrief-missing-drafts-dark.png");

  selectAll = child<QAbstractButton>("orvane.debrief.selectAll");
  // Clears the selection: the label turns to 全选, and with no draft selected there is nothing to
  // copy or to append, so both buttons are disabled.
  selectAll->click();
  EXPECT_EQ(child<QAbstractButton>("orvane.debrief.selectAll")->text(), u8("全选"));
  EXPECT_FALSE(child<QAbstractButton>("orvane.debrief.copySelected")->isEnabled());
  EXPECT_FALSE(child<QAbstractButton>("orvane.debrief.previewAppend")->isEnabled());
}

TEST_F(InterviewDebriefSheetTest, ThePreviewSheetShowsAFailedConfirmation) {
  make(true, DebriefPage::missingDrafts);
  generated();
  // A plain file stands where the backup folder would have to be, so the backup fails and the
  // append stops before the bank file is written.
  writeFile(u8("InterviewBank/题库/.backups"), QByteArray("in the way"));
  child<QAbstractButton>("orvane.debrief.previewAppend")->click();
  DebriefAppendPreviewDialog* dialog = sheet->appendPreviewDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QAbstractButton*>(u8("orvane.debrief.appendConfirm"))->click();
  QApplication::processEvents();
  ASSERT_EQ(sheet->appendPreviewDialog(), dialog) << "the sheet stays up";
  auto* error = dialog->findChild<QLabel*>(u8("orvane.debrief.appendSheetError"));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->text().startsWith(u8("原题库文件自动备份失败，已中止写入：")))
      << error->text().toStdString();
  EXPECT_NE(child("orvane.debrief.appendError"), nullptr) << "and the page's banner behind it";
  QApplication::processEvents();
  EXPECT_GE(dialog->height(), dialog->sizeHint().height()) << "grown for the error line";
  QImage image(dialog->size(), QImage::Format_ARGB32_Premultiplied);
  dialog->render(&image);
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + u8("/debrief-append-failed.png")));
  // Closes the dialog before the fixture destroys the sheet it belongs to.
  dialog->reject();
}

}  // namespace
}  // namespace orvane
