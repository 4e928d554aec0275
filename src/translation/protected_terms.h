#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "platform/translation/translation_engine.h"

// The keep-as-is list: words and phrases (company, product and person names) that translation
// must leave as they are. Pure functions, callable from any thread.
namespace orvane {

inline constexpr int kLongestProtectedTerm = 80;  // characters, after trimming
inline constexpr int kMostProtectedTerms = 100;

// A half-open range of character (grapheme cluster) indices.
struct CharacterRange {
  qsizetype start = 0;
  qsizetype end = 0;

  bool operator==(const CharacterRange&) const = default;
};

// The effective list: each term trimmed; empty, over-long and multi-line terms dropped;
// duplicates under case folding dropped (the first spelling is kept); at most 100 terms.
QStringList normalizedProtectedTerms(const QStringList& terms);

// Where the terms occur in `text` as whole words, case-insensitively, sorted by start. Longer
// terms are looked for first and an occurrence never overlaps one already found, so
// "New York" wins over "York".
QList<CharacterRange> protectedTermRanges(const QString& text, const QStringList& terms);

// The text with its protected spans marked for the translator to keep; none when no term occurs.
std::optional<platform::MarkedText> protectedTermMarkedText(const QString& text,
                                                            const QStringList& terms);

// True when every term occurrence of `source` reappears in `translation` spelled exactly as in
// the source, as a whole word, as many times as it occurs there.
bool protectedTermsPreserved(const QString& source, const QString& translation,
                             const QStringList& terms);

// Whether a character continues a word. Kana, CJK and Hangul never do, so a term is found
// inside unspaced Japanese, Chinese or Korean text.
bool isWordCharacter(QStringView character);

}  // namespace orvane
