/*
 * Cuts text at its ends without splitting a surrogate pair. Both trims share one walk over the
 * code units and differ only in the test for what to drop. The string forms then give back the
 * original string if its length is unchanged. Cutting to a length counts grapheme clusters
 * instead, so a letter and its combining marks count as one.
 */
#include "briefing/briefing_text.h"

#include <QChar>

#include "foundation/text.h"

namespace orvane::briefing_text {

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Trims whole scalars from both ends while `drop` holds for them.
template <class Predicate>
QStringView trimmedWhere(QStringView text, Predicate drop) {
  const auto* units = reinterpret_cast<const char16_t*>(text.data());
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end) {
    char32_t c = units[begin];
    qsizetype width = 1;
    // An unpaired surrogate fails this check and is tested alone, with width 1.
    if (isHighSurrogate(units[begin]) && begin + 1 < end && isLowSurrogate(units[begin + 1])) {
      c = QChar::surrogateToUcs4(units[begin], units[begin + 1]);
      width = 2;
    }
    if (!drop(c)) break;
    begin += width;
  }
  while (end > begin) {
    char32_t c = units[end - 1];
    qsizetype width = 1;
    // The bound is `begin`, not 0, so a pair never reaches into units the first loop dropped. If
    // that loop dropped everything, this one does not run and the view is empty.
    if (isLowSurrogate(units[end - 1]) && end - 2 >= begin && isHighSurrogate(units[end - 2])) {
      c = QChar::surrogateToUcs4(units[end - 2], units[end - 1]);
      width = 2;
    }
    if (!drop(c)) break;
    end -= width;
  }
  return text.sliced(begin, end - begin);
}

// `text` itself (its data shared) when nothing was trimmed off.
QString keptOf(const QString& text, QStringView kept) {
  // Equal length means equal text, since `kept` is a slice of `text`.
  return kept.size() == text.size() ? text : kept.toString();
}

}  // namespace

QStringView trimmedView(QStringView text) {
  return trimmedWhere(text, [](char32_t c) { return text::isWhitespace(c); });
}

QString trimmed(const QString& text) { return keptOf(text, trimmedView(text)); }

QString trimmedSpaces(const QString& text) {
  return keptOf(text, trimmedWhere(text, [](char32_t c) {
                  // Tab is a control character outside Zs, so it is named separately.
                  return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
                }));
}

bool isBlank(const QString& text) {
  return !text::containsWhere(text, [](char32_t c) { return !text::isWhitespace(c); });
}

QString cutToCharacters(const QString& text, int limit) {
  // Counting stops at the limit: a long text is not walked to its end.
  if (limit <= 0) return {};
  const QString head = text::graphemePrefix(text, limit);
  return head.size() == text.size() ? text : head;
}

}  // namespace orvane::briefing_text
