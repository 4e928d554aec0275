// Inputs a new user brings to the companies step: a big transcript, a program renamed ".txt", the
// long transcript it leaves to read, and a company name of 300 characters or one that tries to
// leave the bank folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "briefing/import_text_file.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/env.h"
#include "model/text/ui_text_briefing_import.h"
#include "model/text/ui_text_company.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_record_card.h"
#include "ui/briefing/companies_view.h"
#include "ui/briefing/import_page.h"
#include "ui/briefing/transcript_page.h"
#include "ui/design/design_color.h"

namespace orvane::test {
namespace {

// Feeds oversized and awkward input to the companies step of the running application, then checks
// both what the window says and what is stored. writeFile turns bytes into an import file, while
// openCompanies launches the application and returns the companies page, handing back its window
// through `panel`. One test takes refused files and then a long transcript through the import
// page, the briefing store, the record card and the transcript page. The other types two names
// into one new-company form, first a refused one and then one that is shortened. Both set their
// folder overrides before openCompanies, because that call launches the application.
class BigInputsUiTest : public ApplicationUiTest {
 protected:
  // Uses EXPECT because gtest's ASSERT macros can only return from void functions. The QFile
  // closes when it leaves scope, so the bytes are flushed by the time a caller gets the path.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString folder = path(QStringLiteral("import"));
    EXPECT_TRUE(QDir().mkpath(folder));
    QFile file(folder + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  // The companies step of a returning user, its page once shown.
  CompaniesView* openCompanies(QWidget*& panel) {
    // Written before launch, so that the application starts with them.
    writeSettings(returningUserSettings());
    launch();
    auto* start = waitForQuickStart();
    // `panel` stays as the caller set it on this path, so callers check the returned page before
    // they use the window.
    if (start == nullptr) return nullptr;
    panel = start->window();
    press(panel, Qt::Key_3, Qt::ControlModifier);
    return waitForWidget<CompaniesView>(QStringLiteral("orvane.workbench.companiesPage"));
  }
};

// Lines of a long briefing, about `bytes` in UTF-8.
QByteArray briefingText(qsizetype bytes) {
  // The size is tested before each line is added, so the result is never shorter than `bytes` and
  // overshoots by less than one line. A line is 31 three-byte characters, the number and a
  // newline: 95 bytes for number 0, 99 for a five-digit number.
  QByteArray text;
  for (int i = 0; text.size() < bytes; ++i) {
    text += QStringLiteral("第%1段：株式会社トヨタの会社説明会。研修は入社後三か月あります。\n")
                .arg(i)
                .toUtf8();
  }
  return text;
}

TEST_F(BigInputsUiTest, ABinaryAndABigTextAreRefusedAndALongTranscriptOpensAtOnce) {
  const env::ScopedOverride supportDir("ORVANE_SUPPORT_DIR", path(QStringLiteral("support")));
  QWidget* panel = nullptr;
  CompaniesView* companies = openCompanies(panel);
  ASSERT_NE(companies, nullptr);
  Application& application = app();
  BriefingUI& ui = application.replyStores().briefingUI();
  BriefingStore& store = application.replyStores().briefings();

  auto* import = find<QAbstractButton>(QStringLiteral("orvane.companies.importBriefing"));
  ASSERT_NE(import, nullptr);
  click(import);
  auto* page =
      dynamic_cast<ImportPage*>(waitForWidget(QStringLiteral("orvane.briefing.importPage")));
  ASSERT_NE(page, nullptr);

  // A program renamed ".txt" and a 20 MB text: each row says why, in the error colour.
  QByteArray program(
      "\x7F"
      "ELF\x02\x01\x01",
      7);
  // 131 is odd, so every run of 256 values of `i` yields each byte value once, zero bytes and
  // invalid UTF-8 included. The literal above is split after \x7F because the E of ELF would
  // otherwise be read as another hex digit.
  for (int i = 0; i < 64 * 1024; ++i) program.append(char(i * 131 % 256));
  const QString binary = writeFile(QStringLiteral("program.txt"), program);
  // The same generator makes the refused text and the accepted one further down, so only the size
  // sets them apart.
  const QString huge = writeFile(QStringLiteral("huge.txt"), briefingText(20'000'000));
  // The rows are compared with `expected` by index, so this order has to match that list.
  page->model().setFiles({binary, huge});
  settle(std::chrono::milliseconds(200));
  click(page->startButton());
  // The end of the run and the rows on the page are waited for separately; both rows must exist
  // before the loop below indexes them.
  ASSERT_TRUE(waitUntil([&] { return !page->model().isRunning(); }, kWindowTimeout));
  ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 2; }, kWindowTimeout))
      << page->rows().size() << " rows";
  const QStringList expected{UIText::importNotText(),
                             UIText::importTextTooLarge(ImportTextFile::kMaxBytes)};
  for (int i = 0; i < 2; ++i) {
    auto* status = page->rows()[i]->findChild<BriefingPageLabel*>(
        QStringLiteral("orvane.briefingImport.status"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), expected[i]);
    EXPECT_EQ(status->color(), DesignColor::danger);
  }
  // isHidden() reads the widget's own hidden flag, so the answer does not depend on whether a
  // parent is on screen.
  EXPECT_TRUE(page->messageLine()->isHidden());
  EXPECT_FALSE(page->errorLine()->isHidden());
  EXPECT_EQ(page->errorLine()->text(), UIText::importNothingToImport());
  grab(panel, QStringLiteral("e2e-import-binary-and-big"));

  // A long transcript under the limit: read, saved, and the window answers all the while.
  const QString longText = writeFile(QStringLiteral("long.txt"), briefingText(1'900'000));
  // The page is still the one that just reported nothing to import: a failed run must not keep it
  // from taking another file.
  page->model().setFiles({longText});
  click(page->startButton());
  ASSERT_TRUE(waitUntil([&] { return page->model().canSave(); }, std::chrono::seconds(60)));
  auto* company = find<QLineEdit>(QStringLiteral("orvane.briefingImport.company"));
  ASSERT_NE(company, nullptr);
  // Nobody typed this name; it occurs in every line that briefingText writes.
  EXPECT_EQ(company->text(), QStringLiteral("株式会社トヨタ"));
  settle(std::chrono::milliseconds(300));
  grab(panel, QStringLiteral("e2e-import-long-results"));
  click(page->saveButton());
  ASSERT_TRUE(waitUntil([&] { return page->model().saved(); }, std::chrono::seconds(60)));
  // Exactly one record: the two refused files must have left none behind.
  ASSERT_EQ(store.records().size(), 1);
  EXPECT_FALSE(store.hasUnsavedRecords());
  click(page->closeButton());
  // The import page has to be gone from the shared modal state before the card beneath it is
  // clicked.
  ASSERT_TRUE(waitUntil([&] { return !ui.modal().has_value(); }, kWindowTimeout));

  // Its card's transcript button: the page opens with only the start laid out, and the end of
  // the text comes as the reader scrolls there with the wheel.
  ASSERT_TRUE(
      waitUntil([&] { return companies->detail() && companies->detail()->cards().size() == 1; },
                kWindowTimeout));
  auto* transcriptChip = companies->detail()->cards().first()->findChild<QAbstractButton*>(
      QStringLiteral("orvane.briefingCard.transcript"));
  ASSERT_NE(transcriptChip, nullptr);
  click(transcriptChip);
  auto* transcript = dynamic_cast<TranscriptPage*>(
      waitForWidget(QStringLiteral("orvane.briefing.transcriptPage")));
  ASSERT_NE(transcript, nullptr);
  // The 1.9 MB text has 19,305 lines and about 703,000 characters, since most of them take three
  // bytes in UTF-8. The bound leaves some room below that.
  EXPECT_TRUE(waitUntil([&] { return transcript->fullLength() > 600'000; }, kWindowTimeout))
      << transcript->fullLength();
  // With some 703,000 characters in all, fewer than about 70,300 may be laid out at this point.
  EXPECT_LT(transcript->shownLength(), transcript->fullLength() / 10);
  grab(panel, QStringLiteral("e2e-transcript-long-top"));
  QWidget* viewport = transcript->transcript()->viewport();
  const qsizetype before = transcript->shownLength();
  QScrollBar* bar = transcript->transcript()->verticalScrollBar();
  // Stops at the first growth. The 400 turns only bound the wait, at 20 ms of settling each, or
  // about 8 seconds.
  for (int i = 0; i < 400 && transcript->shownLength() == before; ++i) {
    const QPoint at = viewport->rect().center();
    // Qt counts 120 units of angle delta for one wheel notch, so each event scrolls down by ten.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * 10), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once and does not take ownership, which is why the event can live on
    // the stack.
    QApplication::sendEvent(viewport, &wheel);
    settle(std::chrono::milliseconds(20));
  }
  EXPECT_GT(transcript->shownLength(), before) << "scrolling on brings more of the text";
  // The reader's place must survive the added text; a jump back to the top would read 0.
  EXPECT_GT(bar->value(), 0);
  grab(panel, QStringLiteral("e2e-transcript-long-scrolled"));
  auto* close = find<QAbstractButton>(QStringLiteral("orvane.briefingPage.close"));
  ASSERT_NE(close, nullptr);
  click(close);
  ASSERT_TRUE(waitUntil([&] { return !ui.modal().has_value(); }, kWindowTimeout));
}

TEST_F(BigInputsUiTest, ALongCompanyNameIsSaidToBeShortenedAndShownElided) {
  const env::ScopedOverride supportDir("ORVANE_SUPPORT_DIR", path(QStringLiteral("support")));
  // Puts the bank in the test's own folder, where the checks below look for the company file and
  // for a stray folder.
  const env::ScopedOverride bankDir("ORVANE_INTERVIEW_DIR", path(QStringLiteral("bank")));
  QWidget* panel = nullptr;
  CompaniesView* companies = openCompanies(panel);
  ASSERT_NE(companies, nullptr);
  auto* add = find<QAbstractButton>(QStringLiteral("orvane.companies.newCompany"));
  ASSERT_NE(add, nullptr);
  click(add);
  auto* name = waitForWidget<QLineEdit>(QStringLiteral("orvane.companies.newCompanyName"));
  ASSERT_NE(name, nullptr);

  // A name that would leave the bank folder: refused, and the form says why.
  click(name);
  // Taken as a path from bank/题库, "../../evil" would climb two levels and land in `evil` beside
  // `bank`, the folder checked for below.
  QTest::keyClicks(name, QStringLiteral("../../evil/../Co/Ltd .."));
  press(name, Qt::Key_Return);
  NewCompanyForm* form = companies->form();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->showsNameHint());
  EXPECT_EQ(form->nameHint(), UIText::companyNameLeadingDot());
  settle(std::chrono::milliseconds(300));
  grab(panel, QStringLiteral("e2e-new-company-leading-dot"));
  EXPECT_FALSE(QDir(path(QStringLiteral("evil"))).exists());

  // 300 characters: the note says it will be cut before anything is written.
  QString longName = QStringLiteral("Acme Robotics International Holdings ");
  while (longName.size() < 300) longName += QStringLiteral("and Partners ");
  // 37 characters plus 21 times 13 make 310; cutting to 299 and adding the Z gives exactly 300,
  // with no space at the end.
  longName = longName.left(299) + u'Z';
  // The refusal left the form open, so the same field is reused; selecting everything makes the
  // typing replace the old name.
  name->selectAll();
  QTest::keyClicks(name, longName);
  // The field itself must keep all 300 characters, as the shortening applies only to the stored
  // name.
  ASSERT_EQ(name->text(), longName);
  EXPECT_FALSE(form->showsNameHint()) << "the reason was about the name before";
  // Cut to 80 characters, and the space the cut may leave at the end dropped.
  const QString stored = longName.left(80).trimmed();
  auto* note = form->shorteningNote();
  EXPECT_FALSE(note->isHidden());
  // Here the cut at 80 falls just after "and ", so trimming leaves 79 characters, and the note has
  // to give that number rather than 80.
  EXPECT_EQ(note->text(), UIText::companyNameWillBeShortened(stored.size()));
  settle(std::chrono::milliseconds(300));
  grab(panel, QStringLiteral("e2e-new-company-long-name"));
  press(name, Qt::Key_Return);

  // The company opens; its title keeps to two lines, the whole stored name on hover.
  ASSERT_TRUE(waitUntil(
      [&] { return companies->detail() && companies->detail()->company().name == stored; },
      kWindowTimeout));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("bank/题库/")) + stored + QStringLiteral(".md")));
  settle(std::chrono::milliseconds(500));
  auto* title = find<QLabel>(QStringLiteral("orvane.companies.companyName"));
  ASSERT_NE(title, nullptr);
  // The title carries its own line breaks, so one newline at most means two lines at most.
  EXPECT_LE(title->text().count(u'\n'), 1);
  EXPECT_GE(title->height(), title->sizeHint().height()) << "no line clipped";
  // Whether the title is elided depends on font and width, so the tooltip is only required when
  // the ellipsis is there.
  if (title->text().endsWith(u'…')) {
    EXPECT_EQ(title->toolTip(), stored);
  }
  auto* row = find<CompanyRow>(QStringLiteral("orvane.companies.row"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->toolTip(), stored) << "the sidebar cuts it too";
  grab(panel, QStringLiteral("e2e-company-long-name"));
}

}  // namespace
}  // namespace orvane::test
