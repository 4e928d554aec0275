/*
 * These tests drive MissedQuestionsPanel through simulated clicks and keys, with a canned draft
 * function standing in for the AI. A test records questions with seed, builds the panel on a
 * canvas with make, then finds widgets by object name through all and child. Clicks change the
 * panel's model; queued drafting work is let through with scheduler.runPending, and processEvents
 * gives the panel its turn to show the result. The drafts test then goes on to the preview dialog
 * and compares the company's bank file before and after. Two of the tests also check or switch the
 * interface language's texts, and several write screenshots.
 */
#include "ui/interview/missed_questions_panel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include "foundation/files.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "model/text/ui_text_bank.h"
#include "platform/desktop/clipboard.h"
#include "support/fake_desktop_appearance.h"
#include "support/ui_language.h"
#include "ui/design/design_color.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder; being relative, it lands under the directory the tests
// run from.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using test::u8;

// The canvas of the page the panel sits on.
class Canvas : public QWidget {
 public:
  // Keeps a reference to the appearance, which must therefore outlive the canvas. The background
  // is filled from the palette's Window colour, set in repaintScheme.
  explicit Canvas(platform::DesktopAppearance& appearance) : appearance_(appearance) {
    setAutoFillBackground(true);
  }
  // Resolves the canvas colour for the scheme in force at the time of the call. It doesn't follow
  // later changes, so grab calls it before each render.
  void repaintScheme() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, DesignColor::canvas.resolve(colorSchemeOf(appearance_)));
    setPalette(colours);
  }

 private:
  platform::DesktopAppearance& appearance_;
};

class MissedQuestionsPanelTest : public test::ReplyAssistStoreTest {
 protected:
  void SetUp() override { openFollowing(); }

  // Builds the panel in a shown canvas and returns it. Most services are borrowed from the fixture
  // by reference, so they have to outlive the panel.
  MissedQuestionsPanel& make(MissedQuestionsPanel::Scope scope) {
    canvas = std::make_unique<Canvas>(appearance);
    canvas->resize(640, 520);
    auto* layout = new QVBoxLayout(canvas.get());
    layout->setContentsMargins(24, 24, 24, 24);
    // The canvas is the parent and deletes the panel, so the raw pointer is good only as long as
    // the canvas lives.
    panel = new MissedQuestionsPanel(
        std::move(scope),
        MissedQuestionsModel::Services{
            .assist = *store,
            .defaults = *defaults,
            .clipboard = clipboard,
            .clock = scheduler,
            .pool = pool,
            .readings = readings,
            .draftCall = [this](const InterviewRewriteRequest& request)
                -> std::expected<ReplyOption, MissedQuestionDraftFailure> {
              // Counts the requests so a test can tell how many questions were sent. The answer
              // contains the first six characters of the heard text, so questions that open
              // differently get different drafts.
              ++calls;
              ReplyOption answer;
              answer.ja = u8("はい、") + request.heard.left(6) +
                          u8("については、前職で海外チームと協力した経験から、現地の声を聞きながら"
                             "進めたいと考えています。");
              answer.zh = u8("我想结合前职与海外团队合作的经验，一边倾听当地的声音一边推进。");
              return answer;
            }},
        appearance, canvas.get());
    layout->addWidget(panel);
    layout->addStretch(1);
    // Showing the canvas and then running the event loop lets the panel handle its show event
    // before a test looks for widgets.
    canvas->show();
    QApplication::processEvents();
    return *panel;
  }

  // Records three questions for one company: two under the store's current session key and one
  // under an earlier interview's. Company scope therefore lists 3 and session scope 2, which is
  // what the counts in the tests rest on.
  void seed() {
    missed.record(u8("御社の海外展開について、どのようにお考えですか？"), u8("A社"),
                  store->missedSessionKey(),
                  QDateTime(QDate(2026, 5, 6), QTime(10, 0), QTimeZone::utc()));
    missed.record(u8("志望動機を教えてください"), u8("A社"), store->missedSessionKey(),
                  QDateTime(QDate(2026, 5, 6), QTime(10, 5), QTimeZone::utc()));
    missed.record(u8("前職を辞めた理由は何ですか"), u8("A社"), u8("an-earlier-interview"),
                  QDateTime(QDate(2026, 4, 2), QTime(10, 5), QTimeZone::utc()));
  }

  // Finds the panel's descendants with this object name and keeps those not hidden below the
  // canvas. isVisibleTo asks about visibility relative to the canvas, so hidden widgets don't
  // spoil the counts.
  template <class W = QWidget>
  QList<W*> all(const char* name) const {
    QList<W*> shown;
    for (W* found : panel->findChildren<W*>(QString::fromLatin1(name))) {
      if (found->isVisibleTo(canvas.get())) shown.append(found);
    }
    return shown;
  }
  // Gives the first visible match, or null when there is none; tests compare with null to prove
  // that a widget is absent.
  template <class W = QWidget>
  W* child(const char* name) const {
    const QList<W*> shown = all<W>(name);
    return shown.isEmpty() ? nullptr : shown.first();
  }

  // Renders a widget into a PNG in the screenshot folder. A failed ASSERT here leaves only this
  // helper, and the calling test goes on.
  void grab(QWidget* widget, const char* file) {
    canvas->repaintScheme();
    QApplication::processEvents();
    QApplication::processEvents();
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before the widget is drawn over
    // it.
    image.fill(Qt::transparent);
    widget->render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + u'/' + QString::fromLatin1(file))) << file;
  }

  test::UiLanguage english{"en"};
  test::FakeDesktopAppearance appearance{true};
  RecordingClipboard clipboard;
  int calls = 0;
  // Declared after the appearance, clipboard and call counter, so it is destroyed before them,
  // taking the panel that refers to them along.
  std::unique_ptr<Canvas> canvas;
  MissedQuestionsPanel* panel = nullptr;
};

// Company scope spans interviews, so the earlier one's question is listed too and each of the
// three rows carries a date.
TEST_F(MissedQuestionsPanelTest, ACompanysRowsShowDatesAndSkipTakesOneAway) {
  seed();
  make(MissedQuestionsPanel::Scope::forCompany(u8("A社")));
  EXPECT_EQ(child<QLabel>("orvane.missedQuestions.title")->text(), u8("Unprepared questions"));
  EXPECT_EQ(child<QLabel>("orvane.missedQuestions.count")->text(), u8("3"));
  EXPECT_EQ(all<QLabel>("orvane.missedQuestions.date").size(), 3);
  EXPECT_EQ(child<QLabel>("orvane.missedQuestions.note")->text(), UIText::draftAnswersNote());
  grab(canvas.get(), "missed-questions-company.png");

  // After the skip, the row list and the count label must both drop from 3 to 2.
  QTest::mouseClick(all<QAbstractButton>("orvane.missedQuestions.skip").last(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(all<QWidget>("orvane.missedQuestions.row").size(), 2);
  EXPECT_EQ(child<QLabel>("orvane.missedQuestions.count")->text(), u8("2"));
}

TEST_F(MissedQuestionsPanelTest, UntickingEverythingDisablesDraftAndCopy) {
  seed();
  make(MissedQuestionsPanel::Scope::session());
  EXPECT_TRUE(all<QLabel>("orvane.missedQuestions.date").isEmpty()) << "no dates in a session";
  // Rows start ticked, so one click on each leaves nothing selected.
  for (QAbstractButton* tick : all<QAbstractButton>("orvane.missedQuestions.select")) {
    ASSERT_TRUE(tick->isChecked());
    QTest::mouseClick(tick, Qt::LeftButton);
    QApplication::processEvents();
  }
  EXPECT_FALSE(child<QAbstractButton>("orvane.missedQuestions.draftAnswers")->isEnabled());
  EXPECT_FALSE(child<QAbstractButton>("orvane.missedQuestions.copyPrompt")->isEnabled());
  EXPECT_FALSE(child<QAbstractButton>("orvane.missedQuestions.previewAndAdd")->isEnabled());
  // The question's text ticks its row as a checkbox label does.
  QTest::mouseClick(all<QLabel>("orvane.missedQuestions.question").first(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(all<QAbstractButton>("orvane.missedQuestions.select").first()->isChecked());
  // One ticked row is enough to enable drafting again.
  EXPECT_TRUE(child<QAbstractButton>("orvane.missedQuestions.draftAnswers")->isEnabled());
}

// Follows the whole path in session scope: draft, preview, cancel, preview again, save.
TEST_F(MissedQuestionsPanelTest, DraftsShowUnderTheirQuestionsAndThePreviewSavesOnReturn) {
  appearance.setPrefersDark(false);
  seed();
  make(MissedQuestionsPanel::Scope::session());
  auto* draft = child<QAbstractButton>("orvane.missedQuestions.draftAnswers");
  ASSERT_TRUE(draft->isEnabled());
  QTest::mouseClick(draft, Qt::LeftButton);
  QApplication::processEvents();
  // The button is looked up again rather than reusing the earlier pointer, because a rebuild of
  // the panel can replace its widgets.
  EXPECT_EQ(child<QAbstractButton>("orvane.missedQuestions.draftAnswers")->text(),
            UIText::drafting());
  EXPECT_NE(child("orvane.missedQuestions.drafting"), nullptr);
  // The drafting state has to be checked before this call, which lets the pending drafts arrive.
  scheduler.runPending();
  QApplication::processEvents();
  EXPECT_EQ(calls, 2) << "the two questions of this interview";
  EXPECT_EQ(all<QWidget>("orvane.missedQuestions.draft").size(), 2);
  grab(canvas.get(), "missed-questions-drafts.png");

  QTest::mouseClick(child<QAbstractButton>("orvane.missedQuestions.previewAndAdd"), Qt::LeftButton);
  QApplication::processEvents();
  MissedQuestionsPreviewDialog* dialog = panel->previewDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->size(), QSize(560, 520));
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  // Escape cancels: nothing written.
  const QByteArray before = *files::readAll(path(u8("InterviewBank/题库/A社.md")));
  QTest::keyClick(dialog, Qt::Key_Escape);
  QApplication::processEvents();
  // Cancelling must clear the model's pending preview as well as leave the file alone.
  EXPECT_EQ(panel->model().preview(), std::nullopt);
  EXPECT_EQ(*files::readAll(path(u8("InterviewBank/题库/A社.md"))), before);

  // Return saves.
  QTest::mouseClick(child<QAbstractButton>("orvane.missedQuestions.previewAndAdd"), Qt::LeftButton);
  QApplication::processEvents();
  dialog = panel->previewDialog();
  ASSERT_NE(dialog, nullptr);
  QList<QLabel*> added;
  for (QLabel* label : dialog->findChildren<QLabel*>(u8("orvane.missedQuestions.previewAdded"))) {
    added.append(label);
  }
  // Two drafts were made but just one title counts as added; the preview keeps replaced titles
  // apart. The assert also guards the first() below.
  ASSERT_EQ(added.size(), 1);
  EXPECT_EQ(added.first()->text(), u8("+ 御社の海外展開について、どのようにお考えですか？"));
  QTest::keyClick(dialog, Qt::Key_Return);
  QApplication::processEvents();
  // The local dialog pointer must not be used after the save, so the panel is asked instead.
  EXPECT_EQ(panel->previewDialog(), nullptr);
  EXPECT_NE(*files::readAll(path(u8("InterviewBank/题库/A社.md"))), before);
  auto* message = child<QLabel>("orvane.missedQuestions.message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), u8("Saved to A社.md"));
  // Only this interview's questions are listed, and both are in the bank now.
  EXPECT_TRUE(all<QWidget>("orvane.missedQuestions.row").isEmpty());
  auto* empty = child<QLabel>("orvane.missedQuestions.empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->text(), u8("Every question this time was in your bank."));
  // With no rows left, the draft button is gone rather than merely disabled.
  EXPECT_EQ(child("orvane.missedQuestions.draftAnswers"), nullptr);
}

// The local language object takes over from the fixture's English until the test ends, so it comes
// before the panel is built.
TEST_F(MissedQuestionsPanelTest, ThePreviewInTraditionalChinese) {
  const test::UiLanguage traditional("zh-Hant");
  seed();
  make(MissedQuestionsPanel::Scope::session());
  QTest::mouseClick(child<QAbstractButton>("orvane.missedQuestions.draftAnswers"), Qt::LeftButton);
  scheduler.runPending();
  QApplication::processEvents();
  EXPECT_EQ(child<QLabel>("orvane.missedQuestions.title")->text(), u8("這場沒準備到的題"));
  QTest::mouseClick(child<QAbstractButton>("orvane.missedQuestions.previewAndAdd"), Qt::LeftButton);
  QApplication::processEvents();
  MissedQuestionsPreviewDialog* dialog = panel->previewDialog();
  ASSERT_NE(dialog, nullptr);
  QApplication::processEvents();
  grab(dialog, "missed-questions-preview.png");
  // Closes the window-modal preview before the fixture is torn down.
  dialog->reject();
}

}  // namespace
}  // namespace orvane
