/*
 * Adds drafted questions to a company's Markdown bank file in two steps. preview() checks the
 * input, finds the target file and builds both the text block and a diff-like view, without
 * writing anything. append() takes that preview and writes: it looks at the disk again, backs up
 * an existing bank first and then replaces the file with the old bytes plus the block. Problems
 * with the input or the backup come back as a SyncError, while failures to create the bank's
 * folder or write the bank itself come back as file errors.
 */
#include "interview/records/interview_bank_sync.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#include "interview/bank/interview_text.h"
#include "model/company_bank_file.h"
#include "model/text/ui_text_debrief.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace {

using SyncError = InterviewBankSyncHelper::SyncError;

// The fixed locale keeps the digits independent of the user's settings, and local time makes the
// day the user's own: 23:30 UTC on 1 May is dated 2 May at UTC+9.
QString dateText(const QDateTime& date, const QString& pattern) {
  return QLocale(QStringLiteral("en_US_POSIX")).toString(date.toLocalTime(), pattern);
}

}  // namespace

QString SyncError::localizedDescription() const {
  // There is no default case, so the compiler can warn when a Kind is added without a text. Only
  // backupFailed makes use of detail_.
  switch (kind_) {
    case Kind::backupFailed:
      return UIText::bankBackupFailed(detail_);
    case Kind::missingCompany:
      return UIText::chooseCompanyBeforeAppending();
    case Kind::invalidCompanyName:
      return UIText::companyNameHasPathCharacters();
    case Kind::noDraftsSelected:
      return UIText::selectAtLeastOneDraft();
    case Kind::bankFileNotUtf8:
      return UIText::bankFileNotUtf8();
  }
  return {};
}

QString InterviewBankSyncHelper::AppendFailure::localizedDescription() const {
  if (const SyncError* error = syncError()) return error->localizedDescription();
  // A failure holds one of the two errors, so without a SyncError the file error is present.
  return fileError()->message();
}

std::expected<QString, SyncError> InterviewBankSyncHelper::bankFileUrl(const QString& company,
                                                                       const QString& bankFolder) {
  // Trimming comes first, so a name of nothing but spaces counts as missing rather than invalid.
  const QString name = interview_text::trimmedFully(company);
  if (name.isEmpty()) return std::unexpected(SyncError::missingCompany());
  // The name becomes part of a file path, and separators or dot names could lead out of the bank
  // folder.
  if (name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') ||
      name.contains(QChar(u'\0'))) {
    return std::unexpected(SyncError::invalidCompanyName());
  }
  const auto file = CompanyBankFile::fileFor(bankFolder, name);
  if (!file) return std::unexpected(SyncError::invalidCompanyName());
  return *file;
}

QString InterviewBankSyncHelper::appendBlock(const QList<MissingBankDraft>& drafts,
                                             const QDateTime& date) {
  QStringList blocks;
  for (const MissingBankDraft& draft : drafts) blocks.append(draft.markdownBlock());
  // The block ends without a newline; append() adds the final one when it writes.
  return QStringLiteral("## 面试复盘补录问题（") + dateText(date, QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral("）\n\n") + blocks.join(QStringLiteral("\n\n"));
}

QString InterviewBankSyncHelper::fileTail(const QString& text, int lineCount) {
  QStringList lines = interview_text::splitLines(text);
  while (!lines.isEmpty() && interview_text::trimmed(lines.last()).isEmpty()) lines.removeLast();
  // Blank lines at the end are gone by now, so the context shows real text. A negative count gives
  // 0 lines and one beyond the text gives all: with 10 lines and a count of 3, mid() starts at
  // index 7.
  const qsizetype kept = std::clamp<qsizetype>(lineCount, 0, lines.size());
  return lines.mid(lines.size() - kept).join(u'\n');
}

QString InterviewBankSyncHelper::backupUrl(const QString& bankFile, const QString& backupFolder,
                                           const QDateTime& date) {
  // Only the last suffix is dropped, so a bank "A.B.md" backed up on 1 May 2026 at 09:30:15
  // becomes "A.B.20260501-093015.bak.md".
  const QString stem = backupFolder + u'/' + QFileInfo(bankFile).completeBaseName() + u'.' +
                       dateText(date, QStringLiteral("yyyyMMdd-HHmmss"));
  QString candidate = stem + QStringLiteral(".bak.md");
  // A second backup within the same second gets "-2", the next "-3", so an earlier backup is not
  // overwritten.
  for (int n = 2; QFileInfo::exists(candidate); ++n) {
    candidate = stem + u'-' + QString::number(n) + QStringLiteral(".bak.md");
  }
  return candidate;
}

std::expected<InterviewBankSyncHelper::BankAppendPreview, SyncError>
InterviewBankSyncHelper::preview(const QList<MissingBankDraft>& drafts, const QString& company,
                                 const QString& bankFolder, const QDateTime& date) {
  if (drafts.isEmpty()) return std::unexpected(SyncError::noDraftsSelected());
  const auto target = bankFileUrl(company, bankFolder);
  if (!target) return std::unexpected(target.error());

  BankAppendPreview preview;
  preview.company = interview_text::trimmedFully(company);
  preview.targetUrl = *target;
  preview.fileExists = QFileInfo(*target).isFile();
  if (preview.fileExists) {
    // A file that cannot be read just shows no context here; append() reads it again and reports
    // the error.
    preview.existingTail = fileTail(files::readText(*target).value_or(QString()), kTailLines);
  }
  preview.appendBlock = appendBlock(drafts, date);
  preview.draftCount = static_cast<int>(drafts.size());
  // One draft that needs confirmation is enough to flag the whole preview.
  preview.hasCautions = std::any_of(drafts.begin(), drafts.end(), [](const MissingBankDraft& d) {
    return d.needsConfirmation();
  });

  QStringList lines;
  lines.append(QStringLiteral("--- ") + *target +
               (preview.fileExists ? QStringLiteral("（已有文件，追加前自动备份）")
                                   : QStringLiteral("（将新建文件）")));
  lines.append(QStringLiteral("+++ ") + *target);
  if (preview.fileExists && !preview.existingTail.isEmpty()) {
    lines.append(QStringLiteral("@@ 文件末尾上下文 @@"));
    for (const QString& line : preview.existingTail.split(u'\n')) {
      lines.append(QStringLiteral("  ") + line);
    }
  }
  lines.append(QStringLiteral("@@ 将追加的内容（+") + QString::number(preview.draftCount) +
               QStringLiteral(" 题） @@"));
  // append() starts a new file with this same heading and blank line; the two places must change
  // together or the preview would show something other than what is written.
  if (!preview.fileExists) {
    lines.append(QStringLiteral("+ # ") + preview.company + QStringLiteral(" 面试题库"));
    lines.append(QStringLiteral("+"));
  }
  for (const QString& line : preview.appendBlock.split(u'\n')) {
    // An empty line becomes a bare "+", without a trailing space.
    lines.append(line.isEmpty() ? QStringLiteral("+") : QStringLiteral("+ ") + line);
  }
  preview.diffPreview = lines.join(u'\n');
  return preview;
}

std::expected<InterviewBankSyncHelper::BankAppendResult, InterviewBankSyncHelper::AppendFailure>
InterviewBankSyncHelper::append(const BankAppendPreview& preview,
                                const std::optional<QString>& backupFolder, const QDateTime& date) {
  // Checked before any folder is created, so an empty preview leaves no trace on disk.
  if (preview.draftCount <= 0 || interview_text::trimmedFully(preview.appendBlock).isEmpty()) {
    return std::unexpected(SyncError::noDraftsSelected());
  }
  const QString target = preview.targetUrl;
  if (auto made = files::makeDirectories(QFileInfo(target).path()); !made) {
    return std::unexpected(made.error());
  }

  QByteArray content;
  std::optional<QString> backup;
  // The disk decides, not preview.fileExists, because the file may have appeared or gone since the
  // preview was made.
  if (QFileInfo(target).isFile()) {
    const auto old = files::readAll(target);
    // Without the old bytes there is nothing to back up, so a read failure is reported as a failed
    // backup and the bank stays untouched.
    if (!old) return std::unexpected(SyncError::backupFailed(UIText::fileErrorText(old.error())));
    // Decoding with replacement would turn the user's text into U+FFFD on rewrite.
    if (!files::isValidUtf8(*old)) return std::unexpected(SyncError::bankFileNotUtf8());

    const QString folder = backupFolder.value_or(QFileInfo(target).path() + u'/' +
                                                 QString::fromLatin1(kBackupFolderName));
    if (auto made = files::makeDirectories(folder); !made) {
      return std::unexpected(SyncError::backupFailed(UIText::fileErrorText(made.error())));
    }
    const QString backupFile = backupUrl(target, folder, date);
    // The backup is a copy of the raw bytes and must be complete before the target is written; any
    // failure up to that point leaves the bank as it was.
    if (auto written = files::writeAtomic(backupFile, *old); !written) {
      return std::unexpected(SyncError::backupFailed(UIText::fileErrorText(written.error())));
    }
    if (!QFileInfo(backupFile).isFile()) {
      return std::unexpected(SyncError::backupFailed(UIText::backupFileNotWritten()));
    }
    backup = backupFile;

    // The old bytes stay exactly as they were; only the block is added after them.
    QByteArray separator;
    // Leaves one blank line before the new heading: text ending in "A" gets two newlines, "A\n"
    // gets one and "A\n\n" none. The double newline has to be tested first, since it also ends
    // with a single one.
    if (old->isEmpty() || old->endsWith("\n\n")) {
      separator = QByteArray();
    } else if (old->endsWith('\n')) {
      separator = "\n";
    } else {
      separator = "\n\n";
    }
    content = *old + separator + (preview.appendBlock + u'\n').toUtf8();
  } else {
    content = (QStringLiteral("# ") + preview.company + QStringLiteral(" 面试题库\n\n") +
               preview.appendBlock + u'\n')
                  .toUtf8();
  }

  // On failure here the backup made above stays on disk, and the caller gets the plain file error.
  if (auto written = files::writeAtomic(target, content); !written) {
    return std::unexpected(written.error());
  }
  // The backup path is empty when the bank was newly created.
  return BankAppendResult{target, backup, preview.draftCount};
}

}  // namespace orvane
