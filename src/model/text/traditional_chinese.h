#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "model/text/zh_hant_table.h"

namespace orvane {

// Simplified → Traditional (Taiwan usage) through a phrase table. A text that is a key as a
// whole gets its value; otherwise the text is rewritten left to right, taking at each position
// the longest key that starts there (keys of equal length in table order) and copying a character
// no key matches. Matching never splits a character (grapheme cluster) and treats canonically
// equivalent spellings as equal. Text outside the table's vocabulary passes through unchanged.
class TraditionalChineseConverter {
 public:
  explicit TraditionalChineseConverter(const std::vector<ZhHantRow>& rows);

  QString convert(const QString& text) const;

 private:
  struct Phrase {
    QString key;  // NFC
    QString value;
    qsizetype keyCharacters = 0;
  };
  QHash<QString, QString> wholeText_;                     // NFC key -> value; a later row wins
  QHash<QString, std::vector<Phrase>> byFirstCharacter_;  // longest key first
};

// The converter of the phrase table built into the application; built on first use, then shared
// read-only, so it may be called from any thread.
QString convertToTraditionalChinese(const QString& text);

}  // namespace orvane
