/*
 * Takes stock of what is stored for one company and moves it to the Trash. inventory() only reads:
 * it matches bank names and briefing records by normalized company key and notes paths and counts.
 * perform() then works from that snapshot in a fixed order, which is bank file, records, draft,
 * missed questions and debrief folder, and ends at the first failure. The missed questions are the
 * exception, as they are read from the store again at removal time. Paths that no longer exist are
 * skipped, so one inventory can be performed twice.
 */
#include "interview/records/company_removal.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include "interview/bank/bank_markdown.h"
#include "interview/bank/custom_bank_import.h"
#include "interview/bank/interview_bank.h"
#include "interview/records/company_removal_briefings.h"
#include "interview/records/interview_debrief.h"
#include "interview/records/missed_question_store.h"
#include "model/company_bank_file.h"
#include "model/company_key.h"

namespace orvane {

namespace {

// inventory() leaves out a debrief folder of this name, since moving it would take reports that do
// not belong to one company alone.
const QString kSharedDebriefFolder = QStringLiteral("未分类");

// The bank file a removal may move: a valid name whose file lies directly in "题库".
std::optional<QString> bankFileFor(const QString& name, const QString& bankFolder) {
  if (!CustomBankImport::isValidCompanyName(name)) return std::nullopt;
  const QString banks =
      QDir::cleanPath(bankFolder + u'/' + QString::fromUtf8(CompanyBankFile::kFolderName));
  const QString candidate = banks + u'/' + name + QStringLiteral(".md");
  // The cleaned path must still have the bank folder as its parent. A name such as "../outside"
  // cleans to a file one level up, so its parent differs and it is refused here even if the name
  // check let it through.
  if (QFileInfo(QDir::cleanPath(candidate)).absolutePath() != QFileInfo(banks).absoluteFilePath()) {
    return std::nullopt;
  }
  // Only the file every reader and writer of this company's bank uses.
  const std::optional<QString> canonical = CompanyBankFile::fileFor(bankFolder, name);
  if (!canonical || QDir::cleanPath(*canonical) != QDir::cleanPath(candidate)) return std::nullopt;
  if (!QFileInfo(candidate).isFile()) return std::nullopt;
  return candidate;
}

}  // namespace

CompanyRemoval::Inventory CompanyRemoval::inventory(const QString& company,
                                                    const CompanyRemovalBriefings& briefings,
                                                    const MissedQuestionStore& missed,
                                                    const QString& bankFolder,
                                                    const QString& debriefRoot) {
  Inventory result;
  result.company = company;
  result.key = normalizedCompanyKey(company);

  // The bank may be spelled differently from the company asked for: "株式会社ミライ" finds the bank "ミライ"
  // because both have the same key. The first match wins; without one the given name is tried as
  // it stands.
  QString bankName = company;
  for (const QString& name : InterviewBank::companyNames(bankFolder)) {
    if (normalizedCompanyKey(name) == result.key) {
      bankName = name;
      break;
    }
  }
  result.bankFile = bankFileFor(bankName, bankFolder);
  if (result.bankFile) {
    // An unreadable bank is parsed as empty text, but its path stays in the inventory and is still
    // moved.
    const QString text = files::readText(*result.bankFile).value_or(QString());
    result.bankQuestionCount = interview_bank::parseMarkdown(text, bankName).entries.size();
  }

  for (const CompanyRemovalBriefings::Record& record : briefings.records()) {
    if (normalizedCompanyKey(record.company) == result.key) result.recordIds.append(record.id);
  }

  if (const std::optional<QString> draft = briefings.draftPath(company)) {
    if (QFileInfo::exists(*draft)) result.draftFile = draft;
  }

  result.missedCount = missed.itemsForCompany(company).size();

  const QString folderName = InterviewDebrief::companyFolderName(company);
  if (folderName != kSharedDebriefFolder) {
    const QString folder = QDir(debriefRoot).filePath(folderName);
    if (QFileInfo(folder).isDir()) {
      result.debriefFolder = folder;
      // The count covers names ending in ".md", while the folder later moves whole, other files
      // included. If listing fails the count stays 0 and the folder is still set.
      const auto entries = files::listDirectory(folder, /*skipHidden=*/false);
      if (entries) {
        for (const files::DirEntry& entry : *entries) {
          if (entry.name.endsWith(QStringLiteral(".md"))) ++result.debriefReportCount;
        }
      }
    }
  }
  return result;
}

std::expected<void, files::FileError> CompanyRemoval::perform(const Inventory& inventory,
                                                              CompanyRemovalBriefings& briefings,
                                                              MissedQuestionStore& missed,
                                                              const Services& services) {
  const MoveToTrash& trash = services.moveToTrash;
  // What a former attempt already moved counts as handled, so a retry finishes the rest.
  const auto present = [](const std::optional<QString>& path) {
    return path && QFileInfo::exists(*path);
  };
  // A failure here returns directly, not through finish, because no record has been handled yet.
  if (present(inventory.bankFile)) {
    if (auto moved = trash(*inventory.bankFile); !moved) return moved;
  }

  // Ids handled so far. Each exit below goes through finish, so the store forgets these records
  // even when a later move fails.
  QSet<QUuid> removedRecords;
  const auto finish =
      [&](std::expected<void, files::FileError> result) -> std::expected<void, files::FileError> {
    if (!removedRecords.isEmpty()) briefings.forgetRecords(removedRecords);
    return result;
  };

  for (const QUuid& id : inventory.recordIds) {
    const QString path = briefings.recordPath(id);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
      if (auto moved = trash(path); !moved) return finish(moved);
    }
    // Reached when the file was moved or was already absent. A record whose move failed is not
    // added, so the store keeps it for a retry.
    removedRecords.insert(id);
  }

  if (present(inventory.draftFile)) {
    if (auto moved = trash(*inventory.draftFile); !moved) return finish(moved);
  }

  // Asked of the store now, not taken from the inventory's count, so a question recorded since the
  // confirmation is exported too before removeCompany drops it.
  const QList<MissedQuestion> items = missed.itemsForCompany(inventory.company);
  if (!items.isEmpty()) {
    const QString base = services.temporaryFolder.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             : services.temporaryFolder;
    // A fresh UUID gives each run its own folder, so the export can carry a plain readable name in
    // the Trash and the recursive cleanup touches no other run's files.
    const QString folder =
        QDir(base).filePath(QString::fromLatin1(kTemporaryFolderPrefix) +
                            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    const QString exportFile =
        QDir(folder).filePath(InterviewDebrief::companyFolderName(inventory.company) +
                              QString::fromUtf8(kMissedExportSuffix));
    std::expected<void, files::FileError> exported = files::makeDirectories(folder);
    if (exported) exported = files::writeAtomic(exportFile, MissedQuestion::encodeList(items));
    if (exported) exported = trash(exportFile);
    // The folder holds nothing worth keeping once the export is in the Trash or failed.
    QDir(folder).removeRecursively();
    if (!exported) return finish(exported);
    // Only after the export has reached the Trash; dropping the questions earlier would lose them
    // if writing or moving failed.
    missed.removeCompany(inventory.company);
  }

  if (present(inventory.debriefFolder)) {
    if (auto moved = trash(*inventory.debriefFolder); !moved) return finish(moved);
  }
  return finish({});
}

std::expected<void, files::FileError> CompanyRemoval::perform(const Inventory& inventory,
                                                              CompanyRemovalBriefings& briefings,
                                                              MissedQuestionStore& missed) {
  return perform(inventory, briefings, missed, Services{});
}

}  // namespace orvane
