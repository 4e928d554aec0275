/*
 * Narrows Han literals down to Simplified Chinese ones and turns those the table lacks into
 * unreviewed rows. The filter judges a text by its kana count and by how each Han character reacts
 * to conversion in both directions. The proposer then converts around the reviewed words and drops
 * whatever comes out unchanged.
 */
#include "simplified_pieces.h"

#include <QSet>

#include "foundation/text.h"

namespace orvane::zh_hant_tool {

bool SimplifiedPieceFilter::isSimplified(const QString& text) const {
  qsizetype han = 0;
  qsizetype kana = 0;
  bool simplifiedShape = false;
  bool traditionalShape = false;
  for (const char32_t c : text::scalars(text)) {
    if (text::isHiragana(c) || text::isKatakana(c)) ++kana;
    if (!text::isHan(c)) continue;
    ++han;
    const QString character = QString::fromUcs4(&c, 1);
    const bool changedToTraditional = s2t_.convert(character) != character;
    const bool changedToSimplified = t2s_.convert(character) != character;
    // Only a character changed in exactly one direction is evidence: 语 changes towards
    // Traditional, 語 towards Simplified. One changed by both or neither says nothing.
    simplifiedShape |= changedToTraditional && !changedToSimplified;
    traditionalShape |= changedToSimplified && !changedToTraditional;
  }
  if (han == 0 || 2 * kana >= han) return false;
  return simplifiedShape || !traditionalShape;
}

std::vector<SourceLiteral> SimplifiedPieceFilter::pieces(
    const std::vector<SourceLiteral>& literals) const {
  std::vector<SourceLiteral> result;
  QSet<QString> seen;
  for (const SourceLiteral& literal : literals) {
    if (seen.contains(literal.text)) continue;
    // Recorded before the verdict, so a rejected text is not converted again when it recurs.
    seen.insert(literal.text);
    if (isSimplified(literal.text)) result.push_back(literal);
  }
  return result;
}

QString convertKeepingReviewedWords(const QString& text, const ZhHantReviewedWords& words,
                                    const OpenccConverter& s2twp) {
  QString out;
  for (const ZhHantReviewedWords::Piece& piece : words.split(text)) {
    out += piece.reviewed ? *piece.reviewed : s2twp.convert(piece.simplified);
  }
  return out;
}

std::vector<ZhHantRow> proposedRows(const std::vector<SourceLiteral>& pieces,
                                    const ZhHantTable& table, const OpenccConverter& s2twp) {
  QSet<QString> keys;
  for (const ZhHantRow& row : table.rows) keys.insert(text::nfc(row.simplified));
  const ZhHantReviewedWords words(table.rows);
  std::vector<ZhHantRow> rows;
  for (const SourceLiteral& piece : pieces) {
    // Keys are compared in NFC, so canonically equivalent spellings count as one, while the row
    // keeps the text as written.
    const QString key = text::nfc(piece.text);
    if (keys.contains(key)) continue;
    const QString traditional = convertKeepingReviewedWords(piece.text, words, s2twp);
    if (traditional == piece.text) continue;  // nothing to convert: no row
    // Stops a later equivalent piece of the same run from adding a second row.
    keys.insert(key);
    rows.push_back({piece.text, traditional, false});
  }
  return rows;
}

}  // namespace orvane::zh_hant_tool
