/*
 * Prepares a language pack for a translation session and supplies the texts and the strategy that
 * go with it. prepareLanguagePack() first asks the session to prepare; if that succeeds or only
 * the pack is missing, it polls the engine's availability until the pair is installed. An
 * unsupported pair, an engine error or a cancellation ends the wait early.
 */
#include "translation/language_pack_preparation.h"

#include "translation/translation_texts.h"

namespace orvane {

using Result = TranslationAssetDownloader::Result;

TranslationAssetDownloadTexts translationAssetDownloadTexts(
    const TranslationAssetDownloader::Request& request, const std::optional<QString>& package) {
  return {
      .title = UIText::translationLanguagePackTitle(),
      .pair = LanguageOption::displayName(request.source.id, request.source.title) +
              QStringLiteral(" \u2192 ") +
              LanguageOption::displayName(request.target.id, request.target.title),
      .progress = UIText::languagePackProgress(package.value_or(QString())),
      .cancel = UIText::languagePackCancel(),
  };
}

std::optional<platform::TranslationStrategy> languagePackStrategy(
    const platform::TranslationEngine& engine, TranslationQuality quality) {
  // An engine without strategies gets nullopt, so the quality has no influence there.
  if (!engine.capabilities().strategies) return std::nullopt;
  return quality == TranslationQuality::highQuality ? platform::TranslationStrategy::highFidelity
                                                    : platform::TranslationStrategy::lowLatency;
}

// The session, request and cancelled callback are taken by value, so the coroutine keeps them
// across its suspensions. The engine and scheduler are references and must outlive the task.
QCoro::Task<Result> prepareLanguagePack(std::shared_ptr<platform::TranslationSession> session,
                                        platform::TranslationEngine& engine,
                                        TranslationAssetDownloader::Request request,
                                        Scheduler& scheduler, std::function<bool()> cancelled) {
  const Result cancellation = std::unexpected(TranslationServiceError::cancelled());
  if (cancelled()) co_return cancellation;

  const auto prepared = co_await session->prepareTranslation();
  // A missing pack is what the window is for: a person installs it while the status is watched.
  if (!prepared && prepared.error().kind != platform::TranslationEngineError::Kind::notInstalled) {
    // The engine's own report of a cancellation becomes the same result as one seen through
    // cancelled(), so callers handle a single case.
    co_return prepared.error().kind == platform::TranslationEngineError::Kind::alreadyCancelled
        ? cancellation
        : Result(std::unexpected(TranslationServiceError::engine(prepared.error())));
  }
  auto availability = engine.makeAvailability(languagePackStrategy(engine, request.quality));
  // Has no time limit of its own, since the installation is in a person's hands.
  for (;;) {
    if (cancelled()) co_return cancellation;
    const auto status = co_await availability->status(request.source.id, request.target.id);
    if (!status) co_return std::unexpected(TranslationServiceError::engine(status.error()));
    if (*status == platform::LanguagePairStatus::installed) {
      // Asks again because the cancellation may have come while the status was awaited; it then
      // wins over the finished installation.
      co_return cancelled() ? cancellation : Result{};
    }
    if (*status == platform::LanguagePairStatus::unsupported) {
      co_return std::unexpected(TranslationServiceError::unsupportedPair(
          LanguageOption::displayName(request.source.id, request.source.title),
          LanguageOption::displayName(request.target.id, request.target.title)));
    }
    // A cancellation during the pause is noticed at the top of the loop, once the sleep has
    // returned.
    co_await scheduler.sleep(secondsToDuration(kLanguagePackStatusPollInterval));
  }
}

}  // namespace orvane
