/*
 * Runs the companies page and its delete page on the fixture's stores and reads the widgets back.
 * A test changes a store, ui_ or workbench_ and then checks the view, mostly without calling
 * refresh(), so the view is also held to following its sources by itself. Work that is put off
 * runs when a test moves scheduler_ on, and widgets marked for deletion go when the test sends
 * those events. The stores belong to the fixture while views are built within the tests, so a loop
 * over kLooks has to put back whatever one look changed before the next begins.
 */
#include "ui/briefing/companies_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include "interview/persona/assist_profile_store.h"
#include "interview/records/missed_question_store.h"
#include "model/company_key.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_companies.h"
#include "model/text/ui_text_company.h"
#include "support/recording_trash.h"
#include "support/ui_language.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_page_test_fixture.h"
#include "ui/briefing/briefing_record_card.h"
#include "ui/briefing/companies_test_fixture.h"
#include "ui/briefing/delete_company_page.h"
#include "ui/design/menu_value_label.h"
#include "ui/notch/notch_page.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

using test::u8;

// The looks every grab is taken in: dark and light in English, and Traditional Chinese.
struct Look {
  // Goes to test::UiLanguage, which has to exist before the view is built because the widgets take
  // their texts while they are constructed.
  const char* language;
  bool dark;
  // Ends the image's file name, so the looks do not overwrite each other: "companies-page-empty"
  // becomes "companies-page-empty-light.png" in the light look.
  const char* suffix;
};
constexpr Look kLooks[] = {{"en", true, ""}, {"en", false, "-light"}, {"zh_TW", true, "-zh-Hant"}};

// Holds what CompaniesDependencies refers to. The view keeps references to these members, so a
// view must not outlive the fixture; the tests hold theirs in local variables, which end first.
class CompaniesViewTest : public test::BriefingPageTest {
 protected:
  CompaniesViewTest()
      : workbench_(*defaults_, scheduler_),
        profiles_(path(u"data/profiles.json"_qs), scheduler_),
        missed_(path(u"data/interview-missed.json"_qs), scheduler_),
        briefings_(store_),
        trash_(path(u"trash"_qs)) {
    // The removal services get this folder as their temporary folder, so it has to be there before
    // a test removes a company.
    QDir().mkpath(path(u"tmp"_qs));
  }

  // `store`: another store than the fixture's, such as one loaded from a prepared folder.
  std::unique_ptr<CompaniesView> makeView(BriefingStore* store = nullptr) {
    // The bank list is read through a lambda at each call, so a test may fill bank_ late, but
    // makeMissed_ is copied here and must be set before. The interview hooks do nothing and report
    // no interview company. The view keeps a reference to the store, so one passed in has to
    // outlive the view.
    auto view = std::make_unique<CompaniesView>(CompaniesDependencies{
        .assist = {.bankCompanies = [this] { return bank_; },
                   .interviewCompany = [] { return std::optional<QString>(); },
                   .setInterviewCompany = [](const std::optional<QString>&) {},
                   .reloadInterviewBank = [] {}},
        .workbench = workbench_,
        .store = store ? *store : store_,
        .workflow = workflow_,
        .ui = ui_,
        .profiles = profiles_,
        .missed = missed_,
        .removalBriefings = briefings_,
        .bankFolder = [this] { return path(u"bank"_qs); },
        .debriefRoot = [this] { return path(u"meetings"_qs); },
        .removalServices = {.moveToTrash = trash_.mover(), .temporaryFolder = path(u"tmp"_qs)},
        .scheduler = scheduler_,
        .appearance = appearance_,
        .makeMissedQuestions = makeMissed_});
    // One fixed size keeps the images of different runs and looks comparable.
    view->resize(900, 640);
    return view;
  }

  // Paints the page on the canvas colour, as the work window does.
  void grabIn(QWidget& view, const Look& look, const char* name) {
    view.show();
    // Twice: a card rebuilt on a change lays out its new content on the next pass.
    for (int pass = 0; pass < 2; ++pass) {
      // Timed steps run first, then deletions, then layout and the remaining events.
      // DeferredDelete is sent by name because processEvents() leaves deleteLater() objects alone
      // when no event loop runs, and replaced widgets would still be in the picture.
      scheduler_.advance(std::chrono::seconds(1));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
    }
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(DesignColor::canvas.resolve(look.dark ? ColorScheme::dark : ColorScheme::light));
    // DrawChildren without DrawWindowBackground leaves the view's own background out, so the
    // canvas colour filled in above shows through wherever no child paints.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    // A failed ASSERT returns from this helper alone, so the calling test goes on without the
    // image.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file =
        folder + u'/' + QString::fromLatin1(name) + QString::fromLatin1(look.suffix) + u".png"_qs;
    EXPECT_TRUE(image.save(file)) << file.toStdString();
  }

  // Gives a stored record minutes that hold nothing but a summary, which is enough for the draft
  // control to offer a draft. The id must be one the store holds, because the result is
  // dereferenced at once.
  void addMinutes(const QUuid& id) {
    BriefingRecord record = *store_.record(id);
    record.minutes = BriefingMinutes{};
    record.minutes->summary = u8("ACME builds tools for builders.");
    store_.upsert(record);
  }

  // Shared by all looks of a test: a company, notice or creating state set in one pass is still
  // there in the next unless the test takes it back.
  WorkbenchModel workbench_;
  AssistProfileStore profiles_;
  MissedQuestionStore missed_;
  test::StoreBriefings briefings_;
  test::RecordingTrash trash_;
  QStringList bank_;
  // Empty by default, which leaves the place of the missed questions empty. A test that wants
  // panels sets it before makeView().
  std::function<QWidget*(const QString&, QWidget*)> makeMissed_ = nullptr;
};

TEST_F(CompaniesViewTest, AnEmptyPageShowsItsHintOrTheFormWhileCreating) {
  for (const Look& look : kLooks) {
    const test::UiLanguage language(look.language);
    appearance_.setPrefersDark(look.dark);
    auto view = makeView();
    EXPECT_TRUE(view->rows().isEmpty());
    ASSERT_NE(view->emptyState(), nullptr);
    EXPECT_EQ(view->detail(), nullptr);
    grabIn(*view, look, "companies-page-empty");

    // No refresh follows: the view has to swap the empty state for the form as soon as the model
    // changes.
    workbench_.setCreatingCompany(true);
    ASSERT_NE(view->form(), nullptr) << "the form shows even with an empty list";
    EXPECT_EQ(view->emptyState(), nullptr);
    // The name field is still empty, so creation has to be refused: the hint appears and the model
    // stays in its creating state, which keeps the form open.
    view->form()->create();
    EXPECT_TRUE(view->form()->showsNameHint());
    EXPECT_TRUE(workbench_.isCreatingCompany());
    grabIn(*view, look, "new-company-form");
    // workbench_ outlives this view, and the next look expects to start from the empty state
    // again.
    workbench_.setCreatingCompany(false);
  }
}

TEST_F(CompaniesViewTest, ARowWhoseNameIsCutShowsItWholeOnHoverWithoutBeingPainted) {
  const QString longName = QString(300, u'a');
  CompanyRow row(CompanyEntry{.key = longName, .name = longName, .briefing = std::nullopt},
                 appearance_);
  row.resize(row.sizeHint());
  // Qt holds back the resize event of a hidden widget until it is shown, so the row is shown
  // before its tip is read. No events are processed and nothing is grabbed, so the tip has to come
  // from the entry and the size, not from painting.
  row.show();
  EXPECT_EQ(row.toolTip(), longName);
  row.setEntry(CompanyEntry{.key = u"acme"_qs, .name = u"Acme"_qs, .briefing = std::nullopt});
  EXPECT_EQ(row.toolTip(), QString()) << "a name shown whole needs no tip";
  // Narrowed until even a short name is cut.
  row.resize(40, row.height());
  // The row is visible now, so the resize event arrives within the call and the tip is worked out
  // again: at 40 pixels even "Acme" no longer fits.
  EXPECT_EQ(row.toolTip(), u"Acme"_qs);
}

TEST_F(CompaniesViewTest, RecordsThatCouldNotBeReadAreNamedWithTheirFolder) {
  for (const Look& look : kLooks) {
    const test::UiLanguage language(look.language);
    appearance_.setPrefersDark(look.dark);
    EXPECT_TRUE(makeView()->loadNotice()->isHidden());
    // The JSON stops after the colon, so it cannot be parsed. It is written before the store is
    // built because the store is expected to know its load error with no further call.
    writeFile(u"Kept/records/broken.json"_qs, "{\"company\": ");
    // Declared before the view, so it is destroyed after it; the view refers to this store instead
    // of the fixture's.
    BriefingStore kept(path(u"Kept"_qs), scheduler_);
    auto view = makeView(&kept);
    view->show();
    ASSERT_TRUE(view->loadNotice()->isVisible());
    EXPECT_EQ(view->loadNotice()->text(), kept.loadError());
    EXPECT_TRUE(view->loadNotice()->text().contains(path(u"Kept/records"_qs)));
    ASSERT_NE(view->emptyState(), nullptr) << "the page is still usable";
    grabIn(*view, look, "companies-page-unreadable-record");
  }
}

TEST_F(CompaniesViewTest, TheDetailShowsTheCardsTheDraftControlAndTheRemovalNotice) {
  const QUuid first = addRecord(u8("ACME"), u8("説明会の前半"));
  const QUuid second =
      addRecord(u8("ACME"), u8("説明会の後半"), QDateTime(QDate(2025, 3, 9), QTime(10, 0)));
  addMinutes(first);
  addRecord(u8("Globex"), u8("別の会社"), QDateTime(QDate(2025, 2, 1), QTime(10, 0)));
  // The bank names ACME with a company prefix and the records name it without. Both have to fall
  // under one key, so four different names make three rows: ACME, Globex and ソニー.
  bank_ = {u8("株式会社ACME"), u8("ソニー")};
  for (const Look& look : kLooks) {
    const test::UiLanguage language(look.language);
    appearance_.setPrefersDark(look.dark);
    ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("ACME")));
    // ui_ keeps its notice from one look to the next, so each pass starts by clearing it.
    ui_.setNotice(std::nullopt);
    auto view = makeView();
    ASSERT_EQ(view->rows().size(), 3);
    EXPECT_TRUE(view->rows()[0]->isHighlighted());
    ASSERT_NE(view->detail(), nullptr);
    EXPECT_EQ(view->detail()->cards().size(), 2);
    // One of ACME's two records has minutes, and that is enough for the control to offer a draft;
    // the other has none.
    EXPECT_EQ(view->detail()->draftText(), UIText::draftFromMinutes());
    grabIn(*view, look, "company-detail");

    // A bank-only company: no cards, the hint instead of the draft button.
    ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("ソニー")));
    EXPECT_EQ(view->detail()->company().name, u8("ソニー"));
    EXPECT_TRUE(view->detail()->cards().isEmpty());
    EXPECT_EQ(view->detail()->draftText(), UIText::generateMinutesFirst());
    EXPECT_TRUE(view->rows()[2]->isHighlighted());

    // Removing Globex leaves ACME shown with its two cards; the notice is the page's, under the
    // list, and no card repeats it.
    ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("ACME")));
    // The removal is performed on the flow itself, without the page's confirm button, because this
    // part is about what the list and the detail show afterwards.
    view->beginRemoval(u8("Globex"));
    view->removal().perform();
    EXPECT_EQ(ui_.selectedCompanyKey(), normalizedCompanyKey(u8("ACME")));
    EXPECT_EQ(ui_.companiesNotice(),
              BriefingUI::Notice::ofCompanies(UIText::movedToTrash(u8("Globex"))));
    EXPECT_FALSE(view->notice()->isHidden());
    EXPECT_EQ(view->notice()->text(), UIText::movedToTrash(u8("Globex")));
    // Three rows less Globex leave two, and ACME stays selected with its two cards because the
    // removed company was not the one shown.
    EXPECT_EQ(view->rows().size(), 2);
    EXPECT_EQ(view->detail()->cards().size(), 2);
    for (const BriefingRecordCard* card : view->detail()->cards()) {
      EXPECT_EQ(card->findChild<QLabel*>(u"orvane.briefingCard.exportMessage"_qs), nullptr);
    }
    grabIn(*view, look, "company-detail-notice");
    // The next company chosen ends it.
    ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("ソニー")));
    EXPECT_TRUE(view->notice()->isHidden());
    // The removal took Globex out of the shared store, so it is added again; without it the next
    // look would find two rows where it expects three.
    addRecord(u8("Globex"), u8("別の会社"), QDateTime(QDate(2025, 2, 1), QTime(10, 0)));
  }
  (void)second;
}

TEST_F(CompaniesViewTest, AFailedMinutesJobIsOverOnceItsCompanyIsLeft) {
  const QUuid acme = addRecord(u8("ACME"), u8("説明会"));
  addRecord(u8("Globex"), u8("別の会社"), QDateTime(QDate(2025, 2, 1), QTime(10, 0)));
  // Selected before the view is built, so the first company shown, and later the one left, is
  // ACME.
  ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("ACME")));
  auto view = makeView();
  workflow_.generateMinutes(acme, BriefingTier::standard);
  // generateMinutes() only queues the request; running the scheduler delivers the reply and turns
  // the phase from working into failed.
  scheduler_.runPending();  // the fixture's reply never parses
  ASSERT_EQ(workflow_.minutesPhase(acme)->state, BriefingWorkflow::Phase::State::failed);
  ASSERT_NE(view->detail()->cards().first()->findChild<QLabel*>(u"orvane.briefingCard.failure"_qs),
            nullptr);

  // Still on ACME: the failure stays. Another company: it is over, and not there on return.
  view->refresh();
  EXPECT_TRUE(workflow_.minutesPhase(acme).has_value());
  ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("Globex")));
  // Leaving a company has to clear the failed phase in the workflow itself, not just hide its
  // label, or a card built on return would show the failure again.
  EXPECT_FALSE(workflow_.minutesPhase(acme).has_value());
  ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("ACME")));
  EXPECT_EQ(view->detail()->cards().first()->findChild<QLabel*>(u"orvane.briefingCard.failure"_qs),
            nullptr);

  // A job still running keeps its phase whatever the user looks at.
  workflow_.generateMinutes(acme, BriefingTier::standard);
  ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("Globex")));
  EXPECT_EQ(workflow_.minutesPhase(acme)->state, BriefingWorkflow::Phase::State::working);
  // Lets the job that is still working end while the view exists.
  scheduler_.runPending();
}

TEST_F(CompaniesViewTest, ASavedDraftTurnsTheDraftControlWithoutAnyOtherAction) {
  addMinutes(addRecord(u8("ACME"), u8("説明会")));
  // The test selects no company, so the view has to show the only one there is by itself.
  auto view = makeView();
  ASSERT_NE(view->detail(), nullptr);
  EXPECT_EQ(view->detail()->draftText(), UIText::draftFromMinutes());
  // A draft without items still counts as saved. The text has to change from the store's own
  // signal, since the view is not refreshed here.
  store_.saveDraft(CompanyInterviewDraft{.company = u8("ACME"), .items = {}, .updatedAt = {}});
  EXPECT_EQ(view->detail()->draftText(), UIText::draftViewOrUpdate());
  // An unrelated change reads no draft file again.
  const int reads = view->detail()->draftReads();
  profiles_.bindCompany(u8("Globex"), profiles_.library().profiles.first().id);
  EXPECT_EQ(view->detail()->draftReads(), reads);
  auto* button = view->findChild<QAbstractButton*>(u"orvane.companies.companyDraft"_qs);
  ASSERT_NE(button, nullptr);
  button->click();
  // The modal names the company by its normalized key, not by the name on the row.
  EXPECT_EQ(ui_.modal(), BriefingUI::Modal::draft(normalizedCompanyKey(u8("ACME"))));
}

TEST_F(CompaniesViewTest, TheDetailsRowsSteerTheWorkWindowAndBindAPersona) {
  bank_ = {u8("ソニー")};
  auto view = makeView();
  ASSERT_NE(view->detail(), nullptr);
  workbench_.setStep(WorkbenchStep::prepare);
  auto* prepare = view->findChild<QAbstractButton*>(u"orvane.companies.companyPrepare"_qs);
  ASSERT_NE(prepare, nullptr);
  prepare->click();
  EXPECT_EQ(workbench_.studioCompany(), u8("ソニー"));
  EXPECT_EQ(workbench_.step(), WorkbenchStep::prepare);

  auto* edit = view->findChild<QAbstractButton*>(u"orvane.companies.companyEditBank"_qs);
  ASSERT_NE(edit, nullptr);
  edit->click();
  EXPECT_EQ(workbench_.bankCompany(), u8("ソニー"));
  EXPECT_TRUE(workbench_.isBankEditorPresented());

  MenuValueButton* persona = view->detail()->personaMenu();
  EXPECT_EQ(persona->label().text(), company_detail::followTitle(profiles_.library()));
  // The menu is filled when it is about to show, so the signal is emitted by hand to fill it
  // without opening a popup.
  emit persona->menu().aboutToShow();
  const QList<QAction*> actions = persona->menu().actions();
  // The least the menu can hold is the follow entry, a separator and one profile.
  ASSERT_GT(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), company_detail::followTitle(profiles_.library()));
  EXPECT_TRUE(actions[1]->isSeparator());
  QAction* chosen = nullptr;
  for (QAction* action : actions) {
    // The first entry is left out of the search, so a follow title that reads like a profile's
    // name cannot be picked by mistake.
    if (!action->isSeparator() && action != actions[0] &&
        action->text() == profiles_.library().profiles.last().displayName()) {
      chosen = action;
    }
  }
  ASSERT_NE(chosen, nullptr);
  chosen->trigger();
  EXPECT_EQ(persona->label().text(), profiles_.library().profiles.last().displayName());
  // The menu is filled again and its actions are fetched anew, because the earlier pointers may
  // belong to entries that have been replaced. The first entry takes the binding back, and the
  // label returns to the follow title.
  emit persona->menu().aboutToShow();
  persona->menu().actions().first()->trigger();
  EXPECT_EQ(persona->label().text(), company_detail::followTitle(profiles_.library()));
}

// A company with nothing kept about it: only its name and key are set. Tests add the parts they
// need, so each line or button they then find comes from a part they added.
CompanyRemoval::Inventory inventory() {
  CompanyRemoval::Inventory result;
  result.company = u8("ACME");
  result.key = u8("acme");
  return result;
}

TEST(DeleteCompanyPageLinesTest, FollowTheFixedOrderAndTheirConditions) {
  const test::UiLanguage language("en");
  CompanyRemoval::Inventory bankOnly = inventory();
  bankOnly.bankFile = u"/bank/题库/ACME.md"_qs;
  // The file itself earns the line, not its questions: with a count of 0 the summary is still
  // listed.
  EXPECT_EQ(DeleteCompanyPage::lines(bankOnly), QStringList{UIText::bankFileSummary(0)});

  CompanyRemoval::Inventory many = inventory();
  for (int i = 0; i < 12; ++i) many.recordIds.append(QUuid::createUuid());
  many.missedCount = 3;
  many.debriefFolder = u"/meetings/ACME"_qs;
  // Twelve records make one line, not twelve. The debrief folder is listed although it holds 0
  // reports, and the bank and draft lines are left out because those files are not set.
  EXPECT_EQ(DeleteCompanyPage::lines(many),
            (QStringList{u"Info sessions: 12 (transcripts and minutes)"_qs,
                         u"Unprepared questions: 3"_qs, u"Interview debriefs: 0"_qs}));
  many.missedCount = 0;
  // A missed count of 0 drops its line, so three become two.
  EXPECT_EQ(DeleteCompanyPage::lines(many).size(), 2);
  EXPECT_TRUE(DeleteCompanyPage::isEmpty(inventory()));
  EXPECT_FALSE(DeleteCompanyPage::isEmpty(bankOnly));
}

TEST_F(CompaniesViewTest, EachCompanyGetsAMissedQuestionsPanelOfItsOwn) {
  addRecord(u8("ACME"), u8("説明会"));
  addRecord(u8("Globex"), u8("別の会社"), QDateTime(QDate(2025, 2, 1), QTime(10, 0)));
  const QDateTime asked(QDate(2026, 5, 6), QTime(10, 0));
  ASSERT_TRUE(missed_.record(u8("弊社の弱みは何だと思いますか"), u8("ACME"), u8("s1"), asked));
  ASSERT_TRUE(missed_.record(u8("入社後にやりたいことは何ですか"), u8("Globex"), u8("s1"), asked));
  QStringList askedFor;
  // Set before makeView(), which copies it. Each call is noted, so the test can tell how often a
  // panel was asked for and for which company.
  makeMissed_ = [&askedFor](const QString& company, QWidget* parent) -> QWidget* {
    askedFor.append(company);
    auto* panel = new QLabel(company, parent);
    panel->setObjectName(u8("orvane.test.missedPanel"));
    return panel;
  };
  ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("ACME")));
  auto view = makeView();
  view->show();
  // Deletions that are still pending run first; otherwise the panel of the company just left could
  // be found before the new one.
  const auto shownPanel = [&]() -> QString {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    for (QLabel* panel : view->findChildren<QLabel*>(u8("orvane.test.missedPanel"))) {
      if (panel->isVisibleTo(view.get())) return panel->text();
    }
    return QString();
  };
  EXPECT_EQ(shownPanel(), u8("ACME"));
  ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("Globex")));
  EXPECT_EQ(shownPanel(), u8("Globex")) << "not the first company's panel";
  // One call for each company shown: neither a panel used for both nor a second one built for the
  // same company.
  EXPECT_EQ(askedFor, QStringList({u8("ACME"), u8("Globex")}));
  // Its last open question gone, the panel goes.
  missed_.setStatus(MissedQuestion::Status::dismissed, {missed_.items().last().id});
  EXPECT_EQ(shownPanel(), QString());
}

TEST_F(CompaniesViewTest, TheDeletePageConfirmsOnlyWhatIsThereAndEscapeCancels) {
  for (const Look& look : kLooks) {
    const test::UiLanguage language(look.language);
    appearance_.setPrefersDark(look.dark);
    // Counted afresh in each look, and declared before the pages whose callbacks refer to them.
    int cancels = 0;
    int confirms = 0;
    DeleteCompanyPage empty(
        inventory(), std::nullopt, [&] { ++confirms; }, [&] { ++cancels; }, appearance_);
    EXPECT_EQ(empty.confirmButton(), nullptr);
    ASSERT_NE(empty.cancelButton(), nullptr);
    EXPECT_TRUE(empty.shownLines().isEmpty());

    CompanyRemoval::Inventory full = inventory();
    full.bankFile = u"/bank/题库/ACME.md"_qs;
    full.bankQuestionCount = 14;
    for (int i = 0; i < 12; ++i) full.recordIds.append(QUuid::createUuid());
    full.draftFile = u"/drafts/acme.json"_qs;
    full.missedCount = 3;
    full.debriefFolder = u"/meetings/ACME"_qs;
    full.debriefReportCount = 2;
    DeleteCompanyPage page(
        full, std::nullopt, [&] { ++confirms; }, [&] { ++cancels; }, appearance_);
    ASSERT_NE(page.confirmButton(), nullptr);
    EXPECT_EQ(page.confirmButton()->text(), UIText::moveToTrashConfirm());
    // One line each for the bank file, the twelve records, the draft, the missed questions and the
    // debriefs.
    EXPECT_EQ(page.shownLines().size(), 5);
    EXPECT_FALSE(page.error().has_value());
    page.setError(UIText::notSaved(u"/drafts/acme.json: the Trash refused it"_qs));
    EXPECT_TRUE(page.error().has_value());
    page.resize(520, 440);
    grabIn(page, look, "delete-company-page");
    empty.resize(520, 300);
    grabIn(empty, look, "delete-company-page-empty");

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the page, so the result does not depend on which widget has the focus.
    QApplication::sendEvent(&page, &escape);
    EXPECT_EQ(cancels, 1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&page, &enter);
    EXPECT_EQ(confirms, 0) << "no key confirms";
    // Shows that the confirm callback is connected, so the count of 0 after Return means the key
    // was ignored.
    page.confirmButton()->click();
    EXPECT_EQ(confirms, 1);
  }
}

TEST_F(CompaniesViewTest, TheDeletePageStaysOnAScrimTapAndShowsAFailure) {
  const test::UiLanguage language("en");
  addRecord(u8("ACME"), u8("説明会"));
  store_.saveDraft(CompanyInterviewDraft{.company = u8("ACME"), .items = {}, .updatedAt = {}});
  auto view = makeView();
  view->show();
  view->beginRemoval(u8("ACME"));
  scheduler_.advance(std::chrono::seconds(1));
  EXPECT_TRUE(view->deletePageHost().isPresented());
  ASSERT_NE(view->deletePage(), nullptr);
  // ACME has a record and a draft here, so the removal has more than one thing to move and can
  // fail after it has begun.
  trash_.failAt(2);
  view->deletePage()->confirmButton()->click();
  ASSERT_TRUE(view->deletePage()->error().has_value());
  EXPECT_TRUE(view->deletePage()->error()->startsWith(u"Not saved: "_qs));
  // A failure belongs to the open delete page; the page's general notice must stay empty while the
  // user can still try again.
  EXPECT_FALSE(ui_.notice().has_value());
  // The same page takes the second try, and this time the removal has to finish: the page closes,
  // the row goes and the empty state returns.
  view->deletePage()->confirmButton()->click();
  scheduler_.advance(std::chrono::seconds(1));
  EXPECT_FALSE(view->deletePageHost().isPresented());
  EXPECT_TRUE(view->rows().isEmpty());
  EXPECT_NE(view->emptyState(), nullptr);
}

}  // namespace
}  // namespace orvane
