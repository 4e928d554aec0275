/*
 * Finds protected terms in a text, marks them for the engine and checks that a translation kept
 * them. Terms become needles that are searched for in a KeyedText, which counts in whole
 * characters (grapheme clusters); only the marked spans are turned back into UTF-16 offsets. The
 * search in the source ignores case, while the check afterwards demands the source's exact
 * spelling. Both place longer needles first and refuse overlaps, so no stretch of text serves two
 * terms.
 */
#include "translation/protected_terms.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <QSet>
#include <algorithm>
#include <vector>

#include "foundation/text.h"

namespace orvane {
namespace {

bool isNewlineScalar(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Full case folding (so "ß" and "ss" meet), then NFC, as a case-insensitive comparison
// under canonical equivalence sees text.
QString caseFolded(const QString& s) {
  // Folding works on ICU's own buffer and may change the length, as when "ß" becomes "ss"; the
  // result is therefore built from the new length.
  icu::UnicodeString u(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
  u.foldCase(U_FOLD_CASE_DEFAULT);
  return text::nfc(QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length()));
}

// The comparison key of one character; ASCII, most of any caption, without a trip through ICU.
QString characterKey(QStringView character, bool fold) {
  // NFC leaves a single ASCII character unchanged, so only case needs work: "A" is 65, and adding
  // 32 gives 97, "a".
  if (character.size() == 1 && character[0].unicode() < 0x80) {
    const char16_t c = character[0].unicode();
    return QString(QChar(fold && c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c));
  }
  return fold ? caseFolded(character.toString()) : text::nfc(character.toString());
}

// Covers Hangul, kana and Han ranges, among others. Since these do not continue a word, a term may
// stand directly against them: "Acme" is still a whole word in "Acmeは".
bool isExcludedFromWords(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x318F) ||
         (c >= 0x31A0 && c <= 0x31BF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF66 && c <= 0xFF9D) ||
         (c >= 0x20000 && c <= 0x323AF);
}

bool continuesWord(char32_t c) {
  if (isExcludedFromWords(c)) return false;
  switch (u_charType(UChar32(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
      return true;
    default:
      return false;
  }
}

// A text seen character by character through comparison keys: each character's key (NFC, and
// case-folded when asked) laid end to end, so a term can be searched for in the keys and the
// hit mapped back to characters.
class KeyedText {
 public:
  // For "aß" with folding the keys are "ass", keyStart_ is 0, 1, 3 and characterAt_ is 0, 1, -1,
  // 2. The -1 marks a place inside a character's key, where no match may begin or end.
  KeyedText(const QString& text, bool fold) : text_(text), bounds_(text::graphemeBoundaries(text)) {
    const qsizetype n = count();
    keyStart_.reserve(size_t(n) + 1);
    for (qsizetype i = 0; i < n; ++i) {
      keyStart_.push_back(keys_.size());
      keys_ += characterKey(QStringView(text).mid(bounds_[i], bounds_[i + 1] - bounds_[i]), fold);
    }
    keyStart_.push_back(keys_.size());
    characterAt_.assign(size_t(keys_.size()) + 1, -1);
    // Runs up to and including n, so a match that reaches the end of the keys maps to count() as
    // its exclusive end.
    for (qsizetype i = 0; i <= n; ++i) characterAt_[size_t(keyStart_[size_t(i)])] = int(i);
  }

  qsizetype count() const { return qsizetype(bounds_.size()) - 1; }
  // The view points into text_, so it must not outlive this object.
  QStringView character(qsizetype i) const {
    return QStringView(text_).mid(bounds_[i], bounds_[i + 1] - bounds_[i]);
  }
  QString mid(const CharacterRange& r) const {
    return text_.mid(bounds_[r.start], bounds_[r.end] - bounds_[r.start]);
  }
  qsizetype utf16Offset(qsizetype character) const { return bounds_[character]; }

  // The next occurrence of `key` starting at or after character `from` whose both ends fall
  // on character boundaries and that `accept` takes; none when the text runs out.
  template <class Accept>
  std::optional<CharacterRange> find(const QString& key, qsizetype from, Accept&& accept) const {
    qsizetype offset = keyStart_[size_t(from)];
    while (offset <= keys_.size()) {
      const qsizetype hit = keys_.indexOf(key, offset);
      if (hit < 0) return std::nullopt;
      // Searching for "s" in "ß", whose folded key is "ss", hits at 0 but ends at a -1, so half a
      // character is not accepted.
      const int start = characterAt_[size_t(hit)];
      const int end = characterAt_[size_t(hit + key.size())];
      const qsizetype startCharacter = start >= 0 ? start : characterContaining(hit);
      if (start >= 0 && end >= 0) {
        const CharacterRange range{start, end};
        if (accept(range)) return range;
      }
      // Go on from the character after the occurrence's start.
      offset = keyStart_[size_t(std::min(startCharacter + 1, count()))];
      // A hit at the very end has no next character. The offset would stay where it is, and a
      // refused empty key would be found there forever.
      if (startCharacter >= count()) return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  qsizetype characterContaining(qsizetype keyOffset) const {
    // Takes the last character whose key starts at or before the offset: with starts 0, 1, 3,
    // offset 2 belongs to character 1.
    const auto it = std::upper_bound(keyStart_.begin(), keyStart_.end(), keyOffset);
    return qsizetype(it - keyStart_.begin()) - 1;
  }

  QString text_;
  QList<qsizetype> bounds_;
  QString keys_;
  std::vector<qsizetype> keyStart_;
  std::vector<int> characterAt_;
};

// Builds the key character by character, as KeyedText does. Both sides must use the same `fold`,
// or equal characters could get different keys.
QString keyOf(const QString& s, bool fold) {
  const auto bounds = text::graphemeBoundaries(s);
  QString key;
  for (qsizetype i = 0; i + 1 < qsizetype(bounds.size()); ++i) {
    key += characterKey(QStringView(s).mid(bounds[i], bounds[i + 1] - bounds[i]), fold);
  }
  return key;
}

// Ranges are half-open, so 0–4 and 4–6 touch without overlapping. An empty range overlaps nothing.
bool overlaps(const CharacterRange& a, const CharacterRange& b) {
  if (a.start == a.end || b.start == b.end) return false;
  return a.start < b.end && b.start < a.end;
}

// The two flags say at which ends a word boundary is required. "C++" ends in no word character, so
// it is also found in "C++17", while its "C" may not follow a letter.
struct Needle {
  QString key;
  bool wordAtStart = false;
  bool wordAtEnd = false;
  qsizetype characters = 0;
};

Needle needleFor(const QString& term, bool fold) {
  const auto bounds = text::graphemeBoundaries(term);
  const qsizetype n = qsizetype(bounds.size()) - 1;
  Needle needle{
      .key = keyOf(term, fold), .wordAtStart = false, .wordAtEnd = false, .characters = n};
  if (n > 0) {
    needle.wordAtStart = isWordCharacter(QStringView(term).mid(bounds[0], bounds[1] - bounds[0]));
    needle.wordAtEnd =
        isWordCharacter(QStringView(term).mid(bounds[n - 1], bounds[n] - bounds[n - 1]));
  }
  return needle;
}

// Finds each needle as a whole word not overlapping an earlier find; `onRunOut` decides what a
// needle without (further) occurrences means.
bool isWholeWord(const KeyedText& text, const Needle& needle, const CharacterRange& range) {
  // For "cat" in "concat" the match starts at 3 and the character before it is "n", so it is
  // refused.
  if (needle.wordAtStart && range.start > 0 && isWordCharacter(text.character(range.start - 1))) {
    return false;
  }
  if (needle.wordAtEnd && range.end < text.count() && isWordCharacter(text.character(range.end))) {
    return false;
  }
  return true;
}

}  // namespace

bool isWordCharacter(QStringView character) {
  return text::containsWhere(character.toString(), continuesWord);
}

// Keeps the first spelling of terms that are equal after case folding: "Acme" followed by "ACME"
// leaves "Acme". Dropped entries do not count towards the limit, and the order stays that of the
// input.
QStringList normalizedProtectedTerms(const QStringList& terms) {
  QStringList kept;
  QSet<QString> seen;
  for (const QString& raw : terms) {
    const QString term = raw.trimmed();
    if (term.isEmpty()) continue;
    // Length is measured in characters after trimming, so a letter with combining marks counts
    // once.
    if (text::graphemeCount(term) > kLongestProtectedTerm) continue;
    if (text::containsWhere(term, isNewlineScalar)) continue;
    const QString key = caseFolded(term);
    if (seen.contains(key)) continue;
    seen.insert(key);
    kept.append(term);
    if (kept.size() == kMostProtectedTerms) break;
  }
  return kept;
}

QList<CharacterRange> protectedTermRanges(const QString& text, const QStringList& terms) {
  const QStringList normalized = normalizedProtectedTerms(terms);
  if (text.isEmpty() || normalized.isEmpty()) return {};

  std::vector<Needle> needles;
  needles.reserve(size_t(normalized.size()));
  for (const QString& term : normalized) needles.push_back(needleFor(term, true));
  // Longest first, so "New York" takes its place before "York" is tried there; the overlap test
  // then refuses the shorter one. Terms of equal length keep their order.
  std::stable_sort(needles.begin(), needles.end(),
                   [](const Needle& a, const Needle& b) { return a.characters > b.characters; });

  const KeyedText keyed(text, true);
  QList<CharacterRange> accepted;
  for (const Needle& needle : needles) {
    qsizetype from = 0;
    while (from <= keyed.count()) {
      const auto found = keyed.find(needle.key, from, [&](const CharacterRange& range) {
        if (!isWholeWord(keyed, needle, range)) return false;
        return std::none_of(accepted.begin(), accepted.end(),
                            [&](const CharacterRange& other) { return overlaps(range, other); });
      });
      if (!found) break;
      accepted.append(*found);
      if (found->end == found->start) break;
      // Searching resumes behind the match. An empty match would not move forward, which is why
      // the loop ends above in that case.
      from = found->end;
    }
  }
  // The matches were gathered needle by needle. They do not overlap, so sorting by start alone
  // puts them in text order.
  std::sort(accepted.begin(), accepted.end(),
            [](const CharacterRange& a, const CharacterRange& b) { return a.start < b.start; });
  return accepted;
}

std::optional<platform::MarkedText> protectedTermMarkedText(const QString& text,
                                                            const QStringList& terms) {
  const QList<CharacterRange> ranges = protectedTermRanges(text, terms);
  if (ranges.isEmpty()) return std::nullopt;
  const auto bounds = text::graphemeBoundaries(text);
  const qsizetype count = qsizetype(bounds.size()) - 1;
  platform::MarkedText marked{.text = text, .keep = {}};
  for (const CharacterRange& range : ranges) {
    // A range that does not fit the text cannot be carried over: skip it.
    if (range.start < 0 || range.end > count || range.start >= range.end) continue;
    // Ranges count characters, while the spans are UTF-16 offsets with an exclusive end.
    marked.keep.append({bounds[range.start], bounds[range.end]});
  }
  return marked;
}

// Each occurrence in the source yields its own needle, so a term that stands there twice must be
// found twice in the translation. Their order may change.
bool protectedTermsPreserved(const QString& source, const QString& translation,
                             const QStringList& terms) {
  const QList<CharacterRange> ranges = protectedTermRanges(source, terms);
  if (ranges.isEmpty()) return true;

  // Needles come from the source text, not from the list: a listed "acme" that matched "ACME"
  // requires "ACME" in the translation.
  const KeyedText keyedSource(source, false);
  std::vector<Needle> needles;
  for (const CharacterRange& range : ranges)
    needles.push_back(needleFor(keyedSource.mid(range), false));
  std::stable_sort(needles.begin(), needles.end(),
                   [](const Needle& a, const Needle& b) { return a.characters > b.characters; });

  if (translation.isEmpty()) return false;
  const KeyedText keyed(translation, false);
  QList<CharacterRange> claimed;
  for (const Needle& needle : needles) {
    // The search restarts at 0 for each needle because translation may reorder terms; `claimed`
    // stops two needles from using the same place.
    const auto found = keyed.find(needle.key, 0, [&](const CharacterRange& range) {
      if (!isWholeWord(keyed, needle, range)) return false;
      return std::none_of(claimed.begin(), claimed.end(),
                          [&](const CharacterRange& other) { return overlaps(range, other); });
    });
    if (!found) return false;
    claimed.append(*found);
  }
  return true;
}

}  // namespace orvane
