// The display settings in the real application, reached from the keyboard: Settings… by its
// shortcut, the display section, and its text size slider moved by a key, written at once to the
// settings file under the stored form.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSlider>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/returning_user_settings.h"
#include "model/prompter_layout.h"
#include "platform/desktop/rect.h"
#include "support/ui_language.h"
#include "ui/prompter/display_mode_settings.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

// The helpers read the settings file afresh on each call, so a test can poll them with waitUntil
// until the application's write has reached the disk.
class DisplaySettingsUiTest : public ApplicationUiTest {
 protected:
  // Tabs through the focused window until `objectName` has the focus.
  static QWidget* tabTo(const QString& objectName) {
    // The focus is checked before each Tab, so a widget that already has it is returned without a
    // key press. Sixty checks allow at most 59 Tabs on the way to the target; the bound ends the
    // walk when the focus cycles without meeting it.
    for (int step = 0; step < 60; ++step) {
      QWidget* focused = QApplication::focusWidget();
      if (focused && focused->objectName() == objectName) return focused;
      // With no focused widget there is nothing to send Tab to. This path records no failure
      // itself, so callers must test the result for null.
      if (!focused) return nullptr;
      press(focused, Qt::Key_Tab);
    }
    ADD_FAILURE() << "the keyboard never reached " << objectName.toStdString();
    return nullptr;
  }

  // A file that cannot be opened or parsed gives an empty object, which reads like settings with
  // no keys.
  QJsonObject settingsFileContents() const {
    QFile file(settingsFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }
  // The mouse route to the display section, for tests that are not about the keyboard. Null means
  // that one of the steps found no widget.
  QWidget* openDisplaySection() {
    auto* start = waitForQuickStart();
    if (!start) return nullptr;
    press(start, Qt::Key_Comma, Qt::ControlModifier);
    auto* row = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.notch"));
    if (!row) return nullptr;
    click(row);
    return waitForWidget(QStringLiteral("orvane.display.settings"));
  }
  static QJsonObject withCaptionBarFrame() {
    QJsonObject settings = returningUserSettings();
    settings.insert(QString::fromLatin1(kAnswerDisplayModeKey), QStringLiteral("captionBar"));
    // The width, 520, is what the reset test later recognises the restored bar by.
    settings.insert(QStringLiteral("orvane.display.frame.captionBar"),
                    platform::rectToString({30, 60, 520, 110}));
    return settings;
  }

  // The layout of `form` as the settings file holds it; none when it holds none.
  std::optional<PrompterLayout> storedLayout(const QString& form) const {
    QFile file(settingsFile());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
    // Each form has a key of its own: "captionBar" is read from orvane.display.layout.captionBar.
    // The value is an object whose "$data" string holds the layout's JSON in base64, hence the two
    // decoding steps.
    const QJsonValue value = settings.value(QStringLiteral("orvane.display.layout.") + form);
    if (!value.isObject()) return std::nullopt;
    const QByteArray bytes = QByteArray::fromBase64(
        value.toObject().value(QStringLiteral("$data")).toString().toLatin1());
    return PrompterLayout::fromJson(bytes);
  }
};

TEST_F(DisplaySettingsUiTest, TheKeyboardReachesTheDisplaySettingsAndTheSliderWritesTheSize) {
  const UiLanguage english("en-US");
  QJsonObject settings = returningUserSettings();
  settings.insert(QString::fromLatin1(kAnswerDisplayModeKey), QStringLiteral("captionBar"));
  writeSettings(settings);
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settingsView = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsView, nullptr);
  QWidget* window = settingsView->window();
  // QApplication::focusWidget() is null while no window of the application is active, so tabTo
  // would give up at once without this wait.
  ASSERT_TRUE(waitUntil([window] { return window->isActiveWindow(); }, kWindowTimeout))
      << "the settings window never took the focus";

  QWidget* row = tabTo(QStringLiteral("orvane.settings.notch"));
  ASSERT_NE(row, nullptr);
  press(row, Qt::Key_Space);
  auto* block = waitForWidget<DisplayModeSettings>(QStringLiteral("orvane.display.settings"));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->mode(), AnswerDisplayMode::captionBar);
  EXPECT_NE(find(QStringLiteral("orvane.display.opacity")), nullptr);
  EXPECT_EQ(find(QStringLiteral("orvane.display.keepOnTop")), nullptr) << "window form only";
  settle();
  grab(window, QStringLiteral("e2e-display-settings"));

  auto* slider = qobject_cast<QSlider*>(tabTo(QStringLiteral("orvane.display.textSize")));
  ASSERT_NE(slider, nullptr);
  // The step is checked against the starting value, not a fixed size: from 18, both the slider and
  // the stored answerFontSize must become 19.
  const int before = slider->value();
  press(slider, Qt::Key_Right);
  EXPECT_EQ(slider->value(), before + 1);
  ASSERT_TRUE(waitUntil(
      [&] {
        const std::optional<PrompterLayout> layout = storedLayout(QStringLiteral("captionBar"));
        return layout && layout->answerFontSize == before + 1;
      },
      kWindowTimeout));
  // Checked after the wait above, when the write is known to have happened; earlier, a missing
  // window layout would prove nothing.
  EXPECT_FALSE(storedLayout(QStringLiteral("window")).has_value()) << "only the stored form";
}

TEST_F(DisplaySettingsUiTest, ResetForgetsTheFrameOfTheFormNotShown) {
  writeSettings(withCaptionBarFrame());
  launch();
  ASSERT_NE(openDisplaySection(), nullptr);
  auto* reset = waitForWidget<QAbstractButton>(QStringLiteral("orvane.display.resetFrame"));
  ASSERT_NE(reset, nullptr);
  // Shows that the launch kept the saved frame, so its absence later can be put down to the click.
  EXPECT_TRUE(settingsFileContents().contains(QStringLiteral("orvane.display.frame.captionBar")));
  click(reset);
  EXPECT_TRUE(waitUntil(
      [&] {
        return !settingsFileContents().contains(QStringLiteral("orvane.display.frame.captionBar"));
      },
      kWindowTimeout));
  // Gives a window that the reset might wrongly open time to appear before the check that there is
  // none.
  settle();
  EXPECT_EQ(find(QStringLiteral("orvane.prompter")), nullptr) << "resetting shows nothing";
}

TEST_F(DisplaySettingsUiTest, ResetMovesTheShownBarBackToItsDefaultFrame) {
  writeSettings(withCaptionBarFrame());
  launch();
  ASSERT_NE(openDisplaySection(), nullptr);
  auto* card = waitForWidget<QAbstractButton>(QStringLiteral("orvane.placement.captionBar"));
  ASSERT_NE(card, nullptr);
  click(card);
  QWidget* bar = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(bar, nullptr);
  // The saved frame must be in effect before the reset, or the later comparison would start from
  // the wrong width.
  EXPECT_TRUE(waitUntil([bar] { return bar->window()->geometry().width() == 520; }, kWindowTimeout))
      << "shown at the saved frame: " << bar->window()->geometry().width();
  // A copy of the geometry, so it keeps the old width when the bar moves.
  const QRect saved = bar->window()->geometry();
  auto* reset = waitForWidget<QAbstractButton>(QStringLiteral("orvane.display.resetFrame"));
  ASSERT_NE(reset, nullptr);
  click(reset);
  // Only growth beyond the saved width is required, so the test does not depend on the exact
  // default size.
  EXPECT_TRUE(waitUntil([&] { return bar->window()->width() > saved.width(); }, kWindowTimeout))
      << "the default bar is wider: still " << bar->window()->width();
}

TEST_F(DisplaySettingsUiTest, EditLayoutSwitchesTheSettingsToTheLayoutSection) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QString::fromLatin1(kAnswerDisplayModeKey), QStringLiteral("window"));
  writeSettings(settings);
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  auto* row = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.notch"));
  ASSERT_NE(row, nullptr);
  click(row);
  auto* edit = waitForWidget<QAbstractButton>(QStringLiteral("orvane.display.editLayout"));
  ASSERT_NE(edit, nullptr);
  EXPECT_NE(find(QStringLiteral("orvane.display.keepOnTop")), nullptr) << "the window form";
  click(edit);
  // The section is read from the workbench model, not from a widget, and polled because the switch
  // need not be complete when the click returns.
  EXPECT_TRUE(waitUntil(
      [&] { return application.workbench().settingsSection() == SettingsSection::layout; },
      kWindowTimeout));
}

}  // namespace
}  // namespace orvane::test
