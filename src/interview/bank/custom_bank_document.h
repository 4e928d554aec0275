#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// A company bank in its normalised form, written out in the canonical bank file layout.
struct CustomBankDocument {
  struct Entry {
    QString question;
    QStringList answer;  // answer lines, without the leading "> "
    QString points;      // the text after "答题要点：", empty when none
    QStringList extra;   // further lines kept as written (tables, notes)

    bool operator==(const Entry&) const = default;
  };

  QString company;
  QStringList notes;  // the quick card lines as written, blank lines included
  QList<Entry> entries;
  QStringList reverseQuestions;  // without list markers

  bool operator==(const CustomBankDocument&) const = default;

  // The canonical text of the company's bank file (no newline after the last line).
  QString markdown() const;
};

}  // namespace orvane
