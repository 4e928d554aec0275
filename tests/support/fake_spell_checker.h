#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/spelling/spell_checker.h"

namespace orvane::test {

// A scripted spell checker: a table of misspelled words and their guesses. Words are runs of
// letters, digits and apostrophes; a word is misspelled when the table holds it (exactly).
class FakeSpellChecker : public platform::SpellChecker {
 public:
  // --- script ---
  QStringList languages{QStringLiteral("en_US")};
  // Marks `word` misspelled in every language, with these guesses (best first).
  void addMisspelling(const QString& word, QStringList guesses = {});

  // --- record ---
  struct Check {
    QString text;
    qsizetype startingAt = 0;
    QString language;
    qint64 documentTag = 0;
  };
  std::vector<Check> checks;
  std::vector<qint64> guessTags;
  qint64 lastDocumentTag() const { return lastDocumentTag_; }

  // --- checker ---
  QStringList availableLanguages() const override { return languages; }
  qint64 uniqueSpellDocumentTag() override { return ++lastDocumentTag_; }
  std::optional<platform::SpellingRange> checkSpelling(const QString& text, qsizetype startingAt,
                                                       const QString& language,
                                                       qint64 documentTag) override;
  QStringList guesses(const QString& text, platform::SpellingRange range, const QString& language,
                      qint64 documentTag) override;

 private:
  QHash<QString, QStringList> misspellings_;
  qint64 lastDocumentTag_ = 100;
};

}  // namespace orvane::test
