// Whether the language assets of each model are present for the current pair, and the
// installation of what is missing.

#include <QPointer>

#include "foundation/async_reply.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_data_folder.h"
#include "model/text/ui_text_session.h"
#include "session/translation_session_store.h"
#include "speech/speech_texts.h"

namespace orvane {
namespace {

using AvailabilityByModelId = TranslationSessionStore::AvailabilityByModelId;
using SpeechInstallResult = std::expected<void, platform::SpeechPlatformError>;

// Keeps a map from model to asset state and drives two coroutines that change it: a check of the
// current language pair, and a single installation that is followed by its own check. Both hold
// the store through a QPointer and carry a cancellation token, so after a wait they test whether
// the store still exists and whether their work is still wanted. The current download request ties
// an installation to the settings it was made for; changed settings cancel it and start a new
// check. Results pass through the handling of a lost speech service before they are published, and
// may then start a session.
ModelAvailability checking(IntelligenceModel model) {
  return {.state = ModelAvailabilityState::checking,
          .detail = intelligenceModelCheckingAssetsDetail(model),
          .needsRelaunch = false};
}

// Overwrites the entries of the models the request affects and leaves the others as they were.
// Callers apply it last, so that a running download shows instead of whatever the check reported.
AvailabilityByModelId withModelsDownloading(AvailabilityByModelId availability,
                                            const ModelAssetDownloadRequest& request) {
  for (const IntelligenceModel model : request.affectedModels()) {
    availability.insert(toRaw(model), {.state = ModelAvailabilityState::downloading,
                                       .detail = UIText::intelligenceModelDetail(model),
                                       .needsRelaunch = false});
  }
  return availability;
}

// How an installation ended when it did not succeed.
struct InstallFailure {
  bool cancelled = false;
  QString description;
};
using InstallResult = std::expected<void, InstallFailure>;

// Speech installation has no cancelled outcome here: each error becomes a real failure, worded by
// whether the error names a package.
InstallResult speechInstallOutcome(const SpeechInstallResult& result) {
  if (result) return {};
  const platform::SpeechPlatformError& error = result.error();
  // A model that comes with a system package is installed by the person, not by us.
  const QString description =
      error.package.isEmpty()
          ? UIText::speechModelInstallFailed(UIText::speechRecognitionFailureReason(error))
          : UIText::speechModelPackageRequired(error.package);
  return std::unexpected(InstallFailure{.cancelled = false, .description = description});
}

InstallResult packInstallOutcome(const TranslationAssetDownloader::Result& result) {
  if (result) return {};
  // Cancellation is kept apart from failure, with no text, so that performModelAssetDownload()
  // returns to the ready state instead of showing an error.
  if (result.error().isCancelled()) {
    return std::unexpected(InstallFailure{.cancelled = true, .description = {}});
  }
  return std::unexpected(
      InstallFailure{.cancelled = false, .description = result.error().localizedDescription()});
}

// Lets the caller finish first, as work handed to the main thread's queue does.
QCoro::Task<> nextTurn(Scheduler& scheduler) {
  // The lambda resolves its own copy of the reply, and that ends the wait on this one.
  AsyncReply<bool> turn;
  scheduler.post([turn]() mutable { turn.resolve(true); });
  co_await turn.wait();
}

// True once `delay` has passed; false as soon as `cancellation` fires.
QCoro::Task<bool> sleepUnlessCancelled(Scheduler& scheduler, Duration delay,
                                       CancellationToken cancellation) {
  if (cancellation.isCancelled()) co_return false;
  AsyncReply<bool> reply;
  // Timer and cancellation race to resolve the same reply, and its value tells which came first.
  // Both handles are locals of the coroutine, so they stay alive during the wait.
  TimerHandle timer = scheduler.after(delay, [reply]() mutable { reply.resolve(true); });
  // Through the queue: cancel() may be called by code that does not expect to be re-entered.
  CancellationRegistration registration = cancellation.onCancel([reply, &scheduler]() mutable {
    scheduler.post([reply]() mutable { reply.resolve(false); });
  });
  const bool slept = co_await reply.wait();
  co_return slept;
}

QCoro::Task<AvailabilityByModelId> checkAvailability(
    TranslationSessionStore::ModelAvailabilityProvider provider,
    SpeechModelAvailability* availability, LanguageOption source, LanguageOption target,
    TranslationQuality quality) {
  // A provider replaces the built-in check entirely and is not told the quality. Parameters are
  // taken by value because the coroutine may still need them after its caller has returned.
  if (provider) {
    QCoro::Task<AvailabilityByModelId> check = provider(source, target);
    AvailabilityByModelId result = co_await check;
    co_return result;
  }
  AvailabilityByModelId result =
      co_await availability->check(source, target, quality == TranslationQuality::highQuality);
  co_return result;
}

QCoro::Task<InstallResult> installAssets(TranslationSessionStore::ModelAssetDownloader downloader,
                                         SpeechModelAvailability* speech,
                                         TranslationAssetDownloader* packs, IntelligenceModel model,
                                         LanguageOption source, LanguageOption target,
                                         TranslationQuality quality,
                                         CancellationToken cancellation) {
  // An injected downloader replaces both installers. It receives neither quality nor cancellation,
  // so the caller has to look at the token itself once this returns.
  if (downloader) {
    QCoro::Task<std::expected<void, QString>> download = downloader(model, source, target);
    const std::expected<void, QString> done = co_await download;
    if (done) co_return InstallResult{};
    co_return std::unexpected(InstallFailure{.cancelled = false, .description = done.error()});
  }

  const bool highFidelity = quality == TranslationQuality::highQuality;
  switch (model) {
    case IntelligenceModel::onDeviceTranslation: {
      const bool pairInstalled =
          co_await speech->isTranslationPackInstalled(source, target, highFidelity);
      // Runs beside the language pack's installation.
      QCoro::Task<SpeechInstallResult> speechInstall =
          speech->installSpeechAssetsIfSupported(source);
      // With the pack already present, the speech result alone decides. Otherwise both must
      // succeed: a pack that installs while speech fails still ends as a speech failure.
      if (pairInstalled) {
        const SpeechInstallResult installed = co_await speechInstall;
        co_return speechInstallOutcome(installed);
      }
      const TranslationAssetDownloader::Result pack =
          co_await packs->download(source, target, quality, cancellation);
      // The speech installation cannot be interrupted; a failed pack still waits for it, and
      // its own outcome then counts for nothing.
      const SpeechInstallResult installed = co_await speechInstall;
      if (!pack) co_return packInstallOutcome(pack);
      co_return speechInstallOutcome(installed);
    }
    case IntelligenceModel::onDeviceLanguagePack: {
      const bool pairInstalled =
          co_await speech->isTranslationPackInstalled(source, target, highFidelity);
      if (pairInstalled) co_return InstallResult{};
      const TranslationAssetDownloader::Result pack =
          co_await packs->download(source, target, quality, cancellation);
      co_return packInstallOutcome(pack);
    }
    case IntelligenceModel::transcriptionOnly: {
      const SpeechInstallResult installed = co_await speech->installSpeechAssetsIfSupported(source);
      co_return speechInstallOutcome(installed);
    }
  }
  // Reached only by a model value that none of the cases above handles; it counts as installed
  // because nothing was fetched for it.
  co_return InstallResult{};
}

}  // namespace

ModelAvailability TranslationSessionStore::modelAvailability(IntelligenceModel model) const {
  // A model without an entry reads as checking, not as missing. downloadModelAssets() therefore
  // refuses it until a check has supplied a state.
  const auto found = modelAvailabilityByModelId_.constFind(toRaw(model));
  if (found != modelAvailabilityByModelId_.cend()) return *found;
  return checking(model);
}

// --- the check ---

void TranslationSessionStore::refreshModelAvailability() {
  // A running download survives a refresh only while the settings still equal those it was made
  // for. After a language change, for example, the configurations differ and the download is
  // dropped before the new check begins.
  if (modelAssetDownloadRequest_ &&
      modelAssetDownloadRequest_->configuration != makeStartConfiguration()) {
    cancelModelAssetDownload();
  }
  const LanguageOption source = sourceLanguage_;
  const LanguageOption target = targetLanguage_;
  // The previous check loses its token before its task is let go, so if it resumes later it sees
  // the cancellation and cannot publish an answer for the old pair.
  const CancellationToken cancellation = modelAvailabilityCancellation_.renew();
  modelAvailabilityTask_.reset();

  AvailabilityByModelId availability{
      {toRaw(IntelligenceModel::onDeviceTranslation),
       checking(IntelligenceModel::onDeviceTranslation)},
      {toRaw(IntelligenceModel::transcriptionOnly), checking(IntelligenceModel::transcriptionOnly)},
  };
  // Without this, a refresh during a download would put the affected models back to checking, and
  // the progress state would vanish from view.
  if (modelAssetDownloadRequest_) {
    availability = withModelsDownloading(std::move(availability), *modelAssetDownloadRequest_);
  }
  setModelAvailabilityByModelId(std::move(availability));
  modelAvailabilityTask_.emplace(runModelAvailabilityRefresh(
      QPointer<TranslationSessionStore>(this), source, target, cancellation));
}

QCoro::Task<> TranslationSessionStore::runModelAvailabilityRefresh(
    QPointer<TranslationSessionStore> store, LanguageOption source, LanguageOption target,
    CancellationToken cancellation) {
  // QCoro tasks start running at once, inside the emplace() call of refreshModelAvailability().
  // Waiting a turn lets that call store the task first; otherwise a check that finished
  // immediately would reset the holder before it was filled.
  co_await nextTurn(store->scheduler_);
  if (cancellation.isCancelled() || !store) co_return;
  ModelAvailabilityProvider provider = store->modelAvailabilityProvider_;
  SpeechModelAvailability* speech = &store->speechModelAvailability_;
  AvailabilityByModelId availability = co_await checkAvailability(
      std::move(provider), speech, source, target, TranslationQuality::realtime);
  // The token and the store are tested again because either may have changed during the wait. The
  // token comes first, and a cancelled check leaves the held task alone, since that may already
  // belong to a newer check.
  if (cancellation.isCancelled() || !store) co_return;
  // Not cancelled: the held task is this one.
  store->modelAvailabilityTask_.reset();
  // The answer is for a pair no longer chosen.
  if (store->sourceLanguage_ != source || store->targetLanguage_ != target) co_return;

  // With no model given, this call can only clear the marker, never set it: a plain check
  // reporting a missing model is no sign of a lost service. Only the end of an installation sets
  // it.
  store->updateSpeechServiceLossMarker(availability, std::nullopt, store->sourceLanguage_);
  // If the marker survived, the language was lost earlier and nothing has disproved it, so a
  // missing speech model is shown as needing a relaunch instead of another download.
  if (store->speechServiceDisconnectedLanguage == store->sourceLanguage_) {
    availability = availabilityAfterSpeechServiceLoss(std::move(availability),
                                                      IntelligenceModel::transcriptionOnly,
                                                      store->speechServiceMayLoseConnection());
  }
  if (store->modelAssetDownloadRequest_) {
    availability =
        withModelsDownloading(std::move(availability), *store->modelAssetDownloadRequest_);
  }
  store->setModelAvailabilityByModelId(std::move(availability));
  // Comes after the map is published, so that a session started from here sees the fresh states.
  store->consumePendingAutoStart();
}

void TranslationSessionStore::consumePendingAutoStart() {
  if (!pendingAutoStartConfiguration_) return;
  const bool unchanged = *pendingAutoStartConfiguration_ == makeStartConfiguration();
  // The wish to start is used up whether or not the settings still match, and it is cleared before
  // startSession(). Changed settings therefore drop the automatic start for good.
  setPendingAutoStartConfiguration(std::nullopt);
  if (unchanged) startSession();
}

// --- a lost speech service ---

bool TranslationSessionStore::speechServiceMayLoseConnection() const {
  return transcriberFactory_.service().mayLoseConnection();
}

// The speech entry decides even when translation was installed. For example, after installing
// onDeviceTranslation, a transcriptionOnly entry of downloadRequired gives true and one of
// installed gives false. A language pack request gives false whatever the entry says, because it
// installs no speech model.
bool TranslationSessionStore::isSpeechServiceLossSuspected(
    const AvailabilityByModelId& availability, std::optional<IntelligenceModel> model,
    bool serviceMayLoseConnection) {
  if (!serviceMayLoseConnection || !model) return false;
  if (*model != IntelligenceModel::onDeviceTranslation &&
      *model != IntelligenceModel::transcriptionOnly) {
    return false;
  }
  const auto speech = availability.constFind(toRaw(IntelligenceModel::transcriptionOnly));
  return speech != availability.cend() && speech->state == ModelAvailabilityState::downloadRequired;
}

TranslationSessionStore::AvailabilityByModelId
TranslationSessionStore::availabilityAfterSpeechServiceLoss(AvailabilityByModelId availability,
                                                            std::optional<IntelligenceModel> model,
                                                            bool serviceMayLoseConnection) {
  // Decided once, before the loop, because the loop rewrites the very speech entry that the
  // suspicion is read from.
  if (!isSpeechServiceLossSuspected(availability, model, serviceMayLoseConnection)) {
    return availability;
  }
  for (const IntelligenceModel affected :
       {IntelligenceModel::transcriptionOnly, IntelligenceModel::onDeviceTranslation}) {
    const auto entry = availability.find(toRaw(affected));
    if (entry == availability.end()) continue;
    // Only states that would invite another download are replaced. With transcriptionOnly at
    // downloadRequired and onDeviceTranslation at unsupported, the first becomes failed with
    // needsRelaunch set and the second stays unsupported.
    if (entry->state != ModelAvailabilityState::downloadRequired &&
        entry->state != ModelAvailabilityState::failed) {
      continue;
    }
    *entry = {.state = ModelAvailabilityState::failed,
              .detail = UIText::speechServiceDisconnected(),
              .needsRelaunch = true};
  }
  return availability;
}

// Has three outcomes: a suspected loss marks the source language, a conclusive speech state clears
// the mark, and a missing, checking or downloadRequired entry leaves it as it is, since none of
// those shows that the service is back.
void TranslationSessionStore::updateSpeechServiceLossMarker(
    const AvailabilityByModelId& availability, std::optional<IntelligenceModel> model,
    const LanguageOption& sourceLanguage) {
  if (model &&
      isSpeechServiceLossSuspected(availability, model, speechServiceMayLoseConnection())) {
    speechServiceDisconnectedLanguage = sourceLanguage;
    return;
  }
  const auto speech = availability.constFind(toRaw(IntelligenceModel::transcriptionOnly));
  if (speech == availability.cend()) return;
  if (speech->state == ModelAvailabilityState::checking ||
      speech->state == ModelAvailabilityState::downloadRequired) {
    return;
  }
  // An answer for one language says nothing about another, so a mark set for a different language
  // stays.
  if (speechServiceDisconnectedLanguage == sourceLanguage) {
    speechServiceDisconnectedLanguage = std::nullopt;
  }
}

// --- installation ---

void TranslationSessionStore::downloadModelAssets(IntelligenceModel model,
                                                  bool startsAfterDownload) {
  // One installation at a time: a second call is ignored, not queued. A failed model is accepted
  // as well as a missing one, which is what makes retrying possible.
  if (modelAssetDownloadRequest_) return;
  const ModelAvailabilityState state = modelAvailability(model).state;
  if (state != ModelAvailabilityState::downloadRequired &&
      state != ModelAvailabilityState::failed) {
    return;
  }
  // The request freezes the settings as they are now. Its id tells it from later requests, and its
  // configuration lets isCurrentModelAssetDownload() notice that the settings have moved on.
  const ModelAssetDownloadRequest request{.id = QUuid::createUuid(),
                                          .model = model,
                                          .configuration = makeStartConfiguration(),
                                          .startsAfterDownload = startsAfterDownload};
  // Stops a check in progress, whose older answer would otherwise replace the downloading states
  // set below.
  modelAvailabilityCancellation_.renew();
  modelAvailabilityTask_.reset();
  setModelAssetDownloadRequest(request);
  markModelsDownloading(request);
  // The interface shows a starting session for the whole installation, so each way out of a
  // request with this flag has to set isStarting back to false.
  if (startsAfterDownload) {
    setIsPaused(false);
    resumeRecognition();
    setIsStarting(true);
    setStatusMessage(UIText::installingModelAssets(intelligenceModelTitle(model)));
  }
  const CancellationToken cancellation = modelAssetDownloadCancellation_.renew();
  modelAssetDownloadTask_.emplace(performModelAssetDownload(
      QPointer<TranslationSessionStore>(this), request, request.configuration.sourceLanguage,
      request.configuration.targetLanguage, cancellation));
}

void TranslationSessionStore::markModelsDownloading(const ModelAssetDownloadRequest& request) {
  setModelAvailabilityByModelId(withModelsDownloading(modelAvailabilityByModelId_, request));
}

QCoro::Task<> TranslationSessionStore::performModelAssetDownload(
    QPointer<TranslationSessionStore> store, ModelAssetDownloadRequest request,
    LanguageOption source, LanguageOption target, CancellationToken cancellation) {
  // Taken before the first wait, while the store is known to exist, because the later sleep needs
  // it too. As in the availability check, the turn lets the caller store the task before this
  // coroutine can reset it.
  Scheduler& scheduler = store->scheduler_;
  co_await nextTurn(scheduler);
  if (!store) co_return;
  if (cancellation.isCancelled()) {
    store->endCancelledModelAssetDownload(request);
    co_return;
  }
  const ModelAvailabilityProvider provider = store->modelAvailabilityProvider_;
  SpeechModelAvailability* speech = &store->speechModelAvailability_;
  const TranslationQuality quality = request.configuration.translationOptions.quality;

  const InstallResult installed = co_await installAssets(
      store->modelAssetDownloader_, speech, &store->translationAssetDownloader_, request.model,
      source, target, quality, cancellation);
  if (!store) co_return;
  // Only a genuine failure goes this way. The assets are checked even so, because part of the
  // installation may have succeeded and a lost speech service shows up only in the fresh states.
  if (!installed && !installed.error().cancelled && !cancellation.isCancelled()) {
    if (!store->isCurrentModelAssetDownload(request)) co_return;
    const AvailabilityByModelId availability =
        co_await checkAvailability(provider, speech, source, target, quality);
    if (!store || cancellation.isCancelled()) co_return;
    if (!store->isCurrentModelAssetDownload(request)) co_return;
    store->failModelAssetDownload(request, source, availability, installed.error().description);
    co_return;
  }
  // Covers both a cancelled pack result and a cancelled token, including an installation that
  // completed although it was no longer wanted.
  if (!installed || cancellation.isCancelled()) {
    store->endCancelledModelAssetDownload(request);
    co_return;
  }

  AvailabilityByModelId availability =
      co_await checkAvailability(provider, speech, source, target, quality);
  if (!store) co_return;
  // Speech assets reported missing right after a successful installation are doubtful. The second
  // answer is taken as it comes, so this delays the end by one settle period at most.
  if (!cancellation.isCancelled() &&
      isSpeechServiceLossSuspected(availability, request.model,
                                   store->speechServiceMayLoseConnection())) {
    // A service that just reconnected may still report the pack missing: ask once more.
    const bool settled =
        co_await sleepUnlessCancelled(scheduler, store->speechStatusSettleDelay, cancellation);
    if (!store) co_return;
    if (settled) {
      availability = co_await checkAvailability(provider, speech, source, target, quality);
      if (!store) co_return;
    }
  }
  // Also catches a sleep cut short by cancellation, so the first, doubtful answer is not published
  // in that case.
  if (cancellation.isCancelled()) {
    store->endCancelledModelAssetDownload(request);
    co_return;
  }
  if (!store->isCurrentModelAssetDownload(request)) co_return;
  store->finishModelAssetDownload(request, source, availability);
}

// More than a test. A different or absent request just gives false, but a matching id with changed
// settings cancels the download and starts a new check. Callers must return on false without
// touching the store's state, which has already been dealt with.
bool TranslationSessionStore::isCurrentModelAssetDownload(
    const ModelAssetDownloadRequest& request) {
  if (!modelAssetDownloadRequest_ || modelAssetDownloadRequest_->id != request.id) return false;
  if (request.configuration == makeStartConfiguration()) return true;
  // Made for settings that are gone: its result would describe the wrong assets.
  cancelModelAssetDownload();
  refreshModelAvailability();
  return false;
}

void TranslationSessionStore::finishModelAssetDownload(const ModelAssetDownloadRequest& request,
                                                       const LanguageOption& source,
                                                       const AvailabilityByModelId& availability) {
  // From here the installation's own check is the newest answer, so one running beside it is
  // dropped. The request is cleared before any session is started below.
  modelAvailabilityCancellation_.renew();
  modelAvailabilityTask_.reset();
  setModelAssetDownloadRequest(std::nullopt);
  modelAssetDownloadTask_.reset();
  // The marker is updated from the raw answer. Once availabilityAfterSpeechServiceLoss() has
  // turned downloadRequired into failed, the loss could no longer be recognised.
  updateSpeechServiceLossMarker(availability, request.model, source);
  setModelAvailabilityByModelId(availabilityAfterSpeechServiceLoss(
      availability, request.model, speechServiceMayLoseConnection()));
  if (!request.startsAfterDownload) return;

  setIsStarting(false);
  // The selected model decides, not the requested one: installing a language pack helps a start
  // only if the model in use now reads as installed.
  const ModelAvailability selected = modelAvailability(selectedModel_);
  QString message;
  // Retry is the default offer. It is withdrawn when assets still have to be downloaded, because
  // starting again would meet the same gap, and chosen by state when they are unavailable.
  std::optional<StartFailureRecovery> recovery = StartFailureRecovery::retry;
  switch (selected.state) {
    case ModelAvailabilityState::installed:
      startSession();
      return;
    case ModelAvailabilityState::checking:
    case ModelAvailabilityState::downloading:
      message = UIText::stillCheckingLanguageAssets();
      break;
    case ModelAvailabilityState::downloadRequired:
      message = UIText::downloadRequiredAssetsFirst();
      recovery = std::nullopt;
      break;
    case ModelAvailabilityState::unsupported:
    case ModelAvailabilityState::unavailable:
    case ModelAvailabilityState::failed:
      message = UIText::requiredAssetsUnavailable(selected.detail);
      recovery = unavailableAssetsRecovery(selected.state);
      break;
  }
  setStatusMessage(message);
  setCaptureStartFailureMessage(message);
  setCaptureStartRecoveryAction(recovery);
}

void TranslationSessionStore::failModelAssetDownload(const ModelAssetDownloadRequest& request,
                                                     const LanguageOption& source,
                                                     const AvailabilityByModelId& availability,
                                                     const QString& error) {
  modelAvailabilityCancellation_.renew();
  modelAvailabilityTask_.reset();
  setModelAssetDownloadRequest(std::nullopt);
  modelAssetDownloadTask_.reset();
  if (request.startsAfterDownload) setIsStarting(false);
  updateSpeechServiceLossMarker(availability, request.model, source);

  const bool mayLoseConnection = speechServiceMayLoseConnection();
  // A suspected loss takes precedence over the installer's own error, whose text is then not
  // shown.
  if (isSpeechServiceLossSuspected(availability, request.model, mayLoseConnection)) {
    setModelAvailabilityByModelId(
        availabilityAfterSpeechServiceLoss(availability, request.model, mayLoseConnection));
    if (!request.startsAfterDownload) return;
    // Retrying cannot help until the application is reopened.
    setStatusMessage(UIText::speechServiceDisconnected());
    setCaptureStartFailureMessage(UIText::speechServiceDisconnected());
    setCaptureStartRecoveryAction(std::nullopt);
    return;
  }
  // The error replaces only the requested model's entry, and the others keep the fresh answer. If
  // onDeviceTranslation failed while speech was installed, the map shows the first as failed with
  // the error text and transcriptionOnly as installed.
  AvailabilityByModelId failed = availability;
  failed.insert(toRaw(request.model),
                {.state = ModelAvailabilityState::failed, .detail = error, .needsRelaunch = false});
  setModelAvailabilityByModelId(std::move(failed));
  if (!request.startsAfterDownload) return;
  const QString message = UIText::startFailed(error);
  setStatusMessage(message);
  setCaptureStartFailureMessage(message);
  setCaptureStartRecoveryAction(StartFailureRecovery::retry);
}

// Serves a cancellation that the coroutine learns of itself, such as a pack result reported as
// cancelled. After cancelModelAssetDownload() the request is already gone, so the guard returns
// and nothing is reset twice.
void TranslationSessionStore::endCancelledModelAssetDownload(
    const ModelAssetDownloadRequest& request) {
  if (!isCurrentModelAssetDownload(request)) return;
  setModelAssetDownloadRequest(std::nullopt);
  modelAssetDownloadCancellation_.renew();
  modelAssetDownloadTask_.reset();
  if (request.startsAfterDownload) {
    setIsStarting(false);
    setStatusMessage(UIText::ready());
  }
  // Runs after the request is cleared; otherwise the refresh would mark the models as downloading
  // again.
  refreshModelAvailability();
}

// Returns whether there was a download to cancel. The availability map is left untouched and may
// still say downloading, so the callers here go on to refresh it.
bool TranslationSessionStore::cancelModelAssetDownload() {
  if (!modelAssetDownloadRequest_) return false;
  // Copied because clearing the request on the next line destroys the original, while its start
  // flag is still needed at the end.
  const ModelAssetDownloadRequest cancelled = *modelAssetDownloadRequest_;
  setModelAssetDownloadRequest(std::nullopt);
  modelAssetDownloadCancellation_.renew();
  modelAssetDownloadTask_.reset();
  // Closes the language-pack window at once.
  if (const auto pending = translationAssetDownloader_.currentRequest()) {
    translationAssetDownloader_.complete(*pending,
                                         std::unexpected(TranslationServiceError::cancelled()));
  }
  if (cancelled.startsAfterDownload) {
    setIsStarting(false);
    setStatusMessage(UIText::ready());
  }
  return true;
}

}  // namespace orvane
