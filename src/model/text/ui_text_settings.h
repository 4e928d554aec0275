#pragma once

// Texts of the settings window, the simple settings pages, the display settings, onboarding and
// the résumé import.

#include <QString>

#include "model/workbench_navigation.h"

namespace orvane::UIText {

// "Orvane 设置" in every language (Traditional characters for a Traditional interface); it
// only names the window in window lists.
QString settingsWindowTitle();

QString settingsSectionTitle(SettingsSection section);
QString settingsSectionSubtitle(SettingsSection section);

QString replayGuideText();
QString replayGuideHintText();

}  // namespace orvane::UIText
