/*
 * Opens briefing cases through BriefingUI on a real host laid over a small work area and checks
 * which notch page is up, which page it holds and when the modal is cleared. Taps and keys are
 * sent straight to the widgets, and records are changed through the store while a page is open.
 * Clearing the modal takes effect within the call, so it is checked at once; what the notch pages
 * show is mostly checked after settle(). Two tests need no host: the page table and the choice of
 * an import's company. The last one saves pictures of the pages.
 */
#include "ui/briefing/briefing_modal_host.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "model/company_key.h"
#include "support/ui_language.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_page_test_fixture.h"
#include "ui/briefing/deep_confirm_page.h"
#include "ui/briefing/delete_page.h"
#include "ui/briefing/rename_page.h"
#include "ui/briefing/transcript_page.h"
#include "ui/notch/notch_page.h"

namespace orvane {
namespace {

using test::u8;
using Kind = BriefingUI::Modal::Kind;
using Modal = BriefingUI::Modal;

// Sends both halves of a click directly to the widget, so the handlers have run when this returns.
// The point is in the widget's own coordinates, and the release reports no button as still held.
void tap(QWidget* widget, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// A stand-in of the work area with the host laid over it, as the work view does.
class BriefingModalHostTest : public test::BriefingPageTest {
 protected:
  void SetUp() override {
    test::BriefingPageTest::SetUp();
    // Larger than the largest card of the table, 860 by 700, so no case is cut down by the window.
    area_.resize(1000, 800);
    auto* column = new QVBoxLayout(&area_);
    auto* below = new QLabel(u8("The work area"), &area_);
    column->addWidget(below);
    area_.setAutoFillBackground(true);
    // The work area owns the host. No bank folder is given, so the merge case has no page in these
    // tests, whatever the record holds.
    host_ = new BriefingModalHost({.ui = ui_,
                                   .store = store_,
                                   .workflow = workflow_,
                                   .scheduler = scheduler_,
                                   .appearance = appearance_},
                                  &area_);
    // The host is not in the column's layout, so it gets its place over the area by hand.
    host_->setGeometry(area_.rect());
    area_.show();
  }

  NotchPage& page(Kind kind) const { return host_->notchPage(kind); }
  // Moves the scheduler on by 300 ms and then runs the waiting Qt events, so that work put off on
  // either is done before the checks.
  void settle() {
    scheduler_.advance(std::chrono::milliseconds(300));
    QApplication::processEvents();
  }
  // The notch pages presented now.
  std::vector<Kind> presented() const {
    std::vector<Kind> kinds;
    for (Kind kind : {Kind::transcript, Kind::confirmDeep, Kind::rename, Kind::deleteRecord,
                      Kind::draft, Kind::mergeCard, Kind::importer}) {
      if (page(kind).isPresented()) kinds.push_back(kind);
    }
    return kinds;
  }

  // Destroyed before the members of the base fixture, so the host goes while the store and the
  // modal it refers to still exist.
  QWidget area_;
  BriefingModalHost* host_ = nullptr;
};

TEST(BriefingModalPageLayoutTest, TheTableOfCases) {
  struct Case {
    Kind kind;
    BriefingModalPageLayout layout;
  };
  // The table is written out a second time on purpose: a changed size or scrim rule must be
  // changed here too. The number printed on a failure is the enumerator's value.
  for (const Case& c :
       {Case{Kind::transcript, {760, 640, true}}, Case{Kind::confirmDeep, {520, 420, false}},
        Case{Kind::rename, {460, 260, true}}, Case{Kind::deleteRecord, {460, 260, true}},
        Case{Kind::draft, {860, 700, true}}, Case{Kind::mergeCard, {760, 680, false}},
        Case{Kind::importer, {760, 640, false}}}) {
    EXPECT_EQ(BriefingModalPageLayout::of(c.kind), c.layout) << int(c.kind);
  }
}

TEST(ImportPresetCompanyTest, TheChosenCompanyIsFoundAmongBriefingsThenTheBank) {
  const QList<BriefingStore::Company> briefings = {
      {.key = normalizedCompanyKey(u8("ソニー")), .name = u8("ソニー"), .records = {}}};
  // The bank lists a longer form of ソニー too, yet its key must give the briefing's spelling, as the
  // briefings are searched first.
  const QStringList bank = {u8("Acme Robotics"), u8("ソニー株式会社")};
  const struct {
    const char* what;
    std::optional<QString> key;
    std::optional<QString> company;
  } cases[] = {
      {"nothing chosen", std::nullopt, std::nullopt},
      {"a company with briefings", normalizedCompanyKey(u8("ソニー")), u8("ソニー")},
      {"a company with a bank only", normalizedCompanyKey(u8("acme robotics ")),
       u8("Acme Robotics")},
      {"a key naming neither", normalizedCompanyKey(u8("Nowhere")), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(importPresetCompany(c.key, briefings, bank), c.company) << c.what;
  }
}

TEST_F(BriefingModalHostTest, EachCaseShowsItsPageAtItsLargestSize) {
  const QUuid id = addRecord(u"ACME"_qs, u8("説明です"));
  // No case has been opened yet; the host's constructor already made it transparent to the
  // pointer.
  EXPECT_TRUE(host_->testAttribute(Qt::WA_TransparentForMouseEvents));
  struct Case {
    Modal modal;
    const char* pageName;
  };
  // The cases follow one another without a close in between, so each step also checks that the
  // page before it has gone.
  for (const Case& c : {Case{Modal::transcript(id), "orvane.briefing.transcriptPage"},
                        Case{Modal::confirmDeep(id), "orvane.briefing.deepConfirmPage"},
                        Case{Modal::rename(id), "orvane.briefing.renamePage"},
                        Case{Modal::deleteRecord(id), "orvane.briefing.deletePage"}}) {
    SCOPED_TRACE(c.pageName);
    ui_.setModal(c.modal);
    settle();
    EXPECT_FALSE(host_->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(presented(), std::vector<Kind>{c.modal.kind});
    ASSERT_NE(host_->currentPage(), nullptr);
    EXPECT_EQ(host_->currentPage()->objectName(), QString::fromLatin1(c.pageName));
    const BriefingModalPageLayout layout = BriefingModalPageLayout::of(c.modal.kind);
    // Holds only because the area has room for the whole card, for instance 760 by 640 in 1000 by
    // 800.
    EXPECT_EQ(page(c.modal.kind).cardRect().size(),
              QSize(int(layout.maxWidth), int(layout.maxHeight)));
    EXPECT_TRUE(page(c.modal.kind).showsCard());
  }
  ui_.setModal(std::nullopt);
  settle();
  EXPECT_TRUE(presented().empty());
  EXPECT_TRUE(host_->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(BriefingModalHostTest, AScrimTapClosesTheTranscriptButNotTheDeepConfirm) {
  const QUuid id = addRecord(u"ACME"_qs, u8("説明です"));
  ui_.setModal(Modal::transcript(id));
  settle();
  // The corner lies on the scrim: a card of 760 by 640 does not fill the area.
  tap(&page(Kind::transcript), QPoint(4, 4));
  EXPECT_EQ(ui_.modal(), std::nullopt);
  settle();
  EXPECT_TRUE(presented().empty());

  ui_.setModal(Modal::confirmDeep(id));
  settle();
  tap(&page(Kind::confirmDeep), QPoint(4, 4));
  // The deep confirm's row in the table does not let the scrim close it, so both the case and its
  // page stay.
  EXPECT_EQ(ui_.modal(), Modal::confirmDeep(id));
  EXPECT_TRUE(page(Kind::confirmDeep).isPresented());
  auto* deep = dynamic_cast<DeepConfirmPage*>(host_->currentPage());
  ASSERT_NE(deep, nullptr);
  // The page's own close button is the way out that remains; it sets the modal to none through the
  // host.
  deep->header()->closeButton()->click();
  EXPECT_EQ(ui_.modal(), std::nullopt);
  settle();
  EXPECT_TRUE(presented().empty());
  // Closing is not confirming: nothing may have been sent.
  EXPECT_TRUE(sent_.empty());
}

// Counts the key presses that reach a widget, its own or passed up from its children.
class KeyCount : public QObject {
 public:
  int escapes = 0;

 protected:
  // Returns false so that the event is counted but still delivered as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      ++escapes;
    }
    return false;
  }
};

TEST_F(BriefingModalHostTest, EscapeClosesTheInnermostPageAndGoesNoFurther) {
  KeyCount area;
  // The counter is local, but Qt drops an event filter when the filter object is destroyed, so the
  // area keeps no dangling one.
  area_.installEventFilter(&area);
  const QUuid id = addRecord(u"ACME"_qs, u8("説明です"));
  ui_.setModal(Modal::transcript(id));
  settle();
  ASSERT_NE(host_->currentPage(), nullptr);
  // Sent to the page and not to the notch page, so the key has to travel up from the page to be
  // acted on.
  QTest::keyClick(host_->currentPage(), Qt::Key_Escape);
  EXPECT_EQ(ui_.modal(), std::nullopt);
  EXPECT_EQ(area.escapes, 0) << "the work area (and the panel around it) never hears it";
  settle();
  EXPECT_TRUE(presented().empty());

  // A page that the scrim does not close waits for its own answer.
  ui_.setModal(Modal::confirmDeep(id));
  settle();
  ASSERT_NE(host_->currentPage(), nullptr);
  QTest::keyClick(host_->currentPage(), Qt::Key_Escape);
  EXPECT_EQ(ui_.modal(), Modal::confirmDeep(id));
  // The key closes nothing here, yet it must not reach the work area either, where it could close
  // something behind the open question.
  EXPECT_EQ(area.escapes, 0);

  // With no page open the key passes on to the work area.
  ui_.setModal(std::nullopt);
  settle();
  QTest::keyClick(&area_, Qt::Key_Escape);
  EXPECT_EQ(area.escapes, 1);
}

TEST_F(BriefingModalHostTest, CasesWhoseSubjectIsGone) {
  const QUuid id = addRecord(u"ACME"_qs, u8("説明です"));
  // No minutes: the merge page would leave a scrim that no tap closes; the case is cleared.
  ui_.setModal(Modal::mergeCard(id));
  // Checked without settle(): the host clears the case while setModal() is still running.
  EXPECT_EQ(ui_.modal(), std::nullopt);
  EXPECT_TRUE(presented().empty());
  // A fresh id matches no record, and the deep confirm's scrim cannot be tapped away, so this case
  // is cleared too.
  ui_.setModal(Modal::confirmDeep(QUuid::createUuid()));
  EXPECT_EQ(ui_.modal(), std::nullopt);

  // A draft of a company the store does not have: only the scrim, and a tap clears it.
  ui_.setModal(Modal::draft(u"nobody"_qs));
  settle();
  EXPECT_EQ(presented(), std::vector<Kind>{Kind::draft});
  EXPECT_FALSE(page(Kind::draft).showsCard());
  EXPECT_EQ(host_->currentPage(), nullptr);
  // Without a card even the center of the notch page is scrim, so a tap there closes it.
  tap(&page(Kind::draft), page(Kind::draft).rect().center());
  EXPECT_EQ(ui_.modal(), std::nullopt);

  // The same for a transcript of an unknown record.
  ui_.setModal(Modal::transcript(QUuid::createUuid()));
  settle();
  EXPECT_EQ(presented(), std::vector<Kind>{Kind::transcript});
  EXPECT_FALSE(page(Kind::transcript).showsCard());
  tap(&page(Kind::transcript), page(Kind::transcript).rect().center());
  EXPECT_EQ(ui_.modal(), std::nullopt);

  // A deep confirm whose record is deleted behind it closes instead of blocking the window.
  ui_.setModal(Modal::confirmDeep(id));
  settle();
  // The store's change signal reaches the open host, which finds no record for a case that no tap
  // could close and clears it.
  store_.deleteRecord(id);
  EXPECT_EQ(ui_.modal(), std::nullopt);
}

TEST_F(BriefingModalHostTest, TheCardFollowsTheHeightTheShellMakesAvailable) {
  const QUuid id = addRecord(u"ACME"_qs, u8("説明です"));
  struct Case {
    std::optional<double> available;
    int height;
  };
  // With 400 available the card is 380 high, 20 less. The same step from 150 would give 130, but
  // the card stays at 160, so it stops shrinking there. Without the property it has the table's
  // 640.
  for (const Case& c : {Case{400.0, 380}, Case{150.0, 160}, Case{std::nullopt, 640}}) {
    if (c.available) {
      area_.setProperty(kNotchPageAvailableHeightProperty, *c.available);
    } else {
      // Setting an invalid QVariant removes a dynamic property, which is not the same as a height
      // of zero.
      area_.setProperty(kNotchPageAvailableHeightProperty, QVariant());
    }
    // The height is set before the case opens, and the case is closed again each time, so each
    // height is tried on a newly presented page.
    ui_.setModal(Modal::transcript(id));
    settle();
    EXPECT_EQ(page(Kind::transcript).cardRect().height(), c.height);
    ui_.setModal(std::nullopt);
    settle();
  }
}

TEST_F(BriefingModalHostTest, RenameThenDeleteSwitchesPagesAndNoScrimRemainsAfterTheDelete) {
  const QUuid id = addRecord(u"ACME"_qs, u8("説明です"));
  const QUuid other =
      addRecord(u"Beta"_qs, u8("別の説明"), QDateTime(QDate(2025, 4, 1), QTime(10, 0)));
  ui_.setModal(Modal::rename(id));
  settle();
  auto* rename = dynamic_cast<RenamePage*>(host_->currentPage());
  ASSERT_NE(rename, nullptr);
  rename->nameField()->setText(u"ACME Japan"_qs);
  // The records change behind the page: the typed name stays.
  store_.rename(other, u"Gamma"_qs);
  // The change signal also runs for a record that is not on show. The page's own record is
  // unchanged, so the host must keep this very page.
  EXPECT_EQ(host_->currentPage(), rename);
  EXPECT_EQ(rename->nameField()->text(), u"ACME Japan"_qs);
  // Another record's rename replaces the page.
  ui_.setModal(Modal::rename(other));
  // There is no settle() in between, so the old page is only queued for deletion. It still exists,
  // and the new page cannot have its address by chance.
  EXPECT_NE(host_->currentPage(), rename);
  EXPECT_EQ(dynamic_cast<RenamePage*>(host_->currentPage())->nameField()->text(), u"Gamma"_qs);

  ui_.setModal(Modal::deleteRecord(id));
  settle();
  EXPECT_EQ(presented(), std::vector<Kind>{Kind::deleteRecord});
  auto* remove = dynamic_cast<DeletePage*>(host_->currentPage());
  ASSERT_NE(remove, nullptr);
  remove->deleteButton()->click();
  // A missing record alone would leave the delete case open with a bare scrim, since a tap can
  // close that one. It is the page's own close that ends the case.
  EXPECT_EQ(ui_.modal(), std::nullopt);
  EXPECT_FALSE(store_.record(id).has_value());
  settle();
  EXPECT_TRUE(presented().empty());
  EXPECT_FALSE(page(Kind::deleteRecord).isVisible());
  EXPECT_TRUE(host_->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(BriefingModalHostTest, AnOpenTranscriptFollowsTheRecord) {
  const QUuid id = addRecord(u"ACME"_qs, u8("最初の話"));
  ui_.setModal(Modal::transcript(id));
  settle();
  // The pointer is kept through both changes below: the host must update this page, and a replaced
  // one would not show the new title or text.
  auto* transcript = dynamic_cast<TranscriptPage*>(host_->currentPage());
  ASSERT_NE(transcript, nullptr);
  store_.rename(id, u"ACME Japan"_qs);
  EXPECT_EQ(transcript->header()->title(), u8("ACME Japan · Full transcript"));
  // The new segment starts 900 seconds after the first one and lasts 60. It is appended under the
  // new company name and must join the same record.
  const QDateTime later = store_.record(id)->firstSegmentStart().addSecs(900);
  BriefingSegment more{QUuid::createUuid(), later, later.addSecs(60), u8("続きの話"), u"live"_qs};
  store_.appendSegment(more, u"ACME Japan"_qs, {}, {}, {});
  // Segments are joined with an empty line between them, in order of time.
  EXPECT_EQ(transcript->transcript()->toPlainText(), u8("最初の話\n\n続きの話"));
}

// The grabs a reviewer looks at: each page over the work area, dark and light.
TEST_F(BriefingModalHostTest, Screenshots) {
  QString text;
  for (int i = 1; i <= 40; ++i) {
    text += u8("【对方】本日はお集まりいただきありがとうございます。第%1部では事業内容と"
               "選考の流れについてご説明します。\n\n")
                .arg(i);
  }
  const QUuid id = addRecord(u"ACME"_qs, text);
  const QUuid bare =
      addRecord(u8("华为软件"), u8("说明"), QDateTime(QDate(2025, 5, 2), QTime(9, 30)), {});
  struct Shot {
    Modal modal;
    const char* file;
    bool dark;
    const char* tag;
    // Null means that nothing is typed. The check below uses isNull(), so two spaces count as
    // typed text.
    QString typed = {};
  };
  const Shot shots[] = {
      {Modal::transcript(id), "briefing-transcript-page.png", true, "en-US"},
      {Modal::transcript(id), "briefing-transcript-page-light.png", false, "en-US"},
      {Modal::transcript(bare), "briefing-transcript-page-zh-hant.png", true, "zh-TW"},
      {Modal::confirmDeep(id), "briefing-deep-confirm.png", true, "en-US"},
      {Modal::confirmDeep(id), "briefing-deep-confirm-light.png", false, "en-US"},
      {Modal::confirmDeep(bare), "briefing-deep-confirm-no-url.png", true, "en-US"},
      {Modal::confirmDeep(bare), "briefing-deep-confirm-no-url-zh-hant.png", false, "zh-TW"},
      {Modal::rename(id), "briefing-rename-page.png", true, "en-US", u"  "_qs},
      {Modal::rename(id), "briefing-rename-page-light.png", false, "en-US", u"  "_qs},
      {Modal::deleteRecord(id), "briefing-delete-page.png", true, "en-US"},
      {Modal::deleteRecord(bare), "briefing-delete-page-zh-hant.png", false, "zh-TW"},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.file);
    // Language and color scheme are set before the case opens, so that the page is built with
    // them.
    test::UiLanguage language(shot.tag);
    appearance_.setPrefersDark(shot.dark);
    QPalette backdrop = area_.palette();
    backdrop.setColor(QPalette::Window, DesignColor::surface.resolve(
                                            shot.dark ? ColorScheme::dark : ColorScheme::light));
    // The area paints its own background from this palette, so the backdrop has to be matched to
    // the scheme by hand.
    area_.setPalette(backdrop);
    ui_.setModal(shot.modal);
    settle();
    if (auto* rename = dynamic_cast<RenamePage*>(host_->currentPage());
        rename && !shot.typed.isNull()) {
      rename->nameField()->setText(shot.typed);
      // A name of spaces only must not be saved; the picture shows the button in that state.
      EXPECT_FALSE(rename->saveButton()->isEnabled());
    }
    grab(area_, QString::fromLatin1(shot.file));
    // Closed after each shot because the next one often names the same case: without this the page
    // already shown would stay, built for the language and scheme before.
    ui_.setModal(std::nullopt);
    settle();
  }
}

}  // namespace
}  // namespace orvane
