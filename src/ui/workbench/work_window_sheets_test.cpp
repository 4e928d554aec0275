/*
 * Tests the entries of the question-bank menu and the two editor sheets, one for the bank and one
 * for personas. The fixture supplies an in-memory defaults store, a manual scheduler, a workbench
 * model and English text. Each sheet test fills a menu from the sheet, triggers an action in it,
 * and checks that the model or store changes and that the sheet's label follows without further
 * help. Closing is checked by counting calls of the callback handed to the sheet.
 */
#include "ui/workbench/work_window_sheets.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QShortcut>

#include "foundation/json.h"
#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"
#include "ui/design/menu_value_label.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Runs the page's Escape as the key would.
void pressEscape(QWidget& page) {
  // Emitting activated directly needs no shown or focused window. A page without an Escape
  // shortcut would make this a silent no-op, which the callers catch by expecting exactly one
  // close.
  for (QShortcut* shortcut : page.findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(Qt::Key_Escape)) emit shortcut->activated();
  }
}

TEST(BankMenuEntriesTest, ADividerOnlyWithCompanies) {
  const test::UiLanguage chinese{"zh-Hans"};
  const QList<BankMenuEntry> alone = bankMenuEntries({});
  ASSERT_EQ(alone.size(), 1);
  EXPECT_EQ(alone[0].title, u8("通用题库"));
  EXPECT_FALSE(alone[0].company.has_value());

  // The order is the general bank, the divider, then the companies as given: 1 + 1 + 2 = 4
  // entries, so the companies sit at 2 and 3.
  const QList<BankMenuEntry> entries = bankMenuEntries({u8("A社"), u8("B社")});
  ASSERT_EQ(entries.size(), 4);
  EXPECT_TRUE(entries[1].isDivider);
  EXPECT_EQ(entries[2].company, u8("A社"));
  EXPECT_EQ(entries[3].title, u8("B社"));
  EXPECT_EQ(bankMenuLabel(std::nullopt), u8("通用题库"));
  EXPECT_EQ(bankMenuLabel(u8("A社")), u8("A社"));
  const test::UiLanguage english{"en-US"};
  EXPECT_EQ(bankMenuLabel(std::nullopt), u8("General bank"));
}

class WorkWindowSheetsTest : public test::TempDirTest {
 protected:
  // The model is built from the scheduler and the defaults, so both must stay declared above it.
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*defaults, scheduler};
  test::FakeDesktopAppearance appearance;
  test::UiLanguage english{"en-US"};
};

TEST_F(WorkWindowSheetsTest, TheBankPageFollowsTheCompanyAndEscapeCloses) {
  int closed = 0;
  QList<std::optional<QString>> built;
  BankEditorSheet sheet(
      nullptr, workbench, appearance,
      [&built](const std::optional<QString>& company, QWidget* parent) -> QWidget* {
        built.append(company);
        return new QWidget(parent);
      },
      [&closed] { ++closed; });
  // The builder has already run once inside the constructor, with nullopt because the fresh model
  // has no company.
  EXPECT_EQ(built, (QList<std::optional<QString>>{std::nullopt}));
  EXPECT_EQ(sheet.companyMenu().label().text(), u8("General bank"));
  QMenu menu;
  sheet.fillMenu(menu);
  ASSERT_EQ(menu.actions().size(), 1) << "no divider without companies";

  workbench.setBankCompany(u8("A社"));
  EXPECT_EQ(sheet.companyMenu().label().text(), u8("A社"));
  EXPECT_EQ(built.size(), 2) << "a new company builds the bank page anew";
  EXPECT_EQ(built.last(), u8("A社"));
  // The menu was filled before the company was set, so its one action is the general bank;
  // triggering it clears the company in the model.
  menu.actions().at(0)->trigger();
  EXPECT_FALSE(workbench.bankCompany().has_value());
  EXPECT_EQ(sheet.companyMenu().label().text(), u8("General bank"));

  pressEscape(sheet);
  EXPECT_EQ(closed, 1);
}

TEST_F(WorkWindowSheetsTest, ThePersonaMenuSelectsAndDoneCloses) {
  AssistProfileLibrary library;
  library.profiles = {AssistProfile::blank(u8("First")), AssistProfile::blank(u8("Second"))};
  library.selectedID = library.profiles[0].id;
  // The file has to exist before the store is constructed, because the store takes its starting
  // library from this path.
  writeFile(u8("profiles.json"),
            json::writeCompact(library.toJson(), {.escapeSlashes = false}).value());
  AssistProfileStore store(path(u8("profiles.json")), scheduler);
  int closed = 0;
  PersonaEditorSheet sheet(store, appearance, [&closed] { ++closed; });
  EXPECT_EQ(sheet.personaMenu().label().text(), u8("First"));
  QMenu menu;
  sheet.fillMenu(menu);
  ASSERT_EQ(menu.actions().size(), 2);
  menu.actions().at(1)->trigger();
  EXPECT_EQ(store.library().selectedID, library.profiles[1].id);
  EXPECT_EQ(sheet.personaMenu().label().text(), u8("Second"));
  pressEscape(sheet);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace orvane
