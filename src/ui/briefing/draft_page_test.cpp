/*
 * Drives the draft page through its real buttons and checks the result both in the widgets and in
 * the stored draft. Tests usually save items, open the page, click inside a card found by object
 * name, and load the draft again. Saves reach the page through signals during the call, so
 * expectations can follow a click directly, whereas job steps wait until the scheduler is run by
 * hand. The last test makes no claims about texts and grabs images of the page instead.
 */
#include "ui/briefing/draft_page.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "model/text/traditional_chinese.h"
#include "support/ui_language.h"
#include "ui/briefing/briefing_modal_host.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_page_test_fixture.h"
#include "ui/briefing/rewrite_effort_picker.h"

namespace orvane {
namespace {

using test::u8;
using Status = CompanyDraftItem::Status;

// Makes an item with a new id and a suggestion that ends in its kind, so kind A gives 建议的回答：A and
// each card can be told apart by its text. Hand-written text starts absent, even for the edited
// status, and a test adds it where needed.
CompanyDraftItem item(const QString& kind, Status status,
                      const QString& original = u8("原来的回答"),
                      const QString& reason = u8("更贴近公司"),
                      const QString& evidence = u8("说明会提到挑战精神")) {
  return CompanyDraftItem{.id = QUuid::createUuid(),
                          .kind = kind,
                          .original = original,
                          .suggestion = u8("建议的回答：") + kind,
                          .reason = reason,
                          .evidence = evidence,
                          .status = status,
                          .editedText = std::nullopt};
}

// Returns every match among the descendants, so a test can also assert how many there are.
template <class T>
QList<T*> named(QWidget* root, const char* name) {
  return root->findChildren<T*>(QString::fromLatin1(name));
}

// Adds the draft-specific helpers to the shared page fixture. The language is fixed to zh-CN
// because the expected texts are written out in simplified Chinese.
class DraftPageTest : public test::BriefingPageTest {
 protected:
  DraftPageTest() : language_("zh-CN") {}

  BriefingStore::Company company() {
    // Adds the ACME record on the first call only, so repeated calls do not pile up records.
    if (store_.companies().isEmpty()) addRecord(u"ACME"_qs, u8("説明です"));
    return store_.companies().first();
  }
  void saveItems(const QList<CompanyDraftItem>& items) {
    // Replaces the whole stored draft, so items from an earlier call are gone.
    store_.saveDraft(CompanyInterviewDraft{.company = u"ACME"_qs, .items = items, .updatedAt = {}});
  }
  std::unique_ptr<DraftPage> open() {
    // The page is resized but not shown. Tests therefore ask isHidden, which reflects an explicit
    // hide, as isVisible would be false for children of an unshown page.
    auto page = std::make_unique<DraftPage>(
        company(), store_, workflow_, [this] { ++closed_; }, appearance_);
    page->resize(840, 680);
    return page;
  }
  // Gives the company's record minutes, so that a draft job can start.
  void giveMinutes() {
    // Changes a copy of the record, which takes effect only through the upsert at the end.
    BriefingRecord record = company().records.first();
    BriefingMinutes minutes;
    minutes.summary = u8("概要");
    minutes.business = {u8("自動車")};
    record.minutes = minutes;
    store_.upsert(record);
  }
  static QAbstractButton* button(QWidget* card, const char* name) {
    return card->findChild<QAbstractButton*>(QString::fromLatin1(name));
  }
  // Gives an empty string both for a missing label and for an empty one, so a test for absence has
  // to look for the label itself.
  static QString text(QWidget* card, const char* name) {
    auto* label = card->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
  }

  test::UiLanguage language_;
  int closed_ = 0;
};

TEST_F(DraftPageTest, NoFileOffersGeneratingAndAnEmptyListOffersGeneratingAgain) {
  auto page = open();
  EXPECT_EQ(page->header()->title(), u8("ACME · 专属面试稿"));
  EXPECT_EQ(page->generateButton()->text(), u8("生成改稿建议"));
  EXPECT_TRUE(page->cards().isEmpty());
  // A saved draft with no items still counts as a draft: the button changes its wording although
  // there are no cards.
  saveItems({});
  EXPECT_EQ(page->generateButton()->text(), u8("重新生成建议"));
  EXPECT_TRUE(page->cards().isEmpty());
  // A file that cannot be read counts as none, and nothing is reported.
  QFile file(store_.draftUrl(u"ACME"_qs));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("{not json");
  file.close();
  // The file was overwritten directly, with no signal from the store, so the model is asked here
  // instead of the button, which has had no reason to refresh.
  EXPECT_FALSE(page->model().draft());
  EXPECT_EQ(page->model().generateTitle(), u8("生成改稿建议"));
}

// An empty original gets a placeholder, while an empty reason or evidence leaves out its label
// altogether. The second item has all three and shows the normal form.
TEST_F(DraftPageTest, EmptyOriginalReasonAndEvidence) {
  saveItems(
      {item(u8("自己PR"), Status::pending, {}, {}, {}), item(u8("志望動機"), Status::pending)});
  auto page = open();
  const auto cards = page->cards();
  ASSERT_EQ(cards.size(), 2);
  EXPECT_EQ(text(cards[0], "orvane.briefingDraft.original"), u8("（你还没有这一项）"));
  EXPECT_EQ(cards[0]->findChild<QLabel*>(u"orvane.briefingDraft.reason"_qs), nullptr);
  EXPECT_EQ(cards[0]->findChild<QLabel*>(u"orvane.briefingDraft.evidence"_qs), nullptr);
  EXPECT_EQ(text(cards[1], "orvane.briefingDraft.original"), u8("原来的回答"));
  EXPECT_EQ(text(cards[1], "orvane.briefingDraft.reason"), u8("为什么：更贴近公司"));
  EXPECT_EQ(text(cards[1], "orvane.briefingDraft.evidence"), u8("依据：说明会提到挑战精神"));
  EXPECT_EQ(text(cards[1], "orvane.briefingDraft.kind"), u8("志望動機"));
}

TEST_F(DraftPageTest, EnabledButtonsAndBadgePerStatus) {
  CompanyDraftItem edited = item(u8("C"), Status::edited);
  edited.editedText = u8("我改的");
  saveItems({item(u8("A"), Status::pending), item(u8("B"), Status::adopted), edited});
  auto page = open();
  // One row per status in the order saved: badge, whether adopt is enabled, whether keep-original
  // is enabled, and the text shown. The edited row allows both actions and shows the hand-written
  // text in place of the suggestion.
  const struct {
    const char* badge;
    bool adopt;
    bool keep;
    const char* shown;
  } expected[] = {{"未处理", true, false, "建议的回答：A"},
                  {"已采用", false, true, "建议的回答：B"},
                  {"已手改", true, true, "我改的"}};
  const auto cards = page->cards();
  ASSERT_EQ(cards.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(text(cards[i], "orvane.briefingDraft.status"), u8(expected[i].badge));
    EXPECT_EQ(button(cards[i], "orvane.briefingDraft.adopt")->isEnabled(), expected[i].adopt);
    EXPECT_EQ(button(cards[i], "orvane.briefingDraft.keepOriginal")->isEnabled(), expected[i].keep);
    EXPECT_TRUE(button(cards[i], "orvane.briefingDraft.edit")->isEnabled());
    EXPECT_EQ(text(cards[i], "orvane.briefingDraft.suggestion"), u8(expected[i].shown));
  }
  EXPECT_EQ(DraftPageModel::badgeColor(Status::pending), DesignColor::textTertiary);
  EXPECT_EQ(DraftPageModel::badgeColor(Status::edited), DesignColor::success);
}

TEST_F(DraftPageTest, AdoptingAnEditedItemForgetsTheEditAndKeepingTheOriginalGoesBackToPending) {
  CompanyDraftItem edited = item(u8("A"), Status::edited);
  edited.editedText = u8("我改的");
  saveItems({edited});
  auto page = open();
  // Cards are fetched again before each click, because the save behind a click replaces them and
  // an older pointer would lead to a hidden card.
  button(page->cards()[0], "orvane.briefingDraft.adopt")->click();
  auto stored = store_.loadDraft(u"ACME"_qs);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->items[0].status, Status::adopted);
  EXPECT_EQ(stored->items[0].editedText, std::nullopt);
  // The suggestion was never overwritten by the edit, so it is what shows once the edit is
  // dropped.
  EXPECT_EQ(text(page->cards()[0], "orvane.briefingDraft.suggestion"), u8("建议的回答：A"));
  button(page->cards()[0], "orvane.briefingDraft.keepOriginal")->click();
  EXPECT_EQ(store_.loadDraft(u"ACME"_qs)->items[0].status, Status::pending);
}

TEST_F(DraftPageTest, AnEmptyEditIsStoredAsAnEmptyEditedText) {
  saveItems({item(u8("A"), Status::pending)});
  auto page = open();
  button(page->cards()[0], "orvane.briefingDraft.edit")->click();
  ASSERT_NE(page->editor(), nullptr);
  EXPECT_EQ(page->editor()->toPlainText(), u8("建议的回答：A"));
  page->editor()->setPlainText({});
  button(page->cards()[0], "orvane.briefingDraft.saveEdit")->click();
  const auto stored = store_.loadDraft(u"ACME"_qs);
  EXPECT_EQ(stored->items[0].status, Status::edited);
  // An absent value would fail this comparison, so it shows that the empty edit was stored as text
  // and not as nothing.
  EXPECT_EQ(stored->items[0].editedText, QString());
  EXPECT_EQ(page->editor(), nullptr);
  EXPECT_EQ(text(page->cards()[0], "orvane.briefingDraft.suggestion"), QString());
  // Typed text is kept exactly, spaces and breaks included.
  page->model().beginEditing(store_.loadDraft(u"ACME"_qs)->items[0]);
  // Resuming starts from the stored empty text and not from the suggestion, because presence
  // decides and not length.
  EXPECT_EQ(page->model().editText(), QString());
  page->editor()->setPlainText(u8("  两行\n回答 "));
  button(page->cards()[0], "orvane.briefingDraft.saveEdit")->click();
  EXPECT_EQ(store_.loadDraft(u"ACME"_qs)->items[0].editedText, u8("  两行\n回答 "));
}

// Opening a second editor takes over the single editing slot. The first item's typed text was held
// only in the model, so it is replaced there and never reaches the store.
TEST_F(DraftPageTest, EditingAThenBMovesTheEditorAndDropsAsText) {
  CompanyDraftItem b = item(u8("B"), Status::edited);
  b.editedText = u8("B 的手改");
  saveItems({item(u8("A"), Status::pending), b});
  auto page = open();
  button(page->cards()[0], "orvane.briefingDraft.edit")->click();
  page->editor()->setPlainText(u8("A 没保存的字"));
  button(page->cards()[1], "orvane.briefingDraft.edit")->click();
  EXPECT_EQ(page->model().editing(), b.id);
  ASSERT_NE(page->editor(), nullptr);
  EXPECT_EQ(page->editor()->toPlainText(), u8("B 的手改"));
  // Replaced cards wait for deferred deletion, and until then the search below would still find
  // the first editor. Flushing those events leaves just the current one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(named<QPlainTextEdit>(page.get(), "orvane.briefingDraft.editor").size(), 1);
  EXPECT_NE(button(page->cards()[0], "orvane.briefingDraft.adopt"), nullptr)
      << "A shows its buttons again";
  button(page->cards()[1], "orvane.briefingDraft.cancelEdit")->click();
  EXPECT_EQ(page->model().editing(), std::nullopt);
  // The first item is unchanged in the store, which confirms that switching editors saved nothing.
  EXPECT_EQ(store_.loadDraft(u"ACME"_qs)->items[0].status, Status::pending);
}

TEST_F(DraftPageTest, WhileTheJobWorksGenerateIsDisabledAndCardsStillAct) {
  // The record needs minutes before a draft job can start.
  giveMinutes();
  saveItems({item(u8("A"), Status::pending)});
  auto page = open();
  EXPECT_TRUE(page->generateButton()->isEnabled());
  page->generateButton()->click();
  // The click leads to a request at once, and the busy state checked below is set by then too.
  EXPECT_EQ(sent_.size(), 1u);
  EXPECT_TRUE(page->model().isWorking());
  EXPECT_FALSE(page->generateButton()->isEnabled());
  EXPECT_FALSE(page->findChild<QWidget*>(u"orvane.briefingDraft.working"_qs)->isHidden());
  page->generateButton()->click();
  EXPECT_EQ(sent_.size(), 1u) << "a disabled button starts nothing";
  // A running job blocks only the generate button; the card's own buttons still write to the
  // store.
  button(page->cards()[0], "orvane.briefingDraft.adopt")->click();
  EXPECT_EQ(store_.loadDraft(u"ACME"_qs)->items[0].status, Status::adopted);

  // The job ends failed: its message in red, the button back.
  scheduler_.runPending();
  QApplication::processEvents();
  scheduler_.runPending();
  EXPECT_FALSE(page->model().isWorking());
  EXPECT_TRUE(page->generateButton()->isEnabled());
  auto* failure = page->findChild<BriefingPageLabel*>(u"orvane.briefingDraft.failure"_qs);
  ASSERT_TRUE(page->model().failure());
  EXPECT_FALSE(failure->isHidden());
  EXPECT_EQ(failure->text(), *page->model().failure());
  EXPECT_EQ(failure->color(), DesignColor::danger);
}

TEST_F(DraftPageTest, AnOpenEditorSurvivesAnotherJobsPhase) {
  saveItems({item(u8("A"), Status::pending)});
  auto page = open();
  button(page->cards()[0], "orvane.briefingDraft.edit")->click();
  // The raw pointer is kept to compare identity: the same widget must still be there at the end,
  // not a new one with the same text.
  QPlainTextEdit* editor = page->editor();
  ASSERT_NE(editor, nullptr);
  editor->setPlainText(u8("打到一半"));
  // Another record's minutes job starts and ends.
  const QUuid other = addRecord(u"Other"_qs, u8("説明"));
  // The phase change reaches the page and calls rebuild, but the draft and the edited item are
  // equal to those shown, so the cards stay.
  workflow_.generateMinutes(other, BriefingTier::standard);
  scheduler_.runPending();
  EXPECT_EQ(page->editor(), editor);
  EXPECT_EQ(editor->toPlainText(), u8("打到一半"));
}

// Covers an item replaced while its editor is open, and then a draft that is gone entirely.
// Neither may bring old data back.
TEST_F(DraftPageTest, AnItemThatVanishedBehindThePageIsLeftAloneAndTheEditorCloses) {
  const CompanyDraftItem a = item(u8("A"), Status::pending);
  saveItems({a});
  auto page = open();
  button(page->cards()[0], "orvane.briefingDraft.edit")->click();
  // The draft job replaced the file meanwhile.
  const CompanyDraftItem other = item(u8("B"), Status::pending);
  store_.saveDraft(CompanyInterviewDraft{.company = u"ACME"_qs, .items = {other}, .updatedAt = {}});
  // Neither call finds the old id in the new draft, so nothing is saved; finishEditing still
  // clears the editing state.
  page->model().setStatus(Status::adopted, a.id);
  page->model().finishEditing(a.id);
  EXPECT_EQ(page->model().editing(), std::nullopt);
  const auto stored = store_.loadDraft(u"ACME"_qs);
  ASSERT_EQ(stored->items.size(), 1);
  // Compares the whole item, so a stray change to its status or text would show up too.
  EXPECT_EQ(stored->items[0], other);
  // Without any file the actions do nothing either.
  ASSERT_TRUE(QFile::remove(store_.draftUrl(u"ACME"_qs)));
  page->model().setStatus(Status::adopted, other.id);
  // A draft here would mean that setStatus had written the file again; it returns before saving
  // when nothing can be loaded.
  EXPECT_FALSE(store_.loadDraft(u"ACME"_qs));
}

TEST_F(DraftPageTest, ASaveFailureIsShownInRed) {
  saveItems({item(u8("A"), Status::pending)});
  auto page = open();
  // A file where the drafts folder belongs makes the next write fail.
  const QString drafts = path(u"Briefings/drafts"_qs);
  ASSERT_TRUE(QDir(drafts).removeRecursively());
  // With a plain file at that path the folder cannot be created again, so the save has nowhere to
  // go.
  QFile blocker(drafts);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  CompanyInterviewDraft draft{.company = u"ACME"_qs, .items = {}, .updatedAt = {}};
  // The draft's content does not matter here, as the write fails either way. The store's error
  // signal triggers the rebuild that shows the message.
  store_.saveDraft(draft);
  ASSERT_FALSE(store_.saveError().isEmpty());
  auto* error = page->findChild<BriefingPageLabel*>(u"orvane.briefingDraft.saveError"_qs);
  EXPECT_FALSE(error->isHidden());
  EXPECT_EQ(error->text(), store_.saveError());
  EXPECT_EQ(error->color(), DesignColor::danger);
}

// Checks both directions: a click on a segment reaches the workflow, and a change made in the
// workflow moves the selection back in the picker.
TEST_F(DraftPageTest, TheRewritePickerWritesTheWorkflowsEffort) {
  auto page = open();
  RewriteEffortPicker* picker = page->effortPicker();
  EXPECT_TRUE(picker->segment(RewriteEffort::quick)->isChecked());
  picker->segment(RewriteEffort::deep)->click();
  EXPECT_EQ(workflow_.rewriteEffort(), RewriteEffort::deep);
  workflow_.setRewriteEffort(RewriteEffort::quick);
  EXPECT_TRUE(picker->segment(RewriteEffort::quick)->isChecked());
  EXPECT_EQ(picker->segment(RewriteEffort::deep)->text(), u8("深度"));
}

TEST_F(DraftPageTest, TraditionalChineseConvertsThePagesTextsButNotTheItems) {
  // Takes over from the fixture's zh-CN before the page is opened, because the labels get their
  // texts while it is being built.
  test::UiLanguage traditional("zh-TW");
  saveItems({item(u8("志望动机"), Status::pending)});
  auto page = open();
  EXPECT_EQ(page->header()->title(), convertToTraditionalChinese(u8("ACME · 专属面试稿")));
  EXPECT_EQ(page->generateButton()->text(), convertToTraditionalChinese(u8("重新生成建议")));
  const auto cards = page->cards();
  // Kind and suggestion are the draft's own content and stay in the characters they were saved
  // with, even beside converted labels.
  EXPECT_EQ(text(cards[0], "orvane.briefingDraft.kind"), u8("志望动机"));
  EXPECT_EQ(text(cards[0], "orvane.briefingDraft.suggestion"), u8("建议的回答：志望动机"));
  EXPECT_EQ(button(cards[0], "orvane.briefingDraft.adopt")->text(),
            convertToTraditionalChinese(u8("采用建议")));
}

// The grabs a reviewer looks at, over a stand-in of the work area.
TEST_F(DraftPageTest, Screenshots) {
  // The shot of the working state starts a draft job, which needs minutes.
  giveMinutes();
  CompanyDraftItem edited = item(u8("自己PR"), Status::edited);
  edited.editedText = u8("私は粘り強く課題に取り組み、チームで成果を出してきました。");
  // Covers the different card forms in one list: pending without an original, adopted, edited by
  // hand, and a plain pending item at the end that later gets the editor.
  const QList<CompanyDraftItem> items{item(u8("志望動機"), Status::pending, {}),
                                      item(u8("強み"), Status::adopted), edited,
                                      item(u8("逆質問"), Status::pending)};
  QWidget area;
  area.resize(1000, 820);
  area.setAutoFillBackground(true);
  // The host belongs to the area, so it goes away with that local widget when the test ends.
  auto* host = new BriefingModalHost({.ui = ui_,
                                      .store = store_,
                                      .workflow = workflow_,
                                      .scheduler = scheduler_,
                                      .appearance = appearance_},
                                     &area);
  host->setGeometry(area.rect());
  area.show();
  // The three resting shots vary theme and language, and the last one shows the busy row.
  const struct {
    const char* file;
    bool dark;
    const char* tag;
    bool working;
  } shots[] = {{"briefing-draft-page.png", true, "zh-CN", false},
               {"briefing-draft-page-light.png", false, "en-US", false},
               {"briefing-draft-page-zh-hant.png", true, "zh-TW", false},
               {"briefing-draft-working.png", false, "zh-CN", true}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.file);
    test::UiLanguage language(shot.tag);
    appearance_.setPrefersDark(shot.dark);
    QPalette backdrop = area.palette();
    backdrop.setColor(QPalette::Window, DesignColor::surface.resolve(
                                            shot.dark ? ColorScheme::dark : ColorScheme::light));
    area.setPalette(backdrop);
    saveItems(items);
    ui_.setModal(BriefingUI::Modal::draft(company().key));
    scheduler_.advance(std::chrono::milliseconds(300));
    QApplication::processEvents();
    // DraftPage does not declare Q_OBJECT, so qobject_cast cannot be used on it.
    auto* page = dynamic_cast<DraftPage*>(host->currentPage());
    ASSERT_NE(page, nullptr);
    if (shot.working) {
      page->generateButton()->click();
    } else {
      // Opens the editor on the last item, which puts it at the bottom of the list, where the
      // scrolled grab below shows it.
      page->model().beginEditing(items[3]);
    }
    QApplication::processEvents();
    grab(area, QString::fromLatin1(shot.file));
    if (!shot.working) {
      // The edited card and the open editor further down.
      auto* scroll = page->findChild<QScrollArea*>(u"orvane.briefingDraft.scroll"_qs);
      // The maximum depends on the finished layout, so this comes after the events above have been
      // processed.
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      QString file = QString::fromLatin1(shot.file);
      // Gives the second image its own name: briefing-draft-page.png becomes
      // briefing-draft-page-scrolled.png.
      grab(area, file.replace(u".png"_qs, u"-scrolled.png"_qs));
    }
    // Closes the page before the next round, so that the following shot opens a new one in its own
    // language.
    ui_.setModal(std::nullopt);
    scheduler_.advance(std::chrono::milliseconds(300));
    scheduler_.runPending();
  }
}

}  // namespace
}  // namespace orvane
