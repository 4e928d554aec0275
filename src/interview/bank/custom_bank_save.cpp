/*
 * Saves a checked bank document as the company's Markdown file, replacing the old file or merging
 * into it. save() first turns down check errors, bad names and an old file it cannot merge, then
 * renders the document and parses that text back, so the entry count it reports is what the bank
 * reader will find. Folders, the backup and the new file come after every such refusal, in that
 * order, so a refused save leaves the disk as it was. Errors travel back as a Failure, which
 * becomes a sentence for the user in localizedDescription().
 */
#include <QHash>
#include <QSet>

#include "foundation/scheduler.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/custom_bank_import.h"
#include "interview/bank/interview_text.h"
#include "model/company_bank_file.h"
#include "model/safe_file_name.h"
#include "model/text/ui_text.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace {

using Failure = CustomBankImport::Failure;
using Kind = CustomBankImport::Failure::Kind;
using interview_text::trimmedFully;

std::unexpected<Failure> failure(Kind kind) {
  Failure made;
  made.kind = kind;
  return std::unexpected(std::move(made));
}

// Sets no kind, because a new Failure already starts as Kind::fileSystem.
std::unexpected<Failure> fileFailure(files::FileError error) {
  Failure made;
  made.fileError = std::move(error);
  return std::unexpected(std::move(made));
}

// Counts with the bank's own reader rather than by document.entries, so reverse questions and
// headings count whenever the reader makes entries of them.
qsizetype entryCount(const QString& text, const QString& company) {
  return interview_bank::parseMarkdown(text, company).entries.size();
}

// What is on disk at the target: nothing, its bytes, and its text when they are UTF-8.
struct Existing {
  // Kept exactly as read, so that a backup can hold text of any encoding unchanged.
  QByteArray bytes;
  std::optional<QString> text;
};

// Three outcomes: an error when the file is there but reading fails, an empty optional when there
// is no file, and otherwise its contents. Callers must test the outer expected before the inner
// optional.
std::expected<std::optional<Existing>, files::FileError> readExisting(const QString& path) {
  std::expected<QByteArray, files::FileError> bytes = files::readAll(path);
  if (!bytes) {
    if (bytes.error().kind == files::FileError::Kind::missing) return std::nullopt;
    return std::unexpected(bytes.error());
  }
  Existing existing{*bytes, std::nullopt};
  if (files::isValidUtf8(*bytes)) {
    QString text = QString::fromUtf8(*bytes);
    // A leading byte order mark would otherwise sit before the first "#" and upset both parsing
    // and the comparison with the new text.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    existing.text = std::move(text);
  }
  return existing;
}

}  // namespace

// The sentence is built at the time of the call, so it follows the current interface language;
// only `message` was worded earlier, by the check.
QString CustomBankImport::Failure::localizedDescription() const {
  switch (kind) {
    case Kind::notImportable:
      return message;
    case Kind::mergeWouldDropContent:
      return UIText::bankMergeWouldDropContent(kept, original);
    case Kind::invalidCompanyName:
      return UIText::bankInvalidCompanyName();
    case Kind::unreadable:
      return UIText::bankSavedFileUnreadable();
    case Kind::existingUnreadable:
      return UIText::bankExistingFileUnreadableNoMerge();
    case Kind::fileSystem:
      return UIText::fileErrorText(fileError);
  }
  return message;
}

CustomBankDocument CustomBankImport::merged(const CustomBankDocument& existing,
                                            const CustomBankDocument& incoming) {
  CustomBankDocument result;
  result.company = incoming.company;

  result.entries = existing.entries;
  QHash<QString, qsizetype> positions;
  for (qsizetype i = 0; i < result.entries.size(); ++i) {
    // When two old entries share a key, the later position overwrites the earlier one here, so an
    // incoming match replaces the last of them.
    positions.insert(questionKey(result.entries[i].question), i);
  }
  for (const CustomBankDocument::Entry& entry : incoming.entries) {
    const QString key = questionKey(entry.question);
    if (const auto at = positions.constFind(key); at != positions.cend()) {
      // The whole entry is exchanged, wording and answer included, while the old place in the
      // order stays.
      result.entries[*at] = entry;
    } else {
      // The size before the append is the index the entry is about to get. Recording it lets a
      // later incoming entry with the same key replace this one instead of being added twice.
      positions.insert(key, result.entries.size());
      result.entries.append(entry);
    }
  }

  QSet<QString> oldNotes;
  for (const QString& note : existing.notes) oldNotes.insert(trimmedFully(note));
  QStringList newNotes;
  for (const QString& note : incoming.notes) {
    const QString key = trimmedFully(note);
    // Blank lines have an empty key and are dropped; the others are compared without surrounding
    // space but added as written.
    if (!key.isEmpty() && !oldNotes.contains(key)) newNotes.append(note);
  }
  result.notes = existing.notes;
  // The empty string puts one blank line between the old notes and the added ones.
  if (!newNotes.isEmpty()) result.notes << QString() << newNotes;

  QSet<QString> oldQuestions;
  for (const QString& question : existing.reverseQuestions) {
    oldQuestions.insert(questionKey(question));
  }
  result.reverseQuestions = existing.reverseQuestions;
  for (const QString& question : incoming.reverseQuestions) {
    if (!oldQuestions.contains(questionKey(question))) result.reverseQuestions.append(question);
  }
  return result;
}

std::expected<CustomBankImport::Saved, CustomBankImport::Failure> CustomBankImport::save(
    const CustomBankCheck& check, SaveMode mode, const QString& root, const Scheduler& clock) {
  if (const QList<CustomBankIssue> errors = check.errors(); !errors.isEmpty()) {
    auto refused = failure(Kind::notImportable);
    refused.error().message = errors.first().message;
    return refused;
  }
  const QString company = trimmedFully(check.document.company);
  // The check is plain data that a caller may have altered since it was made, so the name is
  // tested again before it becomes part of a path.
  if (!isValidCompanyName(company)) return failure(Kind::invalidCompanyName);
  const std::optional<QString> target = CompanyBankFile::fileFor(root, company);
  if (!target) return failure(Kind::invalidCompanyName);

  // A file that exists but cannot be read is never replaced unseen, nor merged as if empty.
  const auto existing = readExisting(*target);
  if (!existing) return fileFailure(existing.error());
  // True when a file is there but its bytes are not UTF-8. Merging stops here, which makes it
  // sound to dereference the text further down; overwriting goes on and backs up the bytes.
  const bool unreadableText = *existing && !(*existing)->text;
  if (unreadableText && mode == SaveMode::merge) return failure(Kind::existingUnreadable);

  CustomBankDocument document = check.document;
  document.company = company;
  if (mode == SaveMode::merge && *existing) {
    const QString& oldText = *(*existing)->text;
    // The old file passes through the same normalising check as pasted text, which may not
    // recognise every entry the reader sees in a file written by hand.
    const CustomBankDocument old = CustomBankImport::check(oldText, company).document;
    // Both counts come from the same reader, once on the normalised old document and once on the
    // raw text. With 10 entries in the file and 8 after normalising, 8 < 10 refuses the merge.
    const qsizetype kept = entryCount(old.markdown(), company);
    const qsizetype original = entryCount(oldText, company);
    if (kept < original) {
      auto refused = failure(Kind::mergeWouldDropContent);
      refused.error().kept = kept;
      refused.error().original = original;
      return refused;
    }
    document = merged(old, document);
  }

  const QString text = document.markdown();
  const qsizetype count = entryCount(text, company);
  if (count == 0) return failure(Kind::unreadable);

  const QString folder = root + u'/' + QString::fromUtf8(CompanyBankFile::kFolderName);
  if (auto made = files::makeDirectories(folder); !made) return fileFailure(made.error());
  // An empty optional differs from any string, so a file that is not UTF-8 is backed up too. Equal
  // text needs no backup.
  if (*existing && (*existing)->text != text) {
    auto backup = backupBeforeOverwrite((*existing)->bytes, company, root, clock);
    if (!backup) return std::unexpected(backup.error());
  }
  // Comes after the backup has succeeded; if this write fails, the backup stays in its folder.
  if (auto written = files::writeAtomic(*target, text.toUtf8()); !written) {
    return fileFailure(written.error());
  }
  return Saved{*target, count};
}

std::expected<QString, CustomBankImport::Failure> CustomBankImport::backupBeforeOverwrite(
    const QByteArray& oldBytes, const QString& company, const QString& root,
    const Scheduler& clock) {
  // This method is public and can be called without save(), so it tests the name itself: a "/" in
  // it would lead out of the backup folder.
  if (!isValidCompanyName(company)) return failure(Kind::invalidCompanyName);
  const std::optional<QString> name = companyFileComponent(trimmedFully(company));
  if (!name) return failure(Kind::invalidCompanyName);

  const QString folder =
      root + u'/' + QString::fromUtf8(CompanyBankFile::kFolderName) + QString::fromUtf8("/备份");
  if (auto made = files::makeDirectories(folder); !made) return fileFailure(made.error());
  // Bounded so that a folder that refuses every name cannot hold the save forever.
  for (int k = 1; k <= 1000; ++k) {
    // Read anew in each round, so the stamp moves on if the second changes while names are being
    // tried.
    const QString stamp =
        clock.wallNow().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    const QString suffix = k == 1 ? QString() : QStringLiteral(" %1").arg(k);
    const QString path = folder + u'/' + *name + u' ' + stamp + suffix + QStringLiteral(".md");
    // Creating and testing for existence are one step, so a file that appears in between is not
    // overwritten; a taken name leads to the next suffix, and any other error ends the search.
    auto created = files::createExclusive(path, oldBytes);
    if (created) return path;
    if (created.error().kind != files::FileError::Kind::alreadyExists) {
      return fileFailure(created.error());
    }
  }
  return fileFailure(files::FileError{.kind = files::FileError::Kind::alreadyExists,
                                      .sysErrno = EEXIST,
                                      .path = folder,
                                      .detail = {}});
}

std::expected<QString, CustomBankImport::Failure> CustomBankImport::backupBeforeOverwrite(
    const QString& oldText, const QString& company, const QString& root, const Scheduler& clock) {
  return backupBeforeOverwrite(oldText.toUtf8(), company, root, clock);
}

}  // namespace orvane
