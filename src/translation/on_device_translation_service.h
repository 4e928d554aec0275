#pragma once

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <expected>
#include <memory>

#include "foundation/cancellation.h"
#include "model/intelligence_model.h"
#include "model/language_option.h"
#include "platform/translation/translation_engine.h"
#include "translation/on_device_translation_options.h"
#include "translation/translation_service_error.h"

namespace orvane {

// On-device translation of caption text through the machine's translation engine: one session
// per language pair and quality, the pairs known to be supported, the fall-back from high to
// real-time quality for pairs whose high-quality session fails, and the keep-as-is terms.
//
// Runs on the main thread; its operations are coroutines that interleave where they wait on the
// engine. What the engine cannot do is read from its capabilities: without live translation
// every call fails with engineUnavailable; without strategies every session is a real-time
// one and there is no fall-back; without kept spans terms are neither marked nor checked.
class OnDeviceTranslationService {
 public:
  struct CacheKey {
    QString sourceId;
    QString targetId;
    TranslationQuality quality = TranslationQuality::realtime;

    bool operator==(const CacheKey&) const = default;
  };

  struct CaptionTranslation {
    QString text;                                // the translation, or the source when it was kept
    bool isUsingRealtimeFallback = false;        // the pair is now translated in real-time quality
    bool keptOriginalForProtectedTerms = false;  // of this call only

    bool operator==(const CaptionTranslation&) const = default;
  };

  template <class T>
  using Result = std::expected<T, TranslationServiceError>;

  explicit OnDeviceTranslationService(platform::TranslationEngine& engine);

  // Translates `text`; an empty text or the transcribe-only model gives the text back untouched.
  QCoro::Task<Result<QString>> translate(QString text, LanguageOption source, LanguageOption target,
                                         IntelligenceModel model, TranslationQuality quality,
                                         QStringList protectedTerms,
                                         CancellationToken cancellation = {});

  // Makes the pair's session ready (checking support first).
  QCoro::Task<Result<void>> prepare(LanguageOption source, LanguageOption target,
                                    IntelligenceModel model, OnDeviceTranslationOptions options,
                                    CancellationToken cancellation = {});

  // The caption step: translates with the effective options and keeps the source text when the
  // translation changed a protected term. The flag in the result describes this call only.
  QCoro::Task<Result<CaptionTranslation>> translateForCaption(QString text, LanguageOption source,
                                                              LanguageOption target,
                                                              IntelligenceModel model,
                                                              OnDeviceTranslationOptions options,
                                                              CancellationToken cancellation = {});

  // Real-time quality for a pair whose high-quality session failed; the terms stay.
  OnDeviceTranslationOptions effectiveOptions(const OnDeviceTranslationOptions& options,
                                              const LanguageOption& source,
                                              const LanguageOption& target) const;
  bool isRealtimeFallbackPair(const LanguageOption& source, const LanguageOption& target) const;
  // Drops the sessions made so far (a stalled one among them); the next call makes new ones.
  void resetSessions() { sessionsByLanguagePair_.clear(); }

  std::shared_ptr<platform::TranslationSession> cachedSession(const CacheKey& key);
  std::shared_ptr<platform::LanguageAvailability> cachedAvailability(TranslationQuality quality);

  platform::TranslationEngineCapabilities capabilities() const { return engine_.capabilities(); }

 private:
  QCoro::Task<Result<void>> prepareSession(LanguageOption source, LanguageOption target,
                                           IntelligenceModel model, TranslationQuality quality,
                                           CancellationToken cancellation);
  // Steps shared by translate and prepare: the key, the support check and a ready session
  // (then found with cachedSession, which never waits).
  QCoro::Task<Result<void>> readySession(LanguageOption source, LanguageOption target,
                                         TranslationQuality quality,
                                         CancellationToken cancellation);
  CacheKey keyFor(const LanguageOption& source, const LanguageOption& target,
                  TranslationQuality quality) const;
  std::optional<platform::TranslationStrategy> strategyFor(TranslationQuality quality) const;
  static QString pairName(const LanguageOption& source, const LanguageOption& target);

  platform::TranslationEngine& engine_;
  QHash<TranslationQuality, std::shared_ptr<platform::LanguageAvailability>> availabilityByQuality_;
  QHash<QString, std::shared_ptr<platform::TranslationSession>> sessionsByLanguagePair_;
  QSet<QString> supportedLanguagePairs_;
  QSet<QString> realtimeFallbackPairs_;
};

}  // namespace orvane
