#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <expected>
#include <optional>

#include "foundation/files.h"

namespace orvane {

class Scheduler;

// Adds facts from a briefing's minutes to the quick card ("## 公司速查卡") of the company's bank
// file: plan() proposes the facts that are not on the card yet and flags those whose numbers
// disagree with a card line; apply() writes the ones the user kept, after a backup.
class CompanyCardMerge {
 public:
  CompanyCardMerge() = delete;

  // What the merge reads of the briefing minutes.
  struct Minutes {
    struct ResearchItem {
      QString topic;
      QString fact;
      QString sourceUrl;
      std::optional<QDateTime> fetched;

      bool operator==(const ResearchItem&) const = default;
    };

    QStringList business;
    QStringList culture;
    QStringList idealPersonWanted;
    QStringList workStyle;
    QStringList training;
    std::optional<QList<ResearchItem>> research;

    bool operator==(const Minutes&) const = default;
  };

  enum class Field { business, philosophy, idealPerson, recent, numbers };

  static QString toRaw(Field field);
  static std::optional<Field> fromRaw(const QString& raw);
  // The label written on the card ("事業内容", …).
  static QString cardLabel(Field field);

  struct Fact {
    Field field = Field::business;
    QString text;

    bool operator==(const Fact&) const = default;
  };

  struct Change {
    QUuid id;
    Fact fact;
    std::optional<QString> conflictsWith;  // the card line, as in the file
    bool isIncluded = true;

    bool operator==(const Change&) const = default;
  };

  struct Plan {
    QString company;
    QString targetPath;  // empty when the company has no usable file name
    bool fileExists = false;
    QDateTime sourceDate;
    std::optional<QDateTime> existingDate;
    QList<Change> changes;

    bool operator==(const Plan&) const = default;
  };

  struct Failure {
    enum class Kind {
      unreadableExisting,  // rewriting would keep only `kept` of `original` entries
      invalidCompanyName,
      existingNotText,  // the bank file exists but cannot be read as UTF-8 text
      fileSystem,       // `fileError`
    };

    Kind kind = Kind::fileSystem;
    qint64 kept = 0;
    qint64 original = 0;
    files::FileError fileError;

    QString localizedDescription() const;
    bool operator==(const Failure&) const = default;
  };

  // What a card line says without its list marks and a short leading label ("事業内容：").
  static QString lineValue(const QString& line);

  // The card facts of the minutes, each comparable text once, in field order.
  static QList<Fact> facts(const Minutes& minutes);

  static Plan plan(const Minutes& minutes, const QString& company, const QDateTime& sourceDate,
                   const QString& bankFolder);

  // Writes the included changes into the bank file; gives its path. Nothing is written when the
  // text would not change.
  static std::expected<QString, Failure> apply(const Plan& plan, const QString& bankFolder,
                                               const Scheduler& clock);
};

}  // namespace orvane
