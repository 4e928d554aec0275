#pragma once

#include <QString>

#include "platform/translation/translation_engine.h"

namespace orvane {

// Why an on-device translation or language-pack download failed.
struct TranslationServiceError {
  enum class Kind {
    unsupportedPair,             // no on-device translator for the pair
    protectedTermsNotPreserved,  // the translation changed a keep-as-is term
    engineUnavailable,           // the machine has no on-device translator at all
    cancelled,                   // the caller or the engine cancelled
    engine,                      // the engine's own failure, in `engineError`
  };

  Kind kind = Kind::engine;
  QString sourceName;  // unsupportedPair: display names of the two languages
  QString targetName;
  platform::TranslationEngineError engineError;  // engine

  static TranslationServiceError unsupportedPair(QString sourceName, QString targetName);
  static TranslationServiceError protectedTermsNotPreserved();
  static TranslationServiceError engineUnavailable();
  static TranslationServiceError cancelled();
  static TranslationServiceError engine(platform::TranslationEngineError error);

  // An engine's "already cancelled" counts as a cancellation.
  bool isCancelled() const;
  QString localizedDescription() const;

  bool operator==(const TranslationServiceError&) const = default;
};

}  // namespace orvane
