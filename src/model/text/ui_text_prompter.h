#pragma once

// Texts of the prompter's control bar and of its sample content.

#include <QString>

namespace orvane::UIText {

QString prompterEndSession();
QString prompterPause();
QString prompterResume();
// The menu that switches between the notch, the separate window and the subtitle bar.
QString prompterDisplayForm();
QString prompterSettings();
// The sample's two interviewer lines, translated into the interface language.
QString prompterSampleTranslation(int index);

}  // namespace orvane::UIText
