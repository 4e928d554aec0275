/*
 * Finds scripted misspellings by splitting text into words and looking each up in a table, and
 * returns the table's guesses for a range. Both calls are recorded before the language test, so
 * requests in unsupported languages show up too.
 */
#include "support/fake_spell_checker.h"

#include <utility>

namespace orvane::test {

namespace {

bool isWordUnit(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'\''; }

}  // namespace

void FakeSpellChecker::addMisspelling(const QString& word, QStringList guesses) {
  misspellings_.insert(word, std::move(guesses));
}

std::optional<platform::SpellingRange> FakeSpellChecker::checkSpelling(const QString& text,
                                                                       qsizetype startingAt,
                                                                       const QString& language,
                                                                       qint64 documentTag) {
  checks.push_back({text, startingAt, language, documentTag});
  if (!languages.contains(language)) return std::nullopt;
  qsizetype i = 0;
  // The scan starts at 0 rather than `startingAt` so that words keep their true bounds. With "teh
  // cat" and a start of 1, "teh" is skipped as a whole and "eh" is not looked up as a word.
  while (i < text.size()) {
    if (!isWordUnit(text.at(i))) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    while (i < text.size() && isWordUnit(text.at(i))) ++i;
    if (start >= startingAt && misspellings_.contains(text.mid(start, i - start))) {
      return platform::SpellingRange{.location = start, .length = i - start};
    }
  }
  return std::nullopt;
}

QStringList FakeSpellChecker::guesses(const QString& text, platform::SpellingRange range,
                                      const QString& language, qint64 documentTag) {
  guessTags.push_back(documentTag);
  if (!languages.contains(language)) return {};
  return misspellings_.value(text.mid(range.location, range.length));
}

}  // namespace orvane::test
