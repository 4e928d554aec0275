/*
 * Converts work window steps, debrief pages and settings sections to and from raw strings, and
 * settles which section is shown for a retired section or a requested category. Steps and pages
 * use plain tables read through shared helpers, while sections have a wider table that also
 * carries the icon symbol and the section shown instead. A category is looked up in its own table
 * first and then as a section's raw value. The tables are constant, so calls may come in any
 * order.
 */
#include "model/workbench_navigation.h"

#include <array>

#include "foundation/raw_values.h"

namespace orvane {

namespace {

// Holds the strings only: a new step also has to be added to allWorkbenchSteps(), which lists the
// steps separately.
constexpr auto kStepRawValues = std::to_array<RawValue<WorkbenchStep>>({
    {WorkbenchStep::prepare, u"prepare"},
    {WorkbenchStep::live, u"live"},
    {WorkbenchStep::review, u"review"},
    {WorkbenchStep::companies, u"companies"},
});

constexpr auto kDebriefRawValues = std::to_array<RawValue<DebriefPage>>({
    {DebriefPage::questions, u"questions"},
    {DebriefPage::missingDrafts, u"missingDrafts"},
    {DebriefPage::followUps, u"followUps"},
});

struct SectionRow {
  SettingsSection section;
  QStringView raw;
  // Not unique: voice and recognition share "waveform", so a symbol does not identify its section.
  QStringView symbol;
  // The section itself, or the one that took it over. The target's own row must point to itself,
  // because currentSection() follows one step only.
  SettingsSection current;
};

// Symbol names follow the platform's symbol set so that one icon table maps them.
constexpr auto kSections = std::to_array<SectionRow>({
    {SettingsSection::language, u"language", u"globe", SettingsSection::language},
    {SettingsSection::voice, u"voice", u"waveform", SettingsSection::voice},
    {SettingsSection::profile, u"profile", u"person.text.rectangle", SettingsSection::profile},
    {SettingsSection::notch, u"notch", u"rectangle.topthird.inset.filled", SettingsSection::notch},
    {SettingsSection::account, u"account", u"person.crop.circle", SettingsSection::account},
    {SettingsSection::more, u"more", u"ellipsis.circle", SettingsSection::more},
    {SettingsSection::layout, u"layout", u"slider.horizontal.3", SettingsSection::layout},
    {SettingsSection::captionStyle, u"captionStyle", u"textformat.size", SettingsSection::notch},
    // A keyboard, not the Command key: shortcuts here are held with Ctrl.
    {SettingsSection::shortcuts, u"shortcuts", u"keyboard", SettingsSection::more},
    {SettingsSection::data, u"data", u"folder", SettingsSection::more},
    {SettingsSection::answer, u"answer", u"character.bubble", SettingsSection::profile},
    {SettingsSection::recognition, u"recognition", u"waveform", SettingsSection::language},
    {SettingsSection::persona, u"persona", u"person.crop.rectangle.stack",
     SettingsSection::persona},
    {SettingsSection::general, u"general", u"lock.shield", SettingsSection::more},
});

// Searches by value, so the rows need not follow the enum's order. A section without a row gets
// the first row, language, and would then carry that raw value and count as retired.
const SectionRow& rowOf(SettingsSection section) {
  for (const SectionRow& row : kSections) {
    if (row.section == section) return row;
  }
  return kSections.front();
}

struct CategoryRow {
  QStringView category;
  SettingsSection section;
};

// These targets are returned as they stand, without passing through currentSection(), so no row
// may name a retired section.
constexpr auto kCategories = std::to_array<CategoryRow>({
    {u"audio", SettingsSection::voice},
    {u"apiKeys", SettingsSection::language},
    {u"assets", SettingsSection::language},
    {u"general", SettingsSection::language},
    {u"output", SettingsSection::profile},
    {u"floatingCaptions", SettingsSection::notch},
    {u"account", SettingsSection::account},
    {u"assistProfiles", SettingsSection::persona},
    {u"transcript", SettingsSection::more},
    {u"permissions", SettingsSection::more},
    {u"info", SettingsSection::more},
});

}  // namespace

QList<WorkbenchStep> allWorkbenchSteps() {
  return {WorkbenchStep::prepare, WorkbenchStep::live, WorkbenchStep::review,
          WorkbenchStep::companies};
}
QString toRaw(WorkbenchStep step) { return rawValueOf(kStepRawValues, step); }
std::optional<WorkbenchStep> workbenchStepFromRaw(const QString& raw) {
  return valueOfRaw(kStepRawValues, raw);
}

QList<DebriefPage> allDebriefPages() {
  return {DebriefPage::questions, DebriefPage::missingDrafts, DebriefPage::followUps};
}
QString toRaw(DebriefPage page) { return rawValueOf(kDebriefRawValues, page); }
std::optional<DebriefPage> debriefPageFromRaw(const QString& raw) {
  return valueOfRaw(kDebriefRawValues, raw);
}

QList<SettingsSection> allSettingsSections() {
  QList<SettingsSection> sections;
  // The table gives both the members and their order, so moving a row changes the order callers
  // see.
  for (const SectionRow& row : kSections) sections.append(row.section);
  return sections;
}
QString toRaw(SettingsSection section) { return rowOf(section).raw.toString(); }
std::optional<SettingsSection> settingsSectionFromRaw(const QString& raw) {
  for (const SectionRow& row : kSections) {
    if (row.raw == raw) return row.section;
  }
  return std::nullopt;
}
QString symbolName(SettingsSection section) { return rowOf(section).symbol.toString(); }
SettingsSection currentSection(SettingsSection section) { return rowOf(section).current; }
// Derived from the row rather than stored: captionStyle leads to notch and is retired, persona
// leads to itself and is not.
bool isRetired(SettingsSection section) { return currentSection(section) != section; }

std::optional<SettingsSection> settingsSectionFromCategoryId(const QString& categoryId) {
  for (const CategoryRow& row : kCategories) {
    if (row.category == categoryId) return row.section;
  }
  // Reached by ids that are no category. "captionStyle" parses as a section and gives notch,
  // "layout" gives itself, and "Audio" matches neither table because the comparison is
  // case-sensitive.
  if (auto section = settingsSectionFromRaw(categoryId)) return currentSection(*section);
  return std::nullopt;
}

}  // namespace orvane
