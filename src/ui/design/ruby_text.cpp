/*
 * Parses text with bracketed readings into groups of base and reading. The parser walks the
 * characters once and keeps each as a plain segment; at an opening bracket it checks that a
 * reading follows, looks back to find how many segments the reading covers, and merges those into
 * one. A separator closes the group. Characters are graphemes and a plain segment holds exactly
 * one, so a count of trailing plain segments is also a count of characters. A bracket that does
 * not qualify stays in the text.
 */
#include "ui/design/ruby_text.h"

#include <QChar>
#include <algorithm>

#include "foundation/text.h"

namespace orvane {
namespace {

constexpr int kMaxReadingLength = 16;
constexpr int kMaxOkurigana = 4;
constexpr int kMaxOkuriganaPasses = 3;

const QString kSeparator = QStringLiteral("／");
const QString kPlaceholder = QStringLiteral("〇");

template <typename Predicate>
bool allScalars(const QString& character, Predicate pred) {
  // Without this check an empty string would pass every test, as the loop has nothing to refuse.
  if (character.isEmpty()) return false;
  for (char32_t c : text::scalars(character)) {
    if (!pred(c)) return false;
  }
  return true;
}

bool isKanjiScalar(char32_t c) {
  // Besides the ideograph blocks, 々, 〆 and ヶ count, since they occur inside kanji words such as
  // 一ヶ月. ヶ also lies in the katakana range, so it passes both tests.
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0xF900 && c <= 0xFAFF) || c == 0x3005 || c == 0x3006 || c == 0x30F6;
}

bool isPlain(const RubyText::Segment& segment) { return !segment.ruby.has_value(); }

bool isBlank(const RubyText::Segment& segment) {
  if (!isPlain(segment)) return false;
  // An empty base counts as blank too, while a segment with a reading was ruled out above.
  for (char32_t c : text::scalars(segment.base)) {
    if (!RubyText::isHorizontalSpace(c)) return false;
  }
  return true;
}

// Greedy match from the reading's start.
bool isSubsequence(const QStringList& needle, const QStringList& haystack) {
  qsizetype at = 0;
  for (const QString& c : needle) {
    while (at < haystack.size() && haystack[at] != c) ++at;
    if (at == haystack.size()) return false;
    ++at;
  }
  return true;
}

}  // namespace

QString RubyText::Group::plainText() const {
  QString out;
  for (const Segment& segment : segments) out += segment.base;
  return out;
}

QStringList RubyText::characters(const QString& text) {
  const QList<qsizetype> bounds = text::graphemeBoundaries(text);
  QStringList out;
  out.reserve(bounds.size() - 1);
  // Boundaries enclose the characters, so n characters have n + 1 of them and the loop stops one
  // early.
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    out.append(text.mid(bounds[i], bounds[i + 1] - bounds[i]));
  }
  return out;
}

bool RubyText::isHiragana(const QString& character) {
  return allScalars(character, [](char32_t c) { return c >= 0x3041 && c <= 0x309F; });
}

bool RubyText::isKatakana(const QString& character) {
  return allScalars(character, [](char32_t c) { return c >= 0x30A0 && c <= 0x30FF; });
}

bool RubyText::isKana(const QString& character) {
  return isHiragana(character) || isKatakana(character) || character == QStringLiteral("ー");
}

bool RubyText::isKanji(const QString& character) {
  // One ideograph among the scalars is enough, so a kanji followed by a variation selector still
  // counts.
  return text::containsWhere(character, isKanjiScalar);
}

bool RubyText::isOpeningBracket(const QString& character) {
  return character == QStringLiteral("(") || character == QStringLiteral("（");
}

bool RubyText::isClosingBracket(const QString& character) {
  return character == QStringLiteral(")") || character == QStringLiteral("）");
}

bool RubyText::isHorizontalSpace(char32_t scalar) {
  return scalar == U'\t' ||
         (scalar <= 0x10FFFF && QChar::category(scalar) == QChar::Separator_Space);
}

// Looks at the last opening bracket only and cuts from there if nothing but kana follows: 漢字(かん
// becomes 漢字. A bracket at the very end is cut as well, while 漢字(かんじ) is returned unchanged.
QString RubyText::removeUnfinishedReading(const QString& text) {
  const QStringList chars = characters(text);
  qsizetype open = -1;
  for (qsizetype i = chars.size() - 1; i >= 0; --i) {
    if (isOpeningBracket(chars[i])) {
      open = i;
      break;
    }
  }
  if (open < 0) return text;
  for (qsizetype i = open + 1; i < chars.size(); ++i) {
    if (!isKana(chars[i])) return text;  // also covers a closing bracket
  }
  return chars.first(open).join(QString());
}

// Returns the index of the closing bracket, or nothing unless 1 to 16 kana stand between the
// brackets. The opening and closing bracket may differ in width.
std::optional<qsizetype> RubyText::readingEnd(const QStringList& characters, qsizetype open) {
  if (open < 0 || open >= characters.size()) return std::nullopt;
  qsizetype k = open + 1;
  while (k < characters.size() && isKana(characters[k])) ++k;
  const qsizetype scanned = k - open - 1;
  if (scanned < 1 || scanned > kMaxReadingLength) return std::nullopt;
  if (k >= characters.size() || !isClosingBracket(characters[k])) return std::nullopt;
  return k;
}

// Returns how many trailing segments the reading belongs to. For を取り扱う(とりあつかう) the first pass
// matches う and takes 扱う, the second finds り in the reading and takes 取り扱う, and the third meets を
// with no kanji before it and returns 4.
std::optional<qsizetype> RubyText::baseLength(const QList<Segment>& segments,
                                              const QStringList& reading) {
  QStringList tail;
  // Stops at the last segment that already has a reading, so a new reading cannot take over a
  // finished base.
  for (qsizetype i = segments.size() - 1; i >= 0 && isPlain(segments[i]); --i) {
    tail.prepend(segments[i].base);
  }
  if (tail.isEmpty()) return std::nullopt;

  const auto kanjiRunStart = [&tail](qsizetype end) {
    qsizetype k = end;
    while (k > 0 && isKanji(tail[k - 1])) --k;
    return k;
  };

  // A base ending in kanji is the whole run of kanji, with no comparison against the reading.
  if (isKanji(tail.last())) return tail.size() - kanjiRunStart(tail.size());
  if (!isHiragana(tail.last())) return std::nullopt;

  qsizetype end = tail.size();
  std::optional<qsizetype> result;
  for (int pass = 0; pass < kMaxOkuriganaPasses; ++pass) {
    qsizetype cut = end;
    while (cut > 0 && end - cut < kMaxOkurigana && isHiragana(tail[cut - 1])) --cut;
    const qsizetype k = kanjiRunStart(cut);
    // No kanji stands before these hiragana. On the first pass that means no base at all; later it
    // keeps what was found so far.
    if (k == cut) return result;
    const QStringList suffix = tail.mid(cut, end - cut);
    if (pass == 0) {
      // The last kana of the base must also end the reading: 食べる(たべる) matches on べる. Kana between
      // kanji are held to the looser test below, since their place depends on how the kanji around
      // them read.
      if (suffix.size() > reading.size() || reading.mid(reading.size() - suffix.size()) != suffix) {
        return std::nullopt;
      }
    } else if (!isSubsequence(suffix, reading)) {
      return result;
    }
    result = tail.size() - k;
    if (k == 0) return result;
    end = k;
  }
  return result;
}

// Blanks inside the group stay; only those at its ends go.
QList<RubyText::Segment> RubyText::trimmed(QList<Segment> segments) {
  while (!segments.isEmpty() && isBlank(segments.first())) segments.removeFirst();
  while (!segments.isEmpty() && isBlank(segments.last())) segments.removeLast();
  return segments;
}

QList<RubyText::Group> RubyText::parse(const QString& text, bool streaming) {
  QString source = text;
  // The marks go first, because in **重要**(じゅうよう) they would stand between the base and its
  // bracket.
  source.replace(QStringLiteral("**"), QString());
  if (streaming) source = removeUnfinishedReading(source);
  const QStringList chars = characters(source);

  QList<Group> groups;
  QList<Segment> current;
  const auto closeGroup = [&groups, &current] {
    QList<Segment> kept = trimmed(std::move(current));
    // A group of blanks alone is dropped, so two separators in a row add no empty group.
    if (!kept.isEmpty()) groups.append(Group{std::move(kept)});
    // The list was moved from, so it is set to empty before the next group uses it.
    current = {};
  };

  for (qsizetype i = 0; i < chars.size();) {
    const QString& c = chars[i];
    if (c == kSeparator) {
      closeGroup();
      ++i;
      continue;
    }
    if (isOpeningBracket(c)) {
      if (const std::optional<qsizetype> end = readingEnd(chars, i)) {
        // A reading after the placeholder is skipped together with its brackets, and the
        // placeholder stays plain.
        if (!current.isEmpty() && isPlain(current.last()) && current.last().base == kPlaceholder) {
          i = *end + 1;
          continue;
        }
        const QStringList reading = chars.mid(i + 1, *end - i - 1);
        if (const std::optional<qsizetype> n = baseLength(current, reading)) {
          QString base;
          // The covered characters merge into a single segment, which the view later keeps on one
          // row.
          for (qsizetype s = current.size() - *n; s < current.size(); ++s) base += current[s].base;
          current.remove(current.size() - *n, *n);
          current.append(Segment{base, reading.join(QString())});
          i = *end + 1;
          continue;
        }
      }
    }
    // Reached by ordinary characters and by brackets without a usable reading or base, so (abc) is
    // kept as it stands.
    current.append(Segment{c, std::nullopt});
    ++i;
  }
  closeGroup();
  return groups;
}

bool RubyText::containsRuby(const QString& text) {
  // A separator alone is enough, even if the text holds no reading.
  if (text.contains(kSeparator)) return true;
  const QList<Group> groups = parse(text, false);
  return std::ranges::any_of(groups, [](const Group& group) {
    return std::ranges::any_of(group.segments, [](const Segment& s) { return !isPlain(s); });
  });
}

}  // namespace orvane
