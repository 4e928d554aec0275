#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// The quality asked of the on-device translator.
enum class TranslationQuality {
  realtime,     // low latency
  highQuality,  // high fidelity
};

QString toRaw(TranslationQuality quality);
// nullopt for any other text.
std::optional<TranslationQuality> translationQualityFromRaw(const QString& raw);
size_t qHash(TranslationQuality quality, size_t seed = 0) noexcept;

struct OnDeviceTranslationOptions {
  TranslationQuality quality = TranslationQuality::realtime;
  // The user's keep-as-is list in the user's order, not normalised.
  QStringList protectedTerms;

  bool operator==(const OnDeviceTranslationOptions&) const = default;
};

}  // namespace orvane
