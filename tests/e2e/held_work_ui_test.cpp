// Work the data folder refused, in the running application: the quit question about it and its
// Save As, which puts each transcript and record into the chosen folder as files of its own.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/returning_user_settings.h"
#include "model/caption_line.h"
#include "model/text/ui_text_quit.h"
#include "model/text/ui_text_storage.h"
#include "platform/desktop/file_chooser.h"
#include "session/translation_session_store.h"
#include "support/qt_printing.h"

namespace orvane::test {
namespace {

class HeldWorkUiTest : public ApplicationUiTest {
 protected:
  QString supportFolder() const { return dataHome() + QStringLiteral("/Orvane"); }
  QString cacheFallback() const {
    return home() + QStringLiteral("/.cache/Orvane/Unsaved Transcripts");
  }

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

  static QStringList filesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
  }
};

// Neither the transcripts nor the meeting records folder takes a file. Ctrl+Q ends the session
// and asks, counting one transcript and one record; Save As asks for a folder, opening at home
// where there is no documents folder, and writes the transcript, its translation and the record
// there as files of their own; the copies kept in the cache folder meanwhile go.
TEST_F(HeldWorkUiTest, SaveAsPutsEachHeldTranscriptAndRecordIntoTheChosenFolder) {
  writeSettings(returningUserSettings());
  writeBytes(supportFolder() + QStringLiteral("/Transcripts"), "in the way");
  writeBytes(supportFolder() + u'/' + QString::fromUtf8("面试记录"), "in the way");
  ASSERT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Documents")));
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntilListening()) << session.statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  // Translated first, so that the transcript has its translation file.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto lines = session.lines();
        return !lines.isEmpty() && !lines.first().translation().trimmed().isEmpty();
      },
      kCaptionTimeout));

  bool ended = false;
  bool asked = false;
  QTimer endTimer;
  QTimer saveTimer;
  answerWhenAsked(endTimer, UIText::endAndQuitButtonTitle(), QString(), ended);
  answerWhenAsked(saveTimer, UIText::saveTranscriptAsButtonTitle(),
                  QStringLiteral("e2e-quit-held-work-question"), asked);
  press(panel, Qt::Key_Q, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return asked; }, std::chrono::seconds(30))) << "ended: " << ended;
  // What the ended session heard, whatever words the recogniser made of the speech.
  QStringList heard;
  for (const CaptionLine& line : session.lines()) {
    if (!line.sourceText.trimmed().isEmpty()) heard.append(line.sourceText.trimmed());
  }
  ASSERT_FALSE(heard.isEmpty());
  // The copies of the stop's refused saves are in the cache folder already.
  EXPECT_TRUE(waitUntil([&] { return filesIn(cacheFallback()).size() == 3; }, kWindowTimeout))
      << filesIn(cacheFallback()).join(u' ').toStdString();

  auto* dialog =
      waitForWidget<QFileDialog>(QString::fromLatin1(platform::QtFileChooser::kDialogObjectName));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(home()).canonicalPath())
      << dialog->directory().absolutePath().toStdString();
  settle(std::chrono::milliseconds(300));
  grab(dialog, QStringLiteral("e2e-quit-save-as-folder"));
  const QString target = home() + QStringLiteral("/Kept here");
  ASSERT_TRUE(QDir().mkpath(target));
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  click(name);
  name->setText(target);
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  QAbstractButton* accept = buttons->button(QDialogButtonBox::Open);
  ASSERT_NE(accept, nullptr);
  EXPECT_EQ(accept->text(), UIText::saveUnsavedWorkFolderButtonTitle());
  click(accept);

  ASSERT_TRUE(waitUntil([&] { return filesIn(target).size() == 3; }, kWindowTimeout))
      << filesIn(target).join(u' ').toStdString();
  const QStringList names = filesIn(target);
  EXPECT_EQ(names.filter(QStringLiteral("_original.txt")).size(), 1)
      << names.join(u' ').toStdString();
  EXPECT_EQ(names.filter(QStringLiteral("_translation.txt")).size(), 1);
  EXPECT_EQ(names.filter(QString::fromUtf8("会议记录")).size(), 1);
  QFile original(target + u'/' + names.filter(QStringLiteral("_original.txt")).first());
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QString saved = QString::fromUtf8(original.readAll());
  QStringList lines;
  for (const QString& line : saved.split(u'\n')) {
    if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
  }
  EXPECT_EQ(lines, heard) << "the transcript is the heard lines, each once";
  EXPECT_FALSE(session.holdsUnsavedTranscript());
  EXPECT_TRUE(waitUntil([&] { return filesIn(cacheFallback()).isEmpty(); }, kWindowTimeout))
      << "saved where the user chose, the copies go: "
      << filesIn(cacheFallback()).join(u' ').toStdString();
}

}  // namespace
}  // namespace orvane::test
