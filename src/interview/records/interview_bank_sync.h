#pragma once

// Appending a debrief's drafts to a company's bank file: a preview of exactly what will be
// written, then the append after a byte-for-byte backup of the old file. Synchronous file work
// on the caller's thread.

#include <QDateTime>
#include <QList>
#include <QString>
#include <expected>
#include <optional>
#include <variant>

#include "foundation/files.h"
#include "interview/records/interview_debrief.h"

namespace orvane {

class InterviewBankSyncHelper {
 public:
  static constexpr int kTailLines = 6;
  static constexpr const char* kBackupFolderName = ".backups";

  class SyncError {
   public:
    enum class Kind {
      backupFailed,
      missingCompany,
      invalidCompanyName,
      noDraftsSelected,
      // The old file is not UTF-8: appending would have to rewrite its text.
      bankFileNotUtf8,
    };

    static SyncError backupFailed(QString detail) {
      return SyncError(Kind::backupFailed, std::move(detail));
    }
    static SyncError missingCompany() { return SyncError(Kind::missingCompany); }
    static SyncError invalidCompanyName() { return SyncError(Kind::invalidCompanyName); }
    static SyncError noDraftsSelected() { return SyncError(Kind::noDraftsSelected); }
    static SyncError bankFileNotUtf8() { return SyncError(Kind::bankFileNotUtf8); }

    Kind kind() const { return kind_; }
    const QString& detail() const { return detail_; }
    QString localizedDescription() const;

    bool operator==(const SyncError&) const = default;

   private:
    explicit SyncError(Kind kind, QString detail = {}) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    QString detail_;
  };

  // A failed append: one of ours, or the file system's error passed on unchanged.
  class AppendFailure {
   public:
    AppendFailure(SyncError error) : value_(std::move(error)) {}
    AppendFailure(files::FileError error) : value_(std::move(error)) {}

    const SyncError* syncError() const { return std::get_if<SyncError>(&value_); }
    const files::FileError* fileError() const { return std::get_if<files::FileError>(&value_); }
    QString localizedDescription() const;

    bool operator==(const AppendFailure&) const = default;

   private:
    std::variant<SyncError, files::FileError> value_;
  };

  struct BankAppendPreview {
    QString company;  // trimmed
    QString targetUrl;
    bool fileExists = false;
    QString existingTail;
    QString appendBlock;
    QString diffPreview;
    int draftCount = 0;
    bool hasCautions = false;

    bool operator==(const BankAppendPreview&) const = default;
  };

  struct BankAppendResult {
    QString targetUrl;
    std::optional<QString> backupUrl;
    int appendedCount = 0;

    bool operator==(const BankAppendResult&) const = default;
  };

  // "题库/<company>.md" in the bank folder, the same file every reader and writer uses.
  static std::expected<QString, SyncError> bankFileUrl(const QString& company,
                                                       const QString& bankFolder);
  // "## 面试复盘补录问题（yyyy-MM-dd）" and the drafts' Markdown.
  static QString appendBlock(const QList<MissingBankDraft>& drafts, const QDateTime& date);
  // The last `lineCount` lines that are not blank at the end.
  static QString fileTail(const QString& text, int lineCount);
  // The first free "<bank name>.yyyyMMdd-HHmmss[-n].bak.md" in `backupFolder`.
  static QString backupUrl(const QString& bankFile, const QString& backupFolder,
                           const QDateTime& date);

  static std::expected<BankAppendPreview, SyncError> preview(const QList<MissingBankDraft>& drafts,
                                                             const QString& company,
                                                             const QString& bankFolder,
                                                             const QDateTime& date);
  // Writes exactly the previewed block; an existing file is backed up first and is never
  // touched when that fails. `backupFolder` defaults to ".backups" beside the bank file.
  static std::expected<BankAppendResult, AppendFailure> append(
      const BankAppendPreview& preview, const std::optional<QString>& backupFolder,
      const QDateTime& date);
};

}  // namespace orvane
