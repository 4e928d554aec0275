#include "ui/settings/settings_window_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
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
