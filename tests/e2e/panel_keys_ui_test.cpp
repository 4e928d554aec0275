// The panel stays open while the user works in it: a choice from the prepare page's drop-downs
// keeps it open, and Escape closes only the innermost thing open (a sheet over the work view,
// then the panel; in the settings window the layout editor, then the window), Ctrl+W too.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMenu>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "briefing/briefing_record.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "briefing/stored_json.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/env.h"
#include "ui/briefing/companies_view.h"
#include "ui/design/menu_value_label.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

class PanelKeysUiTest : public ApplicationUiTest {
 protected:
  // A briefing record of ACME with a transcript, in the briefing folder under `support`.
  static BriefingRecord writeRecord(const QString& support) {
    BriefingRecord record;
    record.id = QUuid::createUuid();
    record.company = QStringLiteral("ACME");
    record.position = QStringLiteral("Engineer");
    const QDateTime began(QDate(2025, 3, 5), QTime(14, 7));
    record.segments = {BriefingSegment{
        QUuid::createUuid(), began, began.addSecs(1200),
        QStringLiteral("【对方】Welcome to the ACME company briefing."), QStringLiteral("live")}};
    const QString records = support + QStringLiteral("/Briefings/records");
    EXPECT_TRUE(QDir().mkpath(records));
    QFile file(records + u'/' + stored_json::uuidText(record.id) + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(record.toJson()).toJson());
    return record;
  }

  // The panel is open on its content and keeps so for a while.
  bool staysExpanded() {
    settle(std::chrono::milliseconds(800));
    return app().shell().state().isExpanded() &&
           find(QStringLiteral("orvane.workbench")) != nullptr;
  }

  // Picks from a drop-down of the prepare page an entry other than the one shown; its text.
  QString chooseAnother(const char* picker) {
    auto* button =
        find<MenuValueButton>(QStringLiteral("orvane.workbench.") + QLatin1String(picker));
    if (button == nullptr) {
      ADD_FAILURE() << "no " << picker;
      return {};
    }
    const QString shown = button->label().text();
    click(button);
    auto* menu = waitForWidget<QMenu>(QStringLiteral("orvane.workbench.") + QLatin1String(picker) +
                                      QStringLiteral(".menu"));
    if (menu == nullptr) return {};
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || !action->isEnabled() || action->text().isEmpty() ||
          action->text() == shown) {
        continue;
      }
      const QString text = action->text();
      if (!chooseMenuEntry(menu->objectName(), text)) return {};
      return text;
    }
    ADD_FAILURE() << picker << " offers nothing else";
    return {};
  }
};

TEST_F(PanelKeysUiTest, MenusKeepThePanelOpenAndEscapeClosesTheInnermostThing) {
  const QString support = path(QStringLiteral("support"));
  const env::ScopedOverride supportDir("ORVANE_SUPPORT_DIR", support);
  writeRecord(support);
  writeSettings(returningUserSettings());
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  ASSERT_TRUE(staysExpanded());

  // A choice from a drop-down applies and leaves the panel open, Start in reach.
  const QString style = chooseAnother("answerTemplatePicker");
  ASSERT_FALSE(style.isEmpty());
  auto* styleButton =
      find<MenuValueButton>(QStringLiteral("orvane.workbench.answerTemplatePicker"));
  ASSERT_NE(styleButton, nullptr);
  EXPECT_TRUE(waitUntil([&] { return styleButton->label().text() == style; }, kWindowTimeout));
  EXPECT_TRUE(staysExpanded()) << "the menu is part of the panel";
  const QString company = chooseAnother("companyPicker");
  ASSERT_FALSE(company.isEmpty());
  EXPECT_TRUE(staysExpanded());
  EXPECT_TRUE(waitForQuickStart() != nullptr && waitForQuickStart()->isVisible());
  grab(panel, QStringLiteral("panel-after-dropdown"));

  // A sheet over the companies step: Escape closes the sheet, the panel stays.
  press(panel, Qt::Key_3, Qt::ControlModifier);
  auto* page = waitForWidget<CompaniesView>(QStringLiteral("orvane.workbench.companiesPage"));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !page->rows().isEmpty(); }, kWindowTimeout));
  CompanyRow* acme = nullptr;
  for (CompanyRow* row : page->rows()) {
    if (row->entry().name == QStringLiteral("ACME")) acme = row;
  }
  ASSERT_NE(acme, nullptr);
  click(acme);
  auto* transcript =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.transcript"));
  ASSERT_NE(transcript, nullptr);
  click(transcript);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.transcriptPage")), nullptr);
  BriefingUI& ui = application.replyStores().briefingUI();
  ASSERT_TRUE(ui.modal().has_value());
  settle();
  grab(panel, QStringLiteral("panel-transcript-sheet"));
  typeKey(panel, Qt::Key_Escape);
  EXPECT_TRUE(waitUntil([&] { return !ui.modal().has_value(); }, std::chrono::seconds(5)))
      << "Escape closes the sheet";
  EXPECT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.briefing.transcriptPage")) == nullptr; },
                std::chrono::seconds(5)));
  EXPECT_TRUE(staysExpanded()) << "and only the sheet";
  // Nothing left inside: the next Escape folds the panel away.
  typeKey(panel, Qt::Key_Escape);
  EXPECT_TRUE(waitUntil([&] { return !application.shell().state().isExpanded(); },
                        std::chrono::seconds(5)));

  // The settings window: Escape leaves the layout editor, then closes the window; Ctrl+W too.
  expandPanel();
  auto* gear = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.settingsMenu"));
  ASSERT_NE(gear, nullptr);
  click(gear);
  ASSERT_TRUE(chooseMenuEntry(QStringLiteral("orvane.workbench.settingsMenu.menu"),
                              QString::fromUtf8("Settings…")));
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  auto* display = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.notch"));
  ASSERT_NE(display, nullptr);
  click(display);
  auto* edit = waitForWidget<QAbstractButton>(QStringLiteral("orvane.display.editLayout"));
  ASSERT_NE(edit, nullptr);
  click(edit);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.layout")), nullptr);
  settle();
  grab(settingsWindow, QStringLiteral("settings-layout-editor-before-escape"));
  typeKey(settingsWindow, Qt::Key_Escape);
  EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.layout")) == nullptr; },
                        std::chrono::seconds(5)))
      << "Escape leaves the editor";
  EXPECT_EQ(application.workbench().settingsSection(), SettingsSection::notch);
  EXPECT_TRUE(settingsWindow->isVisible()) << "and only the editor";
  EXPECT_NE(find(QStringLiteral("orvane.display.editLayout")), nullptr);
  typeKey(settingsWindow, Qt::Key_Escape);
  EXPECT_TRUE(waitUntil([&] { return !settingsWindow->isVisible(); }, std::chrono::seconds(5)))
      << "Escape closes the settings window";

  // Opening the settings folded the panel; opened again, its Ctrl+, opens them again.
  if (!application.shell().state().isExpanded()) expandPanel();
  press(panel, Qt::Key_Comma, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return settingsWindow->isVisible(); }, kWindowTimeout));
  typeKey(settingsWindow, Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(waitUntil([&] { return !settingsWindow->isVisible(); }, std::chrono::seconds(5)))
      << "Ctrl+W closes it";
}

}  // namespace
}  // namespace orvane::test
