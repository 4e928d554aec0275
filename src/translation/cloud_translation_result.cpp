/*
 * Reads the token counts from JSON, all or nothing.
 */
#include "translation/cloud_translation_result.h"

#include "foundation/json.h"

namespace orvane {

std::optional<TranslationUsage> TranslationUsage::fromJson(const QJsonObject& object) {
  TranslationUsage usage;
  // Each key is paired with a pointer to its field, so one check covers all three; without
  // "cached", the counts already read are dropped.
  for (auto [key, field] : {std::pair{"input", &usage.input}, std::pair{"output", &usage.output},
                            std::pair{"cached", &usage.cached}}) {
    const std::optional<qint64> value = json::integerOf(object.value(QLatin1String(key)));
    if (!value) return std::nullopt;
    *field = *value;
  }
  return usage;
}

}  // namespace orvane
