// The start, stop, pause and resume of a live session, its capture teardown and the failures
// that end it.

#include <QUuid>

#include "cloud/cloud_session_registry.h"
#include "foundation/log.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_session.h"
#include "platform/desktop/workspace.h"
#include "session/translation_session_store.h"
#include "translation/protected_terms.h"

namespace orvane {
namespace {

// Runs a live session from the start request to the end of its capture, on a chain of coroutines
// guarded by a generation number. startSession() takes a snapshot of the settings and a new
// generation, then prepares the recognizer, the capture and the own voice channel in that order,
// checking after the waits that the start is still wanted. Stops, failures and ended captures move
// the generation on, so late results of an old pipeline are recognised and dropped. Captures are
// stopped asynchronously in a chain of flights, and a new start waits for that chain before it
// touches a capture. Transcript text is saved before the session state is reset, since the reset
// clears it.
constexpr int kCaptureSampleRate = 16000;
// Read when a cloud session is opened, where a missing value counts as false and the setting
// matters only for interviews.
constexpr const char* kFullTranslationKey = "orvane.fullTranslation";

}  // namespace

// --- start ---

void TranslationSessionStore::startSession() {
  // A second request during a start or a running session does nothing, so two starts cannot
  // overlap.
  if (isRunning_ || isStarting_) return;
  if (!startPreparation(*this)) return;

  const ModelAvailability availability = modelAvailability(selectedModel_);
  switch (availability.state) {
    case ModelAvailabilityState::checking:
    case ModelAvailabilityState::downloading:
      // This is the one outcome that keeps the wanted configuration as pending; every other one
      // clears it.
      setPendingAutoStartConfiguration(makeStartConfiguration());
      setStatusMessage(UIText::stillCheckingLanguageAssets());
      setCaptureStartFailureMessage(UIText::stillCheckingLanguageAssets());
      setCaptureStartRecoveryAction(StartFailureRecovery::retry);
      return;
    case ModelAvailabilityState::downloadRequired:
      setPendingAutoStartConfiguration(std::nullopt);
      // Messages of an earlier attempt are cleared so that they do not stand beside the download
      // that begins now.
      setCaptureStartFailureMessage(std::nullopt);
      setCaptureStartRecoveryAction(std::nullopt);
      downloadModelAssets(selectedModel_, true);
      return;
    case ModelAvailabilityState::unsupported:
    case ModelAvailabilityState::unavailable:
    case ModelAvailabilityState::failed:
      setPendingAutoStartConfiguration(std::nullopt);
      setStatusMessage(UIText::requiredAssetsUnavailable(availability.detail));
      setCaptureStartFailureMessage(UIText::requiredAssetsUnavailable(availability.detail));
      setCaptureStartRecoveryAction(unavailableAssetsRecovery(availability.state));
      return;
    case ModelAvailabilityState::installed:
      break;
  }

  setPendingAutoStartConfiguration(std::nullopt);
  setCaptureStartFailureMessage(std::nullopt);
  setCaptureStartRecoveryAction(std::nullopt);
  // Ends what is left of an earlier start before its token and task are replaced below.
  cancelCaptureStart();

  const StartConfiguration configuration = makeStartConfiguration();
  PipelineLifecycleState lifecycle = pipelineLifecycle_;
  // Each start gets its own number. If the last pipeline was 4, this one is 5, and anything that
  // still reports with 4 no longer matches.
  lifecycle.generation += 1;
  lifecycle.phase = PipelineLifecyclePhase::starting;
  lifecycle.startConfiguration = configuration;
  const std::uint64_t generation = lifecycle.generation;
  setPipelineLifecycle(std::move(lifecycle));
  setActiveCaptureStartGeneration(generation);

  setDidInterruptAudioCapture(false);
  setIsPaused(false);
  setTranscribersPaused(false);
  // Has to be set before the coroutine below runs, because ensureStartIsCurrent() takes a start
  // without this flag as cancelled.
  setIsStarting(true);
  cloudTranslator().resetTranslator();
  setCloudTranslationSetAside(std::nullopt);
  // Every start gets a fresh id, and it must be in place before openCloudSession(), which
  // registers and announces it.
  setTranslationSessionId(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
  openCloudSession();
  setStatusMessage(configuration.audioInputSource == AudioInputSource::microphone
                       ? UIText::checkingMicrophonePermission()
                       : UIText::checkingCaptureAccess());

  // cancelCaptureStart() above has cancelled the old token, and a start given that one would end
  // at its first check.
  captureStartCancellation_ = CancellationToken();
  QCoro::Task<> task = runCaptureStart(QPointer<TranslationSessionStore>(this), configuration,
                                       generation, captureStartCancellation_);
  // A start with nothing to wait for may already have ended.
  if (!task.isReady() && activeCaptureStartGeneration_ == generation) {
    // The coroutine runs up to its first real wait within the call. If it ended there,
    // finishCaptureStart() has already emptied this slot, and storing the task now would leave a
    // finished one behind.
    captureStartTask_.emplace(std::move(task));
  }
}

// Builds the snapshot from the present settings. It is called once when a start begins and again
// at every check, and a difference between the two means that the user changed something in
// between.
StartConfiguration TranslationSessionStore::makeStartConfiguration() const {
  StartConfiguration configuration;
  configuration.audioInputSource = audioInputSource_;
  for (const MicrophoneInputDevice& device : microphoneInputDevices_) {
    // A selected id that is not in the list leaves the unique id at its default. A device that
    // disappears from the list during a start therefore counts as a changed configuration.
    if (device.id == selectedMicrophoneInputDeviceId_) {
      configuration.microphoneDeviceUniqueId = device.uniqueId;
      break;
    }
  }
  configuration.sourceLanguage = sourceLanguage_;
  configuration.targetLanguage = targetLanguage_;
  configuration.selectedModel = selectedModel_;
  configuration.usesSourceAutoDetection = false;
  configuration.translationOptions.quality = TranslationQuality::realtime;
  configuration.translationOptions.protectedTerms =
      normalizedProtectedTerms(storedProtectedTermsText_.split(QLatin1Char('\n')));
  return configuration;
}

// A factory supplied with the lifecycle services takes precedence over the store's own one.
std::shared_ptr<LiveSpeechTranscriber> TranslationSessionStore::makeTranscriber() {
  if (lifecycleServices_.makeTranscriber) return lifecycleServices_.makeTranscriber();
  return transcriberFactory_.makeLiveSpeechTranscriber();
}

void TranslationSessionStore::cancelCaptureStart() {
  // Cleared first, so a cancelled start that ends later finds no matching generation in
  // finishCaptureStart() and leaves the state alone.
  setActiveCaptureStartGeneration(std::nullopt);
  captureStartCancellation_.cancel();
  // Dropping a QCoro task does not end its coroutine. The cancelled token and the generation
  // checks are what make it give up.
  captureStartTask_.reset();
}

void TranslationSessionStore::finishCaptureStart(std::uint64_t generation) {
  // A start that was cancelled or replaced must not clear the task or the flag of its successor.
  if (activeCaptureStartGeneration_ != generation) return;
  setActiveCaptureStartGeneration(std::nullopt);
  captureStartTask_.reset();
  // A start that got running or was torn down has switched this off already; it is still on for an
  // end that did neither.
  if (!isRunning_ && isStarting_) setIsStarting(false);
}

// Tells whether a start may go on, and is asked again after each wait because anything can have
// changed meanwhile. A stopped or outdated start yields a cancellation, while changed settings
// yield their own error, which the user gets to see with an offer to retry.
TranslationSessionStore::StartOutcome TranslationSessionStore::ensureStartIsCurrent(
    std::uint64_t generation, const StartConfiguration& configuration,
    const CancellationToken& cancellation) {
  if (cancellation.isCancelled() || !isStarting_) {
    return std::unexpected(SessionStartFailure::cancelled());
  }
  // Validated on a copy and written back through the setter, so a change that validateStart()
  // makes to the state takes the same way as every other one.
  PipelineLifecycleState lifecycle = pipelineLifecycle_;
  const PipelineStartValidation validation =
      lifecycle.validateStart(generation, makeStartConfiguration());
  setPipelineLifecycle(std::move(lifecycle));
  switch (validation) {
    case PipelineStartValidation::stale:
      return std::unexpected(SessionStartFailure::cancelled());
    case PipelineStartValidation::configurationChanged:
      return std::unexpected(PipelineStartError::configurationChanged);
    case PipelineStartValidation::proceed:
      break;
  }
  // The check above works with the configuration kept in the lifecycle; this one compares with the
  // snapshot that this coroutine is actually using.
  if (makeStartConfiguration() != configuration) {
    return std::unexpected(PipelineStartError::configurationChanged);
  }
  return {};
}

// Holds the store through a QPointer and takes everything else by value, because the store can be
// destroyed during any wait. After each co_await the pointer is tested before it is used again.
QCoro::Task<> TranslationSessionStore::runCaptureStart(QPointer<TranslationSessionStore> store,
                                                       StartConfiguration configuration,
                                                       std::uint64_t generation,
                                                       CancellationToken cancellation) {
  if (!store) co_return;
  const StartOutcome outcome =
      co_await performCaptureStart(store, configuration, generation, cancellation);
  if (!store) co_return;
  if (!outcome) {
    const SessionStartFailure& failure = outcome.error();
    // Picks one of three endings: a cancellation, changed settings, or a real failure. All three
    // may wait for a teardown, hence the test of the store below.
    if (failure.isCancelled()) {
      co_await handleStartCancellation(store, generation, failure);
    } else if (failure.as<PipelineStartError>()) {
      co_await handleStartConfigurationChanged(store, generation);
    } else {
      co_await handleStartFailure(store, failure, generation, configuration);
    }
    if (!store) co_return;
  }
  // Comes after the handlers, because handleStartConfigurationChanged() still compares the active
  // start's generation, which this call clears.
  store->finishCaptureStart(generation);
}

QCoro::Task<TranslationSessionStore::StartOutcome> TranslationSessionStore::performCaptureStart(
    QPointer<TranslationSessionStore> store, StartConfiguration configuration,
    std::uint64_t generation, CancellationToken cancellation) {
  // The previous stop's capture teardown ends before this start touches a capture.
  while (store && store->captureStopFlight_) {
    // A copy of the pointer keeps the flight alive while waiting. The loop is needed because
    // another stop may have added a link by the time this one ends.
    const std::shared_ptr<CaptureStopFlight> flight = store->captureStopFlight_;
    co_await flight->wait();
    // Cleared only if it is still the same link, so a newer stop that began during the wait is not
    // lost.
    if (store && store->captureStopFlight_ == flight) {
      store->captureStopFlight_.reset();
      store->captureStopTask_.reset();
    }
  }
  if (!store) co_return std::unexpected(SessionStartFailure::cancelled());
  if (auto current = store->ensureStartIsCurrent(generation, configuration, cancellation);
      !current) {
    co_return current;
  }

  // Access is asked for here only for system audio; with a microphone a refusal would show up as
  // the result of its start().
  if (configuration.audioInputSource == AudioInputSource::systemAudio &&
      !store->systemAudioCapture_->captureAccessPolicy()->ensureAccess()) {
    co_return std::unexpected(CaptureFailure(CaptureError::captureAccessNotGranted));
  }
  if (auto current = store->ensureStartIsCurrent(generation, configuration, cancellation);
      !current) {
    co_return current;
  }

  store->setStatusMessage(UIText::checkingSpeechPermission());
  // The recognizer is started before the capture, so the first audio already has a transcriber to
  // go to.
  const StartOutcome recognizer =
      co_await restartRecognizer(store, configuration, generation, cancellation);
  if (!store) co_return std::unexpected(SessionStartFailure::cancelled());
  if (!recognizer) co_return recognizer;
  if (auto current = store->ensureStartIsCurrent(generation, configuration, cancellation);
      !current) {
    co_return current;
  }

  // Attached after restartRecognizer() has installed the new transcriber and before the capture
  // starts. Earlier it would get the old transcriber, later the first buffers would have no
  // receiver.
  store->audioSamplePipelineRegistry_->attach(generation, store->transcriber_);
  store->setStatusMessage(UIText::startingCapture(configuration.audioInputSource));
  std::expected<void, CaptureFailure> captured;
  if (configuration.audioInputSource == AudioInputSource::microphone) {
    // The local pointer keeps the capture object alive during the wait even if the store is
    // destroyed.
    const std::shared_ptr<MicrophoneAudioCapture> microphone = store->microphoneAudioCapture_;
    captured = co_await microphone->start(kCaptureSampleRate,
                                          configuration.microphoneDeviceUniqueId, generation);
  } else {
    const std::shared_ptr<SystemAudioCapture> systemAudio = store->systemAudioCapture_;
    captured = co_await systemAudio->start(kCaptureSampleRate, generation);
  }
  if (!store) co_return std::unexpected(SessionStartFailure::cancelled());
  if (!captured) co_return std::unexpected(captured.error());
  // The capture is already running at this point. A start that gives up here relies on the stop or
  // the teardown that follows to end it through chainCaptureStop().
  if (auto current = store->ensureStartIsCurrent(generation, configuration, cancellation);
      !current) {
    co_return current;
  }

  // This step hands back no result to test, so whether the session goes on depends only on the
  // checks after it.
  co_await store->startOwnVoiceChannel(configuration);
  if (!store) co_return std::unexpected(SessionStartFailure::cancelled());
  if (auto current = store->ensureStartIsCurrent(generation, configuration, cancellation);
      !current) {
    co_return current;
  }
  co_return store->enterRunningState(generation);
}

// Starts a new transcriber beside the old one and swaps them only at the end. Each failure on the
// way goes through giveUp(), so the store's transcriber_ stays what it was until everything has
// succeeded.
QCoro::Task<TranslationSessionStore::StartOutcome> TranslationSessionStore::restartRecognizer(
    QPointer<TranslationSessionStore> store, StartConfiguration configuration,
    std::uint64_t generation, CancellationToken cancellation) {
  const std::shared_ptr<LiveSpeechTranscriber> next = store->makeTranscriber();
  next->setDelegate(store->recognitionDelegate());
  next->setContextualStrings(store->recognitionHotwords);
  // The new transcriber never outlives a failed replacement, and the old one stays installed.
  auto giveUp = [next](SessionStartFailure failure) -> StartOutcome {
    // The delegate is removed before the stop, so nothing the abandoned transcriber still reports
    // can reach the store.
    next->setDelegate({});
    next->stop();
    return std::unexpected(std::move(failure));
  };

  // The previous session's transcriber finishes before the new one starts.
  if (const std::shared_ptr<LiveSpeechTranscriber> previous = store->transcriber_) {
    // The old transcriber stays in transcriber_ after a session ends, which is why it can still be
    // waited for here.
    co_await previous->stopAndWait();
  }
  if (!store) co_return giveUp(SessionStartFailure::cancelled());
  if (auto current = store->ensureStartIsCurrent(generation, configuration, cancellation);
      !current) {
    co_return giveUp(current.error());
  }

  const QList<LanguageOption> languages{configuration.sourceLanguage};
  const std::function<bool()>& alternativesEnabled = store->candidateSelector_.isEnabled;
  // The callback is optional: without one, alternatives are simply not requested.
  const bool reportsAlternatives = alternativesEnabled && alternativesEnabled();
  const auto started = co_await next->start(languages, reportsAlternatives, cancellation);
  if (!store) co_return giveUp(SessionStartFailure::cancelled());
  if (!started) co_return giveUp(started.error());
  // The transcriber has started by now, but a start that was cancelled meanwhile must not install
  // it, so giveUp() stops it again.
  if (auto current = store->ensureStartIsCurrent(generation, configuration, cancellation);
      !current) {
    co_return giveUp(current.error());
  }

  // Has to come before the assignment below, because it stops whatever transcriber_ points to; the
  // other way round it would stop the new one.
  store->detachAudioPipeline();
  store->transcriber_ = next;
  next->setDelegate(store->recognitionDelegate());
  // Set after the detach, which clears it. The failure handlers compare it to tell whether the
  // installed transcriber belongs to their start or to a newer one.
  store->setActiveCaptionerGeneration(generation);
  co_return StartOutcome{};
}

TranslationSessionStore::StartOutcome TranslationSessionStore::enterRunningState(
    std::uint64_t generation) {
  // The state is validated once more on a copy, and the phase becomes running only if the start
  // may proceed. The copy is stored in every case, before the two refusals are returned.
  PipelineLifecycleState lifecycle = pipelineLifecycle_;
  const PipelineStartValidation validation =
      lifecycle.validateStart(generation, makeStartConfiguration());
  if (validation == PipelineStartValidation::proceed) {
    lifecycle.phase = PipelineLifecyclePhase::running;
  }
  setPipelineLifecycle(std::move(lifecycle));
  if (validation == PipelineStartValidation::stale) {
    return std::unexpected(SessionStartFailure::cancelled());
  }
  if (validation == PipelineStartValidation::configurationChanged) {
    return std::unexpected(PipelineStartError::configurationChanged);
  }

  // The previous session's lines stay until now, so that a failed start keeps them.
  resetSessionState(true);
  // Switched on before the starting flag goes off, so there is no moment in which both are false
  // and a stop request would be ignored.
  setIsRunning(true);
  setIsStarting(false);
  setCaptureStartFailureMessage(std::nullopt);
  setCaptureStartRecoveryAction(std::nullopt);
  setStatusMessage(UIText::listeningWaitingForSpeech(audioInputSource_));
  startTranslationSessionWarmup();
  return {};
}

// Lets only the first report about a pipeline act. With generation 5 running, the first call
// stores 6 as stopped and returns true; a second call with 5 no longer matches and returns false.
bool TranslationSessionStore::endPipelineGeneration(std::uint64_t generation) {
  if (pipelineLifecycle_.generation != generation ||
      pipelineLifecycle_.phase == PipelineLifecyclePhase::stopped) {
    return false;
  }
  setPipelineLifecycle({.generation = generation + 1,
                        .phase = PipelineLifecyclePhase::stopped,
                        .startConfiguration = std::nullopt});
  return true;
}

// --- start failures ---

QCoro::Task<bool> TranslationSessionStore::tearDownFailedStart(
    QPointer<TranslationSessionStore> store, std::uint64_t generation) {
  // A link of the stop chain, in place before the start stops counting as one: a start made
  // from now on waits for this teardown instead of racing it.
  const std::shared_ptr<CaptureStopFlight> teardown = store->chainCaptureStop();
  // From here on startSession() accepts a new request, although the captures of this start may
  // still be stopping.
  store->setIsStarting(false);
  store->setIsRunning(false);
  store->detachAudioPipeline();
  if (store->lifecycleServices_.cloudSessionRegistry) {
    store->lifecycleServices_.cloudSessionRegistry->end(store->translationSessionId_);
  }
  co_await teardown->wait();
  // False means that the caller must leave the store alone, either because it is gone or because
  // it has moved on. The caller has already advanced the generation once: a failed start 5 expects
  // 6 here, and a newer start would have made it 7.
  if (!store) co_return false;
  // A newer start owns the pipeline and the status line now.
  co_return store->pipelineLifecycle_.generation == generation + 1 && !store->isStarting_ &&
      !store->isRunning_;
}

QCoro::Task<> TranslationSessionStore::handleStartCancellation(
    QPointer<TranslationSessionStore> store, std::uint64_t generation,
    SessionStartFailure failure) {
  // When the generation is already over, a stop or a newer start has taken charge, and that one
  // sees to the captures and the status.
  if (!store->endPipelineGeneration(generation)) {
    // The transcriber is detached only if this start installed it, since the one in place may
    // already serve a newer session.
    if (store->activeCaptionerGeneration_ == generation) store->detachAudioPipeline();
    co_return;
  }
  const bool showsFailure = co_await tearDownFailedStart(store, generation);
  if (!showsFailure) co_return;
  // A cancellation gets a status line but no failure message and no recovery action, unlike the
  // two handlers below.
  store->setStatusMessage(UIText::startFailed(failure.localizedDescription()));
}

QCoro::Task<> TranslationSessionStore::handleStartConfigurationChanged(
    QPointer<TranslationSessionStore> store, std::uint64_t generation) {
  // The result is not used, because the next test decides by the active start:
  // cancelCaptureStart() clears that number and a newer start replaces it.
  store->endPipelineGeneration(generation);
  if (store->activeCaptureStartGeneration_ != generation) {
    if (store->activeCaptionerGeneration_ == generation) store->detachAudioPipeline();
    co_return;
  }
  const bool showsFailure = co_await tearDownFailedStart(store, generation);
  if (!showsFailure) co_return;
  const QString text =
      UIText::startFailed(localizedDescription(PipelineStartError::configurationChanged));
  store->setStatusMessage(text);
  store->setCaptureStartFailureMessage(text);
  // Trying again is enough here, since a new start takes a fresh snapshot of the changed settings.
  store->setCaptureStartRecoveryAction(StartFailureRecovery::retry);
}

QCoro::Task<> TranslationSessionStore::handleStartFailure(QPointer<TranslationSessionStore> store,
                                                          SessionStartFailure failure,
                                                          std::uint64_t generation,
                                                          StartConfiguration configuration) {
  // Null when the failure came from somewhere other than a capture, such as the recognizer.
  const CaptureFailure* captureFailure = failure.as<CaptureFailure>();
  if (configuration.audioInputSource == AudioInputSource::systemAudio && captureFailure &&
      SystemAudioCapture::isUserStoppedError(*captureFailure)) {
    // The user ended the capture from the system while it started: a stop, not a failure.
    store->handleCaptureEnded(generation);
    co_return;
  }
  // Someone else has already ended this pipeline, so its failure is dropped without a message.
  if (!store->endPipelineGeneration(generation)) co_return;
  const bool showsFailure = co_await tearDownFailedStart(store, generation);
  if (!showsFailure) co_return;
  // The failure was passed by value, so its text can still be read after the wait for the
  // teardown.
  const QString text = UIText::startFailed(failure.localizedDescription());
  store->setStatusMessage(text);
  store->setCaptureStartFailureMessage(text);
  store->setCaptureStartRecoveryAction(orvane::captureStartRecoveryAction(failure));
}

// --- stop ---

void TranslationSessionStore::stopIfActive() {
  if (!isRunning_ && !isStarting_) return;
  // stopSession() does not touch the lifecycle, so its callers end it first. With the number moved
  // on, late reports from this capture no longer match.
  setPipelineLifecycle({.generation = pipelineLifecycle_.generation + 1,
                        .phase = PipelineLifecyclePhase::stopped,
                        .startConfiguration = std::nullopt});
  stopSession(std::nullopt);
}

// Ends the session for every cause. Without a message it is an ordinary stop; with one it is a
// failure, and that text becomes the status. All visible state is settled before it returns, while
// the captures go on stopping in the background.
void TranslationSessionStore::stopSession(std::optional<QString> message) {
  // Only an ordinary stop tells the cloud service. It has to run before the announced id is
  // forgotten below.
  if (!message) closeCloudSession();
  // Whatever the stop, the session no longer counts as open (sign-out looks at this).
  if (lifecycleServices_.cloudSessionRegistry) {
    lifecycleServices_.cloudSessionRegistry->end(translationSessionId_);
  }
  announcedCloudSessionId_.reset();
  cancelCaptureStart();
  cancelTranslationSessionWarmup();
  if (cancelModelAssetDownload()) refreshModelAvailability();
  // Cancelled so that no checkpoint falls between the final save below and the reset.
  transcriptCheckpointTask_.cancel();
  // Words still held back by the throttling are delivered and shown first, so that the final save
  // contains them.
  deliverPendingRecognizedCaption();
  presentPendingCaption();

  // Taken before the reset, which clears both texts. It separates a session with nothing to save
  // from a failed save: with persistence off it is false, so the status becomes the plain stopped
  // text.
  const bool hasText =
      isTranscriptPersistenceEnabled_ &&
      (!composedSourceText().trimmed().isEmpty() || !activeAutosaveSourceText_.trimmed().isEmpty());
  // Has to come before resetSessionState(), which forgets the autosave's file name and its text.
  const bool saved = isTranscriptPersistenceEnabled_ ? saveTranscriptCheckpoint(true, true) : false;
  resetSessionState(false);
  setIsPaused(false);
  setTranscribersPaused(false);
  setIsStarting(false);
  setIsRunning(false);

  if (message) {
    setStatusMessage(*message);
    detachAudioPipeline();
    // The status line keeps the reason for the failure, so a successful save is reported in a
    // toast alone.
    if (saved) showToast(UIText::transcriptSaved());
  } else if (!saved) {
    // A failed save has written its own status.
    if (!hasText) setStatusMessage(UIText::stopped());
    detachAudioPipeline();
  } else {
    setStatusMessage(UIText::transcriptSaved());
    detachAudioPipeline();
    showToast(UIText::transcriptSaved());
  }
  // Comes last, when both flags are off. A start made from now on finds this link and waits for
  // it.
  chainCaptureStop();
}

// Used at both ends of a session. Entering a new one passes true and empties the transcript;
// stopping passes false, so the lines stay on screen and only the working state goes.
void TranslationSessionStore::resetSessionState(bool clearsLines) {
  cancelTranslations();
  setAudioSampleCount(0);
  setLatestAudioLevel(std::nullopt);
  setLastRecognizedText(QString());
  setLastRecognizedWasFinal(false);
  setCurrentLineId(std::nullopt);
  // A time in the distant past makes the next session's first caption count as long overdue, so it
  // does not wait for an interval that began in the old session.
  setLastCaptionPresentationUpdateAt(kDistantPast);
  setPendingCaptionPresentation(std::nullopt);
  captionPresentationTask_.cancel();
  setPendingRecognizedCaption(std::nullopt);
  recognizedCaptionDeliveryTask_.cancel();
  setLastRecognizedCaptionDeliveryAt(kDistantPast);
  setIsLargeTranscriptRecognitionCoalescingActive(false);
  setRecognitionTranslationState({});
  setSpeechSegmentIdByLineId({});
  setSpeechRevisionByLineId({});
  setDubbingProgressByLineId({});
  setDubbingLineOrder({});
  smallPartialFlushTask_.cancel();
  setCommittedSourceText(QString());
  setCurrentPartialText(QString());
  setCurrentPartialLanguage(std::nullopt);
  setRolloverReplayGuard(std::nullopt);
  setAutoDetectionPreferredLanguage(std::nullopt);
  setPendingAutoDetectionLanguageChange(std::nullopt);
  setPendingParagraphBreakBeforePartial(false);
  // The languages belong to the lines, so they are kept for as long as the lines are.
  if (clearsLines) setSourceLanguageByLineId({});
  setPendingTranslationSourceText(QString());
  setTranslationBurstStartedAt(kDistantPast);
  setTranslationDemandSince(std::nullopt);
  // The translations were cancelled above, so lines still showing a placeholder would wait
  // forever; they get the cancelled text instead. Lines about to be removed do not need it.
  if (!clearsLines) replacePlaceholderTranslations(UIText::translationCancelled());
  clearTranslationSegmentCache();
  setActiveAutosaveSourceText(QString());
  setActiveAutosaveTranslatedText(QString());
  // Without a base file name the next session's autosave begins a new transcript and does not
  // continue the old file.
  setActiveAutosaveBaseFileName(std::nullopt);
  transcriptCheckpointTask_.cancel();
  transcriptSaveFailureShown_ = false;
  resetVoiceOutputState();
  cancelSilenceFinalization();
  dismissTranscribeOnlyNotice(clearsLines);
  if (clearsLines) {
    setLines({});
    // Comes after the lines are emptied, because the dual transcript would otherwise be rebuilt
    // from the old ones.
    if (hasDualTranscript_) rebuildDualTranscript();
  }
}

// Cuts the audio path and stops the transcriber but leaves it in transcriber_, so that the next
// start can wait for it to finish.
void TranslationSessionStore::detachAudioPipeline() {
  // The registry first, so that no capture thread hands a buffer to a stopped transcriber.
  audioSamplePipelineRegistry_->detach();
  setActiveCaptionerGeneration(std::nullopt);
  if (transcriber_) {
    // Removed before the stop, so results that still come out while it ends do not reach the
    // store.
    transcriber_->setDelegate({});
    transcriber_->stop();
  }
}

// Adds one link to a chain of capture stops and returns it for waiting. If stop A is still running
// when stop B comes, B waits for A and then stops the captures itself. Whoever waits for the
// newest link has therefore waited for all earlier ones.
std::shared_ptr<TranslationSessionStore::CaptureStopFlight>
TranslationSessionStore::chainCaptureStop() {
  const std::shared_ptr<CaptureStopFlight> previous = captureStopFlight_;
  const auto flight = std::make_shared<CaptureStopFlight>();
  // Installed before the coroutine runs, because that may finish within the call and then clears
  // this slot. Set afterwards, a finished link would stay behind.
  captureStopFlight_ = flight;
  // The captures are handed over as shared pointers, so they are stopped properly even if the
  // store is destroyed first.
  QCoro::Task<> task = runCaptureStop(QPointer<TranslationSessionStore>(this), previous, flight,
                                      ownVoice_, systemAudioCapture_, microphoneAudioCapture_);
  if (!flight->isFinished()) captureStopTask_.emplace(std::move(task));
  return flight;
}

QCoro::Task<> TranslationSessionStore::runCaptureStop(
    QPointer<TranslationSessionStore> store, std::shared_ptr<CaptureStopFlight> previous,
    std::shared_ptr<CaptureStopFlight> flight, std::shared_ptr<OwnVoiceChannel> ownVoice,
    std::shared_ptr<SystemAudioCapture> systemAudio,
    std::shared_ptr<MicrophoneAudioCapture> microphone) {
  if (previous) co_await previous->wait();
  co_await stopCapture(ownVoice, systemAudio, microphone);
  // The last link leaves nothing to wait for.
  if (store && store->captureStopFlight_ == flight) {
    // Emptied before finish() wakes the waiters, so they find no outdated link. If a newer link
    // has been added, the slot belongs to that one and is left alone.
    store->captureStopFlight_.reset();
    store->captureStopTask_.reset();
  }
  // Reached even without a store, so nobody waiting on this link is left hanging.
  flight->finish(true);
}

// Stops all three sources one after the other, whichever was in use, so the caller need not know
// how far a start had got.
QCoro::Task<> TranslationSessionStore::stopCapture(
    std::shared_ptr<OwnVoiceChannel> ownVoice, std::shared_ptr<SystemAudioCapture> systemAudio,
    std::shared_ptr<MicrophoneAudioCapture> microphone) {
  co_await ownVoice->stop();
  // Bumps its operation counter first, so that a start still waiting at its gate gives up.
  co_await systemAudio->stop();
  co_await microphone->stop();
}

// --- failures and the end of capture ---

void TranslationSessionStore::handleCaptureFailure(const QString& description,
                                                   std::optional<std::uint64_t> generation,
                                                   bool marksInterrupted) {
  // A report without a generation applies to the current pipeline unless that is stopped already.
  // One with a generation counts only if it names the current pipeline.
  if (!generation) {
    if (pipelineLifecycle_.phase == PipelineLifecyclePhase::stopped) return;
    setPipelineLifecycle({.generation = pipelineLifecycle_.generation + 1,
                          .phase = PipelineLifecyclePhase::stopped,
                          .startConfiguration = std::nullopt});
  } else if (!endPipelineGeneration(*generation)) {
    return;  // a late failure of an old pipeline
  }
  if (!isRunning_ && !isStarting_) return;
  // Stays set through the stop, which does not clear it, until the next startSession() does.
  if (marksInterrupted) setDidInterruptAudioCapture(true);
  stopSession(description);
}

// The capture ended without an error, so this is an ordinary stop: the cloud session is closed and
// no failure text is shown.
void TranslationSessionStore::handleCaptureEnded(std::uint64_t generation) {
  if (!endPipelineGeneration(generation)) return;
  if (!isRunning_ && !isStarting_) return;
  stopSession(std::nullopt);
}

// --- pause and resume ---

void TranslationSessionStore::setTranscribersPaused(bool paused) {
  // There is no transcriber before the first start, while ownVoice_ is used without a test and so
  // has to be set.
  if (transcriber_) transcriber_->setPaused(paused);
  ownVoice_->setPaused(paused);
}

void TranslationSessionStore::pauseSession() {
  if (!isRunning_ || isPaused_) return;
  applyPause();
}

void TranslationSessionStore::resumeSession() {
  if (!isRunning_ || !isPaused_) return;
  applyResume();
}

void TranslationSessionStore::applyPause() {
  if (!isRunning_ || isPaused_) return;
  // The order matters up to the save: the waiting caption is delivered and shown, the partial text
  // is committed, the line is finalized, and only then is the checkpoint written with all of it.
  deliverPendingRecognizedCaption();
  presentPendingCaption();
  cancelSilenceFinalization();
  commitPartialText(std::nullopt);
  finalizeCurrentLine(composedSourceText());
  if (isTranscriptPersistenceEnabled_) saveTranscriptCheckpoint(false, false);
  // Only the transcribers are paused. The captures are not stopped, so resuming needs no new
  // start.
  setTranscribersPaused(true);
  speechOutput_.stop();
  setIsPaused(true);
  setStatusMessage(UIText::paused());
}

void TranslationSessionStore::applyResume() {
  if (!isRunning_ || !isPaused_) return;
  // A language change noticed before the pause may not fit what is said afterwards, so it is
  // dropped.
  setPendingAutoDetectionLanguageChange(std::nullopt);
  resumeRecognition();
  rebuildTranslationPipeline(QStringLiteral("resume"));
}

// Does the first steps of a stop up to the save and no more. It awaits nothing, so the transcript
// has been handed to the save by the time it returns.
void TranslationSessionStore::flushForTermination() {
  cancelModelAssetDownload();
  cancelTranslationSessionWarmup();
  transcriptCheckpointTask_.cancel();
  deliverPendingRecognizedCaption();
  presentPendingCaption();
  if (isTranscriptPersistenceEnabled_) saveTranscriptCheckpoint(true, true);
}

// --- privacy panes ---

void TranslationSessionStore::openPrivacyPane(PrivacySettingsPane pane) {
  using Pane = platform::Workspace::SettingsPane;
  Pane target = Pane::captureAccess;
  switch (pane) {
    // Both recording panes lead to the same desktop page.
    case PrivacySettingsPane::screenRecording:
    case PrivacySettingsPane::systemAudioRecording:
      target = Pane::captureAccess;
      break;
    case PrivacySettingsPane::microphone:
      target = Pane::microphone;
      break;
    case PrivacySettingsPane::speechRecognition:
      target = Pane::speechRecognition;
      break;
  }
  // A desktop without the page opens nothing.
  (void)workspace_.openSettingsPane(target);
}

// --- the cloud session ---

void TranslationSessionStore::openCloudSession() {
  const CloudSessionKind kind = sessionKindProvider();
  if (lifecycleServices_.cloudSessionRegistry) {
    lifecycleServices_.cloudSessionRegistry->open(translationSessionId_, kind);
  }
  // Forgotten before the early returns, so that without a client a later closeCloudSession() does
  // not close an id from an earlier session.
  announcedCloudSessionId_.reset();
  if (!lifecycleServices_.cloudSessionClient) return;
  std::optional<CloudTranslationClient> client = lifecycleServices_.cloudSessionClient();
  if (!client) return;
  const bool ultra = resolvedTranslationTier(translationTier_, translationSystemSupportsUltra_,
                                             standardDefaults_) == TranslationTier::ultra;
  // The stored setting counts only for interviews: for any other kind the flag is false even if
  // the setting is on.
  const bool fulltext =
      kind == CloudSessionKind::interview &&
      standardDefaults_.boolValue(QString::fromLatin1(kFullTranslationKey)).value_or(false);
  // Noted when the announcement is sent and not when it is answered, so a session stopped before
  // the answer is still closed.
  announcedCloudSessionId_ = translationSessionId_;
  // Nobody waits for it: its outcome changes nothing.
  (void)sendCloudSessionStart(std::move(*client), translationSessionId_, kind, ultra, fulltext,
                              cloudSessionCallsInFlight_);
}

void TranslationSessionStore::closeCloudSession() {
  if (!announcedCloudSessionId_) return;
  // Taking the id out of the member means that each announced session is closed at most once, even
  // if this is called again.
  const QString id = *std::exchange(announcedCloudSessionId_, std::nullopt);
  if (!lifecycleServices_.cloudSessionClient) return;
  std::optional<CloudTranslationClient> client = lifecycleServices_.cloudSessionClient();
  if (!client) return;
  (void)sendCloudSessionEnd(std::move(*client), id, cloudSessionCallsInFlight_);
}

// Uses no member of the store: the client is moved in and the counter is shared, so the call can
// outlive the store that sent it.
QCoro::Task<> TranslationSessionStore::sendCloudSessionStart(CloudTranslationClient client,
                                                             QString id, CloudSessionKind kind,
                                                             bool ultra, bool fulltext,
                                                             std::shared_ptr<int> inFlight) {
  // Runs before the first wait, so the call is already counted when the sender gets control back.
  // It is counted down again whatever the outcome.
  ++*inFlight;
  const auto outcome = co_await client.startCloudSession(id, kind, ultra, fulltext);
  --*inFlight;
  // A failure is only logged, and a cancelled call not even that, since the session itself goes on
  // without the service.
  if (!outcome && !outcome.error().isCancelled()) {
    log::info(QStringLiteral("session"), QStringLiteral("Cloud session announcement failed: %1")
                                             .arg(outcome.error().localizedDescription()));
  }
}

// Works like the start call and shares its counter, so the number covers both kinds of calls still
// under way.
QCoro::Task<> TranslationSessionStore::sendCloudSessionEnd(CloudTranslationClient client,
                                                           QString id,
                                                           std::shared_ptr<int> inFlight) {
  ++*inFlight;
  const auto outcome = co_await client.endCloudSession(id);
  --*inFlight;
  if (!outcome && !outcome.error().isCancelled()) {
    log::info(QStringLiteral("session"), QStringLiteral("Cloud session close failed: %1")
                                             .arg(outcome.error().localizedDescription()));
  }
}

}  // namespace orvane
