/*
 * Cuts caption text for a translator in layers: a line becomes segments, a text becomes paragraphs
 * of segments, and the segments are packed back into chunks. Cutting measures UTF-16 units while
 * packing measures Unicode scalars, so the limits are not interchangeable.
 */
#include "translation/translation_segments.h"

#include "core/text_metrics.h"
#include "core/transcript_text_processor.h"
#include "foundation/text.h"
#include "translation/protected_terms.h"

namespace orvane {
namespace {

constexpr qsizetype kWholeLineUnits = 240;
constexpr qsizetype kSentenceCutUnits = 80;
constexpr qsizetype kSpaceCutUnits = 240;
constexpr qsizetype kChunkScalars = 600;

bool isSentenceEnd(QStringView c) {
  // A mark with a combining character attached is a longer cluster and does not count.
  return c.size() == 1 && QStringView(u".!?。！？").contains(c[0]);
}

bool isWhitespaceCharacter(QStringView c) {
  // The first code point decides for the whole cluster; a surrogate pair is joined before the
  // test.
  if (c.isEmpty()) return false;
  const char32_t first = c.size() > 1 && c[0].isHighSurrogate() && c[1].isLowSurrogate()
                             ? QChar::surrogateToUcs4(c[0], c[1])
                             : c[0].unicode();
  return text::isWhitespace(first);
}

}  // namespace

QStringList splitLineForTranslation(const QString& line, const QStringList& protectedTerms) {
  const QString trimmed = text_metrics::trimmedView(line).toString();
  if (trimmed.isEmpty()) return {};
  if (trimmed.size() <= kWholeLineUnits) return {trimmed};

  const QList<CharacterRange> protectedRanges = protectedTerms.isEmpty()
                                                    ? QList<CharacterRange>()
                                                    : protectedTermRanges(trimmed, protectedTerms);
  const auto insideTerm = [&](qsizetype position) {
    for (const CharacterRange& range : protectedRanges) {
      // Both comparisons are strict, so a cut exactly at a term's start or end is allowed. The
      // position counts grapheme clusters, not UTF-16 units.
      if (range.start < position && position < range.end) return true;
    }
    return false;
  };

  QStringList segments;
  const auto bounds = text::graphemeBoundaries(trimmed);
  qsizetype bufferStart = 0;
  const auto take = [&](qsizetype end) {
    const QStringView piece =
        text_metrics::trimmedView(QStringView(trimmed).sliced(bufferStart, end - bufferStart));
    // A stretch of white space alone is dropped, yet the start still moves past it.
    if (!piece.isEmpty()) segments.append(piece.toString());
    bufferStart = end;
  };
  for (qsizetype i = 0; i + 1 < qsizetype(bounds.size()); ++i) {
    const QStringView character = QStringView(trimmed).sliced(bounds[i], bounds[i + 1] - bounds[i]);
    const qsizetype buffered = bounds[i + 1] - bufferStart;
    const bool due = (isSentenceEnd(character) && buffered >= kSentenceCutUnits) ||
                     (isWhitespaceCharacter(character) && buffered >= kSpaceCutUnits);
    // A cut refused inside a term is not remembered; the next sentence end or white space outside
    // the term takes it.
    if (due && !insideTerm(i + 1)) take(bounds[i + 1]);
  }
  // Flushes the tail, which is empty when the last cut fell at the end of the line.
  take(trimmed.size());
  return segments;
}

QList<QStringList> translationSegments(const QString& text, const QStringList& protectedTerms) {
  QList<QStringList> paragraphs;
  for (const QString& paragraph : TranscriptTextProcessor::paragraphParts(text)) {
    QStringList segments;
    for (const QString& line : paragraph.split(u'\n', Qt::SkipEmptyParts)) {
      segments += splitLineForTranslation(line, protectedTerms);
    }
    if (!segments.isEmpty()) paragraphs.append(segments);
  }
  return paragraphs;
}

QStringList chunkTextForTranslation(const QString& text) {
  QStringList chunks;
  QString current;
  qsizetype currentScalars = 0;
  for (const QStringList& paragraph : translationSegments(text, {})) {
    for (const QString& segment : paragraph) {
      const qsizetype scalars = text::scalarCount(segment);
      // Segments are never empty, so an empty buffer means that no chunk is open.
      if (current.isEmpty()) {
        current = segment;
        currentScalars = scalars;
      } else if (currentScalars + scalars + 1 <= kChunkScalars) {
        current += u'\n';
        current += segment;
        currentScalars += scalars + 1;
      } else {
        // Lines of 200, 200 and 200 scalars: the first two make 401, a third would make 602, so it
        // opens a new chunk.
        chunks.append(current);
        current = segment;
        currentScalars = scalars;
      }
    }
  }
  if (!current.isEmpty()) chunks.append(current);
  return chunks;
}

}  // namespace orvane
