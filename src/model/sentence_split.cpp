/*
 * Cuts a text into trimmed sentences, working on grapheme clusters instead of UTF-16 units so that
 * a cut position cannot fall inside a character. A first pass collects the cluster positions where
 * sentences end, the caller's cuts are merged in, and the text is sliced between neighbouring
 * positions. Each slice goes through hasLetterOrDigit(), which drops those made of punctuation
 * alone. Sentence ends and cuts share one index space, in which position n lies just before
 * cluster n and `count` is the end of the text.
 */
#include "model/sentence_split.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "foundation/text.h"

namespace orvane {
namespace {

char32_t firstScalar(QStringView character) {
  if (character.isEmpty()) return 0;
  return character.front().isHighSurrogate() && character.size() > 1
             ? QChar::surrogateToUcs4(character[0], character[1])
             : character.front().unicode();
}

bool isAsciiTerminator(QStringView c) { return c == u"!" || c == u"?" || c == u"."; }

bool isTerminator(QStringView c) {
  return isAsciiTerminator(c) || c == u"。" || c == u"．" || c == u"！" || c == u"？";
}

bool isClosingMark(QStringView c) {
  return c == u"」" || c == u"』" || c == u"）" || c == u")" || c == u"”" || c == u"’" ||
         c == u"\"";
}

bool isWhitespaceCharacter(QStringView c) { return text::isWhitespace(firstScalar(c)); }

}  // namespace

bool hasLetterOrDigit(QStringView text) {
  const auto bounds = text::graphemeBoundaries(text.toString());
  for (qsizetype i = 0; i + 1 < qsizetype(bounds.size()); ++i) {
    // The first scalar stands for the whole cluster: an e followed by a combining accent is judged
    // as e.
    const auto scalar = UChar32(firstScalar(text.mid(bounds[i], bounds[i + 1] - bounds[i])));
    if (u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC) ||
        u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE) {
      return true;
    }
  }
  return false;
}

QList<SplitSentence> splitSentences(const QString& text, const QList<qsizetype>& cuts,
                                    bool isFinal) {
  const auto bounds = text::graphemeBoundaries(text);
  const qsizetype count = qsizetype(bounds.size()) - 1;
  if (count <= 0) return {};
  auto character = [&](qsizetype i) {
    return QStringView(text).mid(bounds[i], bounds[i + 1] - bounds[i]);
  };

  QList<qsizetype> positions;
  for (qsizetype i = 0; i < count;) {
    const QStringView c = character(i);
    // In "3.5" the point is followed by 5, so the scan moves on. The full-width terminators end a
    // sentence whatever follows.
    const bool endsSentence = isTerminator(c) && (!isAsciiTerminator(c) || i + 1 == count ||
                                                  isWhitespaceCharacter(character(i + 1)) ||
                                                  isClosingMark(character(i + 1)));
    if (!endsSentence) {
      ++i;
      continue;
    }
    // For "What?! Really" the ? is cluster 4, and `end` moves from 5 to 6, so "?!" closes one
    // sentence instead of two.
    qsizetype end = i + 1;
    while (end < count && (isTerminator(character(end)) || isClosingMark(character(end)))) ++end;
    positions.append(end);
    i = end;
  }
  for (qsizetype cut : cuts) {
    // A cut at the very end closes the last piece: the segmenter commits the stable end that way.
    if (cut > 0 && cut <= count) positions.append(cut);
  }
  // std::unique() removes adjacent equals only, so the sort has to come first; the slicing below
  // also relies on ascending positions.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

  QList<SplitSentence> sentences;
  auto addPiece = [&](qsizetype from, qsizetype to, bool complete) {
    const QString piece = text.mid(bounds[from], bounds[to] - bounds[from]).trimmed();
    if (hasLetterOrDigit(piece)) sentences.append({piece, complete});
  };
  qsizetype start = 0;
  for (qsizetype cut : positions) {
    addPiece(start, cut, true);
    start = cut;
  }
  // When the last position equals `count` this piece is empty and gets dropped, so no open tail
  // follows a closed one.
  addPiece(start, count, isFinal);
  return sentences;
}

}  // namespace orvane
