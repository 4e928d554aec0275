#pragma once

// Texts of the prompter's control bar and of its transcript.

#include <QString>

namespace orvane::UIText {

QString prompterEndSession();
QString prompterPause();
QString prompterResume();
// The menu that switches between the notch, the separate window and the subtitle bar.
QString prompterDisplayForm();
QString prompterSettings();
// The transcript module's title, its text before anything was heard, and what its readers say
// before a row's translation.
QString prompterTranscriptTitle();
QString prompterTranscriptEmpty();
QString prompterTranslationPrefix();

}  // namespace orvane::UIText
