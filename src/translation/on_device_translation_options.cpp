#include "translation/on_device_translation_options.h"

#include <QHash>

namespace orvane {

QString toRaw(TranslationQuality quality) {
  switch (quality) {
    case TranslationQuality::realtime:
      return QStringLiteral("realtime");
    case TranslationQuality::highQuality:
      return QStringLiteral("highQuality");
  }
  return QStringLiteral("realtime");
}

std::optional<TranslationQuality> translationQualityFromRaw(const QString& raw) {
  if (raw == u"realtime") return TranslationQuality::realtime;
  if (raw == u"highQuality") return TranslationQuality::highQuality;
  return std::nullopt;
}

size_t qHash(TranslationQuality quality, size_t seed) noexcept {
  return ::qHash(toRaw(quality), seed);
}

}  // namespace orvane
