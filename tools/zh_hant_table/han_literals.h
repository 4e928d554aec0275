#pragma once

#include <QByteArray>
#include <QString>
#include <expected>
#include <vector>

namespace orvane::zh_hant_tool {

// A string literal of the source code, adjacent literals joined as the compiler joins them.
struct SourceLiteral {
  QString text;
  QString file;
  int line = 0;  // 1-based line of its first part

  bool operator==(const SourceLiteral&) const = default;
};

// Every string literal of one C++ source that holds a Han character, in source order.
// Comments and character literals are skipped; escapes, raw strings and encoding prefixes are
// understood. Literals in the `.en = …`, `.ko = …` and `.ja = …` members of an interface text's
// variants are not Chinese and are left out.
std::vector<SourceLiteral> hanLiterals(const QByteArray& source, const QString& file);

// hanLiterals of every .cpp/.h file under `root` (tests excluded: their Chinese is sample input),
// files in path order, paths relative to `root`.
std::expected<std::vector<SourceLiteral>, QString> hanLiteralsInTree(const QString& root);

}  // namespace orvane::zh_hant_tool
