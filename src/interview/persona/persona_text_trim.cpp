/*
 * Trims and splits text by character class, with isLineBreak as the shared rule for what ends a
 * line. The three trims differ only in the predicate they hand to trimWhere.
 */
#include "interview/persona/persona_text_trim.h"

namespace orvane::persona_text {

namespace {

template <class Pred>
QString trimWhere(const QString& text, Pred drop) {
  // Text made only of dropped characters leaves start equal to end, which gives an empty result.
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && drop(text[start])) ++start;
  while (end > start && drop(text[end - 1])) --end;
  return text.mid(start, end - start);
}

}  // namespace

bool isLineBreak(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString trimSpaces(const QString& text) {
  return trimWhere(text, [](QChar c) { return c.isSpace() && !isLineBreak(c); });
}

QString trimSpacesAndTabs(const QString& text) {
  return trimWhere(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

QString trimAll(const QString& text) {
  return trimWhere(text, [](QChar c) { return c.isSpace(); });
}

// "\r\n" counts as two breaks, so "a\r\nb" gives "a", "", "b".
QStringList splitLines(const QString& text) {
  QStringList lines;
  QString line;
  for (QChar c : text) {
    if (isLineBreak(c)) {
      lines.append(line);
      line.clear();
    } else {
      line.append(c);
    }
  }
  // Added even when empty, so the result has at least one line.
  lines.append(line);
  return lines;
}

}  // namespace orvane::persona_text
