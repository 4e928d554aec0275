#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::platform {

// A span of UTF-16 units of a QString.
struct SpellingRange {
  qsizetype location = 0;
  qsizetype length = 0;

  bool operator==(const SpellingRange&) const = default;
};

// Finds misspelled words and proposes corrections. Languages are dictionary names such as
// "en_US"; a language the checker does not have finds no misspelling and has no guesses.
// Positions and ranges count UTF-16 units of the text.
//
// Main thread only. Calls are synchronous and never fail otherwise.
class SpellChecker {
 public:
  virtual ~SpellChecker() = default;

  // The languages that can be checked now.
  virtual QStringList availableLanguages() const = 0;

  // A tag no earlier call returned; each document (a session store) checks under its own.
  virtual qint64 uniqueSpellDocumentTag() = 0;

  // The first misspelled word that starts at or after `startingAt`; the search does not wrap
  // around to the start of the text. None when there is none.
  virtual std::optional<SpellingRange> checkSpelling(const QString& text, qsizetype startingAt,
                                                     const QString& language,
                                                     qint64 documentTag) = 0;

  // Corrections for the word in `range`, best first; empty when there are none.
  virtual QStringList guesses(const QString& text, SpellingRange range, const QString& language,
                              qint64 documentTag) = 0;
};

}  // namespace orvane::platform
