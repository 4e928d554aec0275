/*
 * Builds the failure values of on-device translation and turns them into text for people. The
 * factories fill just the fields that belong to their kind and leave the others empty, so equal
 * failures compare equal. Readers choose by kind first, because the names and the engine error
 * carry meaning for their own kinds alone.
 */
#include "translation/translation_service_error.h"

#include "model/text/ui_text.h"
#include "translation/translation_texts.h"

namespace orvane {

TranslationServiceError TranslationServiceError::unsupportedPair(QString sourceName,
                                                                 QString targetName) {
  return {Kind::unsupportedPair, std::move(sourceName), std::move(targetName), {}};
}

TranslationServiceError TranslationServiceError::protectedTermsNotPreserved() {
  return {Kind::protectedTermsNotPreserved, {}, {}, {}};
}

TranslationServiceError TranslationServiceError::engineUnavailable() {
  return {Kind::engineUnavailable, {}, {}, {}};
}

TranslationServiceError TranslationServiceError::cancelled() {
  return {Kind::cancelled, {}, {}, {}};
}

TranslationServiceError TranslationServiceError::engine(platform::TranslationEngineError error) {
  return {Kind::engine, {}, {}, std::move(error)};
}

// Cancellation arrives in two forms, the plain kind and one wrapped in an engine error, so
// comparing the kind alone would miss the second.
bool TranslationServiceError::isCancelled() const {
  return kind == Kind::cancelled ||
         (kind == Kind::engine &&
          engineError.kind == platform::TranslationEngineError::Kind::alreadyCancelled);
}

QString TranslationServiceError::localizedDescription() const {
  switch (kind) {
    case Kind::unsupportedPair:
      return UIText::ultraUnsupportedPair(sourceName, targetName);
    case Kind::protectedTermsNotPreserved:
      return UIText::protectedTermKeptOriginal();
    case Kind::engineUnavailable:
      return UIText::liveTranslationUnavailable();
    case Kind::cancelled:
      return UIText::translationCancelled();
    case Kind::engine:
      // The hint must be non-empty here, since the progress text for an empty package reads
      // "Preparing", which would hide the engine's message.
      if (engineError.kind == platform::TranslationEngineError::Kind::notInstalled &&
          !engineError.packageHint.isEmpty()) {
        return UIText::languagePackProgress(engineError.packageHint);
      }
      return engineError.message;
  }
  return {};
}

}  // namespace orvane
