#pragma once

#include <QString>

namespace orvane {

// Why a recording could not be imported: its language cannot be recognised here, the language's
// speech model is not installed, or the file cannot be read.
struct AudioImportError {
  enum class Kind { unsupportedLanguage, assetsMissing, unreadable };

  Kind kind = Kind::unreadable;
  // A locale identifier ("ja-JP") for the language cases, the file's name for unreadable.
  QString value;

  static AudioImportError unsupportedLanguage(const QString& localeIdentifier) {
    return {Kind::unsupportedLanguage, localeIdentifier};
  }
  static AudioImportError assetsMissing(const QString& localeIdentifier) {
    return {Kind::assetsMissing, localeIdentifier};
  }
  static AudioImportError unreadable(const QString& fileName) {
    return {Kind::unreadable, fileName};
  }

  // In the current interface language.
  QString localizedDescription() const;

  bool operator==(const AudioImportError&) const = default;
};

}  // namespace orvane
