// Briefing mode in the real application: a start needs the company the briefing is for.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QTimer>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/briefing_settings.h"
#include "model/text/ui_text_app.h"
#include "model/text/ui_text_quit.h"
#include "session/translation_session_store.h"
#include "ui/notch/capture_start_failure_view.h"

namespace orvane::test {
namespace {

class BriefingUiTest : public ApplicationUiTest {
 protected:
  // Every briefing record file under the private home.
  QStringList recordFiles() const {
    QStringList found;
    QDirIterator files(home(), {QStringLiteral("*.json")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      if (file.contains(QLatin1String("/Briefings/records/"))) found.append(file);
    }
    return found;
  }

  static QJsonObject readRecord(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(in.readAll()).object();
  }
};

// With briefing mode on and no company in the form, Ctrl+Return on the panel starts nothing:
// the failure card asks for the company name and nothing is recorded or stored.
TEST_F(BriefingUiTest, AStartWithoutTheCompanyIsRefusedOnTheFailureCard) {
  QJsonObject settings = returningUserSettings();
  const QJsonObject briefing = briefingSettings(QStringLiteral("   "));
  for (auto it = briefing.begin(); it != briefing.end(); ++it) settings.insert(it.key(), *it);
  writeSettings(settings);
  Application& application = launch();
  TranslationSessionStore& session = application.session();

  auto* start = waitForQuickStart();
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

  const QStringList records = recordFiles();
  EXPECT_TRUE(records.isEmpty()) << records.join(u' ').toStdString();
}

// Ctrl+Q during a briefing asks first; "End and quit" stops the session, and the stop stores the
// talk before the application ends.
TEST_F(BriefingUiTest, QuittingWithCtrlQStoresTheTalkFirst) {
  QJsonObject settings = returningUserSettings();
  const QJsonObject briefing = briefingSettings(QStringLiteral("ACME"));
  for (auto it = briefing.begin(); it != briefing.end(); ++it) settings.insert(it.key(), *it);
  writeSettings(settings);
  Application& application = launch();
  TranslationSessionStore& session = application.session();

  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  // The recogniser joins the recording right after it started.
  settle(std::chrono::milliseconds(1500));
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  const auto heard = [&] {
    for (const CaptionLine& line : session.lines()) {
      if (line.isFinal && line.sourceText.contains(QLatin1String("name"), Qt::CaseInsensitive)) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(waitUntil(heard, kCaptionTimeout));
  EXPECT_TRUE(recordFiles().isEmpty()) << "nothing is stored while the talk goes on";

  // The confirmation runs its own loop: answer it from a timer as a person would.
  bool confirmed = false;
  QTimer answer;
  answer.setInterval(100);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == UIText::endAndQuitButtonTitle()) {
          confirmed = true;
          answer.stop();
          button->click();
          return;
        }
      }
    }
  });
  answer.start();
  press(panel, Qt::Key_Q, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return !recordFiles().isEmpty(); }, std::chrono::seconds(20)))
      << "confirmed: " << confirmed;
  EXPECT_TRUE(confirmed) << "a quit during a session asks first";
  EXPECT_FALSE(session.isRunning());

  const QStringList files = recordFiles();
  ASSERT_EQ(files.size(), 1);
  const QJsonObject record = readRecord(files.first());
  EXPECT_EQ(record.value("company").toString(), QStringLiteral("ACME"));
  const QJsonArray segments = record.value("segments").toArray();
  ASSERT_EQ(segments.size(), 1) << QJsonDocument(record).toJson().toStdString();
  EXPECT_EQ(segments[0].toObject().value("source").toString(), QStringLiteral("live"));
  EXPECT_TRUE(segments[0].toObject().value("text").toString().contains(QLatin1String("name"),
                                                                       Qt::CaseInsensitive))
      << QJsonDocument(record).toJson().toStdString();
}

}  // namespace
}  // namespace orvane::test
