#pragma once

// Texts of the companies page, the company detail, the new-company form and the delete-company
// page that the older company texts do not hold.

#include <QString>

namespace orvane::UIText {

// Companies page.
QString newCompanyButton();
QString importAudioButton();
QString importAudioHelp();
QString bankOnlySubtitle();

// Company detail.
QString companyEditBank();
QString companyProfileRow();
QString companyDraftRow();
QString companyBriefingsHeading();
QString deleteCompanyButton();
QString followCurrentProfile();
QString followDefaultProfile(const QString& name);
QString bindProfileAccessibility(const QString& company);
QString draftFromMinutes();
QString draftViewOrUpdate();
QString draftButtonHelp();

// New-company form.
QString newCompanyTitle();
QString createAndOpen();
QString companiesCancel();

// Delete-company page.
QString moveToTrashConfirm();

}  // namespace orvane::UIText
