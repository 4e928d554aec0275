/*
 * Maps translation tiers to and from their stored strings and decides which tier applies. The
 * user's defaults come first, then the supplied fallback, then high. Ultra never comes from either
 * source: it has to arrive as a restored value or as the tier passed in, and it gives way to the
 * stored tier when not allowed.
 */
#include "model/translation_tier.h"

#include "foundation/raw_values.h"
#include "foundation/user_defaults.h"

namespace orvane {

namespace {

// Both conversions read this table, so a changed string no longer matches values saved earlier.
constexpr auto kRawValues = std::to_array<RawValue<TranslationTier>>({
    {TranslationTier::mid, u"mid"},
    {TranslationTier::high, u"high"},
    {TranslationTier::max, u"max"},
    {TranslationTier::ultra, u"ultra"},
});

}  // namespace

QString toRaw(TranslationTier tier) { return rawValueOf(kRawValues, tier); }

std::optional<TranslationTier> translationTierFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

std::optional<QString> bundledCloudTranslationTier() {
#ifdef ORVANE_CLOUD_TRANSLATION_TIER
  return QStringLiteral(ORVANE_CLOUD_TRANSLATION_TIER);
#else
  return std::nullopt;
#endif
}

TranslationTier storedTranslationTier(const UserDefaults& defaults,
                                      const std::optional<QString>& infoValue) {
  std::optional<QString> candidate =
      defaults.stringValue(QString::fromLatin1(kCloudTranslationTierKey));
  // The fallback counts only when nothing is stored. An unknown stored string such as "fast" gives
  // high even if infoValue is "max".
  if (!candidate) candidate = infoValue;
  if (!candidate) return TranslationTier::high;
  const auto tier = translationTierFromRaw(*candidate);
  if (!tier || *tier == TranslationTier::ultra) return TranslationTier::high;
  return *tier;
}

TranslationTier restoredTranslationTier(const std::optional<QString>& stored,
                                        const UserDefaults& defaults,
                                        const std::optional<QString>& infoValue) {
  // Only "ultra" is honoured here; other stored text is passed over in favour of the defaults.
  if (stored && *stored == toRaw(TranslationTier::ultra)) return TranslationTier::ultra;
  return storedTranslationTier(defaults, infoValue);
}

TranslationTier resolvedTranslationTier(TranslationTier tier, bool allowsUltra,
                                        const UserDefaults& defaults,
                                        const std::optional<QString>& infoValue) {
  if (tier != TranslationTier::ultra || allowsUltra) return tier;
  return storedTranslationTier(defaults, infoValue);
}

}  // namespace orvane
