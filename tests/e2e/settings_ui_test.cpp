// The settings window in the real application: Ctrl+, opens it, its sidebar reaches each
// section, a session started from the keyboard locks the sound settings, and the permission rows
// read the private sound server.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "app/application.h"
#include "app/application_views.h"
#include "e2e/app_ui_fixture.h"
#include "session/translation_session_store.h"
#include "support/ui_language.h"
#include "ui/settings/settings_permission_rows.h"
#include "ui/windows/prompter_window_controller.h"

namespace orvane::test {
namespace {

class SettingsWindowUiTest : public ApplicationUiTest {
 protected:
  // Ctrl+, from the panel's start button; the settings window.
  QWidget* openSettingsWindow() {
    auto* start = waitForQuickStart();
    if (!start) return nullptr;
    press(start, Qt::Key_Comma, Qt::ControlModifier);
    QWidget* window = waitForWidget(QStringLiteral("orvane.settings"));
    return window ? window->window() : nullptr;
  }
  // The work window's gear, then its "Settings…"; the settings window.
  QWidget* openSettingsFromGear() {
    if (!waitForQuickStart()) return nullptr;
    auto* gear = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.settingsMenu"));
    if (!gear) return nullptr;
    click(gear);
    if (!chooseMenuEntry(QStringLiteral("orvane.workbench.settingsMenu.menu"),
                         QString::fromUtf8("Settings…"))) {
      return nullptr;
    }
    QWidget* window = waitForWidget(QStringLiteral("orvane.settings"));
    return window ? window->window() : nullptr;
  }
  // Clicks a sidebar row and waits for the section's content.
  bool showSection(const char* row, const QString& content) {
    auto* button = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.") +
                                                  QString::fromLatin1(row));
    if (!button) return false;
    click(button);
    return waitForWidget(content) != nullptr;
  }
  // Scrolls the settings view so that `widget` is at its top.
  static void scrollTo(QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
      if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
        scroll->verticalScrollBar()->setValue(widget->mapTo(scroll->widget(), QPoint(0, 0)).y());
        return;
      }
    }
  }
};

// The gear's "Settings…" opens the window; every sidebar row shows its section; the sound section
// locks while a session starts from the keyboard and unlocks after the stop; the troubleshooting
// rows read the private sound server.
TEST_F(SettingsWindowUiTest, EachSectionOfTheSettingsWindow) {
  writeSettings(returningUserSettings());
  Application& application = launch();
  QWidget* window = openSettingsFromGear();
  ASSERT_NE(window, nullptr);
  for (const char* row : {"language", "profile", "notch", "account"}) {
    auto* button = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.") +
                                                  QString::fromLatin1(row));
    ASSERT_NE(button, nullptr) << row;
    click(button);
    EXPECT_TRUE(waitUntil([&] { return button->isChecked(); }, kWindowTimeout)) << row;
  }

  ASSERT_TRUE(showSection("voice", QStringLiteral("orvane.settings.section.sound")));
  auto* notice = find(QStringLiteral("orvane.settings.stopCaptureNotice"));
  EXPECT_EQ(notice, nullptr) << "no notice while idle";
  settle();
  grab(window, QStringLiteral("settings-sound"));

  TranslationSessionStore& session = application.session();
  auto* lint = find<QAbstractButton>(QStringLiteral("orvane.settings.transcriptLint"));
  ASSERT_NE(lint, nullptr);
  press(lint, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(
      waitUntil([&] { return session.isStarting() || session.isRunning(); }, kSessionTimeout));
  EXPECT_NE(waitForWidget(QStringLiteral("orvane.settings.stopCaptureNotice")), nullptr);
  EXPECT_FALSE(lint->isEnabled());
  auto* online = find<QAbstractButton>(QStringLiteral("orvane.settings.jevEnabled"));
  ASSERT_NE(online, nullptr);
  EXPECT_TRUE(online->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return session.isRunning(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  settle();
  grab(window, QStringLiteral("settings-sound-locked"));
  press(lint, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(
      waitUntil([&] { return !session.isRunning() && !session.isStarting(); }, kSessionTimeout));
  EXPECT_TRUE(waitUntil([&] { return lint->isEnabled(); }, kWindowTimeout));
  // The start showed the answer window, which floats over the settings: put it away for the grab.
  application.answers().prompter().hide();

  ASSERT_TRUE(showSection("more", QStringLiteral("orvane.settings.section.more")));
  auto* troubleshooting = find<QAbstractButton>(QStringLiteral("orvane.settings.troubleshooting"));
  ASSERT_NE(troubleshooting, nullptr);
  click(troubleshooting);
  auto* capture = waitForWidget<SettingsPermissionRow>(
      QStringLiteral("orvane.settings.permission.captureAccess"));
  ASSERT_NE(capture, nullptr);
  EXPECT_TRUE(waitUntil([&] { return capture->status() == SettingsPermissionState::allowed; },
                        kWindowTimeout))
      << capture->stateLabel().text().toStdString();
  scrollTo(troubleshooting);
  settle();
  grab(window, QStringLiteral("settings-more-troubleshooting"));
}

// The more section and the persona editor in Japanese.
TEST_F(SettingsWindowUiTest, TheMoreSectionInJapaneseAndThePersonaEditor) {
  const UiLanguage japanese("ja-JP");
  writeSettings(returningUserSettings());
  launch();
  QWidget* window = openSettingsWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(showSection("more", QStringLiteral("orvane.settings.section.more")));
  auto* shortcuts = find<QAbstractButton>(QStringLiteral("orvane.settings.shortcuts"));
  ASSERT_NE(shortcuts, nullptr);
  auto* version = find<QLabel>(QStringLiteral("orvane.settings.aboutVersion"));
  ASSERT_NE(version, nullptr);
  scrollTo(version->parentWidget());
  settle();
  grab(window, QStringLiteral("settings-more-ja"));

  ASSERT_TRUE(showSection("profile", QStringLiteral("orvane.profile.detailsLink")));
  click(find(QStringLiteral("orvane.profile.detailsLink")));
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.personaEditor")), nullptr);
  auto* profileRow = find<QAbstractButton>(QStringLiteral("orvane.settings.profile"));
  ASSERT_NE(profileRow, nullptr);
  EXPECT_TRUE(profileRow->isChecked()) << "the editor keeps its parent row";
  settle();
  grab(window, QStringLiteral("settings-window-persona"));
}

}  // namespace
}  // namespace orvane::test
