#pragma once

// Texts of the application shell: the work window's step titles and the version labels.

#include <QString>
#include <optional>

#include "model/workbench_navigation.h"

namespace orvane::UIText {

// The title of a step of the work window; briefing mode names the steps after the meeting.
QString workbenchStepTitle(WorkbenchStep step, bool briefingMode);

// The short version text of the settings page: "1.2 (45)", "1.2", "45" or "Development build".
// Absent and empty values count alike.
QString versionSummary(const std::optional<QString>& shortVersion,
                       const std::optional<QString>& build);
// The version label of the settings window: "Version 1.2 (45)", "バージョン 1.2（45）", ...
QString versionLabel(const std::optional<QString>& shortVersion,
                     const std::optional<QString>& build);

}  // namespace orvane::UIText
