// The missed-questions panel in the running work window: a company's open questions of an
// earlier interview in its detail, the prompt for the user's own AI, and skipping them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTimeZone>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/app_info.h"
#include "foundation/env.h"
#include "interview/records/missed_question_drafts.h"
#include "interview/records/missed_question_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_missed_questions.h"
#include "model/workbench_navigation.h"
#include "ui/briefing/companies_view.h"
#include "ui/interview/missed_questions_panel.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

// Two end-to-end tests take the same panel class through two places of the work window. The first
// plants a question file, reaches the panel through a company row and reads that file back after
// the skips, so storage is checked at both ends. The second records its question through the
// running application's own store and turns the debrief page from code. Settings, and the files of
// the first test, have to be on disk before launch(). Widgets are found by object name, so a
// renamed widget breaks the lookups here.
class MissedQuestionsUiTest : public ApplicationUiTest {};

// The id is random for each call, so two questions stay distinct even with equal text. `day` is a
// day of April 2026, at 10:00 UTC, so a larger number means a newer question: 9 is newer than 3.
// It must be 1 to 30, or the date is invalid.
MissedQuestion question(const char* text, const char* company, int day,
                        MissedQuestion::Status status = MissedQuestion::Status::open) {
  return MissedQuestion{.id = QUuid::createUuid(),
                        .question = QString::fromUtf8(text),
                        .company = QString::fromUtf8(company),
                        .session = QStringLiteral("an-earlier-interview"),
                        .askedAt = QDateTime(QDate(2026, 4, day), QTime(10, 0), QTimeZone::utc()),
                        .status = status};
}

TEST_F(MissedQuestionsUiTest, ACompanysEarlierQuestionsAreCopiedForTheUsersAIAndSkipped) {
  const QString support = path(QStringLiteral("support"));
  const QString bank = path(QStringLiteral("bank"));
  // Both overrides are named locals, so they last to the end of the test and cover launch() and
  // the later reads of those folders.
  const env::ScopedOverride supportDir("ORVANE_SUPPORT_DIR", support);
  const env::ScopedOverride bankDir("ORVANE_INTERVIEW_DIR", bank);
  // QFile creates the file but not its folder, so the folder has to come first.
  ASSERT_TRUE(QDir().mkpath(bank + QStringLiteral("/题库")));
  {
    // The inner block ends the QFile's life, which flushes and closes it, so the whole text is on
    // disk before the application starts.
    QFile acme(bank + QStringLiteral("/题库/ACME.md"));
    ASSERT_TRUE(acme.open(QIODevice::WriteOnly));
    acme.write(
        "# ACME 题库\n\n## 面试常见问题 + 参考回答\n\n**Q1. 志望動機を教えてください**\n"
        "> ものづくりが好きだからです。\n");
  }
  const MissedQuestion older = question("弊社の弱みは何だと思いますか", "ACME", 3);
  const MissedQuestion newer = question("入社後に挑戦したいことは何ですか", "ACME", 9);
  // Dated between the two open ones (day 6 between 3 and 9): if dismissed questions were not
  // filtered out, this one would show up in the middle of the panel's list.
  const MissedQuestion dismissed =
      question("残業についてどう思いますか", "ACME", 6, MissedQuestion::Status::dismissed);
  // The store reads the file in the data folder's support root of the private home.
  const QString supportRoot = DataLayout::applicationSupportFolder(
      app_info::bundleIdentifier(), {.applicationSupport = dataHome(), .documents = {}});
  const QString missedFile =
      supportRoot + u'/' + QString::fromLatin1(MissedQuestionStore::kFileName);
  ASSERT_TRUE(QDir().mkpath(supportRoot));
  {
    QFile file(missedFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The list is stored oldest first (3, 6, 9), the reverse of what the panel must show, so a
    // panel that kept the file's order would fail the check below.
    file.write(MissedQuestion::encodeList({older, dismissed, newer}));
  }
  // These settings carry the mark of a finished onboarding guide; without it the guide would be
  // raised over the window.
  writeSettings(returningUserSettings());
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* window = start->window();

  // Ctrl+3 → ACME: the panel with the two open questions, newest first, each dated.
  press(window, Qt::Key_3, Qt::ControlModifier);
  auto* page = waitForWidget<CompaniesView>(QStringLiteral("orvane.workbench.companiesPage"));
  ASSERT_NE(page, nullptr);
  CompanyRow* acme = nullptr;
  // The rows are read anew at each poll, so it does not matter whether they come with the page or
  // after it. The lambda leaves the match in `acme`.
  ASSERT_TRUE(waitUntil(
      [&] {
        for (CompanyRow* row : page->rows()) {
          if (row->entry().name == u"ACME"_qs) acme = row;
        }
        return acme != nullptr;
      },
      kWindowTimeout));
  click(acme);
  auto* panel = waitForWidget<MissedQuestionsPanel>(QStringLiteral("orvane.missedQuestions.panel"));
  ASSERT_NE(panel, nullptr);
  QStringList shown;
  QStringList dates;
  for (QLabel* label :
       panel->findChildren<QLabel*>(QStringLiteral("orvane.missedQuestions.question"))) {
    // isVisibleTo(panel) asks only whether something from the label up to the panel is hidden.
    // Labels scrolled out of sight still count, which matters because the panel is scrolled into
    // view only later.
    if (label->isVisibleTo(panel)) shown.append(label->text());
  }
  for (QLabel* label :
       panel->findChildren<QLabel*>(QStringLiteral("orvane.missedQuestions.date"))) {
    if (label->isVisibleTo(panel)) dates.append(label->text());
  }
  // Comparing whole lists catches a missing, extra or misplaced question at once. Texts and dates
  // are gathered in separate passes, so entry 0 of both belongs to day 9 and entry 1 to day 3.
  EXPECT_EQ(shown, QStringList({newer.question, older.question}));
  EXPECT_EQ(dates, QStringList({UIText::missedQuestionDate(newer.askedAt),
                                UIText::missedQuestionDate(older.askedAt)}));
  auto* note = find<QLabel>(QStringLiteral("orvane.missedQuestions.note"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), UIText::earlierInterviewDraftsNote());
  auto* draft = find<QAbstractButton>(QStringLiteral("orvane.missedQuestions.draftAnswers"));
  ASSERT_NE(draft, nullptr);
  EXPECT_FALSE(draft->isEnabled()) << "no AI drafts for an earlier interview";
  // Scrolled into view as a user scrolls to it.
  settle(std::chrono::milliseconds(500));
  QScrollArea* scroll = nullptr;
  // Climbs to the nearest enclosing scroll area. It is not the direct parent, since a scroll area
  // holds its content inside a viewport; for every other ancestor the cast gives null and the
  // climb goes on.
  for (QWidget* up = panel->parentWidget(); up && !scroll; up = up->parentWidget()) {
    scroll = qobject_cast<QScrollArea*>(up);
  }
  ASSERT_NE(scroll, nullptr);
  // Zero margins scroll just as far as the panel needs.
  scroll->ensureWidgetVisible(panel, 0, 0);
  settle(std::chrono::milliseconds(800));
  grab(window, QStringLiteral("e2e-missed-questions"));

  // The prompt for the user's own AI holds both questions.
  auto* copy = find<QAbstractButton>(QStringLiteral("orvane.missedQuestions.copyPrompt"));
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->isEnabled());
  click(copy);
  // The expected text comes from the prompt builder itself, so this checks which company and
  // questions reach the clipboard and in what order, not the prompt's wording. The dismissed
  // question must be left out.
  const QString expected = MissedQuestionDrafts::outsideChatPrompt(
      QStringLiteral("ACME"), {newer.question, older.question});
  EXPECT_TRUE(
      waitUntil([&] { return QApplication::clipboard()->text() == expected; }, kWindowTimeout))
      << QApplication::clipboard()->text().toStdString();
  auto* message = waitForWidget<QLabel>(QStringLiteral("orvane.missedQuestions.message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), UIText::promptCopiedMergeWithImport());

  // Skipping both writes "dismissed" and takes the panel away.
  for (int i = 0; i < 2; ++i) {
    // The button is looked up again in each round, as the panel can change after a skip. Which
    // question goes first does not matter: two are open and two rounds clear them.
    auto* skip = waitForWidget<QAbstractButton>(QStringLiteral("orvane.missedQuestions.skip"));
    ASSERT_NE(skip, nullptr);
    click(skip);
    // Gives the skip time to take effect; otherwise the next lookup could find the button just
    // clicked and leave one question open.
    settle(std::chrono::milliseconds(200));
  }
  EXPECT_TRUE(waitUntil(
      [&] { return find<QWidget>(QStringLiteral("orvane.missedQuestions.panel")) == nullptr; },
      kWindowTimeout))
      << "the panel stays while the company has no open question";
  // Read from disk rather than asked of the store, to show that the skips were saved.
  QFile stored(missedFile);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  const auto items = MissedQuestion::decodeList(stored.readAll());
  ASSERT_TRUE(items);
  // Still three: skipping changes a question's status and keeps its entry. The loop below covers
  // the two skipped here and the one dismissed from the start.
  ASSERT_EQ(items->size(), 3);
  for (const MissedQuestion& item : *items) {
    EXPECT_EQ(item.status, MissedQuestion::Status::dismissed) << item.question.toStdString();
  }
  settle(std::chrono::milliseconds(500));
  grab(window, QStringLiteral("e2e-missed-questions-skipped"));
}

// This interview's open questions show on the debrief sheet's drafts page, in session scope.
TEST_F(MissedQuestionsUiTest, TheDebriefSheetShowsThisInterviewsQuestions) {
  writeSettings(returningUserSettings());
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* window = start->window();
  ReplyAssistStore& assist = application.replyStores().store();
  // Recognition here is English only and question detection Japanese: the question is noted as
  // the assistant notes one it heard.
  ASSERT_TRUE(application.replyStores().missedQuestions().record(
      QStringLiteral("御社の海外展開について、どのようにお考えですか？"), QStringLiteral("ACME"),
      assist.missedSessionKey(), QDateTime::currentDateTimeUtc()));
  press(window, Qt::Key_2, Qt::ControlModifier);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.workbench.reviewPage")), nullptr);
  // Checked only after the review page has come up, so that a missing panel means more than a page
  // not yet built.
  EXPECT_EQ(find<QWidget>(QStringLiteral("orvane.missedQuestions.panel")), nullptr)
      << "only on the drafts page";
  application.workbench().setDebriefPage(DebriefPage::missingDrafts);
  auto* panel = waitForWidget<MissedQuestionsPanel>(QStringLiteral("orvane.missedQuestions.panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->model().scope(), MissedQuestionsPanel::Scope::session());
  auto* title = find<QLabel>(QStringLiteral("orvane.missedQuestions.title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), UIText::questionsNotReadyFor());
  // In the company's detail each question has its date; in session scope there must be none.
  EXPECT_EQ(find<QLabel>(QStringLiteral("orvane.missedQuestions.date")), nullptr);
  // No interview company yet: drafts have nowhere to go.
  auto* note = find<QLabel>(QStringLiteral("orvane.missedQuestions.note"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), UIText::chooseCompanyFirstForDrafts());
  // Has to follow the note's check, which holds only while no company is chosen.
  assist.setInterviewCompany(QStringLiteral("ACME"));
  ASSERT_TRUE(waitUntil(
      [&] {
        // Looked up at each poll, so the wait also holds if the panel replaces its button when the
        // company changes. In the first test this button was disabled for the same company; here
        // the question belongs to the running session.
        auto* draft = find<QAbstractButton>(QStringLiteral("orvane.missedQuestions.draftAnswers"));
        return draft && draft->isEnabled();
      },
      kWindowTimeout))
      << "a question of this interview can be drafted for the interview company";
  settle(std::chrono::milliseconds(800));
  grab(window, QStringLiteral("e2e-missed-questions-debrief"));
}

}  // namespace
}  // namespace orvane::test
