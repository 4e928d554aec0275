// Every way to start a session ends where the prepare page's Start ends: the live step with its
// End, and the answers on screen in the stored form. The answers' shortcut hides and shows them
// in every form.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include "app/application.h"
#include "app/application_menu_bar.h"
#include "app/application_views.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/desktop_tools.h"
#include "foundation/env.h"
#include "model/text/ui_text_app.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "session/translation_session_store.h"
#include "ui/design/menu_value_label.h"
#include "ui/prompter/prompter_status_row.h"
#include "ui/windows/menu_bar_panel_controller.h"
#include "ui/windows/notch_answer_window_controller.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

class SessionStartUiTest : public DesktopUiTest {
 protected:
  bool nothingShown() const { return !notchAnswersShown() && !prompterShown(); }

  // Where the prepare page's Start ends: the live step, the panel folded away, the answers in
  // the stored form; opened again, the panel shows End and names that form by its short title.
  void expectWhereStartEnds(Application& application, const QString& form, const QString& title,
                            const QString& grabName) {
    EXPECT_EQ(application.workbench().step(), WorkbenchStep::live);
    EXPECT_TRUE(waitUntil([&] { return answersShown(form); }, kWindowTimeout))
        << "the answers show in the " << form.toStdString() << " form";
    EXPECT_TRUE(
        waitUntil([&] { return !application.shell().state().isExpanded(); }, kWindowTimeout))
        << "the panel makes way for the answers";
    settle(std::chrono::milliseconds(800));
    grabScreen(grabName + QStringLiteral("-answers"));

    openShell(application);
    auto* end = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.liveEnd"));
    ASSERT_NE(end, nullptr) << "the live step with End";
    EXPECT_EQ(find(QStringLiteral("orvane.workbench.quickStart")), nullptr);
    auto* hint = find<QLabel>(QStringLiteral("orvane.workbench.liveHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(),
              QStringLiteral("Answers show in the %1; you can close this panel.").arg(title));
    settle(std::chrono::milliseconds(800));
    grab(end->window(), grabName + QStringLiteral("-live"));
  }

  // The menu's item of that title.
  static QAction* menuItem(Application& application, const QString& title) {
    for (QAction* action : application.menus().actions()) {
      if (action->text() == title) return action;
    }
    ADD_FAILURE() << "no menu item " << title.toStdString();
    return nullptr;
  }
};

// Ctrl+Return on the prepare page: the live step, and the free window on screen.
TEST_F(SessionStartUiTest, CtrlReturnOnThePreparePageGoesLiveWithTheWindow) {
  Application& application = launchWithForm(QStringLiteral("window"));
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start->window(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntilRunning(application));
  expectWhereStartEnds(application, QStringLiteral("window"), QStringLiteral("Window"),
                       QStringLiteral("e2e-start-ctrl-return-window"));
}

// The menu's Start, from the review step: the live step, and the notch answers on screen.
TEST_F(SessionStartUiTest, TheMenusStartGoesLiveWithTheNotch) {
  Application& application = launchWithForm(QStringLiteral("notch"));
  ASSERT_NE(waitForQuickStart(), nullptr);
  application.workbench().setStep(WorkbenchStep::review);
  QAction* item = menuItem(application, UIText::startCaptureMenuItem());
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(waitUntilRunning(application));
  expectWhereStartEnds(application, QStringLiteral("notch"), QStringLiteral("Notch"),
                       QStringLiteral("e2e-start-menu-notch"));
}

// The status row's pill on the notch answers, shown before any session: the live step.
TEST_F(SessionStartUiTest, TheStatusRowsPillGoesLive) {
  Application& application = launchWithForm(QStringLiteral("notch"));
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start->window(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  auto* row = waitForWidget<PrompterStatusRow>(QStringLiteral("orvane.prompter.statusRow"));
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->capturePill()->text(), QStringLiteral("Start"));
  application.shell().setExpanded(false);
  ASSERT_TRUE(waitUntil([&] { return !application.shell().state().isExpanded(); }, kWindowTimeout));
  EXPECT_EQ(application.workbench().step(), WorkbenchStep::prepare);
  click(row->capturePill());
  ASSERT_TRUE(waitUntilRunning(application));
  expectWhereStartEnds(application, QStringLiteral("notch"), QStringLiteral("Notch"),
                       QStringLiteral("e2e-start-pill-notch"));
}

// The tray popover's start, with the panel closed: the live step, and the caption bar.
TEST_F(SessionStartUiTest, TheTrayPopoversStartGoesLiveWithTheCaptionBar) {
  QJsonObject settings = returningUserSettings(false);
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("captionBar"));
  writeSettings(settings);
  Application& application = launch();
  settle(std::chrono::milliseconds(1500));
  EXPECT_FALSE(application.shell().state().isExpanded());
  application.tray().showPopover();
  auto* main = waitForWidget<QAbstractButton>(QStringLiteral("orvane.tray.mainButton"));
  ASSERT_NE(main, nullptr);
  click(main);
  ASSERT_TRUE(waitUntilRunning(application));
  application.tray().closePopover();
  expectWhereStartEnds(application, QStringLiteral("captionBar"), QStringLiteral("Subtitle bar"),
                       QStringLiteral("e2e-start-tray-caption-bar"));
}

// The captions page's own starts, after a stop there: the console's and the empty board's each
// land on the live step with the answers in the stored form, as the prepare page's Start does.
class CaptionsPageStartUiTest : public SessionStartUiTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(CaptionsPageStartUiTest, StartsAgainWhereThePreparePagesStartEnds) {
  const QString button = QString::fromLatin1(GetParam());
  Application& application = launchWithForm(QStringLiteral("window"));
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  click(start);
  ASSERT_TRUE(waitUntilRunning(application));
  openShell(application);
  ASSERT_NE(openCaptionsPage(), nullptr);
  auto* console = waitForWidget<QAbstractButton>(QStringLiteral("orvane.console.startStop"));
  ASSERT_NE(console, nullptr);
  click(console);
  TranslationSessionStore& session = application.session();
  ASSERT_TRUE(
      waitUntil([&] { return !session.isRunning() && !session.isStarting(); }, kSessionTimeout));
  // Whatever the stop left, the start puts the work view back on its live step and the answers
  // back on screen.
  application.workbench().setStep(WorkbenchStep::prepare);
  press(console->window(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(waitUntil([&] { return nothingShown(); }, kWindowTimeout));
  settle();  // the stop reaches the shell before the start, as between a person's two clicks

  auto* again = waitForWidget<QAbstractButton>(button);
  ASSERT_NE(again, nullptr);
  click(again);
  ASSERT_TRUE(waitUntilRunning(application));
  EXPECT_EQ(application.workbench().step(), WorkbenchStep::live);
  EXPECT_TRUE(waitUntil([&] { return prompterShown(); }, kWindowTimeout))
      << "the answers show in the stored form";
  settle(std::chrono::milliseconds(800));
  grabScreen(QStringLiteral("e2e-start-captions-page-") + button.section(u'.', -1));
}

INSTANTIATE_TEST_SUITE_P(BothStarts, CaptionsPageStartUiTest,
                         ::testing::Values("orvane.console.startStop", "orvane.stage.startButton"),
                         [](const ::testing::TestParamInfo<const char*>& start) {
                           return std::string(start.param).find("console") != std::string::npos
                                      ? std::string("console")
                                      : std::string("board");
                         });

// During a session, Ctrl+Shift+A on the open panel hides the answers, shows them, hides them.
class AnswerShortcutUiTest : public SessionStartUiTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(AnswerShortcutUiTest, TogglesTheAnswersDuringASession) {
  const QString form = QString::fromLatin1(GetParam());
  Application& application = launchWithForm(form);
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  click(start);
  ASSERT_TRUE(waitUntilRunning(application));
  ASSERT_TRUE(waitUntil([&] { return answersShown(form); }, kWindowTimeout));
  openShell(application);
  ASSERT_TRUE(application.shell().state().isExpanded());

  const bool expected[] = {false, true, false};
  int pressNumber = 0;
  for (const bool shown : expected) {
    ++pressNumber;
    press(panel, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(
        waitUntil([&] { return shown ? answersShown(form) : nothingShown(); }, kWindowTimeout))
        << "press " << pressNumber << ": " << (shown ? "shown" : "hidden");
    settle(std::chrono::milliseconds(300));
    EXPECT_EQ(answersShown(form), shown) << "press " << pressNumber << " stays";
    if (pressNumber == 2) grabScreen(QStringLiteral("e2e-answer-shortcut-") + form);
  }
  EXPECT_TRUE(application.session().isRunning()) << "the shortcut leaves the session alone";
}

INSTANTIATE_TEST_SUITE_P(EveryForm, AnswerShortcutUiTest,
                         ::testing::Values("window", "captionBar", "notch"),
                         [](const ::testing::TestParamInfo<const char*>& form) {
                           return std::string(form.param);
                         });

}  // namespace
}  // namespace orvane::test
