#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// The quality asked of the on-device translator.
enum class AppleTranslationQuality {
  realtime,     // low latency
  highQuality,  // high fidelity
};

QString toRaw(AppleTranslationQuality quality);
// nullopt for any other text.
std::optional<AppleTranslationQuality> appleTranslationQualityFromRaw(const QString& raw);
size_t qHash(AppleTranslationQuality quality, size_t seed = 0) noexcept;

struct AppleTranslationOptions {
  AppleTranslationQuality quality = AppleTranslationQuality::realtime;
  // The user's keep-as-is list in the user's order, not normalised.
  QStringList protectedTerms;

  bool operator==(const AppleTranslationOptions&) const = default;
};

}  // namespace orvane
