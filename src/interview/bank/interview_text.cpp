/*
 * Splits, trims, counts and classifies text by character for the bank code. Counting, finding
 * boundaries and testing for word characters go through a table of flags for 16-bit code units,
 * built on first use and then shared; text it cannot settle goes to the grapheme functions in
 * foundation/text.h. Splitting into characters, words or lines and cutting call those functions
 * directly.
 */
#include "interview/bank/interview_text.h"

#include <unicode/uchar.h>

#include <vector>

#include "foundation/text.h"

namespace orvane::interview_text {

namespace {

// Gives 0 for an empty string, which is neither a letter nor a digit.
char32_t firstScalar(const QString& character) {
  const auto range = text::scalars(character);
  return range.begin() == range.end() ? 0 : *range.begin();
}

// Drops code points from both ends while `drop` accepts them, reading a surrogate pair as one code
// point so that it is never cut in half. The second loop stops at `begin`, so a text that is
// dropped entirely gives an empty string.
template <class Predicate>
QString trimWhere(const QString& s, Predicate&& drop) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end) {
    const bool pair = s[begin].isHighSurrogate() && begin + 1 < end;
    const char32_t c = pair ? QChar::surrogateToUcs4(s[begin], s[begin + 1]) : s[begin].unicode();
    if (!drop(c)) break;
    begin += pair ? 2 : 1;
  }
  while (end > begin) {
    const bool pair = s[end - 1].isLowSurrogate() && end - 2 >= begin;
    const char32_t c = pair ? QChar::surrogateToUcs4(s[end - 2], s[end - 1]) : s[end - 1].unicode();
    if (!drop(c)) break;
    end -= pair ? 2 : 1;
  }
  return begin == 0 && end == s.size() ? s : s.mid(begin, end - begin);
}

// Per code unit of the Basic Multilingual Plane: whether a code point of it forms a character
// by itself (as text::graphemeBoundaries decides, before it asks a break iterator), and whether
// it is a letter or a digit. Made once.
struct UnitTable {
  static constexpr quint8 kAlone = 1;
  static constexpr quint8 kWord = 2;
  std::vector<quint8> flags;

  UnitTable() : flags(0x10000) {
    for (char32_t c = 0; c < 0x10000; ++c) {
      quint8 bits = 0;
      // Kana and kanji have the value OTHER and are flagged. Combining marks and Hangul syllables
      // have joining values, so text containing them takes the slower route.
      switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
        case U_GCB_OTHER:
        case U_GCB_CONTROL:
        case U_GCB_CR:
        case U_GCB_LF:
          bits |= kAlone;
          break;
        default:
          if (c < 0x0300) bits |= kAlone;
          break;
      }
      // isLetter() and isNumeric() must not look anything up in this table: it is still being
      // built when they are called here.
      if (isLetter(c) || isNumeric(c)) bits |= kWord;
      flags[c] = bits;
    }
  }
};

const UnitTable& unitTable() {
  static const UnitTable table;
  return table;
}

// Calls `start` with each unit offset when every code unit is a character of its own, and says
// whether that is so; surrogates and joining units leave it to ICU.
template <class Start>
bool forEachLoneUnit(const QString& s, Start&& start) {
  const std::vector<quint8>& flags = unitTable().flags;
  const char16_t* units = reinterpret_cast<const char16_t*>(s.constData());
  const qsizetype size = s.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = units[i];
    if (QChar::isSurrogate(unit) || (flags[unit] & UnitTable::kAlone) == 0) return false;
    // CR and LF are each flagged as standing alone, but together they form one character, so the
    // pair needs its own check.
    if (unit == u'\r' && i + 1 < size && units[i + 1] == u'\n') return false;
    start(i);
  }
  return true;
}

}  // namespace

QList<qsizetype> characterBoundaries(const QString& s) {
  QList<qsizetype> bounds;
  bounds.reserve(s.size() + 1);
  // `bounds` may already hold offsets from before the unit that stopped the scan; they are thrown
  // away and the whole text is measured again.
  if (!forEachLoneUnit(s, [&bounds](qsizetype at) { bounds.append(at); })) {
    return text::graphemeBoundaries(s);
  }
  bounds.append(s.size());
  return bounds;
}

int characterCount(const QString& s) {
  if (forEachLoneUnit(s, [](qsizetype) {})) return static_cast<int>(s.size());
  return text::graphemeCount(s);
}

bool isWordCharacter(char32_t c) {
  if (c < 0x10000) return (unitTable().flags[c] & UnitTable::kWord) != 0;
  return isLetter(c) || isNumeric(c);
}

// NFKC goes first because it can produce capitals: "℡" becomes "TEL" and only then "tel".
QString normalized(const QString& s) { return text::lowercased(text::nfkc(s)); }

bool isSpace(char32_t c) {
  return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isNewline(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

QString trimmed(const QString& s) { return trimWhere(s, isSpace); }

QString trimmedFully(const QString& s) {
  return trimWhere(s, [](char32_t c) { return isWhite(c) || isNewline(c); });
}

bool isLetter(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }

// Takes in more than decimal digits: "½" and "②" count as well.
bool isNumeric(char32_t c) {
  return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhite(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }

QStringList characters(const QString& s) {
  QStringList result;
  const QList<qsizetype> bounds = text::graphemeBoundaries(s);
  result.reserve(bounds.size() - 1);
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    result.append(s.mid(bounds[i], bounds[i + 1] - bounds[i]));
  }
  return result;
}

// The ellipsis comes on top of the limit: with n = 3, "abcd" becomes "abc…", four characters,
// while "abc" is returned as it is.
QString cutWithEllipsis(const QString& s, int n) {
  if (text::graphemeCount(s) <= n) return s;
  return text::graphemePrefix(s, n) + QStringLiteral("…");
}

QStringList splitWords(const QString& s, int maxPieces, bool dropEmpty) {
  QStringList pieces;
  const QList<qsizetype> bounds = text::graphemeBoundaries(s);
  qsizetype pieceStart = 0;
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    // Stops one short of the limit to leave room for the rest. With maxPieces 2, "a, b c" gives
    // "a" and " b c": the comma is consumed, but the space after it stays. Empty pieces that are
    // dropped do not count towards the limit.
    if (maxPieces > 0 && pieces.size() == maxPieces - 1) break;
    const char32_t c = firstScalar(s.mid(bounds[i], bounds[i + 1] - bounds[i]));
    if (isLetter(c) || isNumeric(c)) continue;
    const QString piece = s.mid(pieceStart, bounds[i] - pieceStart);
    if (!piece.isEmpty() || !dropEmpty) pieces.append(piece);
    pieceStart = bounds[i + 1];
  }
  const QString rest = s.mid(pieceStart);
  if (!rest.isEmpty() || !dropEmpty) pieces.append(rest);
  return pieces;
}

QStringList splitLines(const QString& text) {
  // Starting with one empty line means that an empty text gives one line, and "a\n" gives "a" and
  // an empty line.
  QStringList lines{QString()};
  for (const QString& character : characters(text)) {
    const QList<uint> points = character.toUcs4();
    // Looking at the first code point is enough for CR LF too, since the pair arrives as one
    // character.
    if (!points.isEmpty() && isNewline(points.first())) {
      lines.append(QString());
    } else {
      lines.last() += character;
    }
  }
  return lines;
}

}  // namespace orvane::interview_text
