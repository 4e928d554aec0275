/*
 * Maps the quality to its text and back, and hashes it by that text, so equal values hash equally
 * under one seed. Both directions spell the texts separately and have to agree.
 */
#include "translation/apple_translation_options.h"

#include <QHash>

namespace orvane {

QString toRaw(AppleTranslationQuality quality) {
  switch (quality) {
    case AppleTranslationQuality::realtime:
      return QStringLiteral("realtime");
    case AppleTranslationQuality::highQuality:
      return QStringLiteral("highQuality");
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer.
  return QStringLiteral("realtime");
}

std::optional<AppleTranslationQuality> appleTranslationQualityFromRaw(const QString& raw) {
  if (raw == u"realtime") return AppleTranslationQuality::realtime;
  if (raw == u"highQuality") return AppleTranslationQuality::highQuality;
  return std::nullopt;
}

size_t qHash(AppleTranslationQuality quality, size_t seed) noexcept {
  return ::qHash(toRaw(quality), seed);
}

}  // namespace orvane
