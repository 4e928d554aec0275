// The prompter's controls in the real application: the window form's bar appears under the
// pointer and ends the session; in the caption bar one click on the strip's end button ends the
// session while the work window keeps the focus, and the transcript is saved.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "session/translation_session_store.h"
#include "ui/prompter/prompter_control_bar.h"

namespace orvane::test {
namespace {

class PrompterControlsUiTest : public ApplicationUiTest {
 protected:
  static bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
  }

  static bool movePointer(const QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return xdotool(
        {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
  }

  // Starts a session from the prepare page; the prompter shows in the stored form.
  TranslationSessionStore& startSession(const QString& form) {
    QJsonObject settings = returningUserSettings();
    settings.insert(QStringLiteral("orvane.answerDisplay.mode"), form);
    writeSettings(settings);
    Application& application = launch();
    auto* start = waitForQuickStart();
    EXPECT_NE(start, nullptr);
    if (start != nullptr) click(start);
    return application.session();
  }

  int savedTranscripts() const {
    return int(QDir(dataHome() + QStringLiteral("/Orvane/Transcripts"))
                   .entryList({QStringLiteral("*.txt")}, QDir::Files)
                   .size());
  }
};

TEST_F(PrompterControlsUiTest, ThePointerOverTheWindowShowsTheBarWhichEndsTheSession) {
  TranslationSessionStore& session = startSession(QStringLiteral("window"));
  ASSERT_TRUE(waitUntil([&] { return session.isRunning(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  auto* bar = find<PrompterControlBar>(QStringLiteral("orvane.prompter.controlBar"));
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(movePointer(prompter));
  ASSERT_TRUE(waitUntil([&] { return bar->opacity() == 1; }, kWindowTimeout))
      << "the controls fade in under the pointer";
  auto* end = find(QStringLiteral("orvane.prompter.endButton"));
  ASSERT_NE(end, nullptr) << "a running session can be ended from the bar";
  EXPECT_NE(find(QStringLiteral("orvane.prompter.displayForm.window")), nullptr);
  settle(std::chrono::milliseconds(500));
  grab(prompter->window(), QStringLiteral("e2e-prompter-controls"));

  click(end);
  EXPECT_TRUE(waitUntil([&] { return !session.isRunning(); }, kSessionTimeout));
}

TEST_F(PrompterControlsUiTest, OneClickOnTheStripsEndButtonEndsTheSessionAndSavesIt) {
  TranslationSessionStore& session = startSession(QStringLiteral("captionBar"));
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  settle(std::chrono::milliseconds(1500));
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const CaptionLine& line : session.lines()) {
          if (line.isFinal) return true;
        }
        return false;
      },
      kCaptionTimeout));

  auto* end = waitForWidget(QStringLiteral("orvane.prompter.captionEndButton"));
  ASSERT_NE(end, nullptr);
  QWidget* strip = find(QStringLiteral("orvane.prompter.captionStrip"));
  ASSERT_NE(strip, nullptr);
  grab(strip->window(), QStringLiteral("e2e-prompter-caption-strip"));
  QWidget* shell = QApplication::activeWindow();
  const int before = savedTranscripts();
  const QPoint centre = end->mapToGlobal(end->rect().center());
  ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                       QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")}));
  EXPECT_TRUE(waitUntil([&] { return !session.isRunning(); }, kSessionTimeout))
      << "the first click ends the session";
  EXPECT_EQ(QApplication::activeWindow(), shell) << "the strip never takes the focus";
  EXPECT_TRUE(waitUntil([&] { return savedTranscripts() > before; }, kWindowTimeout))
      << "the session's transcript is saved";
}

}  // namespace
}  // namespace orvane::test
