#pragma once

// Texts of the prompter's control bar and of its transcript.

#include <QString>

#include "model/text/app_language.h"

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
// What a speaker chip shows for a stored speaker label: the interface's word for the other side
// or for the user; any other label as it is.
QString prompterSpeakerChip(const QString& label);

}  // namespace orvane::UIText

namespace orvane::UIText {

// Texts of the prompter's answer module.
QString prompterAnswerTitle();
QString prompterNoBankMatchDirections();
QString prompterReplyOptions();
QString prompterNoBankMatch();
QString prompterGenerateDirections();
QString prompterGenerateAnswer();
QString prompterThinking();
QString prompterWaitingForQuestion();
// `modeTitle` is the current assistant mode's name.
QString prompterWrongModeHint(const QString& modeTitle, const QString& interviewModeTitle);
QString prompterPreparedAnswer();
QString prompterPreparedAnswerRewriting();
QString prompterUnconfirmed(const QString& cautions);
QString prompterCautionSeparator();
QString prompterNextQuestion(const QString& question);
QString prompterSwitchToQueued();
QString prompterClickToCopy();
QString prompterCopied();
QString prompterBriefingTitle();
// The briefing note: `company` (trimmed, may be empty) and the number of points noted so far.
QString prompterBriefingNote(const QString& company, int notedPoints);
QString prompterBriefingNote(AppLanguage language, const QString& company, int notedPoints);
// The note while briefing mode waits for its next start: nothing is in progress.
QString prompterBriefingNextNote(const QString& company);
QString prompterBriefingNextNote(AppLanguage language, const QString& company);

}  // namespace orvane::UIText
