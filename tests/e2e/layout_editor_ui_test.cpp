// The layout editor in the real application: Ctrl+, opens the settings, the display section's
// "Edit layout…" shows the editor; a module switched on there and a slider moved by key store the
// layout of the form in force.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSlider>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/user_defaults.h"
#include "model/prompter_layout.h"

namespace orvane::test {
namespace {

class LayoutEditorUiTest : public ApplicationUiTest {};

TEST_F(LayoutEditorUiTest, TheEditorStoresTheLayoutOfTheFormInForce) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("window"));
  writeSettings(settings);
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  auto* display = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.notch"));
  ASSERT_NE(display, nullptr);
  click(display);
  settle();
  auto* edit = waitForWidget<QAbstractButton>(QStringLiteral("orvane.display.editLayout"));
  ASSERT_NE(edit, nullptr);
  click(edit);
  QWidget* editor = waitForWidget(QStringLiteral("orvane.layout"));
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.layout.preview")), nullptr);

  auto* pager = waitForWidget<QAbstractButton>(QStringLiteral("orvane.layout.module.bankPager"));
  ASSERT_NE(pager, nullptr);
  click(pager);

  auto* font = find<QSlider>(QStringLiteral("orvane.layout.fontSize"));
  ASSERT_NE(font, nullptr);
  const int before = font->value();
  font->setFocus();
  press(font, Qt::Key_Right);
  const QString key = QStringLiteral("orvane.display.layout.window");
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto data = application.defaults().dataValue(key);
        const auto layout = data ? PrompterLayout::fromJson(*data) : std::nullopt;
        return layout && layout->answerFontSize == before + 1 &&
               layout->isEnabled(PrompterModule::bankPager);
      },
      kWindowTimeout));
  settle();
  grab(editor->window(), QStringLiteral("e2e-layout-editor"));
}

}  // namespace
}  // namespace orvane::test
