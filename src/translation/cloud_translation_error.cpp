#include "translation/cloud_translation_error.h"

#include "translation/translation_texts.h"

namespace orvane {

std::optional<QString> localizedDescription(CloudTranslationError error) {
  switch (error) {
    case CloudTranslationError::skipped:
      return std::nullopt;
    case CloudTranslationError::offline:
      return UIText::offlineRetrying();
  }
  return std::nullopt;
}

QString CloudTranslationFailure::localizedDescription() const {
  return describe(
      [](CloudTranslationError error) { return orvane::localizedDescription(error).value_or(""); });
}

QString CloudTranslationFailure::logDescription() const {
  if (isCancelled()) return QStringLiteral("cancelled");
  if (const auto own = translationError()) {
    return *own == CloudTranslationError::skipped ? QStringLiteral("skipped")
                                                  : QStringLiteral("offline");
  }
  return cloudFailure()->logDescription();
}

}  // namespace orvane
