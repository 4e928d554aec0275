#pragma once

// The last units of a transcript, read from its end, for the merge functions.

#include "core/text_metrics.h"
#include "core/transcript_unit.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace orvane::transcript_detail {

enum class Separator { none, line, paragraph };

// Calls visit(separator, content) for every unit of the text in order, exactly as
// transcriptUnits makes them (content is the trimmed line), without allocating; stops when
// visit returns false.
template <typename Visit>
void forEachTranscriptUnit(QStringView text, Visit&& visit) {
  bool previousLineEmpty = false;
  bool first = true;
  const char16_t* data = text.utf16();
  const qsizetype size = text.size();
  qsizetype start = 0;
  for (;;) {
    qsizetype end = start;
    while (end < size && data[end] != u'\n' && data[end] != u'\r') ++end;
    qsizetype from = start;
    qsizetype to = end;
    while (from < to && text_metrics::isWhitespaceUnit(data[from])) ++from;
    while (to > from && text_metrics::isWhitespaceUnit(data[to - 1])) --to;
    if (from < to) {
      const Separator separator = first               ? Separator::none
                                  : previousLineEmpty ? Separator::paragraph
                                                      : Separator::line;
      first = false;
      if (!visit(separator, text.sliced(from, to - from))) return;
    }
    const QStringView line = text.sliced(start, end - start);
    previousLineEmpty = line.isEmpty();
    if (end == text.size()) return;
    start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
  }
}

// The last min(count, total) units of transcriptUnits(text), equal to them field for field,
// found by reading backwards only as far as needed.
QList<TranscriptUnit> lastTranscriptUnits(QStringView text, qsizetype count);

// Whether transcriptUnits(text) has at least `count` units; reads forwards only as far as needed.
bool hasAtLeastTranscriptUnits(QStringView text, qsizetype count);

// The shared separator strings, so that units do not each allocate their own.
const QString& lineSeparator();
const QString& paragraphSeparator();

}  // namespace orvane::transcript_detail
