// The companies step of the running work window: the company list, a company's detail with its
// draft control, the import and draft pages opened from there, a new company, and the removal of
// a company into the private home's Trash.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "briefing/briefing_record.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "briefing/stored_json.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/env.h"
#include "model/company_key.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_companies.h"
#include "model/text/ui_text_company.h"
#include "platform/desktop/file_chooser.h"
#include "ui/briefing/briefing_record_card.h"
#include "ui/briefing/companies_view.h"
#include "ui/briefing/delete_company_page.h"

namespace orvane::test {
namespace {

// Takes the companies step through its life in the running application, checking the page's
// widgets against the briefing store, the shared page state and the files on disk. Records and
// bank files are prepared before launch, and the page merges both sources into one list of
// companies. The first test is a single long path in which each stage builds on the one before, so
// its row and record counts depend on the order. The second follows one card from failed minutes
// to a longer record. Both look rows up by name and poll for changes, since the widgets may follow
// the stores with a delay.
class CompaniesUiTest : public ApplicationUiTest {
 protected:
  // An ACME record with minutes, `day` days into March, in the briefing folder under `support`.
  static BriefingRecord writeRecord(const QString& support, int day) {
    BriefingRecord record;
    record.id = QUuid::createUuid();
    record.company = QStringLiteral("ACME");
    record.position = QStringLiteral("Engineer");
    // `day` separates the records in time: 5 and 7 give two talks on different days, both from
    // 14:07 to 14:27, so they stand as two briefings of one company.
    const QDateTime began(QDate(2025, 3, day), QTime(14, 7));
    record.segments = {BriefingSegment{
        QUuid::createUuid(), began, began.addSecs(1200),
        QStringLiteral("【对方】Welcome to the ACME company briefing."), QStringLiteral("live")}};
    record.minutes = BriefingMinutes{};
    record.minutes->summary = QStringLiteral("ACME builds tools.");
    record.minutes->business = {QStringLiteral("Tools for builders")};
    record.minutesTier = BriefingTier::standard;
    record.minutesGeneratedAt = began.addSecs(3600);
    const QString records = support + QStringLiteral("/Briefings/records");
    EXPECT_TRUE(QDir().mkpath(records));
    // A fresh id for each call gives each record its own file, so a second call adds a record and
    // does not overwrite the first.
    QFile file(records + u'/' + stored_json::uuidText(record.id) + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(record.toJson()).toJson());
    return record;
  }

  // Searches the rows the page has at this moment and returns null when the name is absent.
  // Callers use that null both to wait for a row to appear and to wait for one to go.
  CompanyRow* row(CompaniesView& page, const QString& name) {
    for (CompanyRow* candidate : page.rows()) {
      if (candidate->entry().name == name) return candidate;
    }
    return nullptr;
  }
};

TEST_F(CompaniesUiTest, TheCompaniesStepListsOpensCreatesAndRemovesCompanies) {
  const QString support = path(QStringLiteral("support"));
  const QString bank = path(QStringLiteral("bank"));
  const env::ScopedOverride supportDir("ORVANE_SUPPORT_DIR", support);
  // The bank has its own folder, separate from the briefings, so the test can check the files of
  // the two sources independently. Both overrides are in place before launch().
  const env::ScopedOverride bankDir("ORVANE_INTERVIEW_DIR", bank);
  const BriefingRecord first = writeRecord(support, 5);
  const BriefingRecord second = writeRecord(support, 7);
  ASSERT_TRUE(QDir().mkpath(bank + QStringLiteral("/题库")));
  {
    // The inner block closes the file, so its contents are on disk before the application starts
    // and reads the bank.
    QFile sony(bank + QStringLiteral("/题库/ソニー.md"));
    ASSERT_TRUE(sony.open(QIODevice::WriteOnly));
    sony.write("**Q1. 志望動機**\n> 音が好きです。\n");
  }
  writeSettings(returningUserSettings());
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  BriefingUI& ui = application.replyStores().briefingUI();
  BriefingStore& store = application.replyStores().briefings();

  // Ctrl+3: both companies, the briefing one first.
  press(panel, Qt::Key_3, Qt::ControlModifier);
  auto* page = waitForWidget<CompaniesView>(QStringLiteral("orvane.workbench.companiesPage"));
  ASSERT_NE(page, nullptr);
  // Waits for both sources to reach the list: ACME is known only from its briefing records and ソニー
  // only from its bank file.
  ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 2; }, kWindowTimeout))
      << "rows: " << page->rows().size();
  EXPECT_EQ(page->rows()[0]->entry().name, QStringLiteral("ACME"));
  EXPECT_EQ(page->rows()[1]->entry().name, QStringLiteral("ソニー"));
  // The two ACME records are grouped under one row, which is why the list has two rows and not
  // three.
  EXPECT_EQ(page->rows()[0]->entry().briefing->records.size(), 2);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-companies-page"));

  // ACME's detail: two cards and the draft button, no draft yet.
  click(row(*page, QStringLiteral("ソニー")));
  ASSERT_TRUE(
      waitUntil([&] { return page->detail() && page->detail()->company().name == u"ソニー"_qs; },
                kWindowTimeout));
  // ソニー has a bank file but no briefing, so there are no cards, and the draft control asks for
  // minutes first instead of offering a draft.
  EXPECT_TRUE(page->detail()->cards().isEmpty());
  EXPECT_EQ(page->detail()->draftText(), UIText::generateMinutesFirst());
  click(row(*page, QStringLiteral("ACME")));
  ASSERT_TRUE(
      waitUntil([&] { return page->detail() && page->detail()->company().name == u"ACME"_qs; },
                kWindowTimeout));
  // Clicking a row also writes the company's normalized key into the shared page state, which
  // other pages opened from here can read.
  EXPECT_EQ(ui.selectedCompanyKey(), normalizedCompanyKey(QStringLiteral("ACME")));
  EXPECT_EQ(page->detail()->cards().size(), 2);
  // ACME's records carry minutes but no draft is stored yet, so the control offers to make one
  // from the minutes.
  EXPECT_EQ(page->detail()->draftText(), UIText::draftFromMinutes());
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-company-detail"));

  // The draft control opens the company's draft page.
  auto* draft = find<QAbstractButton>(QStringLiteral("orvane.companies.companyDraft"));
  ASSERT_NE(draft, nullptr);
  click(draft);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.draftPage")), nullptr);
  // The modal value carries the company's key, so this comparison shows that the page was opened
  // for ACME and not just that some draft page is visible.
  EXPECT_EQ(ui.modal(), BriefingUI::Modal::draft(normalizedCompanyKey(QStringLiteral("ACME"))));
  settle(std::chrono::milliseconds(600));
  grab(panel, QStringLiteral("e2e-company-draft-page"));
  // A draft saved as the page's adopt saves it turns the control into "view / update".
  store.saveDraft(
      CompanyInterviewDraft{.company = QStringLiteral("ACME"), .items = {}, .updatedAt = {}});
  auto* closeDraft = find<QAbstractButton>(QStringLiteral("orvane.briefingPage.close"));
  ASSERT_NE(closeDraft, nullptr);
  click(closeDraft);
  // The detail has to pick up the stored draft by itself: no row is clicked between the save and
  // this wait.
  ASSERT_TRUE(waitUntil([&] { return page->detail()->draftText() == UIText::draftViewOrUpdate(); },
                        kWindowTimeout));

  // The import button opens the import page.
  auto* import = find<QAbstractButton>(QStringLiteral("orvane.companies.importBriefing"));
  ASSERT_NE(import, nullptr);
  click(import);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.importPage")), nullptr);
  EXPECT_EQ(ui.modal(), BriefingUI::Modal::importer());
  // A transcript typed into the real dialog, transcribed and saved as Globex's briefing.
  const QString transcript = path(QStringLiteral("import/globex-briefing.txt"));
  // The folder is made first because opening a QFile for writing does not create missing parent
  // folders.
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("import"))));
  {
    QFile text(transcript);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(
        "Welcome to the Globex company briefing. We build trains and the signals they "
        "follow. New engineers train for three months before they join a team.\n");
  }
  auto* choose = waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingImport.choose"));
  ASSERT_NE(choose, nullptr);
  click(choose);
  // The dialog is found by the object name the chooser gives it, so the test goes through the same
  // dialog a user would see.
  auto* dialog =
      waitForWidget<QFileDialog>(QString::fromLatin1(platform::QtFileChooser::kDialogObjectName));
  ASSERT_NE(dialog, nullptr);
  // `fileNameEdit` and, below, `buttonBox` are object names inside Qt's own file dialog; they
  // exist only in the widget version, not in a native system dialog.
  auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(fileName, nullptr);
  click(fileName);
  fileName->selectAll();
  QTest::keyClicks(fileName, transcript);
  settle();
  // The field can end up with other text than was typed, for instance through completion. The
  // exact path is then set directly, so that the right file is opened.
  if (fileName->text() != transcript) fileName->setText(transcript);
  auto* dialogButtons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(dialogButtons, nullptr);
  // The dialog may be hidden or deleted after Open. The guarded pointer becomes null on deletion,
  // so the wait below never touches a destroyed widget.
  QPointer<QFileDialog> open(dialog);
  click(dialogButtons->button(QDialogButtonBox::Open));
  ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }, kWindowTimeout));
  auto* startImport = waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingImport.start"));
  ASSERT_NE(startImport, nullptr);
  // Start becomes usable once the chosen file has reached the page, so waiting here ties the
  // dialog's result to the import.
  ASSERT_TRUE(waitUntil([&] { return startImport->isEnabled(); }, kWindowTimeout));
  click(startImport);
  // The company field marks the end of the transcription, which may take much longer than a window
  // change; hence sixty seconds in place of the usual window timeout.
  auto* company = waitForWidget<QLineEdit>(QStringLiteral("orvane.briefingImport.company"),
                                           std::chrono::seconds(60));
  ASSERT_NE(company, nullptr);
  auto* saveImport = find<QAbstractButton>(QStringLiteral("orvane.briefingImport.save"));
  ASSERT_NE(saveImport, nullptr);
  click(company);
  // ACME is still the chosen company, and the import page fills in the chosen company's name.
  // Selecting everything lets "Globex" replace that name instead of being added to it.
  company->selectAll();
  QTest::keyClicks(company, QStringLiteral("Globex"));
  ASSERT_TRUE(waitUntil([&] { return saveImport->isEnabled(); }, kWindowTimeout));
  settle(std::chrono::milliseconds(400));
  grab(panel, QStringLiteral("e2e-briefing-import"));
  click(saveImport);
  // The store is polled for the new company, because the saved record and not the state of the
  // page shows that the import is complete.
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const BriefingRecord& record : store.records()) {
          if (record.company == u"Globex"_qs) return true;
        }
        return false;
      },
      kWindowTimeout));
  // Closes the import page only if saving has left it open, so the rows below it can be clicked in
  // either case.
  if (ui.modal()) ui.setModal(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return !ui.modal().has_value(); }, kWindowTimeout));
  ASSERT_TRUE(
      waitUntil([&] { return row(*page, QStringLiteral("Globex")) != nullptr; }, kWindowTimeout));
  click(row(*page, QStringLiteral("Globex")));
  ASSERT_TRUE(
      waitUntil([&] { return page->detail() && page->detail()->company().name == u"Globex"_qs; },
                kWindowTimeout));
  // One import gives one record and so one card, filed under the typed name and not under ACME,
  // which was chosen when the page opened.
  EXPECT_EQ(page->detail()->cards().size(), 1);

  // A new company "A/B:C" opens as its own detail.
  auto* add = find<QAbstractButton>(QStringLiteral("orvane.companies.newCompany"));
  ASSERT_NE(add, nullptr);
  click(add);
  auto* name = waitForWidget<QLineEdit>(QStringLiteral("orvane.companies.newCompanyName"));
  ASSERT_NE(name, nullptr);
  settle(std::chrono::milliseconds(400));
  grab(panel, QStringLiteral("e2e-new-company-form"));
  click(name);
  // "/" cannot stand in a file name. The company is expected back as "A／B：C", with full-width
  // forms of both signs, in the detail as well as in the name of its bank file.
  QTest::keyClicks(name, QStringLiteral("A/B:C"));
  auto* create = find<QAbstractButton>(QStringLiteral("orvane.companies.createCompany"));
  ASSERT_NE(create, nullptr);
  click(create);
  ASSERT_TRUE(
      waitUntil([&] { return page->detail() && page->detail()->company().name == u"A／B：C"_qs; },
                kWindowTimeout));
  EXPECT_TRUE(QFileInfo::exists(bank + QStringLiteral("/题库/A／B：C.md")));
  // The four rows are ACME, ソニー, Globex and A／B：C.
  EXPECT_EQ(page->rows().size(), 4);

  // ACME's menu: Delete Company… shows the page; Move to Trash puts its files in the Trash.
  CompanyRow* acme = row(*page, QStringLiteral("ACME"));
  // This row is used again after the cancelled removal, so its menu must still work once the page
  // has been closed with Escape.
  ASSERT_NE(acme, nullptr);
  ASSERT_EQ(acme->menu()->actions().size(), 1);
  EXPECT_EQ(acme->menu()->actions().first()->text(), UIText::deleteCompanyEllipsis());
  acme->menu()->actions().first()->trigger();
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.companies.deletePage")), nullptr);
  ASSERT_NE(page->deletePage(), nullptr);
  // The lines name what would go: the two records and the draft saved above. No bank file is
  // listed, since ACME has none.
  EXPECT_EQ(page->deletePage()->shownLines(),
            (QStringList{UIText::briefingRecordsSummary(2), UIText::tailoredDraftSummary()}));
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-delete-company"));
  // Escape cancels; the menu opens the page again.
  press(page->deletePage(), Qt::Key_Escape);
  ASSERT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.companies.deletePage")) == nullptr; },
                kWindowTimeout));
  // Cancelling must also clear the pending removal, not only hide the page.
  EXPECT_FALSE(page->removal().removal().has_value());
  // The three records are ACME's two and the imported Globex one.
  EXPECT_EQ(store.records().size(), 3) << "nothing was removed";
  acme->menu()->actions().first()->trigger();
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.companies.deletePage")), nullptr);
  auto* confirm = find<QAbstractButton>(QStringLiteral("orvane.companies.deleteConfirm"));
  ASSERT_NE(confirm, nullptr);
  click(confirm);
  ASSERT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.companies.deletePage")) == nullptr; },
                kWindowTimeout));
  // The outcome is reported through the shared page state as a notice of the companies step, with
  // the name of the removed company.
  EXPECT_EQ(ui.companiesNotice(),
            BriefingUI::Notice::ofCompanies(UIText::movedToTrash(QStringLiteral("ACME"))));
  // On a Linux desktop the home Trash keeps its contents in `files` under the data folder; with
  // the fixture's private home this is not the user's own Trash.
  const QString trash = dataHome() + QStringLiteral("/Trash/files/");
  // The files keep their id names in the Trash, so each of the two records can be looked for by
  // its own id.
  for (const BriefingRecord& record : {first, second}) {
    EXPECT_TRUE(
        QFileInfo::exists(trash + stored_json::uuidText(record.id) + QStringLiteral(".json")))
        << (trash + stored_json::uuidText(record.id)).toStdString();
  }
  // Exactly one record may remain: the removal takes all of ACME's and leaves Globex's alone.
  ASSERT_EQ(store.records().size(), 1);
  EXPECT_EQ(store.records().first().company, QStringLiteral("Globex"));
  ASSERT_TRUE(
      waitUntil([&] { return row(*page, QStringLiteral("ACME")) == nullptr; }, kWindowTimeout));
  settle(std::chrono::milliseconds(400));
  grab(panel, QStringLiteral("e2e-companies-after-removal"));
}

// A card's failed minutes are about the talk as it stood: a segment that continues the record
// takes the failure off the card, which then offers the minutes of the longer talk.
TEST_F(CompaniesUiTest, AFailedMinutesLeaveTheCardOnceTheRecordGainsASegment) {
  const QString support = path(QStringLiteral("support"));
  const env::ScopedOverride supportDir("ORVANE_SUPPORT_DIR", support);
  // The helper writes a record with minutes. They are taken out of this copy, and the file is
  // written again under the same id, so the card starts without minutes.
  BriefingRecord written = writeRecord(support, 5);
  written.minutes.reset();
  written.minutesTier.reset();
  written.minutesGeneratedAt.reset();
  {
    QFile file(support + QStringLiteral("/Briefings/records/") + stored_json::uuidText(written.id) +
               QStringLiteral(".json"));
    // WriteOnly empties the existing file first, so nothing of the earlier, longer JSON is left
    // behind the new text.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(written.toJson()).toJson());
  }
  // No keyring holds an account for this computer: the minutes job fails.
  writeSettings(returningUserSettings());
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  BriefingStore& store = application.replyStores().briefings();

  press(panel, Qt::Key_3, Qt::ControlModifier);
  auto* page = waitForWidget<CompaniesView>(QStringLiteral("orvane.workbench.companiesPage"));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(
      waitUntil([&] { return row(*page, QStringLiteral("ACME")) != nullptr; }, kWindowTimeout));
  click(row(*page, QStringLiteral("ACME")));
  // The detail must show the one card before its button is searched for by name, as that search
  // covers the whole application and not a particular card.
  ASSERT_TRUE(waitUntil([&] { return page->detail() && page->detail()->cards().size() == 1; },
                        kWindowTimeout));
  auto* standard = waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.standard"));
  ASSERT_NE(standard, nullptr);
  // Starts the minutes job that is meant to fail; the failure label then appears on the card with
  // a text.
  click(standard);
  auto* failure = waitForWidget<QLabel>(QStringLiteral("orvane.briefingCard.failure"));
  ASSERT_NE(failure, nullptr);
  EXPECT_FALSE(failure->text().isEmpty());
  // The detail scrolls; the card is shown whole for the grabs.
  const auto showCard = [&] {
    // The card is fetched anew on each call, because the one shown after the added segment need
    // not be the same widget. The loop climbs to the nearest scroll area and stops there.
    QWidget* card = page->detail()->cards()[0];
    for (QWidget* up = card->parentWidget(); up != nullptr; up = up->parentWidget()) {
      if (auto* area = qobject_cast<QScrollArea*>(up)) {
        area->ensureWidgetVisible(card, 0, 0);
        break;
      }
    }
    settle(std::chrono::milliseconds(800));
  };
  showCard();
  grab(panel, QStringLiteral("e2e-briefing-card-minutes-failed"));

  // The briefing goes on within the half hour: the same record takes the next segment.
  const QDateTime later = written.segments.first().endedAt.addSecs(300);
  // The first segment ends at 14:27, so this one runs from 14:32 to 14:42; the gap of five minutes
  // is well inside the half hour.
  const BriefingSegment next{QUuid::createUuid(), later, later.addSecs(600),
                             QStringLiteral("【对方】Our second product is a drill."),
                             QStringLiteral("live")};
  // The returned id tells which record took the segment. Getting `written.id` back shows that the
  // talk was continued and no second record was begun.
  ASSERT_EQ(store.appendSegment(next, QStringLiteral("ACME"), {}, {}, {}), written.id);
  // The label has to go without any click, just because the stored record has grown.
  ASSERT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.briefingCard.failure")) == nullptr; },
                kWindowTimeout))
      << "the failure of the shorter talk stays";
  // Still one card, now with two segments: the addition changed the existing record and did not
  // add a briefing to the company.
  ASSERT_EQ(page->detail()->cards().size(), 1);
  EXPECT_EQ(page->detail()->cards()[0]->record().segments.size(), 2);
  // The button for standard minutes is there again, so the job can be started for the longer talk.
  EXPECT_NE(find(QStringLiteral("orvane.briefingCard.standard")), nullptr);
  showCard();
  grab(panel, QStringLiteral("e2e-briefing-card-after-next-segment"));
}

}  // namespace
}  // namespace orvane::test
