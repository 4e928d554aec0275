#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

class UserDefaults;

// Quality tier that cloud translation asks for; sent as its raw value.
enum class TranslationTier { mid, high, max, ultra };

// Set outside the application (never written by it).
inline constexpr const char* kCloudTranslationTierKey = "orvane.cloudTranslationTier";
// The session store's own record of the tier.
inline constexpr const char* kTranslationTierSessionKey = "translationTier";

inline QList<TranslationTier> allTranslationTiers() {
  return {TranslationTier::mid, TranslationTier::high, TranslationTier::max,
          TranslationTier::ultra};
}

QString toRaw(TranslationTier tier);
std::optional<TranslationTier> translationTierFromRaw(const QString& raw);

// The build's "OrvaneCloudTranslationTier" information value (the CMake cache variable
// ORVANE_CLOUD_TRANSLATION_TIER), or none.
std::optional<QString> bundledCloudTranslationTier();

// The configured tier, never ultra: "orvane.cloudTranslationTier" when it holds a string, else
// the build's information value; anything other than mid/high/max gives high.
TranslationTier storedTranslationTier(
    const UserDefaults& defaults,
    const std::optional<QString>& infoValue = bundledCloudTranslationTier());

// The tier the session store restores: exactly "ultra" stays ultra, anything else (nothing
// included) is the configured tier.
TranslationTier restoredTranslationTier(
    const std::optional<QString>& stored, const UserDefaults& defaults,
    const std::optional<QString>& infoValue = bundledCloudTranslationTier());

// The tier actually requested: ultra only where the system allows it, else the configured tier.
TranslationTier resolvedTranslationTier(
    TranslationTier tier, bool allowsUltra, const UserDefaults& defaults,
    const std::optional<QString>& infoValue = bundledCloudTranslationTier());

}  // namespace orvane
