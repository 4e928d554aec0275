/*
 * Turns a quality into its raw text and back through a single table, so the two directions cannot
 * disagree.
 */
#include "translation/on_device_translation_options.h"

#include <QHash>

#include "foundation/raw_values.h"

namespace orvane {

namespace {

constexpr auto kRawValues = std::to_array<RawValue<TranslationQuality>>({
    {TranslationQuality::realtime, u"realtime"},
    {TranslationQuality::highQuality, u"highQuality"},
});

}  // namespace

QString toRaw(TranslationQuality quality) { return rawValueOf(kRawValues, quality); }

std::optional<TranslationQuality> translationQualityFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

// Hashes the raw text, so equal qualities hash alike for a given seed.
size_t qHash(TranslationQuality quality, size_t seed) noexcept {
  return ::qHash(toRaw(quality), seed);
}

}  // namespace orvane
