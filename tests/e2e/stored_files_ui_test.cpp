// Stored files that could not be read or written, as the running application says so: a
// transcript the data folder does not take, a settings file that is broken, and persona, briefing
// and bank files that cannot be read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "briefing/briefing_record.h"
#include "briefing/briefing_store.h"
#include "briefing/stored_json.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/heard_lines.h"
#include "e2e/returning_user_settings.h"
#include "foundation/env.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_quit.h"
#include "model/text/ui_text_storage.h"
#include "session/translation_session_store.h"
#include "ui/briefing/companies_view.h"
#include "ui/interview/assist_profile_editor_view.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

class StoredFilesUiTest : public ApplicationUiTest {
 protected:
  QString supportFolder() const { return dataHome() + QStringLiteral("/Orvane"); }

  void writeBytes(const QString& file, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }

  // Answers the message box that offers `button` from a timer, as a person would; grabs it first
  // as `shot` when given.
  void answerWhenAsked(QTimer& timer, const QString& button, const QString& shot, bool& answered) {
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&timer, button, shot, &answered] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        for (QAbstractButton* candidate : box->buttons()) {
          if (candidate->text() != button) continue;
          timer.stop();
          if (!shot.isEmpty()) {
            settle(std::chrono::milliseconds(300));
            grab(box, shot);
          }
          answered = true;
          candidate->click();
          return;
        }
      }
    });
    timer.start();
  }
};

// The data folder does not take the transcript: the session says so once while it runs, and a
// quit asks before the transcript is lost; Copy keeps the application until it is pasted.
TEST_F(StoredFilesUiTest, AnUnsavedTranscriptIsSaidWhileListeningAndAQuitAsksFirst) {
  writeSettings(returningUserSettings());
  // A file where the transcripts folder belongs: every save fails.
  writeBytes(supportFolder() + QStringLiteral("/Transcripts"), "in the way");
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
  const QString heard = heardLines(session).first().sourceText.trimmed();

  // The first checkpoint fails: the pill turns and the toast gives the reason, and where a
  // copy is kept meanwhile.
  ASSERT_TRUE(waitUntil([&] { return session.transcriptSaveFailure().has_value(); },
                        std::chrono::seconds(45)));
  const QString said = UIText::couldNotSaveTranscriptLibrary(*session.transcriptSaveFailure());
  const QString kept = home() + QStringLiteral("/.cache/Orvane/Unsaved Transcripts");
  EXPECT_TRUE(
      waitUntil([&] { return session.toastMessage() == UIText::unsavedWorkKeptIn(said, kept); },
                kWindowTimeout))
      << session.toastMessage().value_or(QString()).toStdString();
  EXPECT_TRUE(said.contains(supportFolder() + QStringLiteral("/Transcripts")))
      << said.toStdString();
  application.shell().setExpanded(true);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-transcript-not-saved-toast"));

  // Ctrl+Q: end the session, then the question about the transcript; Copy keeps the application.
  bool ended = false;
  bool copied = false;
  QTimer endTimer;
  QTimer copyTimer;
  answerWhenAsked(endTimer, UIText::endAndQuitButtonTitle(), QString(), ended);
  answerWhenAsked(copyTimer, UIText::copyTranscriptButtonTitle(),
                  QStringLiteral("e2e-quit-unsaved-transcript"), copied);
  press(panel, Qt::Key_Q, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return copied; }, std::chrono::seconds(20))) << "ended: " << ended;
  EXPECT_TRUE(ended);
  EXPECT_FALSE(session.isRunning());
  // What the session heard, whatever words the recogniser made of the speech.
  EXPECT_TRUE(QApplication::clipboard()->text().contains(heard))
      << heard.toStdString() << " not in " << QApplication::clipboard()->text().toStdString();
  // The clipboard lives as long as the process: a copy in the cache folder keeps it too.
  EXPECT_EQ(session.statusMessage(), UIText::transcriptCopiedBeforeQuit({kept}));
  EXPECT_EQ(QDir(kept).entryList({QStringLiteral("*_original.txt")}, QDir::Files).size(), 1);
  EXPECT_FALSE(session.holdsUnsavedTranscript());
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-transcript-copied"));
}

// A settings file that cannot be read is renamed aside, a fresh one is written, and the user is
// told what happened and where the old file is.
TEST_F(StoredFilesUiTest, ABrokenSettingsFileIsSetAsideAndSaid) {
  writeBytes(settingsFile(), "{\"isTranscriptPersistenceEnabled\": tr");
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  const QStringList names = QDir(QFileInfo(settingsFile()).path())
                                .entryList({QStringLiteral("defaults.json.unreadable-*")});
  ASSERT_EQ(names.size(), 1);
  const QString keptAt = QFileInfo(settingsFile()).path() + u'/' + names.first();
  QFile kept(keptAt);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("{\"isTranscriptPersistenceEnabled\": tr"));
  QFile fresh(settingsFile());
  ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QJsonDocument::fromJson(fresh.readAll()).isObject());

  EXPECT_TRUE(waitUntil([&] { return session.statusMessage().contains(keptAt); }, kWindowTimeout))
      << session.statusMessage().toStdString();
  EXPECT_TRUE(waitUntil([&] { return session.toastMessage().value_or(QString()).contains(keptAt); },
                        kWindowTimeout));
  grabScreen(QStringLiteral("e2e-settings-set-aside"));
}

// A named pipe at the settings file's name would block the start before any window: it is set
// aside as a broken file is, and said.
TEST_F(StoredFilesUiTest, APipeAtTheSettingsFileIsSetAsideAndTheStartGoesOn) {
  QDir().mkpath(QFileInfo(settingsFile()).path());
  ASSERT_EQ(::mkfifo(QFile::encodeName(settingsFile()).constData(), 0600), 0);
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  const QStringList names = QDir(QFileInfo(settingsFile()).path())
                                .entryList({QStringLiteral("defaults.json.unreadable-*")},
                                           QDir::AllEntries | QDir::System);
  ASSERT_EQ(names.size(), 1);
  const QString keptAt = QFileInfo(settingsFile()).path() + u'/' + names.first();
  struct stat kept {};
  ASSERT_EQ(::lstat(QFile::encodeName(keptAt).constData(), &kept), 0);
  EXPECT_TRUE(S_ISFIFO(kept.st_mode));
  EXPECT_TRUE(QFileInfo(settingsFile()).isFile()) << "a fresh settings file";
  EXPECT_TRUE(waitUntil([&] { return session.statusMessage().contains(keptAt); }, kWindowTimeout))
      << session.statusMessage().toStdString();
}

// A persona file, a briefing record and a bank file that cannot be read are each named where
// their contents would show; a record a kill left behind shows as usual.
TEST_F(StoredFilesUiTest, UnreadableFilesAreNamedWhereTheUserLooks) {
  const QString bank = path(QStringLiteral("bank"));
  const env::ScopedOverride bankDir("ORVANE_INTERVIEW_DIR", bank);
  writeBytes(bank + QStringLiteral("/题库/Acme.md"), "**Q1. \xff\xfe**\n");
  writeBytes(supportFolder() + QStringLiteral("/assist-profiles.json"), "{\"profiles\": [ broken");
  const QString records = supportFolder() + QStringLiteral("/Briefings/records");
  writeBytes(records + QStringLiteral("/broken.json"), "{\"company\": ");
  BriefingRecord record;
  record.id = QUuid::createUuid();
  record.company = QStringLiteral("Acme");
  const QDateTime began = QDateTime::currentDateTime().addDays(-1);
  record.segments = {BriefingSegment{QUuid::createUuid(), began, began.addSecs(55),
                                     QStringLiteral("【对方】Welcome to Acme."),
                                     QStringLiteral("live")}};
  writeBytes(records + u'/' + stored_json::uuidText(record.id) + QStringLiteral(".json"),
             QJsonDocument(record.toJson()).toJson());
  writeSettings(returningUserSettings());
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();

  press(panel, Qt::Key_3, Qt::ControlModifier);
  auto* page = waitForWidget<CompaniesView>(QStringLiteral("orvane.workbench.companiesPage"));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !page->rows().isEmpty(); }, kWindowTimeout));
  EXPECT_EQ(page->rows()[0]->entry().name, QStringLiteral("Acme"));
  auto* notice = waitForWidget<QLabel>(QStringLiteral("orvane.companies.loadNotice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), application.replyStores().briefings().loadError());
  EXPECT_TRUE(notice->text().contains(records)) << notice->text().toStdString();
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-companies-unreadable-record"));

  // The prepare page (and its Start) is gone with the step: the panel takes the keys.
  press(panel, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  auto* profileRow = find<QAbstractButton>(QStringLiteral("orvane.settings.profile"));
  ASSERT_NE(profileRow, nullptr);
  click(profileRow);
  auto* details = waitForWidget(QStringLiteral("orvane.profile.detailsLink"));
  ASSERT_NE(details, nullptr);
  click(details);
  auto* personaNotice = waitForWidget<QLabel>(QStringLiteral("orvane.persona.fileNotice"));
  ASSERT_NE(personaNotice, nullptr);
  EXPECT_EQ(personaNotice->text(), UIText::personaFileUnreadable(
                                       supportFolder() + QStringLiteral("/assist-profiles.json")));
  // Where the editor opens, not below the fold.
  const QRect shown(personaNotice->mapTo(settingsWindow->window(), QPoint(0, 0)),
                    personaNotice->size());
  EXPECT_TRUE(settingsWindow->window()->rect().contains(shown))
      << shown.y() << " of " << settingsWindow->window()->height();
  settle(std::chrono::milliseconds(800));
  grab(settingsWindow->window(), QStringLiteral("e2e-persona-file-unreadable"));

  // The bank page names the bank file it could not read, at its head.
  press(settingsWindow->window(), Qt::Key_W, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.settings")) == nullptr; },
                        kWindowTimeout));
  expandPanel();
  ASSERT_TRUE(waitUntil([&] { return application.shell().state().isExpanded(); }, kWindowTimeout));
  application.workbench().setBankCompany(QStringLiteral("Acme"));
  application.workbench().setBankEditorPresented(true);
  auto* bankNotice = waitForWidget<QLabel>(QStringLiteral("orvane.bankPage.unreadable"));
  ASSERT_NE(bankNotice, nullptr);
  EXPECT_TRUE(bankNotice->text().contains(QStringLiteral("Acme.md")))
      << bankNotice->text().toStdString();
  const QRect bankShown(bankNotice->mapTo(bankNotice->window(), QPoint(0, 0)), bankNotice->size());
  EXPECT_TRUE(bankNotice->window()->rect().contains(bankShown));
  settle(std::chrono::milliseconds(800));
  grab(bankNotice->window(), QStringLiteral("e2e-bank-file-unreadable"));
}

}  // namespace
}  // namespace orvane::test
