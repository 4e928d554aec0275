// The work window in the real application: the prepare page starts an interview for a company of
// the question bank, the live step shows it and ends it into the review step; the tabs, the
// settings menu and the prepare page in other interface languages.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/heard_lines.h"
#include "foundation/env.h"
#include "interview/persona/assist_profile_store.h"
#include "model/caption_line.h"
#include "session/translation_session_store.h"
#include "support/fake_desktop_appearance.h"
#include "support/ui_language.h"
#include "ui/design/menu_value_label.h"
#include "ui/design/window_drag_modifier.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/workbench_top_bar.h"
#include "ui/workbench/workbench_view.h"

namespace orvane::test {
namespace {

// Decodes the literal's bytes as UTF-8, so the Japanese, Chinese and Korean texts in these tests
// compare equal to what the widgets hold.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Helpers here use ASSERT_*, which leaves only the helper itself: after a failure inside one, the
// calling test goes on with its next line.
class WorkWindowUiTest : public ApplicationUiTest {
 protected:
  // A question bank with the company "A社", found through ORVANE_INTERVIEW_DIR.
  void writeBank() {
    const QString folder = home() + QStringLiteral("/bank");
    // mkpath creates the bank folder and the folder inside it in one call, and also succeeds when
    // they exist already.
    ASSERT_TRUE(QDir().mkpath(folder + u8("/题库")));
    QFile file(folder + u8("/题库/A社.md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One company with one question: the "##" heading is the question and the paragraph under it
    // the answer.
    file.write(u8("# A社 题库\n\n## 自己紹介をお願いします\n\n"
                  "はじめまして。よろしくお願いいたします。\n")
                   .toUtf8());
    file.close();
    // The override has to be in place before launch(), so a test calls writeBank() first.
    bank_.emplace("ORVANE_INTERVIEW_DIR", folder);
  }

  // The prepare page in another interface language, every value shown whole.
  void preparePageIn(const char* language, const QString& startTitle, const QString& name) {
    // A named local, so it lives until the end of the method and covers the launch and both
    // pictures.
    UiLanguage interface { language };
    writeSettings(returningUserSettings());
    launch();
    auto* start = waitForQuickStart();
    ASSERT_NE(start, nullptr);
    // Besides finding the button, this proves that the page really came up in the requested
    // language.
    EXPECT_EQ(start->text(), startTitle);
    settle();
    for (const char* picker : {"companyPicker", "personaPicker", "answerTemplatePicker"}) {
      auto* menu =
          find<MenuValueButton>(QStringLiteral("orvane.workbench.") + QLatin1String(picker));
      ASSERT_NE(menu, nullptr) << picker;
      // A value cut short to fit its button is drawn differently from its full text, so a
      // translation too long for the picker fails here. EXPECT lets the remaining pickers be
      // checked too.
      EXPECT_EQ(menu->label().drawnValue(), menu->label().text()) << picker;
    }
    grab(start->window(), name);
    // The rest of the page, turned to with the mouse wheel.
    auto* page = find(QStringLiteral("orvane.workbench.preparePage"));
    ASSERT_NE(page, nullptr);
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* viewport = scroll->viewport();
    const QPointF at = QPointF(viewport->rect().center());
    // In Qt 120 units are one notch of a usual wheel and a negative y turns the page down, so ten
    // turns make -1200 units in all.
    for (int turn = 0; turn < 10; ++turn) {
      QWheelEvent wheel(at, QPointF(viewport->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &wheel);
    }
    QScrollBar* bar = scroll->verticalScrollBar();
    // The bar may reach its end some time after the events were sent, so this polls. A page too
    // long for ten notches fails here, with the position in the message.
    EXPECT_TRUE(waitUntil([bar] { return bar->value() == bar->maximum(); }, kWindowTimeout))
        << bar->value() << " of " << bar->maximum();
    // The visible region leaves out whatever the scroll area clips: a button 40 pixels high with
    // 10 below the edge gives a rectangle 30 high and fails.
    EXPECT_TRUE(start->visibleRegion().boundingRect().size() == start->size())
        << "Start shows whole at the end of the page";
    grab(start->window(), name + QStringLiteral("-end"));
  }

  QWidget* workWindow() {
    QWidget* work = waitForWidget(QStringLiteral("orvane.workbench"));
    return work ? work->window() : nullptr;
  }

 private:
  // Empty in tests that never call writeBank(), which leaves the environment as it was. Otherwise
  // the override ends with the fixture.
  std::optional<env::ScopedOverride> bank_;
};

// One long run in which each step starts from the state the step before left, so the steps can't
// be reordered or split without rebuilding that state.
TEST_F(WorkWindowUiTest, APreparedInterviewRunsLiveEndsInReviewAndTheBarReachesTheRest) {
  writeBank();
  writeSettings(returningUserSettings());
  Application& application = launch();
  TranslationSessionStore& session = application.session();

  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  // Kept because the prepare page gives way to the live step, while the later pictures and key
  // presses still need the window around it.
  QWidget* panel = start->window();
  settle();
  grab(panel, QStringLiteral("work-prepare-en"));

  auto* company = find<MenuValueButton>(QStringLiteral("orvane.workbench.companyPicker"));
  ASSERT_NE(company, nullptr);
  click(company);
  ASSERT_TRUE(chooseMenuEntry(QStringLiteral("orvane.workbench.companyPicker.menu"), u8("A社")));
  // The label shows the company only once the choice has taken hold, so Start isn't clicked too
  // early.
  ASSERT_TRUE(waitUntil([&] { return company->label().text() == u8("A社"); }, kWindowTimeout));

  click(start);
  // The session state and the recording can change at different moments, so both must hold. The
  // status message is read only on failure.
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  // The start folds the panel away for the answers; opened again, it shows the live step.
  expandPanel();
  auto* end =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.liveEnd"), kSessionTimeout);
  ASSERT_NE(end, nullptr);
  ASSERT_NE(find(QStringLiteral("orvane.workbench.livePage")), nullptr);
  EXPECT_GE(panel->height(), 400) << "the panel, not its pill";
  settle(std::chrono::milliseconds(1500));
  grab(panel, QStringLiteral("work-live"));
  // Folded away again, as the answers want it, while speech comes in.
  auto* collapse = find<QAbstractButton>(QStringLiteral("orvane.shell.collapseButton"));
  ASSERT_NE(collapse, nullptr);
  click(collapse);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.shell.pill")), nullptr);

  // Speech shows under Captions.
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  // Recognition runs on after speak() returns, so the lines are polled for instead of read once.
  ASSERT_TRUE(waitUntil([&] { return !heardLines(session).isEmpty(); }, kCaptionTimeout));
  QWidget* feed = openCaptionsPage();
  ASSERT_NE(feed, nullptr);
  settle(std::chrono::milliseconds(1000));
  grab(panel, QStringLiteral("work-live-captions"));
  // A tap beside the page closes it.
  auto* captionsPage = find(QStringLiteral("orvane.workbench.captionsPage"));
  ASSERT_NE(captionsPage, nullptr);
  // The point is in the coordinates of the captions page widget, close to its top left corner and
  // so clear of the feed.
  QTest::mouseClick(captionsPage, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  ASSERT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.captionFeed.scrollArea")) == nullptr; },
                kWindowTimeout));

  // This is the button found before the panel was folded, so the live page has to survive folding
  // and the captions without being rebuilt.
  click(end);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.workbench.reviewPage"), kSessionTimeout), nullptr);
  // Checked once without waiting: by the time the review page shows, the session must have stopped
  // already.
  EXPECT_FALSE(session.isRunning());

  press(panel, Qt::Key_3, Qt::ControlModifier);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.workbench.companiesPage")), nullptr);
  grab(panel, QStringLiteral("work-companies-empty"));

  auto* gear = find<QAbstractButton>(QStringLiteral("orvane.workbench.settingsMenu"));
  ASSERT_NE(gear, nullptr);
  click(gear);
  // The title ends in the single ellipsis character, not three dots.
  ASSERT_TRUE(chooseMenuEntry(QStringLiteral("orvane.workbench.settingsMenu.menu"),
                              QString::fromUtf8("Settings…")));
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.settings")), nullptr);
}

TEST_F(WorkWindowUiTest, ThePreparePageInJapanese) {
  preparePageIn("ja", u8("面接を開始"), QStringLiteral("work-prepare-ja"));
}

// The language is given by region and the picture named by script.
TEST_F(WorkWindowUiTest, ThePreparePageInTraditionalChinese) {
  preparePageIn("zh-TW", u8("開始面試"), QStringLiteral("work-prepare-zh-Hant"));
}

TEST_F(WorkWindowUiTest, ThePreparePageInKorean) {
  preparePageIn("ko", u8("면접 시작"), QStringLiteral("work-prepare-ko"));
}

// The expected title begins with 开 where the traditional one has 開, so mixing up the two Chinese
// translations fails.
TEST_F(WorkWindowUiTest, ThePreparePageInSimplifiedChinese) {
  preparePageIn("zh-Hans", u8("开始面试"), QStringLiteral("work-prepare-zh-Hans"));
}

// The root as a window of its own: its own background, the tabs centred, a bar that drags.
TEST_F(WorkWindowUiTest, TheWorkWindowStandsAlone) {
  writeSettings(returningUserSettings());
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  QTemporaryDir folder;
  // Nothing in this test runs its posted work or moves its time. It's declared ahead of the model
  // and the profiles, so it outlives both.
  ManualScheduler unused;
  WorkbenchModel workbench(application.defaults(), unused);
  AssistProfileStore profiles(folder.path() + QStringLiteral("/profiles.json"), unused);
  FakeDesktopAppearance appearance(true);
  CaptionFeedViewportState viewport;
  // Allocated with new because WA_DeleteOnClose makes the window delete itself; on the stack it
  // would be destroyed twice.
  auto* window = new WorkbenchView({.session = application.session(),
                                    .workbench = workbench,
                                    .scheduler = unused,
                                    .appearance = appearance,
                                    .defaults = application.defaults(),
                                    .captionViewport = viewport,
                                    .isEmbedded = false,
                                    .profiles = &profiles});
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->resize(960, 720);
  window->show();
  settle();
  EXPECT_TRUE(window->topBar().dragArea().isDragEnabled());
  grab(window, QStringLiteral("work-window-standalone"));
  // close() leaves the deletion to the event loop, so settle() follows while the model, profiles
  // and appearance handed to the view still exist.
  window->close();
  settle();
}

}  // namespace
}  // namespace orvane::test
