#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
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

// The reviewed rows' keys as words of a text: `split` cuts a Simplified text into pieces left to
// right, taking at each position the longest reviewed key that starts there (keys of equal length
// in table order), as the converter matches them. A key equal to `skippedKey` is not taken, so that
// a reviewed row can be cut into the other reviewed words it holds.
class ZhHantReviewedWords {
 public:
  explicit ZhHantReviewedWords(const std::vector<ZhHantRow>& rows);

  struct Piece {
    QString simplified;
    std::optional<QString> reviewed;  // the row's Traditional form when the piece is a key
  };
  std::vector<Piece> split(const QString& simplified, QStringView skippedKey = {}) const;

 private:
  struct Word {
    QString simplified;
    QString traditional;
  };
  QHash<QChar, std::vector<Word>> byFirstUnit_;  // longest key first
};

// File format, one row per line, UTF-8:
//   simplified<TAB>traditional[<TAB>reviewed]
// "\t", "\n" and "\\" stand for a tab, a line break and a backslash; nothing is trimmed, so a
// piece keeps its leading or trailing spaces. Empty lines are skipped. There are no comment lines:
// a key may well begin with "#".
// A row that is not reviewed must give every reviewed word it holds in its reviewed form: a
// whole-text row is looked up before any word, so one that spelled a word otherwise would undo it.
// Such a row is kept, with an error; a reviewed row may use a word in another sense (the
// OpenCC check in tools/zh_hant_table refuses one that gives the converter's form of it).
ZhHantTable parseZhHantTable(QByteArrayView tsv);

// One row in the file format above, without the line break.
QByteArray formatZhHantRow(const ZhHantRow& row);

// The table compiled into the library, parsed once.
const ZhHantTable& builtInZhHantTable();

}  // namespace orvane
