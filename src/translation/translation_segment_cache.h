#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "model/intelligence_model.h"
#include "model/language_option.h"
#include "translation/on_device_translation_options.h"

namespace orvane {

// Finished on-device translations of caption segments, least recently used evicted first.
// A plain value kept by the live session store on the main thread.
struct TranslationSegmentCache {
  struct Entry {
    QString value;
    qint64 lastAccess = 0;

    bool operator==(const Entry&) const = default;
  };

  static constexpr int kStoreCapacity = 2000;

  int capacity = kStoreCapacity;
  QHash<QString, Entry> entries;
  qint64 accessCounter = 0;  // bumped by every hit and every store

  // Counts as an access when present.
  std::optional<QString> cachedTranslation(const QString& key);
  // Inserts or replaces; then evicts the least recently used entry if over capacity.
  void storeTranslation(const QString& value, const QString& key);
  void clear();
};

// The cache key of a segment: the languages, the model, the quality and the normalised
// protected terms (each length-prefixed, so terms cannot run into each other) and the text,
// joined by tabs. The quality counts as "highQuality" only when asked for and the engine has
// strategies.
QString segmentCacheKey(const LanguageOption& source, const LanguageOption& target,
                        IntelligenceModel model, TranslationQuality quality,
                        bool engineHasStrategies, const QStringList& protectedTerms,
                        const QString& sourceText);

}  // namespace orvane
