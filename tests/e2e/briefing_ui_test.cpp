// Briefing mode in the real application: a start needs the company the briefing is for.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDirIterator>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/briefing_settings.h"
#include "model/text/ui_text_app.h"
#include "session/translation_session_store.h"
#include "ui/notch/capture_start_failure_view.h"

namespace orvane::test {
namespace {

using BriefingUiTest = ApplicationUiTest;

// With briefing mode on and no company in the form, Ctrl+Return on the panel starts nothing:
// the failure card asks for the company name and nothing is recorded or stored.
TEST_F(BriefingUiTest, AStartWithoutTheCompanyIsRefusedOnTheFailureCard) {
  QJsonObject settings = returningUserSettings();
  const QJsonObject briefing = briefingSettings(QStringLiteral("   "));
  for (auto it = briefing.begin(); it != briefing.end(); ++it) settings.insert(it.key(), *it);
  writeSettings(settings);
  Application& application = launch();
  TranslationSessionStore& session = application.session();

  auto* start = waitForWidget<QAbstractButton>(QStringLiteral("orvane.stage.startButton"));
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  auto* card = waitForWidget<CaptureStartFailureView>(QStringLiteral("orvane.failureCard"));
  ASSERT_NE(card, nullptr) << session.statusMessage().toStdString();
  EXPECT_EQ(card->message(), UIText::briefingNeedsCompanyMessage());
  EXPECT_TRUE(
      card->message().startsWith(QStringLiteral("The briefing needs the company name first")))
      << card->message().toStdString();
  EXPECT_EQ(card->recoveryButton(), nullptr) << "the message itself says where to go";

  // Speech played now reaches nothing: no session, no recording, no caption.
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  settle(std::chrono::milliseconds(1500));
  EXPECT_FALSE(session.isRunning());
  EXPECT_FALSE(session.isStarting());
  EXPECT_FALSE(isRecording());
  EXPECT_TRUE(session.lines().isEmpty());

  QWidget* shown = find(QStringLiteral("orvane.failureCard"));
  ASSERT_NE(shown, nullptr) << "the card stays until dismissed";
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-briefing-needs-company"));

  QStringList records;
  QDirIterator files(home(), {QStringLiteral("*.json")}, QDir::Files | QDir::Hidden,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    if (file.contains(QLatin1String("/Briefings/records/"))) records.append(file);
  }
  EXPECT_TRUE(records.isEmpty()) << records.join(u' ').toStdString();
}

}  // namespace
}  // namespace orvane::test
