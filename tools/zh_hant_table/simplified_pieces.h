#pragma once

#include <QString>
#include <vector>

#include "han_literals.h"
#include "model/text/zh_hant_table.h"
#include "opencc_converter.h"

namespace orvane::zh_hant_tool {

// Decides which Han literals are Simplified Chinese, erring on the side of taking a literal in:
// a Chinese text left out would stay unconverted, while a Japanese one taken in only costs a
// harmless row. Not Chinese are a literal with kana for at least half its Han characters
// (Japanese: "具体的には") and one whose characters are only of Traditional or Japanese shape — one
// that Simplified→Traditional leaves alone but Traditional→Simplified changes, such as "語" — with
// no character of Simplified shape. So "日本語" and "要確認" are not pieces, while "日语" and a
// Chinese label quoting a Japanese term, "逆質問 / 速查 标签", are.
class SimplifiedPieceFilter {
 public:
  // `s2t` and `t2s` are OpenCC's "s2t.json" and "t2s.json".
  SimplifiedPieceFilter(OpenccConverter s2t, OpenccConverter t2s)
      : s2t_(std::move(s2t)), t2s_(std::move(t2s)) {}

  bool isSimplified(const QString& text) const;

  // The Simplified literals, each text once (its first occurrence), in source order.
  std::vector<SourceLiteral> pieces(const std::vector<SourceLiteral>& literals) const;

 private:
  OpenccConverter s2t_;
  OpenccConverter t2s_;
};

// OpenCC's conversion with the reviewed words of a table kept: the text is cut at the reviewed
// words and only the pieces between them go through `s2twp`.
QString convertKeepingReviewedWords(const QString& text, const ZhHantReviewedWords& words,
                                    const OpenccConverter& s2twp);

// Rows for the pieces that are not keys of `table` yet and that the conversion changes, in piece
// order, converted by `s2twp` with the table's reviewed words kept.
std::vector<ZhHantRow> proposedRows(const std::vector<SourceLiteral>& pieces,
                                    const ZhHantTable& table, const OpenccConverter& s2twp);

}  // namespace orvane::zh_hant_tool
