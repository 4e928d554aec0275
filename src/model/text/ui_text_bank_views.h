#pragma once

// Texts of the bank views: the custom bank import (its model and sheet) and the interview bank
// page.

#include <QString>
#include <optional>

namespace orvane::UIText {

// The custom bank import model's messages.
QString bankFileTooLarge();
QString cannotReadBankFile(const QString& reason);
QString notARegularFile();
QString bankSavedMessage(qint64 count, const QString& company);

// The custom bank sheet.
QString customBankTitle();
QString customBankSubtitle();
QString customBankClose();
QString customBankStepPrompt();
QString customBankStepImport();
QString customBankPrivacyNote();
QString customBankTargetCompany();
QString customBankPromptCompanyPlaceholder();
QString customBankCopyPrompt();
QString customBankCopied();
QString customBankHint();
QString customBankNext();
QString customBankCompanyName();
QString customBankImportCompanyPlaceholder();
QString customBankChooseFile();
QString customBankCheck();
QString customBankEditorPlaceholder();
QString customBankQuestionsLabel(qint64 count);
QString customBankReverseLabel(qint64 count);
QString customBankQuickCardLabel();
QString customBankYes();
QString customBankNo();
QString customBankToConfirmLabel();
QString customBankNoIssues();
QString customBankFixedPrefix(const QString& message);
QString customBankExisting(const QString& company, qint64 count);
QString customBankModeMerge();
QString customBankModeOverwrite();
QString customBankDone();
QString customBankImport();
QString customBankFileConfirm();
QString customBankFileMessage();
QString customBankFileFilter();

// The interview bank page.
QString bankPageCurrentCompany();
QString bankPageSetCompany();
QString bankPageOpenFolder();
QString bankPageCustomBank();
QString bankPageCustomBankHelp();
QString bankPageChooseFolder();
QString bankPageChooseFolderHelp();
QString bankPageChooseFolderPrompt();
QString bankPageCount(qint64 count);
QString bankPageHighlights();
QString bankPageBusiness();
QString bankPageToConfirm();
QString bankPageReverse();
// The company file's own section headings ("招聘要求", "说明会记录", "备注") in the interface
// language; nullopt for any other heading.
std::optional<QString> bankPageSubtitle(const QString& heading);
QString bankPageNoNotes(const QString& company);
QString bankPageEntries();
QString bankPageNoCompanyEntries();
QString bankPageNoGeneralBank(const QString& folder);
QString bankPageNeedsConfirm();

}  // namespace orvane::UIText
