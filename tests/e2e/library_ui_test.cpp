// The saved-transcript library and the data folder page in the real application.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "model/data_layout.h"
#include "model/text/ui_text_settings.h"
#include "model/workbench_navigation.h"
#include "platform/desktop/file_chooser.h"
#include "support/qt_printing.h"
#include "ui/settings/path_label.h"

namespace orvane::test {
namespace {

using LibraryUiTest = ApplicationUiTest;

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file with its modification time. The write is flushed before the time is set: a write
// still buffered would land on close and stamp the file with the present time, so that every
// fixture file would carry nearly the same time and their order would be left to chance.
void writeTranscript(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
  ASSERT_TRUE(file.flush());
  ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  file.close();
  ASSERT_EQ(QFileInfo(path).lastModified(), modified) << path.toStdString();
}

// A one-part transcript and, an hour newer, a two-part one; the transcripts folder.
QString writeFixtureTranscripts(const QString& dataHome) {
  const QString folder = dataHome + QStringLiteral("/Orvane/Transcripts");
  const QDateTime day(QDate(2025, 3, 7), QTime(9, 0), Qt::UTC);
  writeTranscript(folder + "/2025-03-06_10-00_standup.txt", "Standup notes from Thursday", day);
  writeTranscript(
      folder + "/2025-03-07_09-00_interview_original.txt",
      "Please tell us about yourself.\nI have worked on desktop software for six years.",
      day.addSecs(3600));
  writeTranscript(folder + "/2025-03-07_09-00_interview_translation.txt",
                  QString::fromUtf8(
                      "自己紹介をお願いします。\nデスクトップソフトの開発に六年携わってきました。")
                      .toUtf8(),
                  day.addSecs(3600));
  return folder;
}

// Settings → More → Manage Saved Transcripts opens the library as a sheet on the newest, two-part
// transcript; typing and Ctrl+S rewrite its file; Delete All, confirmed, leaves the empty state.
TEST_F(LibraryUiTest, TheLibraryEditsSavesAndDeletesSavedTranscripts) {
  writeSettings(returningUserSettings());
  const QString folder = writeFixtureTranscripts(dataHome());
  launch();
  // Settings (Ctrl+,) → More → Manage Saved Transcripts.
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.settings")), nullptr);
  auto* moreRow = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.more"));
  ASSERT_NE(moreRow, nullptr);
  click(moreRow);
  auto* manage = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.library"));
  ASSERT_NE(manage, nullptr);
  click(manage);
  QWidget* library = waitForWidget(QStringLiteral("orvane.library.view"));
  ASSERT_NE(library, nullptr);
  auto* source = waitForWidget<QPlainTextEdit>(QStringLiteral("orvane.library.sourceEditor"));
  ASSERT_NE(source, nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.library.translationEditor")), nullptr)
      << "two parts";
  EXPECT_TRUE(source->toPlainText().startsWith("Please tell us"));

  click(source);
  QTest::keyClick(source, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(source, QStringLiteral(" Mostly Qt."));
  press(source, Qt::Key_S, Qt::ControlModifier);
  const QString original = folder + "/2025-03-07_09-00_interview_original.txt";
  EXPECT_TRUE(waitUntil([&] { return readAll(original).endsWith("six years. Mostly Qt."); },
                        kWindowTimeout))
      << readAll(original).toStdString();
  settle();
  EXPECT_FALSE(grab(library->window(), QStringLiteral("library-two-part")).isEmpty());

  auto* deleteAll = find<QAbstractButton>(QStringLiteral("orvane.library.deleteAll"));
  ASSERT_NE(deleteAll, nullptr);
  click(deleteAll);
  auto* confirm =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.library.confirmDeleteAll.confirm"));
  ASSERT_NE(confirm, nullptr);
  click(confirm);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.library.empty")), nullptr);
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
  settle();
  EXPECT_FALSE(grab(library->window(), QStringLiteral("library-empty")).isEmpty());

  auto* close = find<QAbstractButton>(QStringLiteral("orvane.library.close"));
  ASSERT_NE(close, nullptr);
  click(close);
  EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.library.view")) == nullptr; },
                        kWindowTimeout));
}

// The library button at the foot of the settings sidebar presents the library as a window-modal
// sheet of at least 820 x 520 over the settings window; Escape closes it.
TEST_F(LibraryUiTest, TheSettingsSidebarOpensTheLibrarySheet) {
  writeSettings(returningUserSettings());
  writeFixtureTranscripts(dataHome());
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settings = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settings, nullptr);
  auto* button = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.libraryButton"));
  ASSERT_NE(button, nullptr);
  settle();
  EXPECT_FALSE(grab(settings->window(), QStringLiteral("settings-window-foot")).isEmpty());
  click(button);
  QWidget* sheet = waitForWidget(QStringLiteral("orvane.library.sheet"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet->parentWidget()->window(), settings->window());
  EXPECT_GE(sheet->width(), 820);
  EXPECT_GE(sheet->height(), 520);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.library.translationEditor")), nullptr)
      << "opens on the newest, two-part transcript";
  settle();
  EXPECT_FALSE(grab(settings->window(), QStringLiteral("settings-library-sheet")).isEmpty());
  press(sheet, Qt::Key_Escape);
  EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.library.view")) == nullptr; },
                        kWindowTimeout));
}

// Settings → More → "Change Location…" answered in the Qt folder dialog with a new folder:
// the data is copied, the page offers the restart and the settings file names the folder.
TEST_F(LibraryUiTest, TheDataFolderPageMovesTheDataToAChosenFolder) {
  writeSettings(returningUserSettings());
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  auto* moreRow = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.more"));
  ASSERT_NE(moreRow, nullptr);
  click(moreRow);
  auto* change =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.dataFolder.change"));
  ASSERT_NE(change, nullptr);
  settle();
  EXPECT_FALSE(grab(settingsWindow->window(), QStringLiteral("settings-data-folder")).isEmpty());

  const QString target = path(QStringLiteral("Chosen Data"));
  ASSERT_TRUE(QDir().mkpath(target));
  click(change);
  auto* dialog =
      waitForWidget<QFileDialog>(QString::fromLatin1(platform::QtFileChooser::kDialogObjectName));
  ASSERT_NE(dialog, nullptr);
  settle();
  EXPECT_FALSE(grab(dialog, QStringLiteral("settings-data-folder-chooser")).isEmpty());
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  click(name);
  name->selectAll();
  QTest::keyClicks(name, target);
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  QAbstractButton* choose = buttons->button(QDialogButtonBox::Open);
  ASSERT_NE(choose, nullptr);
  click(choose);

  auto* restart =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.dataFolder.restart"));
  ASSERT_NE(restart, nullptr);
  auto* message = find<QLabel>(QStringLiteral("orvane.settings.dataFolder.message"));
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->text().startsWith("Switched. Copied ")) << message->text().toStdString();
  auto* location = find<PathLabel>(QStringLiteral("orvane.settings.dataFolder.path"));
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->path(), target);
  auto* details = find<QAbstractButton>(QStringLiteral("orvane.settings.dataLocations"));
  ASSERT_NE(details, nullptr);
  click(details);
  settle();
  EXPECT_FALSE(
      grab(settingsWindow->window(), QStringLiteral("settings-data-folder-switched")).isEmpty());

  const QString key = QString::fromLatin1(DataLayout::kDataFolderKey);
  EXPECT_TRUE(waitUntil(
      [&] {
        const QJsonObject stored = QJsonDocument::fromJson(readAll(settingsFile())).object();
        return stored.value(key).toString() == target;
      },
      kWindowTimeout))
      << readAll(settingsFile()).toStdString();
}

}  // namespace
}  // namespace orvane::test
