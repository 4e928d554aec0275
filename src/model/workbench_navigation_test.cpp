/*
 * Compares the navigation enums with strings and mappings written out by hand, so that a changed
 * table row or order fails here. Steps, pages and sections are matched by position and parsed back
 * from their strings; sections are also checked for their symbol and replacement. The last test
 * feeds category ids through both stages of their lookup.
 */
#include "model/workbench_navigation.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

TEST(WorkbenchNavigationTest, RawValuesRoundTripInDeclarationOrder) {
  const QStringList steps = {"prepare", "live", "review", "companies"};
  // Fatal on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(allWorkbenchSteps().size(), steps.size());
  for (qsizetype i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(toRaw(allWorkbenchSteps()[i]), steps[i]);
    EXPECT_EQ(workbenchStepFromRaw(steps[i]), allWorkbenchSteps()[i]);
  }
  const QStringList pages = {"questions", "missingDrafts", "followUps"};
  ASSERT_EQ(allDebriefPages().size(), pages.size());
  for (qsizetype i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(toRaw(allDebriefPages()[i]), pages[i]);
    EXPECT_EQ(debriefPageFromRaw(pages[i]), allDebriefPages()[i]);
  }
  // Parsing is case-sensitive: "Prepare" is not accepted for "prepare".
  EXPECT_EQ(workbenchStepFromRaw("Prepare"), std::nullopt);
  EXPECT_EQ(debriefPageFromRaw(""), std::nullopt);
}

TEST(WorkbenchNavigationTest, SectionsCarryRawValueSymbolAndCurrentSection) {
  struct Row {
    const char* raw;
    const char* symbol;
    // The raw value of the section shown, equal to `raw` unless the section is retired.
    const char* current;
  };
  const std::vector<Row> rows = {
      {"language", "globe", "language"},
      {"voice", "waveform", "voice"},
      {"profile", "person.text.rectangle", "profile"},
      {"notch", "rectangle.topthird.inset.filled", "notch"},
      {"account", "person.crop.circle", "account"},
      {"more", "ellipsis.circle", "more"},
      {"layout", "slider.horizontal.3", "layout"},
      {"captionStyle", "textformat.size", "notch"},
      {"shortcuts", "keyboard", "more"},
      {"data", "folder", "more"},
      {"answer", "character.bubble", "profile"},
      {"recognition", "waveform", "language"},
      {"persona", "person.crop.rectangle.stack", "persona"},
      {"general", "lock.shield", "more"},
  };
  const QList<SettingsSection> all = allSettingsSections();
  // Qt sizes are signed and std::vector sizes are not, hence the casts here and in the loop.
  ASSERT_EQ(all.size(), qsizetype(rows.size()));
  int retired = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const SettingsSection section = all[qsizetype(i)];
    EXPECT_EQ(toRaw(section), QString::fromLatin1(rows[i].raw));
    EXPECT_EQ(settingsSectionFromRaw(rows[i].raw), section);
    // The raw value is added to the message because the failing row would otherwise be known only
    // by its position.
    EXPECT_EQ(symbolName(section), QString::fromLatin1(rows[i].symbol)) << rows[i].raw;
    EXPECT_EQ(toRaw(currentSection(section)), QString::fromLatin1(rows[i].current)) << rows[i].raw;
    // A replacement must not itself be retired: captionStyle gives notch, and notch gives notch.
    // This is what lets currentSection() stop after one step.
    EXPECT_FALSE(isRetired(currentSection(section)));
    retired += isRetired(section) ? 1 : 0;
  }
  // The six are captionStyle, shortcuts, data, answer, recognition and general.
  EXPECT_EQ(retired, 6);
  EXPECT_EQ(settingsSectionFromRaw("Language"), std::nullopt);
}

// The ids up to "info" are category names; "captionStyle", "answer", "layout" and "persona" are
// found only as section raw values. "general" is both and proves the order: as a category it gives
// language, as a section it would give more.
TEST(WorkbenchNavigationTest, CategoryIdsMapToCurrentSectionsWithCategoryNamesFirst) {
  const std::vector<std::pair<const char*, std::optional<SettingsSection>>> cases = {
      {"audio", SettingsSection::voice},
      {"apiKeys", SettingsSection::language},
      {"assets", SettingsSection::language},
      {"general", SettingsSection::language},
      {"output", SettingsSection::profile},
      {"floatingCaptions", SettingsSection::notch},
      {"account", SettingsSection::account},
      {"assistProfiles", SettingsSection::persona},
      {"transcript", SettingsSection::more},
      {"permissions", SettingsSection::more},
      {"info", SettingsSection::more},
      {"captionStyle", SettingsSection::notch},
      {"answer", SettingsSection::profile},
      {"layout", SettingsSection::layout},
      {"persona", SettingsSection::persona},
      {"Audio", std::nullopt},
      {"", std::nullopt},
      {"unknown", std::nullopt},
  };
  for (const auto& [id, expected] : cases) {
    EXPECT_EQ(settingsSectionFromCategoryId(QString::fromLatin1(id)), expected) << id;
  }
}

}  // namespace
}  // namespace orvane
