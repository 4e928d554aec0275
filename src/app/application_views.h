#pragma once

#include <memory>

#include "windows/answer_display.h"
#include "windows/menu_bar_panel_controller.h"
#include "windows/notch_shell_controller.h"
#include "windows/settings_window_controller.h"

class QWidget;

namespace orvane {

class UserDefaults;

// Every view the application hands to a controller, in one place. Views that other parts of the
// application are still building are not filled in here yet: the shell's panel keeps the shell
// controller's default (no hosted view) and the tray popover shows the state's title, until the
// real content views replace these factories.
namespace application_views {

// The content of the notch shell's panel.
NotchShellController::ViewFactory shellContent();

// The tray popover's content for a session store.
MenuBarPanelController::PopoverContentFactory trayPopoverContent();

// The settings window with its view.
SettingsWindowController::WindowFactory settingsWindow(UserDefaults& defaults);

// The answer windows as the notch shell drives them. Until the answer window controllers are
// handed over this one shows no window: the notch panel is never visible and showing the answers
// does nothing.
std::unique_ptr<AnswerDisplay> answerDisplay();

}  // namespace application_views

}  // namespace orvane
