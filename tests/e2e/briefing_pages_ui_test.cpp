// The briefing's import, draft and card-merge pages over the running work view, opened through
// the page state as the companies step does.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "briefing/briefing_merger.h"
#include "briefing/briefing_record.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "briefing/briefing_workflow.h"
#include "briefing/stored_json.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/env.h"
#include "interview/bank/interview_bank.h"

namespace orvane::test {
namespace {

// Drives the briefing's modal pages inside one launched application by setting the shared page
// state and then checking the widgets that appear. A record is written to disk before the launch,
// so the store has it when the pages ask for ACME's data. The one test walks through import,
// import for a chosen company, draft and card merge in turn. Each page is closed before the next
// one opens, and the modal state has to be empty again after each closing. The last step leaves a
// real file in the question bank.
class BriefingPagesUiTest : public ApplicationUiTest {
 protected:
  // An ACME record with minutes in the briefing folder under `support`.
  static BriefingRecord writeRecord(const QString& support) {
    BriefingRecord record;
    record.id = QUuid::createUuid();
    record.company = QStringLiteral("ACME");
    record.position = QStringLiteral("Engineer");
    // The times derive from one start: the segment runs from 14:07 to 14:27, and the minutes are
    // dated 15:07, after the talk has ended.
    const QDateTime began(QDate(2025, 3, 5), QTime(14, 7));
    record.segments = {BriefingSegment{
        QUuid::createUuid(), began, began.addSecs(1200),
        QStringLiteral("【对方】Welcome to the ACME company briefing."), QStringLiteral("live")}};
    record.minutes = BriefingMinutes{};
    record.minutes->summary = QStringLiteral("ACME builds tools.");
    record.minutes->business = {QStringLiteral("Tools for builders")};
    record.minutes->culture = {QStringLiteral("Try things early")};
    record.minutes->workStyle = {QStringLiteral("Remote two days a week")};
    record.minutesTier = BriefingTier::standard;
    record.minutesGeneratedAt = began.addSecs(3600);
    // The path has to match the folder the store reads under the overridden support directory; the
    // test's check that the store knows the id depends on it.
    const QString records = support + QStringLiteral("/Briefings/records");
    EXPECT_TRUE(QDir().mkpath(records));
    // The file is named after the record's own id, so the name and the id inside the JSON agree.
    QFile file(records + u'/' + stored_json::uuidText(record.id) + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when `file` goes out of scope at the return, so the whole record is on
    // disk before the caller launches the application.
    file.write(QJsonDocument(record.toJson()).toJson());
    return record;
  }

  void closeWithTheHeader(BriefingUI& ui) {
    auto* close = find<QAbstractButton>(QStringLiteral("orvane.briefingPage.close"));
    ASSERT_NE(close, nullptr);
    click(close);
    // The page state is checked straight after the click, while the scrim gets up to five seconds
    // to go, because the widgets may outlast the state change.
    EXPECT_EQ(ui.modal(), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.briefing.scrim")) == nullptr; },
                          std::chrono::seconds(5)));
  }
};

TEST_F(BriefingPagesUiTest, TheImportDraftAndCardMergePagesShowOverTheWorkView) {
  const QString support = path(QStringLiteral("support"));
  // Set before launch() and kept in scope to the end of the test, so the application works on the
  // test's folder for its whole run.
  const env::ScopedOverride supportDir("ORVANE_SUPPORT_DIR", support);
  const BriefingRecord record = writeRecord(support);
  writeSettings(returningUserSettings());
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.modalHost")), nullptr);
  BriefingStore& store = application.replyStores().briefings();
  // Stops here if the record was not loaded; the later pages take their company and facts from it
  // and would fail with less telling messages.
  ASSERT_TRUE(store.record(record.id).has_value()) << "the store did not load the record";
  BriefingUI& ui = application.replyStores().briefingUI();

  // The import page: nothing chosen yet, so nothing can start.
  ui.setModal(BriefingUI::Modal::importer());
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.importPage")), nullptr);
  auto* startImport = find<QAbstractButton>(QStringLiteral("orvane.briefingImport.start"));
  ASSERT_NE(startImport, nullptr);
  EXPECT_FALSE(startImport->isEnabled());
  auto* choose = find<QAbstractButton>(QStringLiteral("orvane.briefingImport.choose"));
  ASSERT_NE(choose, nullptr);
  EXPECT_TRUE(choose->isEnabled());
  // This computer's recogniser knows English only: the page starts there.
  auto* language = find<QComboBox>(QStringLiteral("orvane.briefingImport.language"));
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->currentData().toString(), QStringLiteral("en-US"));
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("briefing-import-in-app"));
  closeWithTheHeader(ui);

  // Opened while a company is chosen, the import is that company's.
  ui.setSelectedCompanyKey(BriefingMerger::normalizedCompanyKey(record.company));
  // The company key is set before the page is opened, since the page is expected to come up with
  // the company already filled in.
  ui.setModal(BriefingUI::Modal::importer());
  QWidget* importPage = waitForWidget(QStringLiteral("orvane.briefing.importPage"));
  ASSERT_NE(importPage, nullptr);
  // The search is limited to the page just opened, so the field checked belongs to this page and
  // not to another widget of the same name.
  auto* company =
      importPage->findChild<QLineEdit*>(QStringLiteral("orvane.briefingImport.company"));
  ASSERT_NE(company, nullptr);
  EXPECT_EQ(company->text(), record.company);
  settle(std::chrono::milliseconds(500));
  grab(panel, QStringLiteral("briefing-import-from-company"));
  closeWithTheHeader(ui);
  // Clears the choice again, so the draft page below gets its company from the modal's own
  // argument alone.
  ui.setSelectedCompanyKey(std::nullopt);

  // The draft page of the company: no draft yet.
  ui.setModal(BriefingUI::Modal::draft(BriefingMerger::normalizedCompanyKey(record.company)));
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.draftPage")), nullptr);
  auto* title = find<QLabel>(QStringLiteral("orvane.briefingPage.title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("ACME · Tailored interview draft"));
  auto* generate = find<QAbstractButton>(QStringLiteral("orvane.briefingDraft.generate"));
  ASSERT_NE(generate, nullptr);
  EXPECT_EQ(generate->text(), QStringLiteral("Generate suggestions"));
  auto* deep = find<QAbstractButton>(QStringLiteral("orvane.briefingDraft.rewriteDeep"));
  ASSERT_NE(deep, nullptr);
  click(deep);
  // The button is judged by its effect on the shared workflow: the click must change the rewrite
  // effort held there, not just the button's look.
  EXPECT_EQ(application.replyStores().briefingWorkflow().rewriteEffort(), RewriteEffort::deep);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("briefing-draft-in-app"));
  closeWithTheHeader(ui);

  // The card merge page: every fact is new to a bank without the company; Save creates its file.
  ui.setModal(BriefingUI::Modal::mergeCard(record.id));
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.cardMergePage")), nullptr);
  // At least one checkbox has to appear, which shows that the page found facts in the record's
  // minutes to offer before Save is tried.
  ASSERT_NE(waitForWidget<QCheckBox>(QStringLiteral("orvane.briefingCardMerge.include")), nullptr);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("briefing-card-merge-in-app"));
  auto* save = find<QAbstractButton>(QStringLiteral("orvane.briefingPage.save"));
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->isEnabled());
  click(save);
  // The folder is worked out from the application's own settings, so the test looks where the
  // running application keeps its bank.
  const QString bankFile =
      InterviewBank::folderUrl(application.defaults()) + QStringLiteral("/题库/ACME.md");
  EXPECT_TRUE(QFileInfo::exists(bankFile)) << bankFile.toStdString();
  auto* saved = find<QLabel>(QStringLiteral("orvane.briefingCardMerge.saved"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->text(), QStringLiteral("Saved to ACME.md"));
  // Save turns itself off after the write, so the same facts cannot be saved a second time from
  // this page; the page stays open until Cancel closes it.
  EXPECT_FALSE(save->isEnabled());
  auto* cancel = find<QAbstractButton>(QStringLiteral("orvane.briefingPage.cancel"));
  ASSERT_NE(cancel, nullptr);
  click(cancel);
  EXPECT_EQ(ui.modal(), std::nullopt);
}

}  // namespace
}  // namespace orvane::test
