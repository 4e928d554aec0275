// The language, profile and display pages of the settings in the real application: the
// language pair with its sample, a résumé read through the real file dialog, and a placement
// card that moves the answers into the subtitle bar.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/env.h"
#include "platform/desktop/file_chooser.h"
#include "platform/desktop/notch_simulation.h"
#include "session/translation_session_store.h"
#include "support/ui_language.h"
#include "ui/settings/display_placement_page.h"

namespace orvane::test {
namespace {

// Drives the launched application by simulated keys and clicks and checks what the pages of its
// settings window show. The tests share one path: stored settings, and any language or screen
// override, are put in place before launch(), then openSettingsWindow() gives the top-level window
// and showSection() brings up a page. Widgets are looked up by object name with find(), which
// relies on showSection() having already waited for that page's content. The window pointer is
// kept for the screen grabs.
class SettingsPagesUiTest : public ApplicationUiTest {
 protected:
  // The shortcut needs a widget to receive it, so this waits for the panel's start button first.
  // Null means that either the button or the settings never appeared; callers assert on it before
  // going on. The named widget may sit inside the window, hence the final window() call.
  QWidget* openSettingsWindow() {
    auto* start = waitForQuickStart();
    if (!start) return nullptr;
    press(start, Qt::Key_Comma, Qt::ControlModifier);
    QWidget* window = waitForWidget(QStringLiteral("orvane.settings"));
    return window ? window->window() : nullptr;
  }
  // `row` is only the end of the button's object name, while `content` is a whole one: "language"
  // clicks "orvane.settings.language" and then waits for "orvane.language.page". False covers both
  // a missing row and content that never shows.
  bool showSection(const char* row, const QString& content) {
    auto* button = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.") +
                                                  QString::fromLatin1(row));
    if (!button) return false;
    click(button);
    return waitForWidget(content) != nullptr;
  }
};

TEST_F(SettingsPagesUiTest, TheLanguagePageShowsThePairAndItsSample) {
  writeSettings(returningUserSettings());
  Application& application = launch();
  QWidget* window = openSettingsWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(showSection("language", QStringLiteral("orvane.language.page")));
  auto* source = find<QComboBox>(QStringLiteral("orvane.language.recognitionLanguagePicker"));
  auto* target = find<QComboBox>(QStringLiteral("orvane.language.targetLanguagePicker"));
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  TranslationSessionStore& session = application.session();
  EXPECT_EQ(source->currentData().toString(), session.sourceLanguage().id);
  EXPECT_EQ(target->count(), 7);
  // findData() gives -1 when no entry holds the value, so the source language is not offered as
  // its own target.
  EXPECT_EQ(target->findData(session.sourceLanguage().id), -1);
  auto* big = find<QLabel>(QStringLiteral("orvane.language.sampleBig"));
  ASSERT_NE(big, nullptr);
  // The sample follows the target language, not the source.
  EXPECT_EQ(big->text(), LanguageOption::sampleSentence(session.targetLanguage().id));
  EXPECT_NE(find(QStringLiteral("orvane.settings.translationGroup")), nullptr);
  settle();
  grab(window, QStringLiteral("settings-language"));
}

TEST_F(SettingsPagesUiTest, AResumeChosenInTheFileDialogBecomesTheProfileBackground) {
  const QString file = home() + QStringLiteral("/cv.pdf");
  {
    // The inner scope matters: the painter is destroyed before the writer, which completes the PDF
    // on disk before the application is launched.
    QPdfWriter writer(file);
    QPainter painter(&writer);
    painter.drawText(200, 400, QStringLiteral("Sales Manager, Tokyo"));
  }
  writeSettings(returningUserSettings());
  launch();
  QWidget* window = openSettingsWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(showSection("profile", QStringLiteral("orvane.profile.page")));
  auto* upload = waitForWidget<QAbstractButton>(QStringLiteral("orvane.resume.uploadResume"));
  ASSERT_NE(upload, nullptr);
  click(upload);
  auto* dialog =
      waitForWidget<QFileDialog>(QString::fromLatin1(platform::QtFileChooser::kDialogObjectName));
  ASSERT_NE(dialog, nullptr);
  // "fileNameEdit" and "buttonBox" are the names Qt gives the parts of its own file dialog; a
  // native dialog would have no such children to find.
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  click(name);
  // Typed at once: the dialog's completer takes single keys of a path as navigation.
  name->setText(file);
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  QAbstractButton* open = buttons->button(QDialogButtonBox::Open);
  ASSERT_NE(open, nullptr);
  click(open);

  // Waits for either outcome, so a failed read ends the wait at once and its text can be reported
  // below.
  ASSERT_TRUE(waitUntil(
      [&] {
        return find(QStringLiteral("orvane.profile.resumeMessage")) ||
               find(QStringLiteral("orvane.resume.error"));
      },
      kWindowTimeout))
      << "neither the résumé's message nor an error showed";
  auto* error = find<QLabel>(QStringLiteral("orvane.resume.error"));
  // The streamed text is evaluated only when the assertion fails, and then `error` is not null.
  ASSERT_EQ(error, nullptr) << error->text().toStdString();
  auto* message = find<QLabel>(QStringLiteral("orvane.profile.resumeMessage"));
  ASSERT_NE(message, nullptr);
  // Only the start is compared; what follows the bracket is left open.
  EXPECT_TRUE(message->text().startsWith(QString::fromUtf8("Read “cv.pdf” (")))
      << message->text().toStdString();
  settle();
  grab(window, QStringLiteral("settings-profile-resume"));
}

TEST_F(SettingsPagesUiTest, TheProfilePageInJapanese) {
  // A named object, so it outlives the launch and the checks and ends with the test.
  const UiLanguage japanese("ja-JP");
  writeSettings(returningUserSettings());
  launch();
  QWidget* window = openSettingsWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(showSection("profile", QStringLiteral("orvane.profile.page")));
  auto* level = find<QComboBox>(QStringLiteral("orvane.profile.japaneseLevel"));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->currentText(), QStringLiteral("N2"));
  // Object names do not change with the language, so the lookups work as before; this text is what
  // proves the translation.
  EXPECT_EQ(level->accessibleName(), QString::fromUtf8("日本語レベル"));
  settle();
  grab(window, QStringLiteral("settings-profile-ja"));
}

TEST_F(SettingsPagesUiTest, TheSubtitleBarCardMovesTheAnswersThere) {
  writeSettings(returningUserSettings());
  launch();
  QWidget* window = openSettingsWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(showSection("notch", QStringLiteral("orvane.placement.page")));
  auto* windowCard = find<PlacementCard>(QStringLiteral("orvane.placement.window"));
  ASSERT_NE(windowCard, nullptr);
  EXPECT_TRUE(windowCard->isRecommended()) << "no notch on this screen";
  auto* bar = find<PlacementCard>(QStringLiteral("orvane.placement.captionBar"));
  ASSERT_NE(bar, nullptr);
  click(bar);
  // The card must be selected as soon as the click returns, whereas the answers' window is given
  // time to appear.
  EXPECT_TRUE(bar->isSelected());
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.prompter")), nullptr);
  settle();
  grab(window, QStringLiteral("settings-display"));
  // The answers show outside the settings window, so the whole screen is grabbed too.
  grabScreen(QStringLiteral("settings-display-caption-bar"));
}

TEST_F(SettingsPagesUiTest, ASimulatedNotchIsSuggested) {
  // Must be in place before launch() and stay until the test ends.
  const env::ScopedOverride notch(platform::kSimulateScreenVariable, QStringLiteral("1512x982"));
  writeSettings(returningUserSettings());
  launch();
  QWidget* window = openSettingsWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(showSection("notch", QStringLiteral("orvane.placement.page")));
  auto* notchCard = find<PlacementCard>(QStringLiteral("orvane.placement.notch"));
  ASSERT_NE(notchCard, nullptr);
  EXPECT_TRUE(notchCard->isRecommended());
  auto* windowCard = find<PlacementCard>(QStringLiteral("orvane.placement.window"));
  ASSERT_NE(windowCard, nullptr);
  // The recommendation moves from the window card to the notch card; both together would fail
  // here.
  EXPECT_FALSE(windowCard->isRecommended());
}

}  // namespace
}  // namespace orvane::test
