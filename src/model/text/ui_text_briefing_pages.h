#pragma once

// Texts of the briefing pages over the work window: the transcript, deep-confirm, rename and
// delete pages and their shared header. Company names and transcripts inside them are never
// translated; under Traditional Chinese they are converted with the text they sit in.

#include <QString>

namespace orvane::UIText {

// The accessible name of a page header's close button.
QString briefingPageClose();
QString briefingPageCancel();

QString transcriptPageTitle(const QString& company);

QString deepConfirmTitle();
QString deepConfirmExplanation();
// Shown only when the record has no company website.
QString deepConfirmMissingWebsite();
QString deepConfirmWhatIsSent();
QString deepConfirmButton();

QString renameRecordTitle();
QString renameRecordExplanation();
QString renameRecordPlaceholder();
QString renameRecordSave();

QString deleteRecordTitle();
// `date` is already formatted (the Chinese form of the first segment's start).
QString deleteRecordWarning(const QString& company, const QString& date);
QString deleteRecordButton();

}  // namespace orvane::UIText
