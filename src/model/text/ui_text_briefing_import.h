#pragma once

// Texts of the briefing's draft, import and card-merge pages and of the rewrite mode picker.
// Company names, file names and AI texts inside them are never translated; under Traditional
// Chinese they are converted with the text they sit in.

#include <QString>

namespace orvane::UIText {

// The rewrite mode picker.
QString rewriteModeTitle();
QString rewriteEffortQuick();
QString rewriteEffortDeep();

// The draft page.
QString draftPageTitle(const QString& company);
QString draftPageExplanation();
QString draftGenerate();
QString draftRegenerate();
QString draftWorking();
QString draftStatusPending();
QString draftStatusAdopted();
QString draftStatusEdited();
QString draftOriginal();
QString draftNoOriginal();
QString draftSuggestion();
QString draftReason(const QString& reason);
QString draftEvidence(const QString& evidence);
QString draftAdopt();
QString draftEdit();
QString draftKeepOriginal();
QString draftSaveEdit();
QString draftCancelEdit();

// The import page.
QString importPageTitle();
QString importExplanation();
QString importChooseFiles();
QString importChooserMessage();
QString importLanguage();
QString importLanguageJapanese();
QString importLanguageChinese();
QString importLanguageEnglish();
QString importWaiting();
QString importUnsupportedKind();
QString importNothingRecognised();
QString importCancelled();
QString importNothingToImport();
// A text file over the import's limit of `bytes`.
QString importTextTooLarge(qint64 bytes);
// A file chosen as a transcript that holds no UTF-8 text.
QString importNotText();
QString importTextUnreadable(const QString& detail);
QString importSummary(qint64 files, qint64 characters);
QString importCompanyPlaceholder();
QString importCandidates();
QString importPositionPlaceholder();
QString importDateTime();
QString importClose();
QString importCancelRun();
QString importSave();
QString importStart();
QString importSaved();

// The card merge page: the headings of the other four fields, and its buttons and badge.
QString cardFieldPhilosophy();
QString cardFieldIdealPerson();
QString cardFieldRecent();
QString cardFieldNumbers();
QString cardMergeCancel();
QString cardMergeSave();
QString cardMergeNew();

}  // namespace orvane::UIText
