#pragma once

// Character-level helpers shared by the interview bank code. A character is a grapheme cluster;
// its properties are those of its first code point.

#include <QString>
#include <QStringList>

namespace orvane::interview_text {

// The interview normalisation: NFKC, then locale-independent lower-casing.
QString normalized(const QString& text);

// Spaces of any width (General_Category Zs, U+3000 included) and tabs.
bool isSpace(char32_t c);
// Line terminators: U+000A to U+000D, U+0085, U+2028, U+2029.
bool isNewline(char32_t c);

// Without spaces and tabs at both ends; line breaks stay.
QString trimmed(const QString& text);
// Without any White_Space character at both ends, line breaks included.
QString trimmedFully(const QString& text);

bool isLetter(char32_t c);   // Alphabetic
bool isNumeric(char32_t c);  // any Numeric_Type
bool isWhite(char32_t c);    // White_Space

// The characters of `text` in order.
QStringList characters(const QString& text);

// As text::graphemeBoundaries and text::graphemeCount, with whether a code unit forms a
// character by itself looked up in a table: the bank asks this of every character it reads.
QList<qsizetype> characterBoundaries(const QString& text);
int characterCount(const QString& text);
// Whether the character beginning with `c` is a letter or a digit, by the same table.
bool isWordCharacter(char32_t c);

// Lines split at any line break (a CR LF pair is one).
QStringList splitLines(const QString& text);

// The first `n` characters followed by "…" when the text is longer than `n` characters.
QString cutWithEllipsis(const QString& text, int n);

// Pieces between characters that are neither letters nor digits. `maxPieces` <= 0 is unlimited;
// otherwise the last piece holds the rest of the text unsplit.
QStringList splitWords(const QString& text, int maxPieces = 0, bool dropEmpty = true);

}  // namespace orvane::interview_text
