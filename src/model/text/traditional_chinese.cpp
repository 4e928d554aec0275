#include "model/text/traditional_chinese.h"

#include <algorithm>

#include "foundation/text.h"

namespace orvane {

TraditionalChineseConverter::TraditionalChineseConverter(const std::vector<ZhHantRow>& rows) {
  // Keys are kept in NFC and the input is compared in NFC, so canonically equivalent spellings
  // match.
  wholeText_.reserve(qsizetype(rows.size()));
  for (const ZhHantRow& row : rows) {
    QString key = text::nfc(row.simplified);
    wholeText_.insert(key, row.traditional);
    if (key.isEmpty()) continue;
    const qsizetype characters = text::graphemeCount(key);
    byFirstCharacter_[text::graphemePrefix(key, 1)].push_back(
        {std::move(key), row.traditional, characters});
  }
  for (auto& phrases : byFirstCharacter_) {
    std::stable_sort(phrases.begin(), phrases.end(), [](const Phrase& a, const Phrase& b) {
      return a.keyCharacters > b.keyCharacters;
    });
  }
}

QString TraditionalChineseConverter::convert(const QString& input) const {
  if (input.isEmpty()) return input;
  const QString normalized = text::nfc(input);
  if (const auto hit = wholeText_.constFind(normalized); hit != wholeText_.cend()) return *hit;

  // Match on the NFC form cluster by cluster, but copy unmatched clusters as the input has them.
  const QList<qsizetype> original = text::graphemeBoundaries(input);
  QString work;
  QList<qsizetype> boundaries;
  if (normalized == input) {
    work = input;
    boundaries = original;
  } else {
    boundaries.reserve(original.size());
    boundaries.append(0);
    for (qsizetype i = 0; i + 1 < original.size(); ++i) {
      work += text::nfc(input.mid(original[i], original[i + 1] - original[i]));
      boundaries.append(work.size());
    }
  }

  const qsizetype count = boundaries.size() - 1;
  const QStringView workView(work);
  QString out;
  out.reserve(input.size());
  qsizetype i = 0;
  while (i < count) {
    const qsizetype at = boundaries[i];
    const Phrase* match = nullptr;
    const auto list = byFirstCharacter_.constFind(work.mid(at, boundaries[i + 1] - at));
    if (list != byFirstCharacter_.cend()) {
      for (const Phrase& phrase : *list) {
        // The key must end on a character boundary of the text, not inside a cluster.
        const qsizetype end = i + phrase.keyCharacters;
        if (end <= count && boundaries[end] - at == phrase.key.size() &&
            workView.sliced(at, phrase.key.size()) == phrase.key) {
          match = &phrase;
          break;
        }
      }
    }
    if (match) {
      out += match->value;
      i += match->keyCharacters;
    } else {
      out += QStringView(input).sliced(original[i], original[i + 1] - original[i]);
      ++i;
    }
  }
  return out;
}

QString convertToTraditionalChinese(const QString& text) {
  static const TraditionalChineseConverter converter(builtInZhHantTable().rows);
  return converter.convert(text);
}

}  // namespace orvane
