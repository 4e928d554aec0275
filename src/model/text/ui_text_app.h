#pragma once

// Texts of the application's own menus, its tray item and the refused briefing start.

#include <QString>

namespace orvane::UIText {

QString settingsMenuItem();
QString toggleNotchPanelMenuItem();
QString captureMenuTitle();
QString startCaptureMenuItem();
QString stopCaptureMenuItem();
QString cancelCaptureMenuItem();
QString pauseCaptureMenuItem();
QString resumeCaptureMenuItem();
QString captionsMenuTitle();
QString openSettingsMenuItem();
QString interviewPrompterMenuTitle();
QString openInterviewPageMenuItem();
// The answer toggle, naming the form the answers are shown in.
QString toggleAnswersMenuItem(const QString& formTitle);
QString answerDisplayFormPickerTitle();
QString quitMenuItem();

// The tray item's tooltip by what the live session does.
QString trayIdleTitle();
QString trayRunningTitle();
QString trayPausedTitle();

// A briefing session cannot start before its company is named.
QString briefingNeedsCompanyMessage();

}  // namespace orvane::UIText
