#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "model/language_option.h"

namespace orvane {

namespace platform {
class SpellChecker;
}  // namespace platform

// One line of a settled transcript cleaned up: stray comma runs dropped, no space before and one
// space after punctuation, white space collapsed, misspellings fixed where the checker has the
// language, sentence starts capitalised for "en-US", and spaces and commas trimmed at both ends.
QString lintTranscriptLine(const QString& line, const LanguageOption& language,
                           platform::SpellChecker& checker, qint64 documentTag);

// Replaces each misspelled word, left to right, by the checker's first guess when that fits.
// Words with digits or technical characters, single letters and, in English, capitalised words
// stay as they are.
QString fixSpelling(const QString& text, const QString& spellLanguage,
                    platform::SpellChecker& checker, qint64 documentTag);

// The first of the language's id, the id with "_" for "-" and its first part that `available`
// holds.
std::optional<QString> spellCheckerLanguage(const LanguageOption& language,
                                            const QStringList& available);

// A spelling guess fits a word when it is not empty, stays on one line and is neither more
// than four UTF-16 units longer than the word nor shorter than a third of it.
bool isAcceptableSpellingGuess(const QString& word, const QString& guess);

// The first letter of the text and the first letter after ".", "!" or "?" (with only white
// space between) in upper case; any other character in between ends the sentence start.
QString capitalizingSentenceStarts(const QString& text);

}  // namespace orvane
