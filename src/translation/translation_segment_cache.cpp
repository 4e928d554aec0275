/*
 * Maps composed string keys to finished translations and drops the entry used longest ago on
 * overflow. Recency is a counter, not a clock: hits and stores stamp an entry with the next
 * number, so stamps are unique and the smallest marks the victim.
 */
#include "translation/translation_segment_cache.h"

#include "foundation/text.h"
#include "translation/protected_terms.h"

namespace orvane {

std::optional<QString> TranslationSegmentCache::cachedTranslation(const QString& key) {
  const auto found = entries.find(key);
  if (found == entries.end()) return std::nullopt;
  found->lastAccess = ++accessCounter;
  return found->value;
}

void TranslationSegmentCache::storeTranslation(const QString& value, const QString& key) {
  entries.insert(key, Entry{value, ++accessCounter});
  // Replacing a key leaves the size unchanged, so it evicts nothing.
  if (entries.size() <= capacity) return;
  auto oldest = entries.begin();
  // The new entry holds the highest stamp, so with room for at least one entry it is not the
  // victim.
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->lastAccess < oldest->lastAccess) oldest = it;
  }
  entries.erase(oldest);
}

void TranslationSegmentCache::clear() {
  entries.clear();
  accessCounter = 0;
}

QString segmentCacheKey(const LanguageOption& source, const LanguageOption& target,
                        IntelligenceModel model, TranslationQuality quality,
                        bool engineHasStrategies, const QStringList& protectedTerms,
                        const QString& sourceText) {
  QStringList parts{toRaw(quality == TranslationQuality::highQuality && engineHasStrategies
                              ? TranslationQuality::highQuality
                              : TranslationQuality::realtime)};
  parts += normalizedProtectedTerms(protectedTerms);
  QString packed;
  for (const QString& part : parts) {
    // The prefix counts UTF-8 bytes: "ab", "c" packs as 2:ab1:c.
    packed += QString::number(text::utf8Count(part)) + u':' + part;
  }
  return source.id + u'\t' + target.id + u'\t' + QStringLiteral("apple:") + toRaw(model) + u'\t' +
         packed + u'\t' + sourceText;
}

}  // namespace orvane
