/*
 * Builds the session store and holds its plain setters, the single road by which many of its
 * observable fields change. The constructor takes over the services, fills in start values,
 * restores the settings and then starts the first availability check, in an order where later
 * steps build on earlier ones. A setter stores its value first and emits the matching signal
 * afterwards, so a directly connected slot that calls the getter sees the new value. These setters
 * don't save settings or start timers and tasks; their callers do that. Setting the caption lines
 * goes further, since the two-speaker transcript is derived from them.
 */
#include "session/translation_session_store.h"

#include <QCoreApplication>
#include <algorithm>

#include "capture/audio_capture_texts.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_session.h"
#include "platform/desktop/workspace.h"
#include "platform/spelling/spell_checker.h"
#include "session/screenshot_demo.h"
#include "session/session_settings_keys.h"

namespace orvane {
namespace {

// Linear search by exact id; the index is used only when no entry matches, so a reordered list
// does not change the result while the id is still in it.
LanguageOption builtInLanguage(const char* id, qsizetype fallbackIndex) {
  const QList<LanguageOption>& languages = LanguageOption::all();
  for (const LanguageOption& language : languages) {
    if (language.id == QLatin1String(id)) return language;
  }
  // QList::value returns a default-constructed option when the index is outside the list, where
  // operator[] would assert or read out of bounds. An empty list therefore gives a blank language
  // here.
  return languages.value(fallbackIndex);
}

// Entry for a model whose assets have not been looked at yet. It never asks for a relaunch, so a
// view reading it before the first check finishes shows no such request.
ModelAvailability checking(IntelligenceModel model) {
  return {.state = ModelAvailabilityState::checking,
          .detail = intelligenceModelCheckingAssetsDetail(model),
          .needsRelaunch = false};
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order written here;
// spellDocumentTag_ relies on spellChecker_ being declared before it. The services taken by
// reference must outlive the store. candidateSelectorTransport is not moved in this list because
// the body still reads it. The fallback for translationWorkPool_ uses shared_ptr's aliasing
// constructor with an empty owner: the pointer refers to the general pool, owns nothing and so
// never deletes it.
TranslationSessionStore::TranslationSessionStore(Dependencies dependencies)
    : scheduler_(dependencies.scheduler),
      settingsDefaults_(dependencies.settingsDefaults),
      standardDefaults_(dependencies.standardDefaults),
      systemFeatureSupport_(dependencies.systemFeatureSupport),
      translator_(dependencies.translator),
      transcriberFactory_(dependencies.transcriberFactory),
      systemAudioCapture_(std::move(dependencies.systemAudioCapture)),
      microphoneAudioCapture_(std::move(dependencies.microphoneAudioCapture)),
      ownVoice_(std::move(dependencies.ownVoice)),
      speechModelAvailability_(dependencies.speechModelAvailability),
      translationAssetDownloader_(dependencies.translationAssetDownloader),
      speechOutput_(dependencies.speechOutput),
      workspace_(dependencies.workspace),
      spellChecker_(dependencies.spellChecker),
      spellDocumentTag_(spellChecker_.uniqueSpellDocumentTag()),
      modelAvailabilityProvider_(std::move(dependencies.modelAvailabilityProvider)),
      modelAssetDownloader_(std::move(dependencies.modelAssetDownloader)),
      translationSessionPreparer_(std::move(dependencies.translationSessionPreparer)),
      transcriptCheckpointInterval_(dependencies.transcriptCheckpointInterval),
      transcriptsDirectoryOverride_(std::move(dependencies.transcriptsDirectoryOverride)),
      processId_(dependencies.processId ? std::move(dependencies.processId)
                                        : [] { return QCoreApplication::applicationPid(); }),
      applicationPath_(dependencies.applicationPath
                           ? std::move(dependencies.applicationPath)
                           : [] { return QCoreApplication::applicationFilePath(); }),
      cloudTranslator_(std::make_unique<CloudSentenceTranslator>(dependencies.scheduler)),
      audioCaptureService_(dependencies.audioCaptureService),
      deviceDiscoveryPool_(std::move(dependencies.deviceDiscoveryPool)),
      dubbingSpeechProgress_(dependencies.scheduler),
      lifecycleServices_{.cloudSessionRegistry = dependencies.cloudSessionRegistry,
                         .cloudSessionClient = std::move(dependencies.cloudSessionClient),
                         .makeTranscriber = std::move(dependencies.makeTranscriber)},
      translationWorkPool_(dependencies.translationWorkPool
                               ? std::move(dependencies.translationWorkPool)
                               : std::shared_ptr<BackgroundPool>(std::shared_ptr<BackgroundPool>(),
                                                                 &BackgroundPool::general())),
      transcriptPolisher_(std::move(dependencies.transcriptPolisher)) {
  // Initial values that depend on the system, the standard defaults or the interface language.
  statusMessage_ = UIText::ready();
  // Gives 36 characters: hexadecimal digits in upper case with hyphens, without the braces that
  // QUuid adds by default.
  translationSessionId_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  // The fallback indexes differ, 0 here and 1 for the target, so that two unknown ids still yield
  // two separate entries of a list that holds at least two.
  sourceLanguage_ = builtInLanguage("ja-JP", 0);
  targetLanguage_ = builtInLanguage("zh-CN", 1);
  // Comes from the standard defaults, a different store from the settings defaults that hold the
  // session settings.
  translationTier_ = storedTranslationTier(standardDefaults_);
  translationSystemSupportsUltra_ = systemFeatureSupport_.liveTranslationAvailable;
  // A missing key counts as on, so only a stored false turns early cloud translation off.
  earlyCloudTranslationEnabled_ =
      standardDefaults_.boolValue(QString::fromLatin1(session_keys::kEarlyCloudTranslation))
          .value_or(true);
  // One entry is present before any discovery has run. Its id is the same constant that
  // selectedMicrophoneInputDeviceId_ starts with, so the initial selection can be found in the
  // list.
  microphoneInputDevices_ = {{.id = QString::fromLatin1(MicrophoneInputDevice::kSystemDefaultId),
                              .name = UIText::systemDefaultMicrophone(),
                              .uniqueId = std::nullopt}};
  // Both models start as "checking", keyed by their raw string. This has to precede
  // refreshModelAvailability() at the end of the constructor, or the assignment could wipe out
  // what that call records.
  modelAvailabilityByModelId_ = {
      {toRaw(IntelligenceModel::onDeviceTranslation),
       checking(IntelligenceModel::onDeviceTranslation)},
      {toRaw(IntelligenceModel::transcriptionOnly), checking(IntelligenceModel::transcriptionOnly)},
  };
  // The whole selector is assigned here, so a transport given by the caller has to be put in
  // afterwards; set earlier, it would be overwritten.
  candidateSelector_ = CandidateSelector::standard(standardDefaults_, scheduler_);
  // An empty std::function tests false, which leaves the standard selector's own transport in
  // place.
  if (dependencies.candidateSelectorTransport) {
    candidateSelector_.transport = std::move(dependencies.candidateSelectorTransport);
  }
  transcriber_ = transcriberFactory_.makeLiveSpeechTranscriber();
  installCaptureReports();

  // Runs once the built-in languages and other start values are set; the other way round, those
  // assignments would overwrite restored values. The model limits, the speech volume and the
  // language pair are handled after it because they concern the settings now in force.
  restoreSettings();
  applySystemModelLimits();
  // Only the value handed to the speech output is limited: a volume of 1.4 is passed as 1.0 and
  // -0.2 as 0.0, while translatedVoiceVolume_ keeps the number it had.
  speechOutput_.setSpeechVolume(std::clamp(translatedVoiceVolume_, 0.0, 1.0));
  reconcileLanguagePair();
  loadSavedTranscripts();
  // Placed after loadSavedTranscripts() so that a requested demo replaces the loaded list; in the
  // opposite order the loading could replace the demo.
  installScreenshotDemo();
  // Last, because the check is made for the current language pair, which is settled only after the
  // restore and the reconciliation.
  refreshModelAvailability();
}

// This token is a plain CancellationToken and has to be cancelled by hand, unlike the
// CancelledAtEnd members, whose own destructors cancel theirs. Without it a microphone listing
// under way would not be told that the store is going.
TranslationSessionStore::~TranslationSessionStore() { microphoneRefreshCancellation_.cancel(); }

// Also true for an idle store whose duration mode is thirtyMinutesOrMore, so it cannot serve as a
// test for a running session; isRunning() is that test.
bool TranslationSessionStore::isRunningOrLongSession() const {
  return isRunning_ || sessionDurationMode_ == SessionDurationMode::thirtyMinutesOrMore;
}

// Fills the store through the ordinary setters with demo captions and one saved transcript. Does
// nothing unless the demo was requested.
void TranslationSessionStore::installScreenshotDemo() {
  if (!ScreenshotDemo::isRequested()) return;
  ScreenshotDemo demo = ScreenshotDemo::make(scheduler_.wallNow());
  // The text and the id are copied out now because the transcript they belong to is moved away
  // below, and both are needed after that.
  const QString latest = demo.transcript.sourceText;
  const QString id = demo.transcript.id;
  setLines(std::move(demo.lines));
  setSavedTranscripts({std::move(demo.transcript)});
  // Selected after the list is in place, so a slot reacting to the new selection finds its entry
  // in savedTranscripts().
  setSelectedSavedTranscriptId(id);
  setSavedDraftSourceText(latest);
  setSavedDraftTranslationText(latest);
}

// --- observed state without a write action ---

void TranslationSessionStore::setIsRunning(bool value) {
  // The pattern of the setters below: assignChanged compares, stores the value and returns true
  // only when it differed. Calling this with true twice in a row emits once. The signal must stay
  // after the assignment, or slots would read the old value. Nothing is started or stopped here;
  // the flag merely records the state.
  if (!assignChanged(isRunning_, std::move(value))) return;
  emit isRunningChanged();
}

void TranslationSessionStore::setIsStarting(bool value) {
  if (!assignChanged(isStarting_, std::move(value))) return;
  emit isStartingChanged();
}

void TranslationSessionStore::setIsPaused(bool value) {
  if (!assignChanged(isPaused_, std::move(value))) return;
  emit isPausedChanged();
}

void TranslationSessionStore::setStatusMessage(QString value) {
  // Setting the text already shown is silent, so a second failure with the same wording cannot be
  // noticed through this signal. A null and an empty QString compare equal and count as no change.
  if (!assignChanged(statusMessage_, std::move(value))) return;
  emit statusMessageChanged();
}

void TranslationSessionStore::setCaptureStartFailureMessage(std::optional<QString> value) {
  // Passing nullopt clears the message. An empty string is still a value and differs from nullopt.
  // The recovery action is set separately, so a slot on this signal may still see the previous
  // action.
  if (!assignChanged(captureStartFailureMessage_, std::move(value))) return;
  emit captureStartFailureMessageChanged();
}

bool TranslationSessionStore::holdsAnyTask() const {
  // The optional tasks count as long as they are engaged, even when the coroutine inside has
  // finished, so whoever completes one has to reset it. The candidate selections sit in a vector
  // that may keep finished entries; these are asked for isReady() instead, so two finished
  // selections add nothing.
  const bool holdsTask =
      captureStartTask_ || captureStopTask_ || translationSessionWarmupTask_ ||
      modelAvailabilityTask_ || modelAssetDownloadTask_ || microphoneRefreshTask_ ||
      translationTask_ ||
      std::ranges::any_of(candidateSelectionTasks_,
                          [](const QCoro::Task<>& task) { return !task.isReady(); }) ||
      translationOperationWaiter_;
  // Timer handles are members that exist for the store's whole life, hence the question is whether
  // they are active, not whether they are present.
  const bool holdsTimer =
      recognizedCaptionDeliveryTask_.isActive() || captionPresentationTask_.isActive() ||
      smallPartialFlushTask_.isActive() || transcriptCheckpointTask_.isActive() ||
      toastDismissTask_.isActive() || transcribeOnlyNoticeDismissTask_.isActive() ||
      relaunchResetTask_.isActive() || silenceFinalizationTask_.isActive() ||
      translationStallTimer_.isActive();
  return holdsTask || holdsTimer;
}

void TranslationSessionStore::setPipelineLifecycle(PipelineLifecycleState value) {
  if (!assignChanged(pipelineLifecycle_, std::move(value))) return;
  emit pipelineLifecycleChanged();
}

void TranslationSessionStore::setPendingAutoStartConfiguration(
    std::optional<StartConfiguration> value) {
  if (!assignChanged(pendingAutoStartConfiguration_, std::move(value))) return;
  emit pendingAutoStartConfigurationChanged();
}

void TranslationSessionStore::setModelAssetDownloadRequest(
    std::optional<ModelAssetDownloadRequest> value) {
  if (!assignChanged(modelAssetDownloadRequest_, std::move(value))) return;
  emit modelAssetDownloadRequestChanged();
}

void TranslationSessionStore::setLatestTranslationRequest(std::optional<TranslationRequest> value) {
  // Only stores the request. The ordered queue is a separate field that stays untouched, and the
  // translation driver is not started from here.
  if (!assignChanged(latestTranslationRequest_, std::move(value))) return;
  emit latestTranslationRequestChanged();
}

void TranslationSessionStore::setOrderedTranslationRequests(QList<TranslationRequest> value) {
  // Replaces the queue as a whole: a caller adds or removes a request by passing a changed copy.
  // Requests missing from that copy are gone.
  if (!assignChanged(orderedTranslationRequests_, std::move(value))) return;
  emit orderedTranslationRequestsChanged();
}

void TranslationSessionStore::setActiveTranslationRequest(
    std::optional<ActiveTranslationRequest> value) {
  if (!assignChanged(activeTranslationRequest_, std::move(value))) return;
  emit activeTranslationRequestChanged();
}

void TranslationSessionStore::setPendingRecognizedCaption(
    std::optional<PendingRecognizedCaption> value) {
  // Parks or clears the caption without touching recognizedCaptionDeliveryTask_, so clearing it
  // leaves a delivery timer that is already set running.
  if (!assignChanged(pendingRecognizedCaption_, std::move(value))) return;
  emit pendingRecognizedCaptionChanged();
}

void TranslationSessionStore::setPendingCaptionPresentation(
    std::optional<PendingCaptionPresentation> value) {
  // As with the parked recognition, captionPresentationTask_ is left alone; cancelling the timer
  // is the caller's part.
  if (!assignChanged(pendingCaptionPresentation_, std::move(value))) return;
  emit pendingCaptionPresentationChanged();
}

void TranslationSessionStore::setCaptureStartRecoveryAction(
    std::optional<StartFailureRecovery> value) {
  if (!assignChanged(captureStartRecoveryAction_, std::move(value))) return;
  emit captureStartRecoveryActionChanged();
}

void TranslationSessionStore::setDidInterruptAudioCapture(bool value) {
  if (!assignChanged(didInterruptAudioCapture_, std::move(value))) return;
  emit didInterruptAudioCaptureChanged();
}

void TranslationSessionStore::setAudioSampleCount(qint64 value) {
  if (!assignChanged(audioSampleCount_, std::move(value))) return;
  emit audioSampleCountChanged();
}

void TranslationSessionStore::setLatestAudioLevel(std::optional<float> value) {
  // Floats are compared exactly, so going from -42.0 to -42.1 notifies. No level and 0 are
  // different values: on the dBFS scale 0 is full scale, not silence.
  if (!assignChanged(latestAudioLevel_, std::move(value))) return;
  emit latestAudioLevelChanged();
}

void TranslationSessionStore::setTranslationSessionId(QString value) {
  // announcedCloudSessionId_ is a field of its own and is not changed along with this one.
  if (!assignChanged(translationSessionId_, std::move(value))) return;
  emit translationSessionIdChanged();
}

void TranslationSessionStore::setRequestedSettingsCategoryId(std::optional<QString> value) {
  if (!assignChanged(requestedSettingsCategoryId_, std::move(value))) return;
  emit requestedSettingsCategoryIdChanged();
}

void TranslationSessionStore::setVoiceOutputEnabled(bool value) {
  // Views can write this property, yet the setter neither saves it nor changes isDubbingEnabled_.
  if (!assignChanged(voiceOutputEnabled_, std::move(value))) return;
  emit voiceOutputEnabledChanged();
}

void TranslationSessionStore::setTranslationSystemSupportsUltra(bool value) {
  if (!assignChanged(translationSystemSupportsUltra_, std::move(value))) return;
  emit translationSystemSupportsUltraChanged();
}

void TranslationSessionStore::setMicrophoneInputDevices(QList<MicrophoneInputDevice> value) {
  // The selected microphone is not checked against the new list here, so an id that is no longer
  // offered stays selected until the caller deals with it.
  if (!assignChanged(microphoneInputDevices_, std::move(value))) return;
  emit microphoneInputDevicesChanged();
}

void TranslationSessionStore::setIsRestoringSelectedSettings(bool value) {
  // A flag, not a counter: for nested sections the calls true, true, false leave it false while
  // the outer section is still going. The same holds for the two flags that follow.
  if (!assignChanged(isRestoringSelectedSettings_, std::move(value))) return;
  emit isRestoringSelectedSettingsChanged();
}

void TranslationSessionStore::setIsUpdatingLanguagePair(bool value) {
  if (!assignChanged(isUpdatingLanguagePair_, std::move(value))) return;
  emit isUpdatingLanguagePairChanged();
}

void TranslationSessionStore::setIsApplyingVoiceOutputDefault(bool value) {
  if (!assignChanged(isApplyingVoiceOutputDefault_, std::move(value))) return;
  emit isApplyingVoiceOutputDefaultChanged();
}

void TranslationSessionStore::setIsUsingRealtimeFallback(bool value) {
  if (!assignChanged(isUsingRealtimeFallback_, std::move(value))) return;
  emit isUsingRealtimeFallbackChanged();
}

void TranslationSessionStore::setDidKeepOriginalForProtectedTerms(bool value) {
  if (!assignChanged(didKeepOriginalForProtectedTerms_, std::move(value))) return;
  emit didKeepOriginalForProtectedTermsChanged();
}

void TranslationSessionStore::setTranslationSegmentCache(TranslationSegmentCache value) {
  // Stored and announced without a comparison, so assigning an identical cache notifies as well.
  translationSegmentCache_ = std::move(value);
  emit translationSegmentCacheChanged();
}

void TranslationSessionStore::setCandidateSelector(CandidateSelector value) {
  // Also unconditional. The constructor assigns the field directly instead, which emits nothing.
  candidateSelector_ = std::move(value);
  emit candidateSelectorChanged();
}

void TranslationSessionStore::setRecognitionTranslationState(
    RecognitionTranslationPolicy::State value) {
  if (!assignChanged(recognitionTranslationState_, std::move(value))) return;
  emit recognitionTranslationStateChanged();
}

void TranslationSessionStore::setPendingTranslationSourceText(QString value) {
  if (!assignChanged(pendingTranslationSourceText_, std::move(value))) return;
  emit pendingTranslationSourceTextChanged();
}

void TranslationSessionStore::setTranslationBurstStartedAt(TimePoint value) {
  // The field starts at kDistantPast, the default-constructed time point, which takes the place of
  // an empty optional; passing it puts the field back to that state.
  if (!assignChanged(translationBurstStartedAt_, std::move(value))) return;
  emit translationBurstStartedAtChanged();
}

void TranslationSessionStore::setLastTranslationActivityAt(TimePoint value) {
  if (!assignChanged(lastTranslationActivityAt_, std::move(value))) return;
  emit lastTranslationActivityAtChanged();
}

void TranslationSessionStore::setTranslationDemandSince(std::optional<TimePoint> value) {
  // Here nullopt means that there is no start time, unlike the neighbouring times, which use
  // kDistantPast for that.
  if (!assignChanged(translationDemandSince_, std::move(value))) return;
  emit translationDemandSinceChanged();
}

void TranslationSessionStore::setLastTranslationPipelineRebuildAt(TimePoint value) {
  if (!assignChanged(lastTranslationPipelineRebuildAt_, std::move(value))) return;
  emit lastTranslationPipelineRebuildAtChanged();
}

void TranslationSessionStore::setLines(QList<CaptionLine> value) {
  // An equal list returns at once, so it neither notifies nor rebuilds the dual transcript.
  // lineIndexById_ is not refreshed here; lookups bring it up to date later.
  if (!assignChanged(lines_, std::move(value))) return;
  // Cleared before the signal because dualSourceLines_ no longer matches lines_. A slot that
  // triggers a rebuild would otherwise find the flag still claiming that they agree.
  dualSourceMatchesLines_ = false;
  emit linesChanged();
  // Follows linesChanged, so a slot of that signal that reads displayedLines() during a dual
  // transcript still gets the lists from before this change.
  if (hasDualTranscript_) rebuildDualTranscript();
}

void TranslationSessionStore::setCurrentLineId(std::optional<QUuid> value) {
  // Not checked against lines_: an id without a line is accepted, so users of it must cope with a
  // failed lookup.
  if (!assignChanged(currentLineId_, std::move(value))) return;
  emit currentLineIdChanged();
}

void TranslationSessionStore::setLastRecognizedText(QString value) {
  if (!assignChanged(lastRecognizedText_, std::move(value))) return;
  emit lastRecognizedTextChanged();
}

void TranslationSessionStore::setLastRecognizedWasFinal(bool value) {
  // Independent of the text: when "hello" arrives first as a partial and then as final, the text
  // setter stays silent and only this signal fires.
  if (!assignChanged(lastRecognizedWasFinal_, std::move(value))) return;
  emit lastRecognizedWasFinalChanged();
}

void TranslationSessionStore::setLastRecognitionAt(TimePoint value) {
  if (!assignChanged(lastRecognitionAt_, std::move(value))) return;
  emit lastRecognitionAtChanged();
}

void TranslationSessionStore::setLastRecognizedCaptionDeliveryAt(TimePoint value) {
  if (!assignChanged(lastRecognizedCaptionDeliveryAt_, std::move(value))) return;
  emit lastRecognizedCaptionDeliveryAtChanged();
}

void TranslationSessionStore::setIsLargeTranscriptRecognitionCoalescingActive(bool value) {
  if (!assignChanged(isLargeTranscriptRecognitionCoalescingActive_, std::move(value))) return;
  emit isLargeTranscriptRecognitionCoalescingActiveChanged();
}

void TranslationSessionStore::setLastCaptionPresentationUpdateAt(TimePoint value) {
  if (!assignChanged(lastCaptionPresentationUpdateAt_, std::move(value))) return;
  emit lastCaptionPresentationUpdateAtChanged();
}

void TranslationSessionStore::setCommittedSourceText(QString value) {
  // The current line shows this text followed by the partial text. Moving words from one to the
  // other takes two setter calls, and a slot running between them sees those words twice or not at
  // all, depending on which call comes first.
  if (!assignChanged(committedSourceText_, std::move(value))) return;
  emit committedSourceTextChanged();
}

void TranslationSessionStore::setCurrentPartialText(QString value) {
  if (!assignChanged(currentPartialText_, std::move(value))) return;
  emit currentPartialTextChanged();
}

void TranslationSessionStore::setCurrentPartialLanguage(std::optional<LanguageOption> value) {
  if (!assignChanged(currentPartialLanguage_, std::move(value))) return;
  emit currentPartialLanguageChanged();
}

void TranslationSessionStore::setPendingParagraphBreakBeforePartial(bool value) {
  if (!assignChanged(pendingParagraphBreakBeforePartial_, std::move(value))) return;
  emit pendingParagraphBreakBeforePartialChanged();
}

void TranslationSessionStore::setRolloverReplayGuard(std::optional<RolloverReplayGuard> value) {
  // The comparison covers the line id and the units, so the same line with three units and then
  // with two counts as a change.
  if (!assignChanged(rolloverReplayGuard_, std::move(value))) return;
  emit rolloverReplayGuardChanged();
}

void TranslationSessionStore::setAutoDetectionPreferredLanguage(
    std::optional<LanguageOption> value) {
  if (!assignChanged(autoDetectionPreferredLanguage_, std::move(value))) return;
  emit autoDetectionPreferredLanguageChanged();
}

void TranslationSessionStore::setSourceLanguageByLineId(LanguageByLineId value) {
  // Replaces the whole table; lines missing from the new one lose their entry. The segment ids and
  // revisions below are keyed by the same line ids but set separately, so dropping a line means
  // updating each table.
  if (!assignChanged(sourceLanguageByLineId_, std::move(value))) return;
  emit sourceLanguageByLineIdChanged();
}

void TranslationSessionStore::setSpeechSegmentIdByLineId(TextByLineId value) {
  if (!assignChanged(speechSegmentIdByLineId_, std::move(value))) return;
  emit speechSegmentIdByLineIdChanged();
}

void TranslationSessionStore::setSpeechRevisionByLineId(RevisionByLineId value) {
  if (!assignChanged(speechRevisionByLineId_, std::move(value))) return;
  emit speechRevisionByLineIdChanged();
}

void TranslationSessionStore::setHasDualTranscript(bool value) {
  // Switches displayedLines() between the two lists at once, without filling or clearing
  // dualLines_. It also decides whether setLines() rebuilds the dual transcript.
  if (!assignChanged(hasDualTranscript_, std::move(value))) return;
  emit hasDualTranscriptChanged();
}

void TranslationSessionStore::setDualLines(QList<CaptionLine> value) {
  if (!assignChanged(dualLines_, std::move(value))) return;
  // No difference between the old and new lists is worked out, so the index is 0 even when only a
  // sixth line was added to five unchanged ones.
  emit dualLinesChangedFrom(0);
  emit dualLinesChanged();
}

void TranslationSessionStore::setDualUtterances(QList<Utterance> value) {
  // dualOrderKeys_ runs alongside this list and is not adjusted here; a caller that adds, removes
  // or moves utterances has to keep the two in step.
  if (!assignChanged(dualUtterances_, std::move(value))) return;
  emit dualUtterancesChanged();
}

void TranslationSessionStore::setOwnVoiceNotice(std::optional<QString> value) {
  if (!assignChanged(ownVoiceNotice_, std::move(value))) return;
  emit ownVoiceNoticeChanged();
}

void TranslationSessionStore::setSavedTranscripts(QList<SavedTranscript> value) {
  // Keeps the order given and does not look at the selection, which may afterwards name a
  // transcript that is no longer in the list.
  if (!assignChanged(savedTranscripts_, std::move(value))) return;
  emit savedTranscriptsChanged();
}

void TranslationSessionStore::setSelectedSavedTranscriptId(std::optional<QString> value) {
  // Changes the id alone. The draft texts are not loaded from it, which is why
  // installScreenshotDemo() sets them itself.
  if (!assignChanged(selectedSavedTranscriptId_, std::move(value))) return;
  emit selectedSavedTranscriptIdChanged();
}

void TranslationSessionStore::setSavedDraftSourceText(QString value) {
  if (!assignChanged(savedDraftSourceText_, std::move(value))) return;
  emit savedDraftSourceTextChanged();
}

void TranslationSessionStore::setSavedDraftTranslationText(QString value) {
  if (!assignChanged(savedDraftTranslationText_, std::move(value))) return;
  emit savedDraftTranslationTextChanged();
}

void TranslationSessionStore::setIsTranscriptCleanupRunning(bool value) {
  if (!assignChanged(isTranscriptCleanupRunning_, std::move(value))) return;
  emit isTranscriptCleanupRunningChanged();
}

void TranslationSessionStore::setSavedDraftReadFailure(std::optional<QString> value) {
  if (!assignChanged(savedDraftReadFailure_, std::move(value))) return;
  emit savedDraftReadFailureChanged();
}

void TranslationSessionStore::setActiveAutosaveSourceText(QString value) {
  if (!assignChanged(activeAutosaveSourceText_, std::move(value))) return;
  emit activeAutosaveSourceTextChanged();
}

void TranslationSessionStore::setActiveAutosaveTranslatedText(QString value) {
  if (!assignChanged(activeAutosaveTranslatedText_, std::move(value))) return;
  emit activeAutosaveTranslatedTextChanged();
}

void TranslationSessionStore::setActiveAutosaveBaseFileName(std::optional<QString> value) {
  if (!assignChanged(activeAutosaveBaseFileName_, std::move(value))) return;
  emit activeAutosaveBaseFileNameChanged();
}

void TranslationSessionStore::setToastMessage(std::optional<QString> value) {
  // Neither arms toastDismissTask_ nor changes toastIsWarning_, so text set directly here gets no
  // time limit of its own and keeps the previous toast's warning state.
  if (!assignChanged(toastMessage_, std::move(value))) return;
  emit toastMessageChanged();
}

void TranslationSessionStore::setTranscriptSaveFailure(std::optional<QString> value) {
  if (!assignChanged(transcriptSaveFailure_, std::move(value))) return;
  emit transcriptSaveFailureChanged();
}

void TranslationSessionStore::setToastSequence(int value) {
  if (!assignChanged(toastSequence_, std::move(value))) return;
  emit toastSequenceChanged();
}

void TranslationSessionStore::setHasShownTranscribeOnlyNoticeForCurrentActivation(bool value) {
  if (!assignChanged(hasShownTranscribeOnlyNoticeForCurrentActivation_, std::move(value))) return;
  emit hasShownTranscribeOnlyNoticeForCurrentActivationChanged();
}

void TranslationSessionStore::setPendingAutoDetectionLanguageChange(
    std::optional<AutoDetectionLanguageChangeConfirmation> value) {
  if (!assignChanged(pendingAutoDetectionLanguageChange_, std::move(value))) return;
  emit pendingAutoDetectionLanguageChangeChanged();
}

void TranslationSessionStore::setModelAvailabilityByModelId(AvailabilityByModelId value) {
  // The table is replaced, not merged: a model missing from the new one has no entry left and
  // reads as "checking" through modelAvailability().
  if (!assignChanged(modelAvailabilityByModelId_, std::move(value))) return;
  emit modelAvailabilityByModelIdChanged();
}

void TranslationSessionStore::setActiveCaptureStartGeneration(std::optional<std::uint64_t> value) {
  // Generation 0 is an ordinary value and differs from nullopt, so test the optional itself and
  // not the number in it.
  if (!assignChanged(activeCaptureStartGeneration_, std::move(value))) return;
  emit activeCaptureStartGenerationChanged();
}

void TranslationSessionStore::setActiveCaptionerGeneration(std::optional<std::uint64_t> value) {
  if (!assignChanged(activeCaptionerGeneration_, std::move(value))) return;
  emit activeCaptionerGenerationChanged();
}

void TranslationSessionStore::setTranslationSessionWarmupGeneration(
    std::optional<std::uint64_t> value) {
  if (!assignChanged(translationSessionWarmupGeneration_, std::move(value))) return;
  emit translationSessionWarmupGenerationChanged();
}

void TranslationSessionStore::setTranslationDriverId(std::optional<QUuid> value) {
  if (!assignChanged(translationDriverId_, std::move(value))) return;
  emit translationDriverIdChanged();
}

void TranslationSessionStore::setTranslationTaskGeneration(int value) {
  if (!assignChanged(translationTaskGeneration_, std::move(value))) return;
  emit translationTaskGenerationChanged();
}

void TranslationSessionStore::setDubbingSpeechProgress(DubbingSpeechProgress value) {
  // No comparison, so this notifies on every call; the table of progress per line below does the
  // same.
  dubbingSpeechProgress_ = std::move(value);
  emit dubbingSpeechProgressChanged();
}

void TranslationSessionStore::setDubbingProgressByLineId(DubbingProgressByLineId value) {
  dubbingProgressByLineId_ = std::move(value);
  emit dubbingProgressByLineIdChanged();
}

void TranslationSessionStore::setDubbingLineOrder(QList<QUuid> value) {
  // The order is kept apart from dubbingProgressByLineId_, and kDubbingLineLimit is not applied
  // here: a list of nine ids is stored as it is, so trimming both belongs to the caller.
  if (!assignChanged(dubbingLineOrder_, std::move(value))) return;
  emit dubbingLineOrderChanged();
}

}  // namespace orvane
