// The on-device translation session of a running pipeline, made ready before the first caption
// needs it.

#include "session/translation_session_store.h"

namespace orvane {

// Starts the preparation for the current pipeline generation, after cancelling an earlier one so
// that a single warmup owns the fields. The settings are passed as they are now, so the coroutine
// can later tell whether they have changed.
void TranslationSessionStore::startTranslationSessionWarmup() {
  cancelTranslationSessionWarmup();
  const std::uint64_t generation = pipelineLifecycle_.generation;
  // Recorded before the coroutine is called: a preparation with nothing to wait for runs to its
  // end inside that call, and finish() clears only a generation that matches.
  setTranslationSessionWarmupGeneration(generation);
  translationSessionWarmupCancellation_ = CancellationToken();
  QCoro::Task<> task = runTranslationSessionWarmup(
      QPointer<TranslationSessionStore>(this), sourceLanguage_, targetLanguage_, selectedModel_,
      makeStartConfiguration(), generation, translationSessionWarmupCancellation_);
  // A task that is already done has cleared the fields itself; storing it here would leave a
  // finished task behind until the next cancel.
  if (!task.isReady()) translationSessionWarmupTask_.emplace(std::move(task));
}

// Clearing the generation matters as much as the token: an answer that still arrives finds no
// match in finish() or in the failure path and leaves a newer warmup alone.
void TranslationSessionStore::cancelTranslationSessionWarmup() {
  translationSessionWarmupCancellation_.cancel();
  translationSessionWarmupTask_.reset();
  setTranslationSessionWarmupGeneration(std::nullopt);
}

// The arguments are held by value because the coroutine outlives its caller. The store may be
// destroyed during a wait, so the pointer is tested again after each co_await.
QCoro::Task<> TranslationSessionStore::runTranslationSessionWarmup(
    QPointer<TranslationSessionStore> store, LanguageOption source, LanguageOption target,
    IntelligenceModel model, StartConfiguration configuration, std::uint64_t generation,
    CancellationToken cancellation) {
  if (!store) co_return;
  auto finish = [&store, generation] {
    if (store->translationSessionWarmupGeneration_ != generation) return;
    store->translationSessionWarmupTask_.reset();
    store->setTranslationSessionWarmupGeneration(std::nullopt);
  };

  if (const TranslationSessionPreparer preparer = store->translationSessionPreparer_) {
    // The fallback flag is the on-device service's business; an injected preparer leaves it.
    const auto prepared = co_await preparer(source, target, model);
    if (!store) co_return;
    if (!prepared) {
      store->failTranslationSessionWarmup(prepared.error(), generation, configuration,
                                          cancellation);
      co_return;
    }
    finish();
    co_return;
  }

  OnDeviceTranslationService& translator = store->translator_;
  const auto prepared = co_await translator.prepare(source, target, model,
                                                    configuration.translationOptions, cancellation);
  if (!store) co_return;
  if (!prepared) {
    store->failTranslationSessionWarmup(prepared.error().localizedDescription(), generation,
                                        configuration, cancellation);
    co_return;
  }
  // The flag describes the pair now in use, so a result for settings that have since changed does
  // not set it. finish() runs in both cases.
  if (!cancellation.isCancelled() && store->makeStartConfiguration() == configuration) {
    store->setIsUsingRealtimeFallback(translator.isRealtimeFallbackPair(source, target));
  }
  finish();
}

void TranslationSessionStore::failTranslationSessionWarmup(const QString& description,
                                                           std::uint64_t generation,
                                                           const StartConfiguration& configuration,
                                                           const CancellationToken& cancellation) {
  // Only the pipeline that asked, still running with its settings, hears of it; otherwise the
  // fields are left for the next cancel.
  if (cancellation.isCancelled() || translationSessionWarmupGeneration_ != generation ||
      pipelineLifecycle_.generation != generation ||
      pipelineLifecycle_.phase != PipelineLifecyclePhase::running ||
      makeStartConfiguration() != configuration) {
    return;
  }
  setStatusMessage(description);
  translationSessionWarmupTask_.reset();
  setTranslationSessionWarmupGeneration(std::nullopt);
}

}  // namespace orvane
