/*
 * Drives the real page against bank files in the fixture's folder and checks the labels and
 * buttons the user would see, found by object name. open() stores a record with sample minutes and
 * shows a page for it, and showing is what makes the plan. A test that needs an existing bank file
 * therefore has to write it before open(). The last test goes through the modal host instead and
 * captures images.
 */
#include "ui/briefing/card_merge_page.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "interview/bank/custom_bank_document.h"
#include "support/ui_language.h"
#include "ui/briefing/briefing_modal_host.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_page_test_fixture.h"

namespace orvane {
namespace {

using test::u8;

class CardMergePageTest : public test::BriefingPageTest {
 protected:
  // The expected texts below are English, so the language is fixed for the whole test.
  CardMergePageTest() : language_("en-US") {}

  QString bank() { return path(u"bank"_qs); }
  // A bank file of `company` with these card lines and one question.
  void writeBank(const QString& company, const QStringList& card) {
    CustomBankDocument document{
        company, card, {{u8("自己紹介をお願いします"), {u8("はい。")}, u8("要点"), {}}}, {}};
    ASSERT_TRUE(QDir().mkpath(bank() + u8("/题库")));
    QFile file(bank() + u8("/题库/") + company + u".md"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document.markdown().toUtf8());
  }
  // Gives four changes on an empty card, one for each of four fields. The two business lines part:
  // 総合商社 goes to business and the head count to numbers. The culture line and the wanted person
  // make the other two, and the summary adds none.
  static BriefingMinutes minutes() {
    BriefingMinutes made;
    made.summary = u8("概要");
    made.business = {u8("総合商社"), u8("従業員数 約5,000名")};
    made.culture = {u8("挑戦を歓迎する社風")};
    made.idealPerson.wanted = {u8("自走できる人")};
    return made;
  }
  // The minutes are written back with upsert, so the stored record and the returned copy agree;
  // the host in the screenshot test is given only the record's id.
  BriefingRecord record(const QString& company) {
    const QUuid id = addRecord(company, u8("説明"));
    BriefingRecord made = *store_.record(id);
    made.minutes = minutes();
    store_.upsert(made);
    return made;
  }
  // show() delivers the show event before it returns, so callers can use the plan and the rows at
  // once. The local record may go away because the page's model has its own copy.
  std::unique_ptr<CardMergePage> open(const QString& company) {
    const BriefingRecord made = record(company);
    auto page = std::make_unique<CardMergePage>(
        made, *made.minutes, bank(), scheduler_, [this] { ++closed_; }, appearance_);
    page->resize(740, 660);
    page->show();
    return page;
  }
  // Hidden labels are found as well, so a matching text does not prove that the label is shown.
  // Tests check isHidden() where that matters.
  static QStringList texts(QWidget& page, const char* name) {
    QStringList found;
    for (auto* label : page.findChildren<QLabel*>(QString::fromLatin1(name))) {
      found.append(label->text());
    }
    return found;
  }
  static QLabel* label(QWidget& page, const char* name) {
    return page.findChild<QLabel*>(QString::fromLatin1(name));
  }

  test::UiLanguage language_;
  // Counts how often the page called its close callback.
  int closed_ = 0;
};

// The card lines cover all four sample facts, two under a short label and two as bare lines, so
// the plan has nothing to add.
TEST_F(CardMergePageTest, EverythingAlreadyOnTheCard) {
  writeBank(u"ACME"_qs, {u8("- **事業内容**：総合商社"), u8("- **数字**：従業員数 約5,000名"),
                         u8("- 挑戦を歓迎する社風"), u8("- 自走できる人")});
  auto page = open(u"ACME"_qs);
  ASSERT_TRUE(page->model().plan());
  EXPECT_TRUE(page->model().plan()->changes.isEmpty());
  // isHidden() tells whether this label itself was hidden, whatever the state of its parents.
  EXPECT_FALSE(label(*page, "orvane.briefingCardMerge.everything")->isHidden());
  EXPECT_EQ(label(*page, "orvane.briefingCardMerge.everything")->text(),
            u8("The card already has everything in these minutes."));
  EXPECT_TRUE(page->checkboxes().isEmpty());
  EXPECT_FALSE(page->saveButton()->isEnabled());
  EXPECT_EQ(texts(*page, "orvane.briefingCardMerge.backup"),
            QStringList{u8("The current file is backed up to 题库/备份/ first.")});
}

TEST_F(CardMergePageTest, UntickingAllDisablesSaveAndOneTickEnablesIt) {
  auto page = open(u"ACME"_qs);
  const auto boxes = page->checkboxes();
  ASSERT_EQ(boxes.size(), 4);
  EXPECT_TRUE(page->saveButton()->isEnabled());
  // The rows start ticked, so one click on each clears them all.
  for (QCheckBox* box : boxes) box->click();
  EXPECT_FALSE(page->saveButton()->isEnabled());
  // Box 2 and change 2 are taken to be the same fact. This holds as long as the plan lists the
  // sample's changes in the order the page shows them.
  boxes[2]->click();
  EXPECT_TRUE(page->saveButton()->isEnabled());
  page->saveButton()->click();
  ASSERT_TRUE(page->model().saved());
  QFile file(*page->model().saved());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString written = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(written.contains(page->model().plan()->changes[2].fact.text));
  // An unticked change must stay out of the file, not just lose its tick on the page.
  EXPECT_FALSE(written.contains(page->model().plan()->changes[0].fact.text));
}

// The sample has no research and no recent facts, so the recent section is left out rather than
// shown empty.
TEST_F(CardMergePageTest, FieldsInFixedOrderWithBadges) {
  auto page = open(u"ACME"_qs);
  EXPECT_EQ(texts(*page, "orvane.briefingCardMerge.field"),
            (QStringList{u8("Business"), u8("Mission & culture"), u8("People they want"),
                         u8("Numbers")}));
  EXPECT_EQ(texts(*page, "orvane.briefingCardMerge.badge"),
            (QStringList{u8("New"), u8("New"), u8("New"), u8("New")}));
  // Whatever order the plan holds, the sections keep theirs.
  CompanyCardMerge::Plan plan = *page->model().plan();
  // Reversed, the plan starts with what was its last change, yet business must still come first
  // and numbers last.
  std::reverse(plan.changes.begin(), plan.changes.end());
  const auto sections = CardMergePageModel::sections(plan);
  ASSERT_EQ(sections.size(), 4);
  EXPECT_EQ(sections.first().first, CompanyCardMerge::Field::business);
  EXPECT_EQ(sections.last().first, CompanyCardMerge::Field::numbers);
}

// The card says 4,800 and the minutes say 5,000, so the new line is offered as a conflict beside
// the old one.
TEST_F(CardMergePageTest, AConflictingLineShowsTheCardsValueWithoutItsShortLabel) {
  writeBank(u"ACME"_qs, {u8("- **数字**：従業員数 約4,800名")});
  auto page = open(u"ACME"_qs);
  const auto& changes = page->model().plan()->changes;
  const auto conflict = std::find_if(changes.cbegin(), changes.cend(),
                                     [](const auto& change) { return change.conflictsWith; });
  ASSERT_NE(conflict, changes.cend());
  EXPECT_TRUE(
      texts(*page, "orvane.briefingCardMerge.badge").contains(u8("Differs from card · both kept")));
  EXPECT_EQ(texts(*page, "orvane.briefingCardMerge.existing"),
            QStringList{u8("Card: 従業員数 約4,800名")});
  // A badge that doesn't say New marks a conflict and must have the warning colour.
  for (auto* badge : page->findChildren<BriefingPageLabel*>(u"orvane.briefingCardMerge.badge"_qs)) {
    EXPECT_EQ(badge->color(),
              badge->text() == u8("New") ? DesignColor::success : DesignColor::warning);
  }
}

TEST_F(CardMergePageTest, WithoutABankFileSaveCreatesItOnce) {
  auto page = open(u"ACME"_qs);
  EXPECT_EQ(texts(*page, "orvane.briefingCardMerge.backup"),
            QStringList{u8("No bank file for this company yet; a new one will be created.")});
  EXPECT_EQ(texts(*page, "orvane.briefingCardMerge.target"),
            QStringList{u8("File: ") + bank() + u8("/题库/ACME.md")});
  page->saveButton()->click();
  EXPECT_TRUE(QFileInfo::exists(bank() + u8("/题库/ACME.md")));
  EXPECT_FALSE(label(*page, "orvane.briefingCardMerge.saved")->isHidden());
  EXPECT_EQ(label(*page, "orvane.briefingCardMerge.saved")->text(), u8("Saved to ACME.md"));
  EXPECT_FALSE(page->saveButton()->isEnabled());
  // Two clicks take the tick off and put it back. Each one refreshes the page, and Save must stay
  // disabled though a change is ticked again.
  page->checkboxes()[0]->click();
  page->checkboxes()[0]->click();
  EXPECT_FALSE(page->saveButton()->isEnabled()) << "nothing more is saved from this page";
  page->cancelButton()->click();
  EXPECT_EQ(closed_, 1);
}

// Builds the page directly instead of with open(), because the title has to be read once before
// the page is shown.
TEST_F(CardMergePageTest, TheTitleTakesTheBanksSpellingOnceThePlanExists) {
  writeBank(u"ACME"_qs, {});
  const BriefingRecord made = record(u"acme"_qs);
  CardMergePage page(
      made, *made.minutes, bank(), scheduler_, [] {}, appearance_);
  EXPECT_EQ(page.header()->title(), u8("Merge minutes into “acme”'s company card"));
  page.show();
  EXPECT_EQ(page.header()->title(), u8("Merge minutes into “ACME”'s company card"));
}

TEST_F(CardMergePageTest, AnInvalidCompanySaysWhyItWasNotSaved) {
  auto page = open(u"A/B"_qs);
  // Whether the plan gives a path for this name is left open; the test only asks that both file
  // lines follow it.
  const bool noFile = page->model().plan()->targetPath.isEmpty();
  EXPECT_EQ(label(*page, "orvane.briefingCardMerge.target")->isHidden(), noFile);
  EXPECT_EQ(label(*page, "orvane.briefingCardMerge.backup")->isHidden(), noFile);
  page->saveButton()->click();
  // The expected message comes from the failure type itself, so a change of its wording doesn't
  // break this test.
  CompanyCardMerge::Failure invalid;
  invalid.kind = CompanyCardMerge::Failure::Kind::invalidCompanyName;
  EXPECT_EQ(label(*page, "orvane.briefingCardMerge.error")->text(),
            u8("Not saved: ") + invalid.localizedDescription());
  EXPECT_FALSE(label(*page, "orvane.briefingCardMerge.error")->isHidden());
  EXPECT_TRUE(page->saveButton()->isEnabled()) << "the user may try again";
  // The refused save must not leave an empty bank folder behind.
  EXPECT_FALSE(QDir(bank()).exists(u8("题库")));
}

TEST_F(CardMergePageTest, Screenshots) {
  writeBank(u"ACME"_qs, {u8("- **数字**：従業員数 約4,800名")});
  const BriefingRecord made = record(u"ACME"_qs);
  QWidget area;
  area.resize(1000, 760);
  area.setAutoFillBackground(true);
  auto* host = new BriefingModalHost({.ui = ui_,
                                      .store = store_,
                                      .workflow = workflow_,
                                      .scheduler = scheduler_,
                                      .appearance = appearance_,
                                      .importServices = {},
                                      .bankFolder = [this] { return bank(); }},
                                     &area);
  host->setGeometry(area.rect());
  area.show();
  const struct {
    const char* file;
    bool dark;
    const char* tag;
  } shots[] = {{"briefing-card-merge.png", true, "en-US"},
               {"briefing-card-merge-light.png", false, "zh-CN"}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.file);
    // Set before the modal opens, because the page takes its texts while it is built. The object
    // lives for one shot only.
    test::UiLanguage language(shot.tag);
    appearance_.setPrefersDark(shot.dark);
    // The plain widget behind the host doesn't follow the appearance, so its colour is set by hand
    // for each scheme.
    QPalette backdrop = area.palette();
    backdrop.setColor(QPalette::Window, DesignColor::surface.resolve(
                                            shot.dark ? ColorScheme::dark : ColorScheme::light));
    area.setPalette(backdrop);
    ui_.setModal(BriefingUI::Modal::mergeCard(made.id));
    // The test moves the scheduler's time forward itself and handles pending events before it asks
    // the host for its page.
    scheduler_.advance(std::chrono::milliseconds(300));
    QApplication::processEvents();
    auto* page = dynamic_cast<CardMergePage*>(host->currentPage());
    ASSERT_NE(page, nullptr);
    // Clears one box, so the image shows both ticked and unticked rows. Save is not pressed, so
    // both shots start from the same card.
    page->checkboxes()[1]->click();
    QApplication::processEvents();
    grab(area, QString::fromLatin1(shot.file));
    // The next round opens the same modal again, so this one is closed first.
    ui_.setModal(std::nullopt);
    scheduler_.advance(std::chrono::milliseconds(300));
  }
}

}  // namespace
}  // namespace orvane
