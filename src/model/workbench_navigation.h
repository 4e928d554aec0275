#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

// The pages of the work window.
enum class WorkbenchStep { prepare, live, review, companies };

QList<WorkbenchStep> allWorkbenchSteps();
QString toRaw(WorkbenchStep step);
std::optional<WorkbenchStep> workbenchStepFromRaw(const QString& raw);

// The kind of session a start begins: an interview or a company briefing.
enum class LiveSessionKind { interview, briefing };

// The tabs of the debrief on the review page.
enum class DebriefPage { questions, missingDrafts, followUps };

QList<DebriefPage> allDebriefPages();
QString toRaw(DebriefPage page);
std::optional<DebriefPage> debriefPageFromRaw(const QString& raw);

// The sections of the settings window. Six of them are retired: they still parse, but are shown
// as the section that took them over (currentSection()).
enum class SettingsSection {
  language,
  voice,
  profile,
  notch,
  account,
  more,
  layout,
  captionStyle,
  shortcuts,
  data,
  answer,
  recognition,
  persona,
  general,
};

QList<SettingsSection> allSettingsSections();
// The raw value is the case name.
QString toRaw(SettingsSection section);
std::optional<SettingsSection> settingsSectionFromRaw(const QString& raw);

// The icon name of the section (a freedesktop-style symbol name shared with the icon table).
QString symbolName(SettingsSection section);
// The section shown for `section`: itself, or the section a retired one was folded into.
SettingsSection currentSection(SettingsSection section);
bool isRetired(SettingsSection section);

// The section for a settings category that the session store asks to open; none for an
// unknown category. The category names come first, so "general" gives `language`.
std::optional<SettingsSection> settingsSectionFromCategoryId(const QString& categoryId);

}  // namespace orvane
