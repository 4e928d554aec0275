// The prompter's status row in the real application: the notch answer window carries it with
// its display-form switch and gear, whose Settings opens the settings window; the switch's
// window button moves the answers into the prompter window and stores the form.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/briefing_settings.h"
#include "ui/prompter/prompter_status_row.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

class PrompterStatusUiTest : public ApplicationUiTest {
 protected:
  // The answer display form as the settings file has it now.
  QString storedForm() const {
    QFile file(settingsFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll())
        .object()
        .value(QStringLiteral("orvane.answerDisplay.mode"))
        .toString();
  }
};

TEST_F(PrompterStatusUiTest, TheNotchRowsSwitchMovesTheAnswersIntoTheWindowAndStoresIt) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("notch"));
  writeSettings(settings);
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  // Show / Hide Prompts.
  press(start->window(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);

  auto* row = waitForWidget<PrompterStatusRow>(QStringLiteral("orvane.prompter.statusRow"));
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->state().isSample) << "the notch shows the live session";
  EXPECT_EQ(row->capturePill()->text(), QStringLiteral("Start"));
  ASSERT_NE(row->gearButton(), nullptr);
  auto* window = find(QStringLiteral("orvane.prompter.displayForm.window"));
  ASSERT_NE(window, nullptr) << "the notch row carries the display-form switch";
  const QPointer<QWidget> notch = row->window();
  settle(std::chrono::milliseconds(800));
  grab(notch, QStringLiteral("e2e-prompter-status-row"));

  // The gear's Settings opens the settings window.
  click(row->gearButton());
  ASSERT_TRUE(
      chooseMenuEntry(QStringLiteral("orvane.prompter.gearMenu"), QString::fromUtf8("Settings…")));
  EXPECT_NE(waitForWidget(QStringLiteral("orvane.settings")), nullptr);

  click(window);
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr) << "the answers move into the prompter window";
  EXPECT_TRUE(waitUntil([&] { return notch.isNull() || !notch->isVisible(); }, kWindowTimeout))
      << "the notch answer window goes";
  EXPECT_TRUE(waitUntil([&] { return storedForm() == QStringLiteral("window"); }, kWindowTimeout))
      << "stored: " << storedForm().toStdString();
  auto* windowRow = waitForWidget<PrompterStatusRow>(QStringLiteral("orvane.prompter.statusRow"));
  ASSERT_NE(windowRow, nullptr) << "the window shows its own status row";
  EXPECT_EQ(windowRow->window(), prompter->window());
  EXPECT_EQ(windowRow->gearButton(), nullptr) << "the window's controls live in its bar";
  EXPECT_EQ(windowRow->modeSwitch(), nullptr);
}

// Briefing mode on with a company name of blank space: the notch row asks for the name, and
// "Fill it in" brings back the prepare page in the expanded panel.
TEST_F(PrompterStatusUiTest, TheCompanyHintsButtonOpensThePreparePage) {
  QJsonObject settings = returningUserSettings();
  const QJsonObject briefing = briefingSettings(QStringLiteral("  "));
  for (auto it = briefing.begin(); it != briefing.end(); ++it) settings.insert(it.key(), *it);
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("notch"));
  writeSettings(settings);
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start->window(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  auto* hint = waitForWidget(QStringLiteral("orvane.prompter.needsCompanyHint"));
  ASSERT_NE(hint, nullptr);
  auto* fill = find<QAbstractButton>(QStringLiteral("orvane.prompter.fillCompany"));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->text(), QStringLiteral("Fill it in"));

  // The user went on to the live step and folded the panel away.
  application.workbench().setStep(WorkbenchStep::live);
  application.shell().setExpanded(false);
  ASSERT_TRUE(waitUntil([&] { return !application.shell().state().isExpanded(); }, kWindowTimeout));
  settle(std::chrono::milliseconds(800));
  grab(hint->window(), QStringLiteral("e2e-prompter-status-hint"));

  click(fill);
  EXPECT_TRUE(waitUntil([&] { return application.shell().state().isExpanded(); }, kWindowTimeout))
      << "the panel expands";
  EXPECT_EQ(application.workbench().step(), WorkbenchStep::prepare);
  EXPECT_NE(waitForQuickStart(), nullptr) << "the prepare page shows";
}

}  // namespace
}  // namespace orvane::test
