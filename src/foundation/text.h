#pragma once

// Unicode text helpers over QString, backed by ICU.
//
// "Characters" are extended grapheme clusters everywhere (what a reader sees as one character:
// "👨‍👩‍👧", "e\u0301" and "\r\n" are one each). Other units are named explicitly:
// UTF-16 units (QString indexes), Unicode scalars and UTF-8 bytes. Every count and cut here
// tolerates negative or too large arguments by clamping; none of them can split a cluster.
//
// All functions are safe to call from any thread.

#include <QList>
#include <QString>

#include <concepts>
#include <cstddef>
#include <iterator>
#include <utility>

namespace orvane::text {

// --- grapheme clusters --------------------------------------------------------------------------

int graphemeCount(const QString& s);

// UTF-16 offset of every cluster start, followed by s.size(); an empty string gives {0}.
QList<qsizetype> graphemeBoundaries(const QString& s);

// UTF-16 offset where cluster `index` starts; index is clamped to [0, graphemeCount(s)], so an
// index at or past the end gives s.size().
qsizetype utf16OffsetOfGrapheme(const QString& s, qsizetype index);

// The first / last n clusters (n <= 0: empty, n past the end: all of s).
QString graphemePrefix(const QString& s, qsizetype n);
QString graphemeSuffix(const QString& s, qsizetype n);

// n clusters starting at cluster `start`; n < 0 takes the rest. A start past the end gives "".
QString graphemeMid(const QString& s, qsizetype start, qsizetype n = -1);

// --- other units --------------------------------------------------------------------------------

qsizetype utf16Count(const QString& s);

// Unicode scalars; a lone surrogate counts as one (it stands for U+FFFD once encoded).
qsizetype scalarCount(const QString& s);

// Bytes of the UTF-8 encoding, a lone surrogate taken as U+FFFD (3 bytes) as QStringEncoder does.
// QString::toUtf8() writes "?" (1 byte) instead, so this is an upper bound for that.
qsizetype utf8Count(const QString& s);

// --- normalisation and case ---------------------------------------------------------------------

// Text already in the requested form is returned as is (shared, not copied).
QString nfc(const QString& s);
QString nfkc(const QString& s);

// Full lower-casing in the root locale: "İ" -> "i̇" (i + U+0307), "ΟΔΟΣ" -> "οδος" (final sigma).
QString lowercased(const QString& s);

// A key for case- and diacritic-insensitive comparison: two texts compare equal that way exactly
// when their keys are equal. NFD, nonspacing marks (Mn) removed, full case folding, NFC:
// "Café" and "CAFE" -> "cafe", "Straße" -> "strasse", "İstanbul" -> "istanbul". Kana voicing marks
// are nonspacing marks too, so "ガ" -> "カ". Widths are kept apart ("ｶ" stays; use nfkc for that).
QString folded(const QString& s);

// --- properties of one code point ---------------------------------------------------------------
// Values past U+10FFFF have no property.

bool isLetter(char32_t c);        // General_Category L*
bool isMark(char32_t c);          // M*
bool isNumber(char32_t c);        // N*
bool isDecimalDigit(char32_t c);  // Nd
bool isPunctuation(char32_t c);   // P* (not symbols: "$", "+" are S*)

// Exactly what ICU regex `\s` matches. ICU documents that as [\t\n\f\r\p{Z}], but its matcher
// uses the White_Space property, which also holds U+000B and U+0085; this follows the matcher.
// U+00A0 and U+3000 are white space; U+200B (zero width space) and U+FEFF are not.
bool isWhitespace(char32_t c);

// By the Script property, as `\p{Han}` etc. in ICU regex. So "々" and "〇" are Han, while
// "ー" (U+30FC), "゛" and "゜" belong to the Common script and are neither Hiragana nor Katakana.
bool isHan(char32_t c);
bool isHiragana(char32_t c);
bool isKatakana(char32_t c);

// --- iterating scalars --------------------------------------------------------------------------

// Forward iterator over the scalars of a UTF-16 buffer; a lone surrogate is yielded as itself.
class ScalarIterator {
 public:
  using value_type = char32_t;
  using difference_type = std::ptrdiff_t;
  using iterator_concept = std::forward_iterator_tag;
  using iterator_category = std::input_iterator_tag;

  ScalarIterator() = default;
  ScalarIterator(const char16_t* begin, const char16_t* position, const char16_t* end)
      : begin_(begin), position_(position), end_(end) {}

  char32_t operator*() const {
    const char16_t unit = *position_;
    if (isHigh(unit) && position_ + 1 != end_ && isLow(position_[1])) {
      return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(position_[1]) - 0xDC00);
    }
    return unit;
  }
  ScalarIterator& operator++() {
    position_ += (isHigh(*position_) && position_ + 1 != end_ && isLow(position_[1])) ? 2 : 1;
    return *this;
  }
  ScalarIterator operator++(int) {
    ScalarIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const ScalarIterator& other) const { return position_ == other.position_; }

  // UTF-16 offset of the current scalar in the string.
  qsizetype utf16Offset() const { return position_ - begin_; }

 private:
  static bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
  static bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

  const char16_t* begin_ = nullptr;
  const char16_t* position_ = nullptr;
  const char16_t* end_ = nullptr;
};

// `for (char32_t c : text::scalars(s))`. Holds a (shared) copy of the string, so iterating the
// scalars of a temporary is safe.
class ScalarRange {
 public:
  explicit ScalarRange(QString s) : s_(std::move(s)) {}
  ScalarIterator begin() const { return {data(), data(), data() + s_.size()}; }
  ScalarIterator end() const { return {data(), data() + s_.size(), data() + s_.size()}; }

 private:
  const char16_t* data() const { return reinterpret_cast<const char16_t*>(s_.constData()); }
  QString s_;
};

inline ScalarRange scalars(const QString& s) { return ScalarRange(s); }

// True when some scalar satisfies pred; stops at the first one.
template <std::predicate<char32_t> Predicate>
bool containsWhere(const QString& s, Predicate&& pred) {
  const auto* data = reinterpret_cast<const char16_t*>(s.constData());
  const char16_t* const end = data + s.size();
  for (ScalarIterator it(data, data, end), last(data, end, end); it != last; ++it) {
    if (pred(*it)) return true;
  }
  return false;
}

}  // namespace orvane::text
