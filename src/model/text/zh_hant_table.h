#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace orvane {

// One row of the Simplified → Traditional phrase table (zh_hant_table.tsv).
struct ZhHantRow {
  QString simplified;
  QString traditional;
  // Checked by a person rather than taken from the converter the table is generated with:
  // Taiwan vocabulary that the generator misses.
  bool reviewed = false;

  bool operator==(const ZhHantRow&) const = default;
};

struct ZhHantTable {
  std::vector<ZhHantRow> rows;  // in file order
  QStringList errors;           // one per rejected line ("line 12: ...")
};

// File format, one row per line, UTF-8:
//   simplified<TAB>traditional[<TAB>reviewed]
// "\t", "\n" and "\\" stand for a tab, a line break and a backslash; nothing is trimmed, so a
// piece keeps its leading or trailing spaces. Empty lines are skipped. There are no comment lines:
// a key may well begin with "#".
ZhHantTable parseZhHantTable(QByteArrayView tsv);

// One row in the file format above, without the line break.
QByteArray formatZhHantRow(const ZhHantRow& row);

// The table compiled into the library, parsed once.
const ZhHantTable& builtInZhHantTable();

}  // namespace orvane
