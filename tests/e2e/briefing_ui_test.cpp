// Briefing mode in the real application: what a start begins, the talk stored at a quit, and the
// transcript page.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "briefing/briefing_record.h"
#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "briefing/stored_json.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/briefing_settings.h"
#include "e2e/heard_lines.h"
#include "foundation/env.h"
#include "model/text/ui_text_app.h"
#include "model/text/ui_text_quit.h"
#include "model/text/ui_text_workbench.h"
#include "session/translation_session_store.h"
#include "support/qt_printing.h"
#include "ui/windows/workbench_model.h"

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

// With briefing mode on and no company in the form, Ctrl+Return starts what the prepare page's
// Start starts: the briefing under the placeholder name, on the live step, with no failure card.
TEST_F(BriefingUiTest, CtrlReturnWithoutTheCompanyStartsTheBriefingUnderThePlaceholder) {
  QJsonObject settings = returningUserSettings();
  const QJsonObject briefing = briefingSettings(QStringLiteral("   "));
  for (auto it = briefing.begin(); it != briefing.end(); ++it) settings.insert(it.key(), *it);
  writeSettings(settings);
  Application& application = launch();
  TranslationSessionStore& session = application.session();

  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), QStringLiteral("Start briefing")) << "the stored kind";
  QWidget* panel = start->window();
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  EXPECT_TRUE(application.replyStores().briefing().isEnabled());
  EXPECT_EQ(application.replyStores().briefing().company(), UIText::noCompanyPlaceholder());
  EXPECT_EQ(application.workbench().step(), WorkbenchStep::live);
  EXPECT_EQ(find(QStringLiteral("orvane.failureCard")), nullptr);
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
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil([&] { return !heardLines(session).isEmpty(); }, kCaptionTimeout));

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
  // The start folded the panel away for the answers; the quit is pressed on it opened again.
  expandPanel();
  press(panel, Qt::Key_Q, Qt::ControlModifier);
  // A checkpoint may have stored the talk already; the stop completes the same record.
  ASSERT_TRUE(
      waitUntil([&] { return confirmed && !session.isRunning() && !recordFiles().isEmpty(); },
                std::chrono::seconds(20)))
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
  // The talk as the session heard it, whatever words the recogniser made of the speech: each
  // final line once, a paragraph each.
  QStringList heard;
  for (const CaptionLine& line : heardLines(session)) heard.append(line.sourceText.trimmed());
  EXPECT_EQ(segments[0].toObject().value("text").toString(), heard.join(QStringLiteral("\n\n")))
      << QJsonDocument(record).toJson().toStdString();
}

// An ACME record with two segments and minutes in the briefing folder; setting the page state to
// its transcript shows the transcript page over the running work view, and a scrim tap closes it.
TEST_F(BriefingUiTest, TheTranscriptPageShowsOverTheWorkViewAndAScrimTapClosesIt) {
  const QString support = path(QStringLiteral("support"));
  const env::ScopedOverride supportDir("ORVANE_SUPPORT_DIR", support);
  BriefingRecord record;
  record.id = QUuid::createUuid();
  record.company = QStringLiteral("ACME");
  record.position = QStringLiteral("Engineer");
  record.companyUrl = QStringLiteral("https://acme.example");
  const QDateTime began(QDate(2025, 3, 5), QTime(14, 7));
  record.segments = {
      BriefingSegment{QUuid::createUuid(), began, began.addSecs(1200),
                      QStringLiteral("【对方】Welcome to the ACME company briefing. Today we "
                                     "introduce our business and the selection process."),
                      QStringLiteral("live")},
      BriefingSegment{QUuid::createUuid(), began.addSecs(1500), began.addSecs(2400),
                      QStringLiteral("【我】How is training done for new engineers?\n\n"
                                     "【对方】Three months of training with a mentor."),
                      QStringLiteral("live")}};
  record.minutes = BriefingMinutes{};
  record.minutes->summary = QStringLiteral("ACME builds tools; training takes three months.");
  record.minutesTier = BriefingTier::standard;
  record.minutesGeneratedAt = began.addSecs(3600);
  const QString records = support + QStringLiteral("/Briefings/records");
  ASSERT_TRUE(QDir().mkpath(records));
  QFile file(records + u'/' + stored_json::uuidText(record.id) + QStringLiteral(".json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QJsonDocument(record.toJson()).toJson());
  file.close();

  writeSettings(returningUserSettings());
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  QWidget* host = waitForWidget(QStringLiteral("orvane.briefing.modalHost"));
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(application.replyStores().briefings().record(record.id).has_value())
      << "the store did not load the record";

  BriefingUI& ui = application.replyStores().briefingUI();
  ui.setModal(BriefingUI::Modal::transcript(record.id));
  QWidget* page = waitForWidget(QStringLiteral("orvane.briefing.transcriptPage"));
  ASSERT_NE(page, nullptr);
  auto* title = find<QLabel>(QStringLiteral("orvane.briefingPage.title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("ACME · Full transcript"));
  auto* text = find<QTextEdit>(QStringLiteral("orvane.briefingPage.transcript"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->toPlainText(), record.fullTranscript());
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("briefing-transcript-page-in-app"));

  // Under the card the work view cannot be reached; a tap on the scrim closes the page.
  QWidget* scrim = find(QStringLiteral("orvane.briefing.scrim"));
  ASSERT_NE(scrim, nullptr);
  QTest::mouseClick(scrim, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  EXPECT_EQ(ui.modal(), std::nullopt);
  EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.briefing.scrim")) == nullptr; },
                        std::chrono::seconds(5)));
  EXPECT_EQ(find(QStringLiteral("orvane.briefing.transcriptPage")), nullptr);
  EXPECT_TRUE(application.replyStores().briefings().record(record.id).has_value());
}

}  // namespace
}  // namespace orvane::test
