#pragma once

// Texts of quitting: the confirmation while a session runs, the quit button and the hint that
// the application keeps running.

#include <QString>

namespace orvane::UIText {

QString quitConfirmationMessage();
// What ending does with the transcript: saved first, or not saved when saving is off.
QString quitConfirmationDetail(bool savesTranscript);
QString endAndQuitButtonTitle();
QString keepGoingButtonTitle();
// "Quit Orvane", the quit button's title.
QString quitOrvaneTitle();
// The quit title followed by the shortcut in full-width parentheses.
QString quitOrvaneToolTip();
QString stillInMenuBarHintText();

}  // namespace orvane::UIText
