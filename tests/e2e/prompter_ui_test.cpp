// The prompter in the real application, opened by its shortcut beside a live session.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "session/translation_session_store.h"

namespace orvane::test {
namespace {

using PrompterUiTest = ApplicationUiTest;

// Ctrl+Shift+A on the panel shows the answers in the stored form, here the free window, while
// the session listens.
TEST_F(PrompterUiTest, TheAnswerShortcutShowsThePrompterWindow) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("window"));
  writeSettings(settings);
  Application& application = launch();
  TranslationSessionStore& session = application.session();

  auto* start = waitForWidget<QAbstractButton>(QStringLiteral("orvane.stage.startButton"));
  ASSERT_NE(start, nullptr);
  click(start);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();

  ASSERT_EQ(find(QStringLiteral("orvane.prompter")), nullptr);
  QWidget* panel = find(QStringLiteral("orvane.captionFeed.scrollArea"));
  ASSERT_NE(panel, nullptr);
  press(panel, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  EXPECT_NE(find(QStringLiteral("orvane.prompter.pauseButton")), nullptr)
      << "a live session can be paused from the prompter";
  settle(std::chrono::milliseconds(1000));
  grab(prompter->window(), QStringLiteral("app-prompter-window"));
}

}  // namespace
}  // namespace orvane::test
