#pragma once

// Character-level measures shared by the transcript functions of this library.
//
// "Character" is an extended grapheme cluster throughout. These helpers take views and answer
// local questions (is this offset a boundary, what is the last character) without segmenting
// a whole text, so that asking about the end of a long transcript does not cost its length.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace orvane::text_metrics {

// White space and newlines: the White_Space property (Z*, U+0009 to U+000D, U+0085). All such
// code points lie in the BMP, so one UTF-16 unit decides. Same set as QChar::isSpace and ICU `\s`.
inline bool isWhitespaceUnit(char16_t unit) {
  if (unit < 0x80) return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
  if (unit < 0x2000) return unit == 0x85 || unit == 0xA0 || unit == 0x1680;
  return unit <= 0x200A || unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F ||
         unit == 0x3000;
}

// Letters (L*, M*) or decimal digits (Nd).
bool isLetterOrDigit(char32_t c);

// A character all of whose scalars are letters or decimal digits.
bool isAlphanumericCharacter(QStringView character);

// True when some scalar is a letter (L*, M*) or a decimal digit.
bool hasLetterOrDigit(QStringView s);

// --- characters ---------------------------------------------------------------------------------

qsizetype characterCount(QStringView s);

// Stops counting at n: cheap on long texts.
bool hasAtLeastCharacters(QStringView s, qsizetype n);

// Offsets 0 and s.size() are boundaries; anything outside is not.
bool isCharacterBoundary(QStringView s, qsizetype offset);

// The boundary after / before `offset` (clamped to the text).
qsizetype nextCharacterBoundary(QStringView s, qsizetype offset);
qsizetype previousCharacterBoundary(QStringView s, qsizetype offset);

// Start offset of every character, then s.size(); {0} for an empty text.
std::vector<qsizetype> characterBoundaries(QStringView s);

// Steps through the characters of one text, reusing one break iterator for every step: use it
// for many steps over the same text. Offsets are clamped to the text.
class CharacterCursor {
 public:
  explicit CharacterCursor(QStringView s);
  ~CharacterCursor();
  CharacterCursor(const CharacterCursor&) = delete;
  CharacterCursor& operator=(const CharacterCursor&) = delete;

  bool isBoundary(qsizetype offset);
  qsizetype after(qsizetype offset);
  qsizetype before(qsizetype offset);
  // The offset k characters before `from` (fewer when the start comes first).
  qsizetype retreat(qsizetype from, qsizetype k);

 private:
  class Clusters;
  QStringView s_;
  Clusters* clusters_ = nullptr;  // made on the first step that needs ICU
  Clusters& clusters();
};

// The last character of s (empty for an empty text).
QStringView lastCharacter(QStringView s);

// The character starting at `offset` (a boundary), empty at or past the end.
QStringView characterAt(QStringView s, qsizetype offset);

// --- comparison ---------------------------------------------------------------------------------

// Trimmed of white space at both ends.
QStringView trimmedView(QStringView s);

// text begins with prefix character by character: the UTF-16 prefix also ends on a character
// boundary of text ("e" does not begin "e\u0301").
bool startsWithCharacters(QStringView text, QStringView prefix);

// Number of leading characters equal in both texts.
qsizetype commonPrefixLength(QStringView a, QStringView b);

// Reads the whitespace-collapsed, trimmed form of a text one UTF-16 unit at a time, so that
// two texts can be compared in that form without building it.
class CollapsedReader {
 public:
  explicit CollapsedReader(QStringView s);
  // False at the end. Otherwise the next unit of the collapsed form; `end` becomes the offset
  // in the original text just after the unit read.
  bool next(char16_t& unit, qsizetype& end);

 private:
  QStringView s_;
  qsizetype position_ = 0;
};

// Whether the collapsed forms of a and b are equal. Stops at the first difference.
bool collapsedEquals(QStringView a, QStringView b);

// When the collapsed form of `text` is a UTF-16 prefix of `collapsed` (itself already collapsed),
// its length; otherwise -1. Reads `text` only as far as `collapsed` goes.
qsizetype collapsedPrefixLength(QStringView text, QStringView collapsed);

// --- tokens -------------------------------------------------------------------------------------

// Every scalar that is not a letter, decimal digit or white space becomes a space; the text is
// lower-cased; it is split at U+0020; the pieces of 2 characters or more are kept, in order.
QStringList comparisonTokens(QStringView s);

// Whether comparisonTokens(s) has at least n entries; stops counting at n.
bool hasAtLeastTokens(QStringView s, qsizetype n);

// Length of the longest common subsequence of two token lists.
qsizetype longestCommonTokenSubsequence(const QStringList& a, const QStringList& b);

// Size of the multiset intersection of the overlapping two-character strings of a and b.
qsizetype sharedCharacterBigrams(QStringView a, QStringView b);

}  // namespace orvane::text_metrics
