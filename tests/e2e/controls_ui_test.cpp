// Controls that answer every press, take the wheel only when meant to, and windows whose
// smallest size still shows their fixed rows, in the real application.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"

namespace orvane::test {
namespace {

class ControlsUiTest : public ApplicationUiTest {
 protected:
  QString transcriptsFolder() const { return dataHome() + QStringLiteral("/Orvane/Transcripts"); }

  void writeTranscript() {
    ASSERT_TRUE(QDir().mkpath(transcriptsFolder()));
    QFile file(transcriptsFolder() + QStringLiteral("/2025-03-06_10-00_standup.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Standup notes from Thursday");
  }

  // Ctrl+, from the prepare page: the settings window.
  QWidget* openSettings() {
    auto* start = waitForQuickStart();
    if (start == nullptr) return nullptr;
    press(start, Qt::Key_Comma, Qt::ControlModifier);
    return waitForWidget(QStringLiteral("orvane.settings"));
  }

  static bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
  }

  // Resizes `window` from outside, as a window manager that ignores its size hints (or none)
  // would; false when the tool is missing.
  static bool resizeFromOutside(QWidget* window, int width, int height) {
    return xdotool({QStringLiteral("windowsize"), QString::number(window->winId()),
                    QString::number(width), QString::number(height)});
  }

  static QString labelText(QWidget* label) {
    auto* shown = qobject_cast<QLabel*>(label);
    return shown ? shown->text() : QString();
  }

  // A wheel turn down over the middle of `widget`, as the pointer gives it.
  static void turnWheel(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
  }
};

// Fix typos says why it cannot fix anything here, Save Edits says it saved, Open Save Folder
// without a file manager names the folder and copies its path; the empty library offers the
// switch it waits for.
TEST_F(ControlsUiTest, EveryLibraryButtonSaysWhatItDid) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("isTranscriptPersistenceEnabled"), false);
  writeSettings(settings);
  writeTranscript();
  Application& application = launch();
  QWidget* settingsWindow = openSettings();
  ASSERT_NE(settingsWindow, nullptr);
  auto* open = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.libraryButton"));
  ASSERT_NE(open, nullptr);
  click(open);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.library.sourceEditor")), nullptr);
  EXPECT_EQ(find(QStringLiteral("orvane.library.notice")), nullptr) << "nothing said yet";

  auto* fix = find<QAbstractButton>(QStringLiteral("orvane.library.fixTypos"));
  ASSERT_NE(fix, nullptr);
  EXPECT_TRUE(fix->isEnabled()) << "pressable, so that it can answer";
  click(fix);
  QWidget* notice = waitForWidget(QStringLiteral("orvane.library.notice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(labelText(notice).contains(QStringLiteral("language model")))
      << labelText(notice).toStdString();
  settle();
  grab(notice->window(), QStringLiteral("e2e-library-fix-unavailable"));

  click(find(QStringLiteral("orvane.library.save")));
  ASSERT_TRUE(waitUntil([&] { return labelText(notice) == QStringLiteral("Edits saved."); },
                        kWindowTimeout))
      << labelText(notice).toStdString();
  settle();
  grab(notice->window(), QStringLiteral("e2e-library-saved"));

  click(find(QStringLiteral("orvane.library.openFolder")));
  ASSERT_TRUE(
      waitUntil([&] { return labelText(notice).endsWith(transcriptsFolder()); }, kWindowTimeout))
      << "no file manager on this desktop: " << labelText(notice).toStdString();
  auto* copyPath = waitForWidget<QAbstractButton>(QStringLiteral("orvane.library.copyPath"));
  ASSERT_NE(copyPath, nullptr);
  click(copyPath);
  EXPECT_EQ(QApplication::clipboard()->text(), transcriptsFolder());
  settle();
  grab(notice->window(), QStringLiteral("e2e-library-no-file-manager"));

  click(find(QStringLiteral("orvane.library.deleteAll")));
  auto* confirm =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.library.confirmDeleteAll.confirm"));
  ASSERT_NE(confirm, nullptr);
  click(confirm);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.library.empty")), nullptr);
  auto* saveFiles = waitForWidget<QAbstractButton>(QStringLiteral("orvane.library.saveFiles"));
  ASSERT_NE(saveFiles, nullptr);
  QWidget* window = saveFiles->window();
  settle();
  grab(window, QStringLiteral("e2e-library-empty-saving-off"));
  click(saveFiles);
  ASSERT_TRUE(waitUntil([&] { return application.session().isTranscriptPersistenceEnabled(); },
                        kWindowTimeout));
  EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.library.saveFiles")) == nullptr; },
                        kWindowTimeout))
      << "saving is on: nothing left to switch on";
  settle();
  grab(window, QStringLiteral("e2e-library-empty-saving-on"));
}

// Turning the wheel over the layout editor scrolls its column; the Font size slider passing under
// the pointer keeps its value until it has the focus.
TEST_F(ControlsUiTest, TheLayoutEditorScrollsPastItsSliders) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("window"));
  writeSettings(settings);
  launch();
  QWidget* settingsWindow = openSettings();
  ASSERT_NE(settingsWindow, nullptr);
  click(waitForWidget(QStringLiteral("orvane.settings.notch")));
  auto* edit = waitForWidget<QAbstractButton>(QStringLiteral("orvane.display.editLayout"));
  ASSERT_NE(edit, nullptr);
  click(edit);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.layout")), nullptr);
  auto* scroll = waitForWidget<QScrollArea>(QStringLiteral("orvane.layout.controlsScroll"));
  ASSERT_NE(scroll, nullptr);
  auto* font = find<QSlider>(QStringLiteral("orvane.layout.fontSize"));
  ASSERT_NE(font, nullptr);
  settingsWindow->window()->resize(settingsWindow->window()->width(), 600);
  settle();
  const int value = font->value();
  const int scrolled = scroll->verticalScrollBar()->value();
  ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the column must scroll for this test";
  turnWheel(font);
  EXPECT_TRUE(
      waitUntil([&] { return scroll->verticalScrollBar()->value() > scrolled; }, kWindowTimeout))
      << "the column scrolled instead";
  EXPECT_EQ(font->value(), value) << "the slider passed under the pointer";

  click(font);
  const int focused = font->value();
  turnWheel(font);
  EXPECT_NE(font->value(), focused) << "once focused, the slider takes the wheel";

  settle();
  grab(scroll->window(), QStringLiteral("e2e-layout-editor-after-wheel"));
}

// The settings window cannot be made smaller than what shows its sidebar and its page, and the
// More page shows its privacy line whole.
TEST_F(ControlsUiTest, TheSettingsWindowKeepsItsMinimumAndMoreReadsWhole) {
  writeSettings(returningUserSettings());
  launch();
  QWidget* settingsWindow = openSettings();
  ASSERT_NE(settingsWindow, nullptr);
  QWidget* window = settingsWindow->window();
  EXPECT_GE(window->minimumWidth(), 900);
  EXPECT_GE(window->minimumHeight(), 600);
  ASSERT_TRUE(resizeFromOutside(window, 300, 200));
  // The server reports the new size; the window takes its minimum back.
  EXPECT_TRUE(waitUntil(
      [&] {
        return window->width() >= window->minimumWidth() &&
               window->height() >= window->minimumHeight();
      },
      kWindowTimeout))
      << window->width() << 'x' << window->height();
  EXPECT_TRUE(waitUntil([window] { return window->width() >= 900; }, kWindowTimeout))
      << window->width();
  grab(window, QStringLiteral("e2e-settings-window-minimum"));

  click(waitForWidget(QStringLiteral("orvane.settings.more")));
  // Show in File Manager on a desktop without one says so and offers the path.
  auto* reveal =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.dataFolder.reveal"));
  ASSERT_NE(reveal, nullptr);
  click(reveal);
  auto* message = waitForWidget<QLabel>(QStringLiteral("orvane.settings.dataFolder.message"));
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->text().startsWith(QStringLiteral("No file manager opened the folder.")))
      << message->text().toStdString();
  auto* copy =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.dataFolder.copyPath"));
  ASSERT_NE(copy, nullptr);
  click(copy);
  EXPECT_TRUE(message->text().endsWith(QApplication::clipboard()->text()));
  settle();
  grab(window, QStringLiteral("e2e-settings-reveal-without-file-manager"));

  auto* privacy = waitForWidget<QLabel>(QStringLiteral("orvane.settings.privacyNotice"));
  ASSERT_NE(privacy, nullptr);
  for (QWidget* parent = privacy->parentWidget(); parent != nullptr;
       parent = parent->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(parent)) {
      area->ensureWidgetVisible(privacy);
      break;
    }
  }
  EXPECT_FALSE(privacy->text().contains(QString::fromUtf8("…"))) << "the line is read whole";
  EXPECT_TRUE(privacy->wordWrap());
  settle();
  grab(window, QStringLiteral("e2e-settings-more-privacy"));
}

// The prepare page's menus open dark inside the dark panel.
TEST_F(ControlsUiTest, ThePreparePagesMenusOpenDark) {
  writeSettings(returningUserSettings());
  launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  auto* picker = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.companyPicker"));
  ASSERT_NE(picker, nullptr);
  click(picker);
  auto* menu = waitForWidget<QMenu>(QStringLiteral("orvane.workbench.companyPicker.menu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->palette().color(QPalette::Window),
            DesignColor::canvas.resolve(ColorScheme::dark));
  EXPECT_EQ(menu->palette().color(QPalette::WindowText),
            DesignColor::textPrimary.resolve(ColorScheme::dark));
  settle();
  grabScreen(QStringLiteral("e2e-prepare-company-menu"));
  press(menu, Qt::Key_Escape);
}

}  // namespace
}  // namespace orvane::test
