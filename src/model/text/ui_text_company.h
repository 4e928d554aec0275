#pragma once

// Texts of the company pages and the new-company form, the quick-start page, the work window's
// top bar, the review page and the prompter's briefing notice.

#include <QString>

namespace orvane::UIText {

// New-company form and companies page.
QString companyNameRequired();
QString jobRequirementsOptional();
QString briefingNotesOptional();
QString notesOptional();
QString enterCompanyNameFirst();
// Why a typed company name cannot name its bank file.
QString companyNameLeadingDot();
QString companyNameForbiddenCharacter();
QString companyBankFileNotCreated(const QString& detail);
// A name longer than a file name holds: it is stored as its first `characters` characters.
QString companyNameWillBeShortened(qsizetype characters);
// A name holding "/" or ":": its file name holds the full-width forms instead.
QString companyNameSlashesWillBeWidened();
QString noCompaniesYet();
QString noCompaniesHint();
QString prepareWithCompany();
QString questionsAndNotes();
QString generateMinutesFirst();
QString noBriefingsYet();
QString briefingCountLine(qint64 count, const QString& lastActivity);

// Quick-start page, prompter and top bar.
QString readyWhenYouAre();
QString pickCompanyAndProfile();
QString generalNoCompany();
QString briefingNeedsCompanyName();
// Starting wins over paused, paused over briefing.
QString sessionStatusTitle(bool isBriefing, bool isPaused, bool isStarting);
// `place` is the already localised name of the answer display.
QString answersShowIn(const QString& place);

// Review page.
QString noSavedReviews();
QString allTranscripts();
QString showInFinder();

}  // namespace orvane::UIText
