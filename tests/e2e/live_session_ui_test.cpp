// A live session in the real application: captions with their translation on the panel, and the
// prompter opened by its shortcut beside it.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/heard_lines.h"
#include "model/caption_line.h"
#include "session/translation_session_store.h"

namespace orvane::test {
namespace {

using LiveSessionUiTest = ApplicationUiTest;

// Speech becomes a caption translated to Spanish on the device; Ctrl+Shift+A on the panel then
// shows the answers in the stored form, here the free window, while the session listens.
TEST_F(LiveSessionUiTest, CaptionsAreTranslatedAndTheAnswerShortcutShowsThePrompter) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("window"));
  writeSettings(settings);
  Application& application = launch();
  TranslationSessionStore& session = application.session();

  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  click(start);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();

  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();

  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  // Whatever words the recogniser made of it, the line holds their Spanish.
  ASSERT_TRUE(waitUntil([&] { return translatedLine(session).has_value(); }, kCaptionTimeout))
      << (session.lines().isEmpty() ? std::string()
                                    : (session.lines().last().sourceText + QStringLiteral(" => ") +
                                       session.lines().last().translatedText)
                                          .toStdString());
  QWidget* panel = openCaptionsPage();
  ASSERT_NE(panel, nullptr);
  settle(std::chrono::milliseconds(1000));
  grab(panel->window(), QStringLiteral("app-panel-captioning"));

  // A start on the live step shows the answers in their form; the shortcut hides and shows them.
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.prompter")), nullptr);
  press(panel, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.prompter")) == nullptr; },
                        kWindowTimeout));
  press(panel, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  auto* end = find(QStringLiteral("orvane.prompter.endButton"));
  ASSERT_NE(end, nullptr);
  EXPECT_FALSE(end->isHidden()) << "a live session can be ended from the prompter";
  settle(std::chrono::milliseconds(1000));
  grab(prompter->window(), QStringLiteral("app-prompter-window"));
}

}  // namespace
}  // namespace orvane::test
