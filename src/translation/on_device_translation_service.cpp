/*
 * Translates caption text through the engine and decides when a language pair drops to real-time
 * quality. The public steps pick the effective quality, then pass through readySession, which
 * checks support and prepares the session before it is used. A high-quality failure that is not a
 * cancellation records the pair and repeats the step once in real time; later calls for that pair
 * start there. Cancellation is tested after each wait on the engine, so a late answer is dropped.
 */
#include "translation/on_device_translation_service.h"

#include "translation/protected_terms.h"

namespace orvane {
namespace {

using Quality = TranslationQuality;

// The tab keeps the parts apart: en-US to es-ES in real time is keyed as "en-US", "es-ES" and
// "realtime" with a tab between them.
QString keyText(const OnDeviceTranslationService::CacheKey& key) {
  return key.sourceId + u'\t' + key.targetId + u'\t' + toRaw(key.quality);
}

// An engine-side cancellation becomes the service's own, so the isCancelled() tests that block the
// fall-back cover both kinds.
TranslationServiceError engineFailure(const platform::TranslationEngineError& error) {
  if (error.kind == platform::TranslationEngineError::Kind::alreadyCancelled) {
    return TranslationServiceError::cancelled();
  }
  return TranslationServiceError::engine(error);
}

}  // namespace

OnDeviceTranslationService::OnDeviceTranslationService(platform::TranslationEngine& engine)
    : engine_(engine) {}

// Leaves the quality out, unlike keyText, because a fall-back belongs to the pair. Direction
// counts: en to es and es to en are separate entries.
QString OnDeviceTranslationService::pairName(const LanguageOption& source,
                                             const LanguageOption& target) {
  return source.id + u'\t' + target.id;
}

std::optional<platform::TranslationStrategy> OnDeviceTranslationService::strategyFor(
    Quality quality) const {
  if (!engine_.capabilities().strategies) return std::nullopt;
  return quality == Quality::highQuality ? platform::TranslationStrategy::highFidelity
                                         : platform::TranslationStrategy::lowLatency;
}

// Without strategies both qualities become realtime here, so they share one session and one
// support answer.
OnDeviceTranslationService::CacheKey OnDeviceTranslationService::keyFor(
    const LanguageOption& source, const LanguageOption& target, Quality quality) const {
  return {source.id, target.id, engine_.capabilities().strategies ? quality : Quality::realtime};
}

OnDeviceTranslationOptions OnDeviceTranslationService::effectiveOptions(
    const OnDeviceTranslationOptions& options, const LanguageOption& source,
    const LanguageOption& target) const {
  // Capabilities are read on each call, so a recorded pair changes nothing while the engine
  // reports no strategies.
  if (options.quality == Quality::highQuality && engine_.capabilities().strategies &&
      realtimeFallbackPairs_.contains(pairName(source, target))) {
    return {Quality::realtime, options.protectedTerms};
  }
  return options;
}

bool OnDeviceTranslationService::isRealtimeFallbackPair(const LanguageOption& source,
                                                        const LanguageOption& target) const {
  return realtimeFallbackPairs_.contains(pairName(source, target));
}

std::shared_ptr<platform::LanguageAvailability> OnDeviceTranslationService::cachedAvailability(
    Quality quality) {
  auto& slot = availabilityByQuality_[quality];
  if (!slot) slot = engine_.makeAvailability(strategyFor(quality));
  return slot;
}

// The caller shares ownership, so a session in use survives resetSessions() clearing the map
// during a wait.
std::shared_ptr<platform::TranslationSession> OnDeviceTranslationService::cachedSession(
    const CacheKey& key) {
  auto& slot = sessionsByLanguagePair_[keyText(key)];
  if (!slot) slot = engine_.makeSession(key.sourceId, key.targetId, strategyFor(key.quality));
  return slot;
}

QCoro::Task<OnDeviceTranslationService::Result<void>> OnDeviceTranslationService::readySession(
    LanguageOption source, LanguageOption target, Quality quality, CancellationToken cancellation) {
  const CacheKey key = keyFor(source, target, quality);
  if (!supportedLanguagePairs_.contains(keyText(key))) {
    auto availability = cachedAvailability(key.quality);
    const auto status = co_await availability->status(source.id, target.id);
    // Tested before the status, so a cancelled call reports the cancellation even if the engine
    // failed as well.
    if (cancellation.isCancelled()) co_return std::unexpected(TranslationServiceError::cancelled());
    if (!status) co_return std::unexpected(engineFailure(status.error()));
    if (*status == platform::LanguagePairStatus::unsupported) {
      co_return std::unexpected(TranslationServiceError::unsupportedPair(
          LanguageOption::displayName(source.id, source.title),
          LanguageOption::displayName(target.id, target.title)));
    }
    // Only a positive answer is remembered. An unsupported pair or a failed check is asked about
    // again on the next call.
    supportedLanguagePairs_.insert(keyText(key));
  }
  auto session = cachedSession(key);
  if (!session->isReady()) {
    const auto prepared = co_await session->prepareTranslation();
    if (cancellation.isCancelled()) co_return std::unexpected(TranslationServiceError::cancelled());
    if (!prepared) co_return std::unexpected(engineFailure(prepared.error()));
  }
  co_return Result<void>{};
}

QCoro::Task<OnDeviceTranslationService::Result<QString>> OnDeviceTranslationService::translate(
    QString text, LanguageOption source, LanguageOption target, IntelligenceModel model,
    Quality quality, QStringList protectedTerms, CancellationToken cancellation) {
  // Comes before the cancellation test, so text that needs no translation is returned even when
  // the token is already cancelled.
  if (text.isEmpty() || model == IntelligenceModel::transcriptionOnly) co_return text;
  if (cancellation.isCancelled()) co_return std::unexpected(TranslationServiceError::cancelled());

  const auto ready = co_await readySession(source, target, quality, cancellation);
  if (!ready) co_return std::unexpected(ready.error());
  // Uses the same key rule as readySession, which reports only success and does not hand the
  // session over.
  auto session = cachedSession(keyFor(source, target, quality));

  platform::MarkedText request{.text = text, .keep = {}};
  if (engine_.capabilities().keepsMarkedSpans) {
    // With no term in the text there is no marked version, and the plain request with an empty
    // keep list is sent.
    if (auto marked = protectedTermMarkedText(text, protectedTerms)) request = std::move(*marked);
  }
  const auto translated = co_await session->translate(std::move(request));
  if (cancellation.isCancelled()) co_return std::unexpected(TranslationServiceError::cancelled());
  if (!translated) co_return std::unexpected(engineFailure(translated.error()));
  co_return *translated;
}

QCoro::Task<OnDeviceTranslationService::Result<void>> OnDeviceTranslationService::prepareSession(
    LanguageOption source, LanguageOption target, IntelligenceModel model, Quality quality,
    CancellationToken cancellation) {
  if (model == IntelligenceModel::transcriptionOnly) co_return Result<void>{};
  co_return co_await readySession(source, target, quality, cancellation);
}

QCoro::Task<OnDeviceTranslationService::Result<void>> OnDeviceTranslationService::prepare(
    LanguageOption source, LanguageOption target, IntelligenceModel model,
    OnDeviceTranslationOptions options, CancellationToken cancellation) {
  // Tested ahead of the model, so even the transcribe-only model gets engineUnavailable here.
  if (!engine_.capabilities().liveTranslation) {
    co_return std::unexpected(TranslationServiceError::engineUnavailable());
  }
  // A pair already moved to real time yields realtime here, which rules out the retry below.
  const Quality quality = effectiveOptions(options, source, target).quality;
  auto prepared = co_await prepareSession(source, target, model, quality, cancellation);
  if (prepared) co_return prepared;
  // A cancelled caller must leave before the fall-back, or its cancellation would lower the
  // quality for the pair.
  if (cancellation.isCancelled()) co_return std::unexpected(TranslationServiceError::cancelled());
  if (engine_.capabilities().strategies && quality == Quality::highQuality &&
      !prepared.error().isCancelled()) {
    // Recorded before the second attempt, so the pair stays in real time even if that attempt
    // fails too.
    realtimeFallbackPairs_.insert(pairName(source, target));
    co_return co_await prepareSession(source, target, model, Quality::realtime, cancellation);
  }
  co_return prepared;
}

QCoro::Task<OnDeviceTranslationService::Result<OnDeviceTranslationService::CaptionTranslation>>
OnDeviceTranslationService::translateForCaption(QString text, LanguageOption source,
                                                LanguageOption target, IntelligenceModel model,
                                                OnDeviceTranslationOptions options,
                                                CancellationToken cancellation) {
  // Kept per call: calls interleave while they wait on the engine, so a flag shared between
  // them could report another call's kept original.
  bool keptOriginal = false;
  if (!engine_.capabilities().liveTranslation) {
    co_return std::unexpected(TranslationServiceError::engineUnavailable());
  }
  const OnDeviceTranslationOptions effective = effectiveOptions(options, source, target);
  auto translated = co_await translate(text, source, target, model, effective.quality,
                                       effective.protectedTerms, cancellation);
  if (!translated) {
    if (cancellation.isCancelled()) {
      co_return std::unexpected(TranslationServiceError::cancelled());
    }
    // The retry needs a lower quality to go to and a real failure; otherwise the first error is
    // final.
    if (!engine_.capabilities().strategies || effective.quality != Quality::highQuality ||
        translated.error().isCancelled()) {
      co_return std::unexpected(translated.error());
    }
    realtimeFallbackPairs_.insert(pairName(source, target));
    // The retry goes through translate again, so the real-time session gets its own support check
    // and preparation. The terms equal the effective ones, since effectiveOptions changes only the
    // quality.
    translated = co_await translate(text, source, target, model, Quality::realtime,
                                    options.protectedTerms, cancellation);
    if (!translated) co_return std::unexpected(translated.error());
  }
  QString shown = *translated;
  // One lost term is enough to show the whole source text instead. The comparison is
  // case-sensitive, so "Acme" coming back as "ACME" counts as lost.
  if (engine_.capabilities().keepsMarkedSpans &&
      !protectedTermsPreserved(text, shown, options.protectedTerms)) {
    keptOriginal = true;
    shown = text;
  }
  // The fall-back flag describes the pair at this moment: it is also true when another call
  // recorded the fall-back, or when real time was asked for anyway.
  co_return CaptionTranslation{.text = shown,
                               .isUsingRealtimeFallback = isRealtimeFallbackPair(source, target),
                               .keptOriginalForProtectedTerms = keptOriginal};
}

}  // namespace orvane
