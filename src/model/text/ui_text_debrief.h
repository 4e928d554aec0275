#pragma once

// Texts of the interview debrief: appending its drafts to a company's bank file and the report's
// provider note.

#include <QString>

namespace orvane::UIText {

// Appending debrief drafts to a company bank.
QString bankBackupFailed(const QString& detail);
QString chooseCompanyBeforeAppending();
QString companyNameHasPathCharacters();
QString selectAtLeastOneDraft();
QString bankFileNotUtf8();
QString backupFileNotWritten();

// The provider label of a debrief written through the user's own key; Chinese only.
QString ownKeyProviderLabel();

}  // namespace orvane::UIText
