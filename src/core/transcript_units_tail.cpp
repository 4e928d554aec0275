/*
 * Reads the last units of a transcript by walking its lines backwards, so that a long text is
 * scanned only as far as needed. Units are collected newest first, the oldest loses its separator
 * if nothing stands before it, and the list is then reversed. The check for a minimum count walks
 * forwards instead and stops at the unit that settles it.
 */
#include "core/transcript_units_tail.h"

#include "core/text_metrics.h"

#include <algorithm>

namespace orvane::transcript_detail {
namespace {

bool isBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// Start of the line that ends at `end` (a line break or the end of the text follows it).
qsizetype lineStartBefore(QStringView text, qsizetype end) {
  qsizetype start = end;
  while (start > 0 && !isBreak(text[start - 1])) --start;
  return start;
}

// End of the line before the line starting at `start` (start > 0): "\r\n" is one break.
qsizetype previousLineEnd(QStringView text, qsizetype start) {
  qsizetype breakStart = start - 1;
  // Without this step the "\r" in "a\r\nb" would look like a break of its own, with an empty line
  // before b.
  if (text[breakStart] == u'\n' && breakStart > 0 && text[breakStart - 1] == u'\r') --breakStart;
  return breakStart;
}

}  // namespace

const QString& lineSeparator() {
  static const QString separator = QStringLiteral("\n");
  return separator;
}

const QString& paragraphSeparator() {
  static const QString separator = QStringLiteral("\n\n");
  return separator;
}

QList<TranscriptUnit> lastTranscriptUnits(QStringView text, qsizetype count) {
  QList<TranscriptUnit> units;  // newest first while collecting
  if (count <= 0) return units;
  bool earlierUnitExists = false;
  qsizetype lineEnd = text.size();
  qsizetype lineStart = lineStartBefore(text, lineEnd);
  for (;;) {
    const QStringView content =
        text_metrics::trimmedView(text.sliced(lineStart, lineEnd - lineStart));
    if (!content.isEmpty()) {
      // Tested only at a further non-blank line, so the scan learns whether the oldest unit is the
      // first of the text. For "a\nb" and a count of 1, meeting a lets b keep its "\n".
      if (units.size() == count) {
        earlierUnitExists = true;
        break;
      }
      bool previousLineEmpty = false;
      if (lineStart > 0) {
        const qsizetype end = previousLineEnd(text, lineStart);
        // Empty means no characters at all; a line of spaces does not start a new paragraph.
        previousLineEmpty = lineStartBefore(text, end) == end;
      }
      units.append(
          {previousLineEmpty ? paragraphSeparator() : lineSeparator(), content.toString()});
    }
    if (lineStart == 0) break;
    lineEnd = previousLineEnd(text, lineStart);
    lineStart = lineStartBefore(text, lineEnd);
  }
  if (!units.isEmpty() && !earlierUnitExists) units.last().separatorBefore = QString();
  std::reverse(units.begin(), units.end());
  return units;
}

bool hasAtLeastTranscriptUnits(QStringView text, qsizetype count) {
  if (count <= 0) return true;
  qsizetype found = 0;
  forEachTranscriptUnit(text, [&](Separator, QStringView) { return ++found < count; });
  return found >= count;
}

}  // namespace orvane::transcript_detail
