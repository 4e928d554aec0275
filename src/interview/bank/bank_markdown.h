#pragma once

// The bank file format: Markdown read leniently line by line into entries and notes.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "interview/bank/interview_entry.h"

namespace orvane::interview_bank {

// The source name of the general bank file.
inline const QString kGeneralSource = QString::fromUtf8("通用");

struct ParsedBank {
  QList<InterviewEntry> entries;  // in the order their blocks close; id and ordinal 0
  QHash<QString, QString> notes;  // notes name -> notes text
};

// Reads one bank file's text; `source` is "通用" for the general bank, else the company name.
// Never fails: what it does not recognise is skipped.
ParsedBank parseMarkdown(const QString& text, const QString& source);

// The name of a per-company notes heading: the text before its first "（" or "(", trimmed.
QString companyNotesName(const QString& heading);

// A "### " heading without a leading "1-1 " style numbering.
QString stripNumbering(const QString& heading);

// The question of a bold question line ("**Q1. …**"), none when the line is not one.
std::optional<QString> boldQuestion(const QString& trimmedLine);

// The cleaned cells of a table row.
QStringList tableCells(const QString& trimmedLine);

// An entry from a question block's body lines: its answer, points and cautions.
InterviewEntry makeEntry(const QString& question, const QString& section,
                         const QStringList& bodyLines, const QString& source);

}  // namespace orvane::interview_bank
