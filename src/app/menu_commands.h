#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>

#include "model/answer_display_mode.h"

namespace orvane {

// What a menu item does; the menu bar maps each to the controllers and stores.
enum class MenuCommand {
  openSettings,
  toggleNotchPanel,
  quit,
  startOrStop,
  pauseOrResume,
  openMainWindow,
  openSettingsFromCaptions,
  openInterviewPage,
  toggleAnswers,
  chooseDisplayForm,
};

struct MenuEntry {
  MenuCommand command = MenuCommand::openSettings;
  QString title = {};
  QKeySequence shortcut = {};
  bool enabled = true;
  bool separatorBefore = false;
  // The picker's choices carry their form and whether it is the current one.
  std::optional<AnswerDisplayMode> form = std::nullopt;
  bool checked = false;
  bool operator==(const MenuEntry&) const = default;
};

struct Menu {
  QString title = {};
  QList<MenuEntry> entries = {};
  bool operator==(const Menu&) const = default;
};

struct CaptureFlags {
  bool isRunning = false;
  bool isStarting = false;
  bool isPaused = false;
};

// The application's menus in the current interface language: the application menu (settings,
// the notch panel toggle and quit), "Capture", "Captions" and the interview prompter's menu,
// whose display-form choices sit in a submenu titled by the picker.
QList<Menu> buildMenus(const CaptureFlags& flags, AnswerDisplayMode currentForm);

// The title of the picker's submenu inside the interview prompter's menu.
QString displayFormPickerTitle();

enum class CaptureCommand { start, stop, pause, resume, nothing };
// The start/stop item: a start while nothing runs or starts, else a stop (which also cancels a
// start in progress).
CaptureCommand startStopCommand(const CaptureFlags& flags);
// The pause item: nothing unless running.
CaptureCommand pauseResumeCommand(const CaptureFlags& flags);

// What the answer toggle does with the two answer windows as they are now.
struct AnswerToggleSteps {
  bool hidePrompter = false;  // followed by the visibility notification
  bool hideNotchAnswer = false;
  bool showStoredForm = false;
  bool operator==(const AnswerToggleSteps&) const = default;
};
// `prompterHasPanel` / `prompterHasForm`: the prompter controller's panel and current form;
// `notchAnswerVisible`: the notch answer panel exists and is on screen.
AnswerToggleSteps answerToggleSteps(bool prompterHasPanel, bool prompterHasForm,
                                    bool notchAnswerVisible);

}  // namespace orvane
