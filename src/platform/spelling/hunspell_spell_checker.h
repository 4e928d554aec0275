#pragma once

#include <QString>
#include <map>
#include <memory>

#include "platform/spelling/spell_checker.h"

namespace orvane::platform {

// The Hunspell back-end. Every .aff/.dic pair in the dictionary folder is a language named by
// the file stem ("en_US"); a dictionary is loaded on first use and kept. Words are runs of
// letters (with their marks) joined by apostrophes; runs that hold a digit are not checked.
// Document tags only keep callers apart: nothing is remembered per document.
class HunspellSpellChecker final : public SpellChecker {
 public:
  static constexpr const char* kSystemDictionaryDirectory = "/usr/share/hunspell";

  // The one instance of the process, on the system dictionaries, created on first use.
  static HunspellSpellChecker& shared();

  explicit HunspellSpellChecker(QString dictionaryDirectory);
  ~HunspellSpellChecker() override;
  HunspellSpellChecker(const HunspellSpellChecker&) = delete;
  HunspellSpellChecker& operator=(const HunspellSpellChecker&) = delete;

  QStringList availableLanguages() const override;
  qint64 uniqueSpellDocumentTag() override;
  std::optional<SpellingRange> checkSpelling(const QString& text, qsizetype startingAt,
                                             const QString& language, qint64 documentTag) override;
  QStringList guesses(const QString& text, SpellingRange range, const QString& language,
                      qint64 documentTag) override;

  class Dictionary;

 private:
  // Null when the language has no dictionary or it could not be loaded (remembered too).
  Dictionary* dictionary(const QString& language);

  const QString dictionaryDirectory_;
  std::map<QString, std::unique_ptr<Dictionary>> dictionaries_;
  qint64 lastDocumentTag_ = 0;
};

}  // namespace orvane::platform
