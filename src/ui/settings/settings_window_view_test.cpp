#include "ui/settings/settings_window_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "foundation/user_defaults.h"
#include "model/text/ui_text_settings.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"
#include "ui/windows/workbench_model.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

class SettingsWindowViewTest : public test::ManualSchedulerTest {
 protected:
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*defaults, scheduler};
};

TEST_F(SettingsWindowViewTest, ListsTheCurrentSectionsOnly) {
  const auto sections = SettingsWindowView::listedSections();
  for (SettingsSection section : allSettingsSections()) {
    EXPECT_EQ(sections.contains(section), !isRetired(section)) << toRaw(section).toStdString();
  }
}

TEST_F(SettingsWindowViewTest, FollowsTheModelBothWays) {
  const test::UiLanguage english("en-US");
  SettingsWindowView view(workbench, {});
  workbench.setSettingsSection(SettingsSection::data);
  EXPECT_EQ(view.shownSection(), currentSection(SettingsSection::data));
  EXPECT_EQ(view.shownTitle(), UIText::settingsSectionTitle(view.shownSection()));
  EXPECT_EQ(view.sectionList().currentItem()->text(), view.shownTitle());

  const int notchRow = SettingsWindowView::listedSections().indexOf(SettingsSection::notch);
  view.sectionList().setCurrentRow(notchRow);
  EXPECT_EQ(workbench.settingsSection(), SettingsSection::notch);
  EXPECT_EQ(view.shownTitle(), QStringLiteral("Display"));
  EXPECT_EQ(view.shownSubtitle(), QStringLiteral("Where captions and answers appear on screen."));
}

TEST_F(SettingsWindowViewTest, ASectionWithAFactoryShowsItsPageMadeAnewEachTime) {
  int made = 0;
  SettingsWindowView::PageFactories pages;
  pages[SettingsSection::persona] = [&made](QWidget* parent) -> QWidget* {
    ++made;
    return new QLabel(QStringLiteral("persona page"), parent);
  };
  workbench.setSettingsSection(SettingsSection::language);
  SettingsWindowView view(workbench, {}, std::move(pages));
  view.resize(1040, 700);
  view.show();
  EXPECT_EQ(view.shownPage(), nullptr);
  EXPECT_EQ(made, 0) << "no page before its section is shown";

  workbench.setSettingsSection(SettingsSection::persona);
  ASSERT_NE(view.shownPage(), nullptr);
  EXPECT_EQ(qobject_cast<QLabel*>(view.shownPage())->text(), QStringLiteral("persona page"));
  EXPECT_TRUE(view.shownPage()->isVisibleTo(&view));
  QApplication::processEvents();
  EXPECT_EQ(view.shownPage()->mapTo(&view, QPoint(0, 0)).x(), 220 + 32) << "inset 32";
  workbench.setSettingsSection(SettingsSection::persona);
  EXPECT_EQ(made, 1) << "showing the same section again keeps the page";

  workbench.setSettingsSection(SettingsSection::notch);
  EXPECT_EQ(view.shownPage(), nullptr);
  workbench.setSettingsSection(SettingsSection::persona);
  EXPECT_EQ(made, 2) << "leaving the page dropped it";
}

TEST_F(SettingsWindowViewTest, TheGuideActionRunsFromItsButton) {
  int replays = 0;
  SettingsWindowView view(workbench, [&] { ++replays; });
  workbench.setSettingsSection(SettingsSection::language);
  EXPECT_FALSE(view.replayGuideButton().isVisibleTo(&view));
  workbench.setSettingsSection(SettingsSection::general);
  EXPECT_TRUE(view.replayGuideButton().isVisibleTo(&view)) << "on the section that shows it";
  view.replayGuideButton().click();
  EXPECT_EQ(replays, 1);
}

TEST_F(SettingsWindowViewTest, Screenshots) {
  const struct {
    const char* language;
    const char* file;
  } grabs[] = {{"en-US", "settings-window-en.png"}, {"ja-JP", "settings-window-ja.png"}};
  for (const auto& grab : grabs) {
    const test::UiLanguage language(grab.language);
    workbench.setSettingsSection(SettingsSection::general);
    SettingsWindowView view(workbench, {});
    view.resize(1040, 700);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + "/" + grab.file)) << grab.file;
  }
}

}  // namespace
}  // namespace orvane
