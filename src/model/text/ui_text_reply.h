#pragma once

// Texts of the live reply assistant: its mode labels and the data-folder problem.

#include <QString>

namespace orvane::UIText {

// The mode labels; Chinese only.
QString replyModeLabel();
QString interviewModeLabel();
QString meetingModeLabel();

// An AI call of the assistant that has no model behind it yet.
QString assistCallUnavailable();

// The data folder (or the Documents folder) could not be listed.
QString dataFolderUnreadable();

// A cloud answer was asked for before any caption had text.
QString noCaptionTextYet();

// Meeting records, the project archive and the debrief report.
QString meetingRecordSaveFailed(const QString& description);
QString projectArchiveUpdateFailed(const QString& description);
QString debriefReportSaveFailed(const QString& description);
QString debriefHasNoLines();

}  // namespace orvane::UIText
