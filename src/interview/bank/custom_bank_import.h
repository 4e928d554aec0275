#pragma once

#include <QByteArray>
#include <QString>
#include <expected>
#include <optional>

#include "foundation/files.h"
#include "interview/bank/custom_bank_check.h"

namespace orvane {

class Scheduler;

// Checking a bank that the user's own AI wrote, and saving it as a company's bank file
// ("题库/<company>.md" in the bank folder). Stateless; any thread, though callers use the main one.
class CustomBankImport {
 public:
  CustomBankImport() = delete;

  // A recognised question line.
  struct QuestionLine {
    QString text;             // without numbering, bold marks and an inline answer
    bool canonical = false;   // already written "**Q" + n + ". " + question + "**"
    bool isExplicit = false;  // carried a question number; starts a question in any section
    std::optional<QString> inlineAnswer;

    bool operator==(const QuestionLine&) const = default;
  };

  enum class SaveMode { overwrite, merge };

  struct Failure {
    enum class Kind {
      notImportable,          // `message`: the first error of the check
      mergeWouldDropContent,  // `kept` of `original` entries would survive
      invalidCompanyName,
      unreadable,          // the text to write yields no entries
      existingUnreadable,  // merge into a file that exists but is not readable UTF-8 text
      fileSystem,          // `fileError`
    };

    Kind kind = Kind::fileSystem;
    QString message;
    qint64 kept = 0;
    qint64 original = 0;
    files::FileError fileError;

    QString localizedDescription() const;
    bool operator==(const Failure&) const = default;
  };

  struct Saved {
    QString path;
    qint64 entryCount = 0;

    bool operator==(const Saved&) const = default;
  };

  // Normalises a pasted AI answer; `company` is the name the user typed, if any. Never fails:
  // every problem becomes an issue.
  static CustomBankCheck check(const QString& text, const std::optional<QString>& company);

  static std::optional<QuestionLine> questionLine(const QString& line);

  // Equal keys mean the same question: NFKC, lower case, no spaces or punctuation, one polite
  // ending dropped.
  static QString questionKey(const QString& question);

  // A name that can be the company's bank file name unchanged, and its backups' too.
  static bool isValidCompanyName(const QString& name);

  // The company's bank file, replaced or merged, after a backup of the old one. A merge that
  // would lose questions of the existing file is refused.
  static std::expected<Saved, Failure> save(const CustomBankCheck& check, SaveMode mode,
                                            const QString& root, const Scheduler& clock);

  // Keeps the old bytes of a company's bank file as "题库/备份/<company> yyyy-MM-dd HHmmss.md"
  // (local time; " 2", " 3", … when taken), never overwriting a file. Gives the backup's path.
  static std::expected<QString, Failure> backupBeforeOverwrite(const QByteArray& oldBytes,
                                                               const QString& company,
                                                               const QString& root,
                                                               const Scheduler& clock);
  static std::expected<QString, Failure> backupBeforeOverwrite(const QString& oldText,
                                                               const QString& company,
                                                               const QString& root,
                                                               const Scheduler& clock);

  // The merge of a new document into the existing one: entries replaced by question key in
  // place or appended, new notes and reverse questions added.
  static CustomBankDocument merged(const CustomBankDocument& existing,
                                   const CustomBankDocument& incoming);
};

}  // namespace orvane
