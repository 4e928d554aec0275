/*
 * Builds the menus as plain data and decides what the stateful items mean when used. buildMenus
 * fixes titles, check marks and enabled flags from the arguments it gets, so a change of capture
 * state, display form or interface language needs a fresh call. The three functions after it turn
 * such state into a command or a set of steps and carry nothing out themselves.
 */
#include "app/menu_commands.h"

#include "model/text/ui_text_app.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_display.h"

namespace orvane {

QString displayFormPickerTitle() { return UIText::answerDisplayFormPickerTitle(); }

QList<Menu> buildMenus(const CaptureFlags& flags, AnswerDisplayMode currentForm) {
  Menu application{.title = QStringLiteral("Orvane"), .entries = {}};
  application.entries = {
      {.command = MenuCommand::openSettings,
       .title = UIText::settingsMenuItem(),
       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Comma)},
      {.command = MenuCommand::toggleNotchPanel,
       .title = UIText::toggleNotchPanelMenuItem(),
       .shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
      {.command = MenuCommand::quit,
       .title = UIText::quitMenuItem(),
       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Q),
       .separatorBefore = true},
  };

  QString startStop = UIText::stopCaptureMenuItem();
  // Starting is tested before running, so a start in progress shows the cancel title whatever
  // isRunning says; the stop title set above remains only when running and not starting.
  if (flags.isStarting) {
    startStop = UIText::cancelCaptureMenuItem();
  } else if (!flags.isRunning) {
    startStop = UIText::startCaptureMenuItem();
  }
  Menu capture{.title = UIText::captureMenuTitle(), .entries = {}};
  capture.entries = {
      {.command = MenuCommand::startOrStop,
       .title = startStop,
       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Return)},
      {.command = MenuCommand::pauseOrResume,
       .title = flags.isPaused ? UIText::resumeCaptureMenuItem() : UIText::pauseCaptureMenuItem(),
       .shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space),
       .enabled = flags.isRunning},
  };

  Menu captions{.title = UIText::captionsMenuTitle(), .entries = {}};
  captions.entries = {
      {.command = MenuCommand::openMainWindow, .title = UIText::openMainWindow()},
      {.command = MenuCommand::openSettingsFromCaptions,
       .title = UIText::openSettingsMenuItem(),
       .separatorBefore = true},
  };

  Menu prompter{.title = UIText::interviewPrompterMenuTitle(), .entries = {}};
  prompter.entries = {
      {.command = MenuCommand::openInterviewPage, .title = UIText::openInterviewPageMenuItem()},
      {.command = MenuCommand::toggleAnswers,
       .title = UIText::toggleAnswersMenuItem(UIText::answerDisplayModeTitle(currentForm)),
       .shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
  };
  // The choices are appended flat to this menu's entries and share one command, so form is what
  // tells them apart.
  for (const AnswerDisplayMode form : allAnswerDisplayModes()) {
    prompter.entries.append({.command = MenuCommand::chooseDisplayForm,
                             .title = UIText::answerDisplayModeTitle(form),
                             .form = form,
                             .checked = form == currentForm});
  }
  return {application, capture, captions, prompter};
}

CaptureCommand startStopCommand(const CaptureFlags& flags) {
  // This matches the titles in buildMenus: with only isStarting set, the item reads as cancel and
  // yields stop.
  return flags.isRunning || flags.isStarting ? CaptureCommand::stop : CaptureCommand::start;
}

CaptureCommand pauseResumeCommand(const CaptureFlags& flags) {
  if (!flags.isRunning) return CaptureCommand::nothing;
  return flags.isPaused ? CaptureCommand::resume : CaptureCommand::pause;
}

AnswerToggleSteps answerToggleSteps(bool prompterHasPanel, bool prompterHasForm,
                                    bool notchAnswerVisible) {
  if (prompterHasPanel && prompterHasForm) {
    return {.hidePrompter = true, .hideNotchAnswer = true};
  }
  // A prompter panel without a form does not count as shown, but it is hidden along with a visible
  // notch answer: (true, false, true) gives both hides, while (true, false, false) falls through
  // to showing the stored form.
  if (notchAnswerVisible) {
    return {.hidePrompter = prompterHasPanel, .hideNotchAnswer = true};
  }
  return {.showStoredForm = true};
}

}  // namespace orvane
