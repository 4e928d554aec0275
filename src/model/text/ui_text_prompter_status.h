#pragma once

// Texts of the prompter's status row: its capture pills, the gear menu's button and the company
// hint's button. The dot's labels, the pause pill and the menu items are shared with the notch
// and the control bar.

#include <QString>

namespace orvane::UIText {

QString prompterStatusStart();
QString prompterStatusEnd();
// The gear's tooltip names the menu's Settings shortcut; its accessible name.
QString prompterStatusSettingsTooltip();
QString prompterStatusOpenSettings();
// The company hint's button.
QString prompterFillCompany();

}  // namespace orvane::UIText
