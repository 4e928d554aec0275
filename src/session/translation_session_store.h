#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "capture/microphone_audio_capture.h"
#include "capture/system_audio_capture.h"
#include "cloud/cloud_session_kind.h"
#include "core/dual_channel_merger.h"
#include "core/dubbing_speech_progress.h"
#include "core/transcript_unit.h"
#include "core/utterance.h"
#include "foundation/background.h"
#include "foundation/cancellation.h"
#include "foundation/latency_trace.h"
#include "foundation/scheduler.h"
#include "foundation/shared_flight.h"
#include "model/audio_input_source.h"
#include "model/caption_line.h"
#include "model/intelligence_model.h"
#include "model/language_option.h"
#include "model/microphone_input_device.h"
#include "model/model_availability.h"
#include "model/saved_transcript.h"
#include "model/saved_transcript_content_mode.h"
#include "model/session_duration_mode.h"
#include "model/start_failure_recovery.h"
#include "model/translation_tier.h"
#include "session/active_translation_request.h"
#include "session/audio_sample_pipeline_registry.h"
#include "session/auto_detection_language_change_confirmation.h"
#include "session/first_launch_languages.h"
#include "session/model_asset_download_request.h"
#include "session/own_voice_channel.h"
#include "session/pending_caption_presentation.h"
#include "session/pending_recognized_caption.h"
#include "session/pipeline_lifecycle_state.h"
#include "session/pipeline_start_error.h"
#include "session/start_configuration.h"
#include "session/system_feature_support.h"
#include "session/transcript_files.h"
#include "session/transcript_polisher.h"
#include "session/translation_failure.h"
#include "session/translation_request.h"
#include "speech/live_speech_transcriber.h"
#include "speech/live_speech_transcriber_factory.h"
#include "speech/speech_model_availability.h"
#include "translation/candidate_selector.h"
#include "translation/cloud_sentence_translator.h"
#include "translation/cloud_translation_backend.h"
#include "translation/cloud_translation_client.h"
#include "translation/cloud_translation_request.h"
#include "translation/on_device_translation_service.h"
#include "translation/recognition_translation_policy.h"
#include "translation/translated_speech_output.h"
#include "translation/translation_asset_downloader.h"
#include "translation/translation_segment_cache.h"

namespace orvane {

class UserDefaults;
class CaptureReportAdapter;
class CloudSessionRegistry;
class RecognitionDelegateAdapter;

namespace platform {
class SpellChecker;
class Workspace;
}  // namespace platform

// A rolled-over speech segment whose units must not be replayed into a new line.
struct RolloverReplayGuard {
  QUuid lineId;
  QList<TranscriptUnit> units;

  bool operator==(const RolloverReplayGuard&) const = default;
};

// The one store of a live caption and translation session: its settings, its run state, the
// caption lines, the translation queue, the notices and the saved transcripts. The application
// creates exactly one at launch and keeps it; every view binds to it. Main thread only.
//
// Observed state is a property whose signal fires only when the value really changed (values
// without an equality always notify). A setting's write action runs on every assignment, equal
// or not. The class is split by concern over translation_session_store_*.cpp.
class TranslationSessionStore final : public QObject {
  Q_OBJECT

  Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
  Q_PROPERTY(bool isStarting READ isStarting NOTIFY isStartingChanged)
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
  Q_PROPERTY(PipelineLifecycleState pipelineLifecycle READ pipelineLifecycle NOTIFY
                 pipelineLifecycleChanged)
  Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
  Q_PROPERTY(std::optional<StartConfiguration> pendingAutoStartConfiguration READ
                 pendingAutoStartConfiguration NOTIFY pendingAutoStartConfigurationChanged)
  Q_PROPERTY(std::optional<ModelAssetDownloadRequest> modelAssetDownloadRequest READ
                 modelAssetDownloadRequest NOTIFY modelAssetDownloadRequestChanged)
  Q_PROPERTY(std::optional<QString> captureStartFailureMessage READ captureStartFailureMessage
                 NOTIFY captureStartFailureMessageChanged)
  Q_PROPERTY(bool didInterruptAudioCapture READ didInterruptAudioCapture NOTIFY
                 didInterruptAudioCaptureChanged)
  Q_PROPERTY(qint64 audioSampleCount READ audioSampleCount NOTIFY audioSampleCountChanged)
  Q_PROPERTY(
      QString translationSessionId READ translationSessionId NOTIFY translationSessionIdChanged)
  Q_PROPERTY(std::optional<QString> requestedSettingsCategoryId READ requestedSettingsCategoryId
                 NOTIFY requestedSettingsCategoryIdChanged)
  Q_PROPERTY(LanguageOption sourceLanguage READ sourceLanguage WRITE assignSourceLanguage NOTIFY
                 sourceLanguageChanged)
  Q_PROPERTY(LanguageOption targetLanguage READ targetLanguage WRITE assignTargetLanguage NOTIFY
                 targetLanguageChanged)
  Q_PROPERTY(IntelligenceModel selectedModel READ selectedModel WRITE setSelectedModel NOTIFY
                 selectedModelChanged)
  Q_PROPERTY(bool isDubbingEnabled READ isDubbingEnabled WRITE setIsDubbingEnabled NOTIFY
                 isDubbingEnabledChanged)
  Q_PROPERTY(bool voiceOutputEnabled READ voiceOutputEnabled WRITE setVoiceOutputEnabled NOTIFY
                 voiceOutputEnabledChanged)
  Q_PROPERTY(double translatedVoiceVolume READ translatedVoiceVolume WRITE setTranslatedVoiceVolume
                 NOTIFY translatedVoiceVolumeChanged)
  Q_PROPERTY(TranslationTier translationTier READ translationTier WRITE setTranslationTier NOTIFY
                 translationTierChanged)
  Q_PROPERTY(bool translationSystemSupportsUltra READ translationSystemSupportsUltra NOTIFY
                 translationSystemSupportsUltraChanged)
  Q_PROPERTY(QString storedProtectedTermsText READ storedProtectedTermsText NOTIFY
                 storedProtectedTermsTextChanged)
  Q_PROPERTY(bool isTranscriptLintEnabled READ isTranscriptLintEnabled WRITE
                 setIsTranscriptLintEnabled NOTIFY isTranscriptLintEnabledChanged)
  Q_PROPERTY(bool isTranscriptPersistenceEnabled READ isTranscriptPersistenceEnabled WRITE
                 setIsTranscriptPersistenceEnabled NOTIFY isTranscriptPersistenceEnabledChanged)
  Q_PROPERTY(double paragraphBreakSilenceInterval READ paragraphBreakSilenceInterval WRITE
                 setParagraphBreakSilenceInterval NOTIFY paragraphBreakSilenceIntervalChanged)
  Q_PROPERTY(SavedTranscriptContentMode savedTranscriptContentMode READ savedTranscriptContentMode
                 WRITE setSavedTranscriptContentMode NOTIFY savedTranscriptContentModeChanged)
  Q_PROPERTY(SessionDurationMode sessionDurationMode READ sessionDurationMode WRITE
                 setSessionDurationMode NOTIFY sessionDurationModeChanged)
  Q_PROPERTY(bool isSourceAutoDetectionEnabled READ isSourceAutoDetectionEnabled WRITE
                 setIsSourceAutoDetectionEnabled NOTIFY isSourceAutoDetectionEnabledChanged)
  Q_PROPERTY(AudioInputSource audioInputSource READ audioInputSource WRITE setAudioInputSource
                 NOTIFY audioInputSourceChanged)
  Q_PROPERTY(QString selectedMicrophoneInputDeviceId READ selectedMicrophoneInputDeviceId WRITE
                 setSelectedMicrophoneInputDeviceId NOTIFY selectedMicrophoneInputDeviceIdChanged)
  Q_PROPERTY(bool briefingRecordsOwnVoice READ briefingRecordsOwnVoice WRITE
                 setBriefingRecordsOwnVoice NOTIFY briefingRecordsOwnVoiceChanged)
  Q_PROPERTY(bool interviewRecordsOwnVoice READ interviewRecordsOwnVoice WRITE
                 setInterviewRecordsOwnVoice NOTIFY interviewRecordsOwnVoiceChanged)
  Q_PROPERTY(bool dropsEchoFromOwnVoice READ dropsEchoFromOwnVoice WRITE setDropsEchoFromOwnVoice
                 NOTIFY dropsEchoFromOwnVoiceChanged)
  Q_PROPERTY(bool isRestoringSelectedSettings READ isRestoringSelectedSettings NOTIFY
                 isRestoringSelectedSettingsChanged)
  Q_PROPERTY(
      bool isUpdatingLanguagePair READ isUpdatingLanguagePair NOTIFY isUpdatingLanguagePairChanged)
  Q_PROPERTY(bool isApplyingVoiceOutputDefault READ isApplyingVoiceOutputDefault NOTIFY
                 isApplyingVoiceOutputDefaultChanged)
  Q_PROPERTY(bool isUsingRealtimeFallback READ isUsingRealtimeFallback NOTIFY
                 isUsingRealtimeFallbackChanged)
  Q_PROPERTY(bool didKeepOriginalForProtectedTerms READ didKeepOriginalForProtectedTerms NOTIFY
                 didKeepOriginalForProtectedTermsChanged)
  Q_PROPERTY(std::optional<TranslationRequest> latestTranslationRequest READ
                 latestTranslationRequest NOTIFY latestTranslationRequestChanged)
  Q_PROPERTY(QList<TranslationRequest> orderedTranslationRequests READ orderedTranslationRequests
                 NOTIFY orderedTranslationRequestsChanged)
  Q_PROPERTY(std::optional<ActiveTranslationRequest> activeTranslationRequest READ
                 activeTranslationRequest NOTIFY activeTranslationRequestChanged)
  Q_PROPERTY(std::optional<PendingRecognizedCaption> pendingRecognizedCaption READ
                 pendingRecognizedCaption NOTIFY pendingRecognizedCaptionChanged)
  Q_PROPERTY(std::optional<PendingCaptionPresentation> pendingCaptionPresentation READ
                 pendingCaptionPresentation NOTIFY pendingCaptionPresentationChanged)
  Q_PROPERTY(QString pendingTranslationSourceText READ pendingTranslationSourceText NOTIFY
                 pendingTranslationSourceTextChanged)
  Q_PROPERTY(QString lastRecognizedText READ lastRecognizedText NOTIFY lastRecognizedTextChanged)
  Q_PROPERTY(
      bool lastRecognizedWasFinal READ lastRecognizedWasFinal NOTIFY lastRecognizedWasFinalChanged)
  Q_PROPERTY(bool isLargeTranscriptRecognitionCoalescingActive READ
                 isLargeTranscriptRecognitionCoalescingActive NOTIFY
                     isLargeTranscriptRecognitionCoalescingActiveChanged)
  Q_PROPERTY(QString committedSourceText READ committedSourceText NOTIFY committedSourceTextChanged)
  Q_PROPERTY(QString currentPartialText READ currentPartialText NOTIFY currentPartialTextChanged)
  Q_PROPERTY(bool pendingParagraphBreakBeforePartial READ pendingParagraphBreakBeforePartial NOTIFY
                 pendingParagraphBreakBeforePartialChanged)
  Q_PROPERTY(bool hasDualTranscript READ hasDualTranscript NOTIFY hasDualTranscriptChanged)
  Q_PROPERTY(std::optional<QString> ownVoiceNotice READ ownVoiceNotice NOTIFY ownVoiceNoticeChanged)
  Q_PROPERTY(std::optional<QString> selectedSavedTranscriptId READ selectedSavedTranscriptId NOTIFY
                 selectedSavedTranscriptIdChanged)
  Q_PROPERTY(
      QString savedDraftSourceText READ savedDraftSourceText NOTIFY savedDraftSourceTextChanged)
  Q_PROPERTY(QString savedDraftTranslationText READ savedDraftTranslationText NOTIFY
                 savedDraftTranslationTextChanged)
  Q_PROPERTY(bool isTranscriptCleanupRunning READ isTranscriptCleanupRunning NOTIFY
                 isTranscriptCleanupRunningChanged)
  Q_PROPERTY(std::optional<QString> savedDraftReadFailure READ savedDraftReadFailure NOTIFY
                 savedDraftReadFailureChanged)
  Q_PROPERTY(QString activeAutosaveSourceText READ activeAutosaveSourceText NOTIFY
                 activeAutosaveSourceTextChanged)
  Q_PROPERTY(QString activeAutosaveTranslatedText READ activeAutosaveTranslatedText NOTIFY
                 activeAutosaveTranslatedTextChanged)
  Q_PROPERTY(std::optional<QString> activeAutosaveBaseFileName READ activeAutosaveBaseFileName
                 NOTIFY activeAutosaveBaseFileNameChanged)
  Q_PROPERTY(std::optional<QString> toastMessage READ toastMessage NOTIFY toastMessageChanged)
  Q_PROPERTY(std::optional<QString> cloudTranslationSetAside READ cloudTranslationSetAside NOTIFY
                 cloudTranslationSetAsideChanged)
  Q_PROPERTY(std::optional<QString> transcriptSaveFailure READ transcriptSaveFailure NOTIFY
                 transcriptSaveFailureChanged)
  Q_PROPERTY(int toastSequence READ toastSequence NOTIFY toastSequenceChanged)
  Q_PROPERTY(bool hasShownTranscribeOnlyNoticeForCurrentActivation READ
                 hasShownTranscribeOnlyNoticeForCurrentActivation NOTIFY
                     hasShownTranscribeOnlyNoticeForCurrentActivationChanged)
  Q_PROPERTY(int translationTaskGeneration READ translationTaskGeneration NOTIFY
                 translationTaskGenerationChanged)

 public:
  using LanguageByLineId = QHash<QUuid, LanguageOption>;
  using TextByLineId = QHash<QUuid, QString>;
  using RevisionByLineId = QHash<QUuid, int>;
  using AvailabilityByModelId = QHash<QString, ModelAvailability>;
  using DubbingProgressByLineId = std::map<QUuid, DubbingSpeechProgress>;

  // Replace the store's own work where given (the availability check, asset downloads and the
  // warm-up call them); the application passes none. A failure is its description.
  using ModelAvailabilityProvider = std::function<QCoro::Task<AvailabilityByModelId>(
      LanguageOption source, LanguageOption target)>;
  using ModelAssetDownloader = std::function<QCoro::Task<std::expected<void, QString>>(
      IntelligenceModel model, LanguageOption source, LanguageOption target)>;
  using TranslationSessionPreparer = std::function<QCoro::Task<std::expected<void, QString>>(
      LanguageOption source, LanguageOption target, IntelligenceModel model)>;

  // Everything the store uses and does not own: the application's single instances.
  struct Dependencies {
    Scheduler& scheduler;
    UserDefaults& settingsDefaults;  // where the session settings live
    UserDefaults& standardDefaults;  // the gist language, early cloud translation, the tier
    SystemFeatureSupport systemFeatureSupport;
    OnDeviceTranslationService& translator;
    LiveSpeechTranscriberFactory& transcriberFactory;
    std::shared_ptr<SystemAudioCapture> systemAudioCapture;
    std::shared_ptr<MicrophoneAudioCapture> microphoneAudioCapture;
    // Where the microphones offered by the settings are discovered.
    platform::AudioCaptureService& audioCaptureService;
    // With a microphone capture of its own, separate from microphoneAudioCapture.
    std::shared_ptr<OwnVoiceChannel> ownVoice;
    SpeechModelAvailability& speechModelAvailability;
    TranslationAssetDownloader& translationAssetDownloader;
    TranslatedSpeechOutput& speechOutput;
    platform::Workspace& workspace;
    // The application's: HunspellSpellChecker::shared().
    platform::SpellChecker& spellChecker;
    // The candidate selector's cloud call; empty: a client made by the standard recipe for
    // every request.
    CandidateSelector::Transport candidateSelectorTransport = nullptr;
    ModelAvailabilityProvider modelAvailabilityProvider = nullptr;
    ModelAssetDownloader modelAssetDownloader = nullptr;
    TranslationSessionPreparer translationSessionPreparer = nullptr;
    double transcriptCheckpointInterval = 30;  // seconds
    std::optional<QString> transcriptsDirectoryOverride = std::nullopt;
    // This process and its program, for the relaunch; empty: QCoreApplication's.
    std::function<qint64()> processId = nullptr;
    std::function<QString()> applicationPath = nullptr;
    // Where the blocking microphone discovery runs; empty: BackgroundPool::general().
    std::shared_ptr<BackgroundPool> deviceDiscoveryPool = nullptr;
    // --- the live session's cloud announcement and transcribers ---
    // Where the announced session is recorded as open; none: nowhere.
    CloudSessionRegistry* cloudSessionRegistry = nullptr;
    // The client that announces and closes live sessions; empty or none: nothing is sent.
    std::function<std::optional<CloudTranslationClient>()> cloudSessionClient = nullptr;
    // Each new live transcriber; empty: the transcriber factory's.
    std::function<std::shared_ptr<LiveSpeechTranscriber>()> makeTranscriber = nullptr;
    // --- translating caption lines ---
    // Where caption text is cut and laid out off the main thread; none: BackgroundPool::general().
    std::shared_ptr<BackgroundPool> translationWorkPool = nullptr;
    // --- saved transcripts ---
    // Cleans up saved transcripts; none where no language model exists (the typo fix fails).
    std::shared_ptr<TranscriptPolisher> transcriptPolisher = nullptr;
  };

  explicit TranslationSessionStore(Dependencies dependencies);
  ~TranslationSessionStore() override;
  TranslationSessionStore(const TranslationSessionStore&) = delete;
  TranslationSessionStore& operator=(const TranslationSessionStore&) = delete;

  static constexpr TimePoint kDistantPast{};
  static constexpr int kProtectedTermsLimit = 8000;  // characters
  static constexpr double kEchoWindow = 8;           // seconds
  static constexpr double kEchoThreshold = 0.55;
  static constexpr Duration kToastDuration = std::chrono::seconds(2);
  // Long enough to read the reason and where the account is.
  static constexpr Duration kCloudSetAsideToastDuration = std::chrono::seconds(10);
  // Long enough to read a sentence with a path in it.
  static constexpr Duration kNoticeDuration = std::chrono::seconds(12);
  static constexpr Duration kTranscribeOnlyNoticeDuration = std::chrono::seconds(10);
  static constexpr Duration kRelaunchResetDelay = std::chrono::seconds(11);

  // --- observed state ---
  bool isRunning() const { return isRunning_; }
  bool isStarting() const { return isStarting_; }
  bool isPaused() const { return isPaused_; }
  const PipelineLifecycleState& pipelineLifecycle() const { return pipelineLifecycle_; }
  const QString& statusMessage() const { return statusMessage_; }
  const std::optional<QString>& captureStartFailureMessage() const {
    return captureStartFailureMessage_;
  }
  const std::optional<StartFailureRecovery>& captureStartRecoveryAction() const {
    return captureStartRecoveryAction_;
  }
  const std::optional<StartConfiguration>& pendingAutoStartConfiguration() const {
    return pendingAutoStartConfiguration_;
  }
  bool didInterruptAudioCapture() const { return didInterruptAudioCapture_; }
  qint64 audioSampleCount() const { return audioSampleCount_; }
  const std::optional<float>& latestAudioLevel() const { return latestAudioLevel_; }
  const QString& translationSessionId() const { return translationSessionId_; }
  const std::optional<QString>& requestedSettingsCategoryId() const {
    return requestedSettingsCategoryId_;
  }
  const LanguageOption& sourceLanguage() const { return sourceLanguage_; }
  const LanguageOption& targetLanguage() const { return targetLanguage_; }
  const IntelligenceModel& selectedModel() const { return selectedModel_; }
  bool isDubbingEnabled() const { return isDubbingEnabled_; }
  bool voiceOutputEnabled() const { return voiceOutputEnabled_; }
  double translatedVoiceVolume() const { return translatedVoiceVolume_; }
  const TranslationTier& translationTier() const { return translationTier_; }
  bool translationSystemSupportsUltra() const { return translationSystemSupportsUltra_; }
  const QString& storedProtectedTermsText() const { return storedProtectedTermsText_; }
  bool isTranscriptLintEnabled() const { return isTranscriptLintEnabled_; }
  bool isTranscriptPersistenceEnabled() const { return isTranscriptPersistenceEnabled_; }
  double paragraphBreakSilenceInterval() const { return paragraphBreakSilenceInterval_; }
  const SavedTranscriptContentMode& savedTranscriptContentMode() const {
    return savedTranscriptContentMode_;
  }
  const SessionDurationMode& sessionDurationMode() const { return sessionDurationMode_; }
  bool isSourceAutoDetectionEnabled() const { return isSourceAutoDetectionEnabled_; }
  const AudioInputSource& audioInputSource() const { return audioInputSource_; }
  const QString& selectedMicrophoneInputDeviceId() const {
    return selectedMicrophoneInputDeviceId_;
  }
  const QList<MicrophoneInputDevice>& microphoneInputDevices() const {
    return microphoneInputDevices_;
  }
  bool briefingRecordsOwnVoice() const { return briefingRecordsOwnVoice_; }
  bool interviewRecordsOwnVoice() const { return interviewRecordsOwnVoice_; }
  bool dropsEchoFromOwnVoice() const { return dropsEchoFromOwnVoice_; }
  bool isRestoringSelectedSettings() const { return isRestoringSelectedSettings_; }
  bool isUpdatingLanguagePair() const { return isUpdatingLanguagePair_; }
  bool isApplyingVoiceOutputDefault() const { return isApplyingVoiceOutputDefault_; }
  bool isUsingRealtimeFallback() const { return isUsingRealtimeFallback_; }
  bool didKeepOriginalForProtectedTerms() const { return didKeepOriginalForProtectedTerms_; }
  const TranslationSegmentCache& translationSegmentCache() const {
    return translationSegmentCache_;
  }
  const CandidateSelector& candidateSelector() const { return candidateSelector_; }
  const RecognitionTranslationPolicy::State& recognitionTranslationState() const {
    return recognitionTranslationState_;
  }
  const std::optional<TranslationRequest>& latestTranslationRequest() const {
    return latestTranslationRequest_;
  }
  const QList<TranslationRequest>& orderedTranslationRequests() const {
    return orderedTranslationRequests_;
  }
  const std::optional<ActiveTranslationRequest>& activeTranslationRequest() const {
    return activeTranslationRequest_;
  }
  const QString& pendingTranslationSourceText() const { return pendingTranslationSourceText_; }
  const TimePoint& translationBurstStartedAt() const { return translationBurstStartedAt_; }
  const TimePoint& lastTranslationActivityAt() const { return lastTranslationActivityAt_; }
  const std::optional<TimePoint>& translationDemandSince() const { return translationDemandSince_; }
  const TimePoint& lastTranslationPipelineRebuildAt() const {
    return lastTranslationPipelineRebuildAt_;
  }
  const QList<CaptionLine>& lines() const { return lines_; }
  const std::optional<QUuid>& currentLineId() const { return currentLineId_; }
  const QString& lastRecognizedText() const { return lastRecognizedText_; }
  bool lastRecognizedWasFinal() const { return lastRecognizedWasFinal_; }
  const TimePoint& lastRecognitionAt() const { return lastRecognitionAt_; }
  const std::optional<PendingRecognizedCaption>& pendingRecognizedCaption() const {
    return pendingRecognizedCaption_;
  }
  const TimePoint& lastRecognizedCaptionDeliveryAt() const {
    return lastRecognizedCaptionDeliveryAt_;
  }
  bool isLargeTranscriptRecognitionCoalescingActive() const {
    return isLargeTranscriptRecognitionCoalescingActive_;
  }
  const std::optional<PendingCaptionPresentation>& pendingCaptionPresentation() const {
    return pendingCaptionPresentation_;
  }
  const TimePoint& lastCaptionPresentationUpdateAt() const {
    return lastCaptionPresentationUpdateAt_;
  }
  const QString& committedSourceText() const { return committedSourceText_; }
  const QString& currentPartialText() const { return currentPartialText_; }
  const std::optional<LanguageOption>& currentPartialLanguage() const {
    return currentPartialLanguage_;
  }
  bool pendingParagraphBreakBeforePartial() const { return pendingParagraphBreakBeforePartial_; }
  const std::optional<RolloverReplayGuard>& rolloverReplayGuard() const {
    return rolloverReplayGuard_;
  }
  const std::optional<LanguageOption>& autoDetectionPreferredLanguage() const {
    return autoDetectionPreferredLanguage_;
  }
  const LanguageByLineId& sourceLanguageByLineId() const { return sourceLanguageByLineId_; }
  const TextByLineId& speechSegmentIdByLineId() const { return speechSegmentIdByLineId_; }
  const RevisionByLineId& speechRevisionByLineId() const { return speechRevisionByLineId_; }
  bool hasDualTranscript() const { return hasDualTranscript_; }
  const QList<CaptionLine>& dualLines() const { return dualLines_; }
  const QList<Utterance>& dualUtterances() const { return dualUtterances_; }
  const std::optional<QString>& ownVoiceNotice() const { return ownVoiceNotice_; }
  const QList<SavedTranscript>& savedTranscripts() const { return savedTranscripts_; }
  const std::optional<QString>& selectedSavedTranscriptId() const {
    return selectedSavedTranscriptId_;
  }
  const QString& savedDraftSourceText() const { return savedDraftSourceText_; }
  const QString& savedDraftTranslationText() const { return savedDraftTranslationText_; }
  bool isTranscriptCleanupRunning() const { return isTranscriptCleanupRunning_; }
  // Why a file of the selected transcript could not be read in full: its drafts are then the
  // listing's previews, which must never be saved over the whole file.
  const std::optional<QString>& savedDraftReadFailure() const { return savedDraftReadFailure_; }
  const QString& activeAutosaveSourceText() const { return activeAutosaveSourceText_; }
  const QString& activeAutosaveTranslatedText() const { return activeAutosaveTranslatedText_; }
  const std::optional<QString>& activeAutosaveBaseFileName() const {
    return activeAutosaveBaseFileName_;
  }
  const std::optional<QString>& toastMessage() const { return toastMessage_; }
  // Why this session translates on the device instead of through the cloud: the description of
  // a cloud failure that will not pass by itself. None while the cloud is in use; each start
  // tries the cloud again.
  const std::optional<QString>& cloudTranslationSetAside() const {
    return cloudTranslationSetAside_;
  }
  // Why the last save of the session's transcript failed; none once a save succeeds.
  const std::optional<QString>& transcriptSaveFailure() const { return transcriptSaveFailure_; }
  int toastSequence() const { return toastSequence_; }
  // Whether the current toast warns (a failure) rather than confirms.
  bool toastIsWarning() const { return toastIsWarning_; }
  bool hasShownTranscribeOnlyNoticeForCurrentActivation() const {
    return hasShownTranscribeOnlyNoticeForCurrentActivation_;
  }
  const std::optional<AutoDetectionLanguageChangeConfirmation>& pendingAutoDetectionLanguageChange()
      const {
    return pendingAutoDetectionLanguageChange_;
  }
  const AvailabilityByModelId& modelAvailabilityByModelId() const {
    return modelAvailabilityByModelId_;
  }
  const std::optional<ModelAssetDownloadRequest>& modelAssetDownloadRequest() const {
    return modelAssetDownloadRequest_;
  }
  const std::optional<std::uint64_t>& activeCaptureStartGeneration() const {
    return activeCaptureStartGeneration_;
  }
  const std::optional<std::uint64_t>& activeCaptionerGeneration() const {
    return activeCaptionerGeneration_;
  }
  const std::optional<std::uint64_t>& translationSessionWarmupGeneration() const {
    return translationSessionWarmupGeneration_;
  }
  const std::optional<QUuid>& translationDriverId() const { return translationDriverId_; }
  int translationTaskGeneration() const { return translationTaskGeneration_; }
  const DubbingSpeechProgress& dubbingSpeechProgress() const { return dubbingSpeechProgress_; }
  const DubbingProgressByLineId& dubbingProgressByLineId() const {
    return dubbingProgressByLineId_;
  }
  const QList<QUuid>& dubbingLineOrder() const { return dubbingLineOrder_; }

  void setIsRunning(bool value);
  void setIsStarting(bool value);
  void setIsPaused(bool value);
  void setPipelineLifecycle(PipelineLifecycleState value);
  void setStatusMessage(QString value);
  void setCaptureStartFailureMessage(std::optional<QString> value);
  void setCaptureStartRecoveryAction(std::optional<StartFailureRecovery> value);
  void setPendingAutoStartConfiguration(std::optional<StartConfiguration> value);
  void setDidInterruptAudioCapture(bool value);
  void setAudioSampleCount(qint64 value);
  void setLatestAudioLevel(std::optional<float> value);
  void setTranslationSessionId(QString value);
  void setRequestedSettingsCategoryId(std::optional<QString> value);
  void assignSourceLanguage(LanguageOption value);
  void assignTargetLanguage(LanguageOption value);
  void setSelectedModel(IntelligenceModel value);
  void setIsDubbingEnabled(bool value);
  void setVoiceOutputEnabled(bool value);
  void setTranslatedVoiceVolume(double value);
  void setTranslationTier(TranslationTier value);
  // The Ultra switch: on while the tier is ultra, whatever the system supports. Turning it off
  // goes to the configured tier, never back to the tier chosen before; a write that leaves the
  // tier as it is notifies nobody.
  bool isUltraTranslationEnabled() const { return translationTier_ == TranslationTier::ultra; }
  void setUltraTranslationEnabled(bool enabled);
  void setTranslationSystemSupportsUltra(bool value);
  void setIsTranscriptLintEnabled(bool value);
  void setIsTranscriptPersistenceEnabled(bool value);
  void setParagraphBreakSilenceInterval(double value);
  void setSavedTranscriptContentMode(SavedTranscriptContentMode value);
  void setSessionDurationMode(SessionDurationMode value);
  void setIsSourceAutoDetectionEnabled(bool value);
  void setAudioInputSource(AudioInputSource value);
  void setSelectedMicrophoneInputDeviceId(QString value);
  void setMicrophoneInputDevices(QList<MicrophoneInputDevice> value);
  void setBriefingRecordsOwnVoice(bool value);
  void setInterviewRecordsOwnVoice(bool value);
  void setDropsEchoFromOwnVoice(bool value);
  void setIsRestoringSelectedSettings(bool value);
  void setIsUpdatingLanguagePair(bool value);
  void setIsApplyingVoiceOutputDefault(bool value);
  void setIsUsingRealtimeFallback(bool value);
  void setDidKeepOriginalForProtectedTerms(bool value);
  void setTranslationSegmentCache(TranslationSegmentCache value);
  void setCandidateSelector(CandidateSelector value);
  void setRecognitionTranslationState(RecognitionTranslationPolicy::State value);
  void setLatestTranslationRequest(std::optional<TranslationRequest> value);
  void setOrderedTranslationRequests(QList<TranslationRequest> value);
  void setActiveTranslationRequest(std::optional<ActiveTranslationRequest> value);
  void setPendingTranslationSourceText(QString value);
  void setTranslationBurstStartedAt(TimePoint value);
  void setLastTranslationActivityAt(TimePoint value);
  void setTranslationDemandSince(std::optional<TimePoint> value);
  void setLastTranslationPipelineRebuildAt(TimePoint value);
  void setLines(QList<CaptionLine> value);
  void setCurrentLineId(std::optional<QUuid> value);
  void setLastRecognizedText(QString value);
  void setLastRecognizedWasFinal(bool value);
  void setLastRecognitionAt(TimePoint value);
  void setPendingRecognizedCaption(std::optional<PendingRecognizedCaption> value);
  void setLastRecognizedCaptionDeliveryAt(TimePoint value);
  void setIsLargeTranscriptRecognitionCoalescingActive(bool value);
  void setPendingCaptionPresentation(std::optional<PendingCaptionPresentation> value);
  void setLastCaptionPresentationUpdateAt(TimePoint value);
  void setCommittedSourceText(QString value);
  void setCurrentPartialText(QString value);
  void setCurrentPartialLanguage(std::optional<LanguageOption> value);
  void setPendingParagraphBreakBeforePartial(bool value);
  void setRolloverReplayGuard(std::optional<RolloverReplayGuard> value);
  void setAutoDetectionPreferredLanguage(std::optional<LanguageOption> value);
  void setSourceLanguageByLineId(LanguageByLineId value);
  void setSpeechSegmentIdByLineId(TextByLineId value);
  void setSpeechRevisionByLineId(RevisionByLineId value);
  void setHasDualTranscript(bool value);
  void setDualLines(QList<CaptionLine> value);
  void setDualUtterances(QList<Utterance> value);
  void setOwnVoiceNotice(std::optional<QString> value);
  void setSavedTranscripts(QList<SavedTranscript> value);
  void setSelectedSavedTranscriptId(std::optional<QString> value);
  void setSavedDraftSourceText(QString value);
  void setSavedDraftTranslationText(QString value);
  void setIsTranscriptCleanupRunning(bool value);
  void setSavedDraftReadFailure(std::optional<QString> value);
  void setActiveAutosaveSourceText(QString value);
  void setActiveAutosaveTranslatedText(QString value);
  void setActiveAutosaveBaseFileName(std::optional<QString> value);
  void setToastMessage(std::optional<QString> value);
  void setTranscriptSaveFailure(std::optional<QString> value);
  void setToastSequence(int value);
  void setHasShownTranscribeOnlyNoticeForCurrentActivation(bool value);
  void setPendingAutoDetectionLanguageChange(
      std::optional<AutoDetectionLanguageChangeConfirmation> value);
  void setModelAvailabilityByModelId(AvailabilityByModelId value);
  void setModelAssetDownloadRequest(std::optional<ModelAssetDownloadRequest> value);
  void setActiveCaptureStartGeneration(std::optional<std::uint64_t> value);
  void setActiveCaptionerGeneration(std::optional<std::uint64_t> value);
  void setTranslationSessionWarmupGeneration(std::optional<std::uint64_t> value);
  void setTranslationDriverId(std::optional<QUuid> value);
  void setTranslationTaskGeneration(int value);
  void setDubbingSpeechProgress(DubbingSpeechProgress value);
  void setDubbingProgressByLineId(DubbingProgressByLineId value);
  void setDubbingLineOrder(QList<QUuid> value);

  // --- plain state ---
  const SystemFeatureSupport& systemFeatureSupport() const { return systemFeatureSupport_; }
  bool isRelaunching() const { return isRelaunching_; }
  bool earlyCloudTranslationEnabled() const { return earlyCloudTranslationEnabled_; }
  UserDefaults& settingsDefaults() const { return settingsDefaults_; }
  OnDeviceTranslationService& translator() const { return translator_; }
  CloudSentenceTranslator& cloudTranslator() const { return *cloudTranslator_; }
  CloudTranslationBackend* cloudTranslationBackend() const { return cloudTranslationBackend_; }
  void setCloudTranslationBackend(CloudTranslationBackend* backend) {
    cloudTranslationBackend_ = backend;
  }
  const RecognitionTranslationPolicy& recognitionTranslationPolicy() const {
    return recognitionTranslationPolicy_;
  }
  double translationStallTimeout() const { return translationStallTimeout_; }
  double translationStallWindow() const { return translationStallWindow_; }
  DualChannelMerger& dualMerger() { return dualMerger_; }
  OwnVoiceChannel& ownVoice() const { return *ownVoice_; }
  TextByLineId& dualIngestedText() { return dualIngestedText_; }
  double transcriptCheckpointInterval() const { return transcriptCheckpointInterval_; }
  const std::optional<QString>& transcriptsDirectoryOverride() const {
    return transcriptsDirectoryOverride_;
  }
  SystemAudioCapture& systemAudioCapture() const { return *systemAudioCapture_; }
  MicrophoneAudioCapture& microphoneAudioCapture() const { return *microphoneAudioCapture_; }
  const std::shared_ptr<LiveSpeechTranscriber>& transcriber() const { return transcriber_; }
  QStringList recognitionHotwords;
  // Touched from the capture threads as well; see the registry.
  AudioSamplePipelineRegistry& audioSamplePipelineRegistry() const {
    return *audioSamplePipelineRegistry_;
  }
  TranslatedSpeechOutput& speechOutput() const { return speechOutput_; }
  platform::SpellChecker& spellChecker() const { return spellChecker_; }
  // This store's document at the spell checker, for every check and guess it asks for.
  qint64 spellDocumentTag() const { return spellDocumentTag_; }
  TranslationAssetDownloader& translationAssetDownloader() const {
    return translationAssetDownloader_;
  }
  std::optional<LanguageOption> speechServiceDisconnectedLanguage;
  Duration speechStatusSettleDelay = std::chrono::seconds(2);
  const ModelAvailabilityProvider& modelAvailabilityProvider() const {
    return modelAvailabilityProvider_;
  }
  const ModelAssetDownloader& modelAssetDownloader() const { return modelAssetDownloader_; }
  const TranslationSessionPreparer& translationSessionPreparer() const {
    return translationSessionPreparer_;
  }

  // Whether any of the store's tasks or timers is still held, started or not.
  bool holdsAnyTask() const;

  // --- provider closures, set by the application after creation ---
  std::function<TranslationBackground()> translationBackgroundProvider = [] {
    return TranslationBackground::empty();
  };
  std::function<CloudSessionKind()> sessionKindProvider = [] {
    return CloudSessionKind::interview;
  };
  std::function<bool(TranslationSessionStore&)> startPreparation = [](TranslationSessionStore&) {
    return true;
  };
  // The application's normal quit request; its own quit handling applies.
  std::function<void()> quitApplication = [] {};
  // Takes a held transcript beyond kHeldTranscriptLimit somewhere safe; false when it could not,
  // and the transcript stays held.
  std::function<bool(const UnsavedTranscript&)> spillUnsavedTranscript;

  // --- derived ---
  // The notch feed scrolls differently while a session runs or one is expected to be long.
  bool isRunningOrLongSession() const;
  // The mode label and, with a translating model, the tier that translates.
  QString modeSummaryText() const;
  // The tier that translates: the resolved tier, or the on-device tier while the cloud is set
  // aside.
  TranslationTier translatingTier() const;
  QString languagePairTitle() const;
  bool isTranscribeOnly() const { return selectedModel_ == IntelligenceModel::transcriptionOnly; }

  // --- the live session (translation_session_store_lifecycle.cpp) ---
  // The start command: every refusal or failure is told through the status, the start failure
  // message and its recovery.
  void startSession();
  // The stop command: ends a running or starting session; otherwise nothing.
  void stopIfActive();
  void pauseSession();
  void resumeSession();
  // At application exit: saves what a running session has; stops nothing.
  void flushForTermination();
  // The capture settings of the moment, as a start would take them.
  StartConfiguration makeStartConfiguration() const;
  // A capture or recogniser failure of pipeline `generation` (none: whatever runs) stops the
  // session with `description` as the status.
  void handleCaptureFailure(const QString& description, std::optional<std::uint64_t> generation,
                            bool marksInterrupted);
  // The user ended the computer audio capture of pipeline `generation`: a plain stop.
  void handleCaptureEnded(std::uint64_t generation);
  // The stop itself; its caller ends the pipeline generation first. `message` (a failure text)
  // becomes the status, and the cloud session is then left unclosed.
  void stopSession(std::optional<QString> message);
  // Clears the per-session state; the lines only with `clearsLines`.
  void resetSessionState(bool clearsLines);
  // Releases the installed transcriber: no buffer, result or failure of it is taken any more.
  void detachAudioPipeline();
  // Opens the desktop's settings page for `pane`; ignored where the desktop has none.
  void openPrivacyPane(PrivacySettingsPane pane);
  // Prepares the on-device translation of the running pipeline's pair in the background.
  void startTranslationSessionWarmup();
  void cancelTranslationSessionWarmup();
  // Whether a stop's capture teardown is still under way (the next start waits for it).
  bool isCaptureStopPending() const { return captureStopFlight_ != nullptr; }
  // Cloud session announcements and closes still on their way.
  int cloudSessionCallsInFlight() const { return *cloudSessionCallsInFlight_; }

  // --- model availability (translation_session_store_availability.cpp) ---
  // The entry of `model`; "checking" while there is none.
  ModelAvailability modelAvailability(IntelligenceModel model) const;
  // Checks the assets of the current language pair again.
  void refreshModelAvailability();
  // Installs what `model` lacks, one installation at a time.
  void downloadModelAssets(IntelligenceModel model, bool startsAfterDownload);
  // False when no installation was under way.
  bool cancelModelAssetDownload();
  // A speech service that lost its connection reports its installed speech packs as missing.
  // Suspected only of a service that can lose it, for a model that transcribes, when the speech
  // pack reads as needing a download.
  static bool isSpeechServiceLossSuspected(const AvailabilityByModelId& availability,
                                           std::optional<IntelligenceModel> model,
                                           bool serviceMayLoseConnection);
  // Under that suspicion the speech entries ask for a relaunch instead of a download.
  static AvailabilityByModelId availabilityAfterSpeechServiceLoss(
      AvailabilityByModelId availability, std::optional<IntelligenceModel> model,
      bool serviceMayLoseConnection);
  // Remembers the source language whose speech service was found lost, and forgets it once a
  // check of that language no longer reads the pack as missing.
  void updateSpeechServiceLossMarker(const AvailabilityByModelId& availability,
                                     std::optional<IntelligenceModel> model,
                                     const LanguageOption& sourceLanguage);

  // --- the caption road (translation_session_store_captions.cpp) ---
  // Delivers a parked recognition result now.
  void deliverPendingRecognizedCaption();
  // Writes a parked presentation of a long line now.
  void presentPendingCaption();
  // Moves the partial text into the committed text; the argument picks the roll-over check
  // (none: no check; false: ordinary commit; true: at a paragraph break).
  void commitPartialText(std::optional<bool> atParagraphBreak);
  // Settles the current line; a given text replaces its source text.
  void finalizeCurrentLine(std::optional<QString> text);
  // The committed text followed by the partial text, as the current line shows it.
  QString composedSourceText() const;
  // Every line still showing the translation placeholder shows `text` instead.
  void replacePlaceholderTranslations(const QString& text);
  // Where the installed transcriber reports; held by it weakly.
  std::weak_ptr<LiveSpeechTranscriberDelegate> recognitionDelegate() const;
  // One recognised result into the caption lines; ignored unless running and not paused.
  // Results without metadata are merged into the committed and partial text.
  void handleRecognizedText(const QString& text, bool isFinal,
                            std::optional<RecognitionMetadata> metadata);
  // A quiet level report: settles the current line 0.7 s later when nothing was recognised for
  // more than 1.5 s. At most one is pending.
  void scheduleSilenceFinalization();
  // Drops a pending settling (pause, reset).
  void cancelSilenceFinalization();
  // What the caption views show: the two-speaker transcript while there is one.
  const QList<CaptionLine>& displayedLines() const {
    return hasDualTranscript_ ? dualLines_ : lines_;
  }
  // The position of a line in lines(), without scanning them.
  std::optional<qsizetype> lineIndex(const QUuid& lineId) const;
  // The committed text of a settling or rolled-over line: laid out, and with `enabled` also
  // cleaned up, spell-fixed and (for "en-US") capitalised.
  QString lintedTranscriptText(const QString& text, const LanguageOption& language,
                               bool enabled) const;
  QString lintTranscriptLine(const QString& line, const LanguageOption& language) const;
  QString fixSpelling(const QString& text, const LanguageOption& language) const;
  // The spell checker's name for `language`, when it has a dictionary for it.
  std::optional<QString> spellCheckerLanguage(const LanguageOption& language) const;
  // A settled line's translation laid out by sentence, unless it is the placeholder or holds a
  // protected term.
  QString organizedFinalTranslation(const QString& translated) const;
  // Timings of the caption road; a very long text has 4000 or more UTF-16 units.
  static constexpr Duration kRecognitionCoalescingInterval = std::chrono::milliseconds(250);
  static constexpr qsizetype kVeryLongTextUnits = 4000;  // UTF-16 units
  static constexpr Duration kLongLinePartialSpacing = std::chrono::milliseconds(350);
  static constexpr Duration kLongLineFinalSpacing = std::chrono::milliseconds(175);
  static constexpr Duration kSilenceBeforeFinalization = std::chrono::milliseconds(1500);
  static constexpr Duration kSilenceFinalizationDelay = std::chrono::milliseconds(700);
  // A capture's first buffers are quiet before any sound could arrive: the quiet-audio warning
  // waits until the level has stayed below -55 dB this long, the silence a line settles after.
  static constexpr Duration kQuietBeforeWarning = kSilenceBeforeFinalization;

  // --- settings commands (translation_session_store_settings.cpp) ---
  // The protected terms, at most 8000 characters; ignored while running or starting.
  const QString& protectedTermsText() const { return storedProtectedTermsText_; }
  void setProtectedTermsText(const QString& text);
  // The pickers' choices under the pair rules.
  void setSourceLanguage(const LanguageOption& language);
  void setTargetLanguage(const LanguageOption& language);
  void swapLanguages();
  void setTranscribeOnlyMode(bool on);
  // The first-launch choice of the target from the system's preferred language tags.
  void applyPreferredTargetLanguage(const QStringList& preferredLanguages);
  // The first launch's pair: with no language stored, one this machine can start with
  // (chooseFirstLaunchLanguages); a stored language is kept and only a missing target is taken
  // from the preferred languages. With no tier stored at launch, the tier under which the pair
  // translates here is stored too (firstLaunchTranslationTier).
  void applyFirstLaunchLanguages(const LanguageMachine& machine);

  void persistSettings();
  void restoreSettings();
  void applySystemModelLimits();
  void reconcileLanguagePair();
  void applyLanguagePair(const LanguageOption& source, const LanguageOption& target);
  void applyVoiceOutputDefault(bool enabled);
  void clearTranslationSegmentCache();
  void resetVoiceOutputState();

  // --- capture reports (translation_session_store_capture.cpp) ---
  // What the captures report to: the store's own adapters, held by the captures weakly.
  SystemAudioCaptureDelegate& systemAudioCaptureDelegate() const;
  MicrophoneAudioCaptureDelegate& microphoneAudioCaptureDelegate() const;
  // A buffer count and level report of `capture`; ignored unless `capture` is the store's and
  // `generation` is the running pipeline's. Main thread.
  void applyCaptureLevel(const SystemAudioCapture& capture, std::uint64_t generation, qint64 count,
                         std::optional<float> level);
  void applyCaptureLevel(const MicrophoneAudioCapture& capture, std::uint64_t generation,
                         qint64 count, std::optional<float> level);
  // The waiting status for audio at `level` dBFS in the current input source.
  QString captureLevelStatusText(std::optional<float> level) const;
  // Lists the microphones again off the main thread; supersedes a listing under way. A
  // selection no longer offered falls back to the system default.
  void refreshMicrophoneInputDevices();

  // --- notices (translation_session_store_notices.cpp) ---
  void showToast(const QString& message, Duration duration = kToastDuration,
                 bool isWarning = false);
  // Something the user must learn once, said in the status and in a toast that stays longer.
  void showNotice(const QString& message);
  void showTranscribeOnlyNotice();
  void dismissTranscribeOnlyNotice(bool resetsShownFlag);
  void confirmAutoDetectedLanguage();
  void dismissAutoDetectedLanguageChange();
  void relaunch();

  // --- translating caption lines (translation_session_store_translation*.cpp) ---
  static constexpr int kDubbingLineLimit = 8;          // lines with a spoken-text progress
  static constexpr int kCloudHistoryTurns = 10;        // earlier lines sent with a max request
  static constexpr int kCloudHistoryCharacters = 400;  // of each text of such a line
  static constexpr int kCachedSegmentsBeforeYield = 32;
  // Decides whether a line just written is translated now, after a hold, or not at all.
  void scheduleTranslation(const CaptionLine& line, const LanguageOption& source,
                           const LanguageOption& target,
                           const std::optional<RecognitionMetadata>& metadata);
  // Queues a translation of `line`, unless it is pointless or a repeat; `force` queues a repeat.
  void enqueueTranslation(const CaptionLine& line, const LanguageOption& source,
                          const LanguageOption& target, bool preservesOrdering,
                          bool bypassesDebounce, bool force,
                          std::optional<TranslationRequestIdentity> identity);
  // Called for every recognised text: demand unserved for a whole window rebuilds the pipeline.
  void checkTranslationStall(const QString& text, TimePoint now);
  bool isTranslationRequestCurrent(const TranslationRequest& request) const;
  std::optional<TranslationLineIdentity> translationLineIdentity(const QUuid& lineId) const;
  // Milliseconds the operation of a request of `sourceText` waits before it starts.
  int translationDebounceDelay(const QString& sourceText) const;
  QString segmentCacheKey(const QString& segment, const LanguageOption& source,
                          const LanguageOption& target, TranslationQuality quality,
                          const QStringList& protectedTerms) const;
  // The recent final translated lines sent as context with a max-tier request, oldest first.
  QList<CloudTranslationRequest::Turn> cloudHistoryTurns(const QUuid& excludingLineId) const;
  // --- own voice and the dual transcript (translation_session_store_dual.cpp) ---
  // Briefing mode lives above this library; the application wires it.
  std::function<bool()> briefingModeProvider = [] { return false; };
  // Whether this session records the user's own microphone beside the computer's audio.
  bool recordsOwnVoice() const;
  void resetDualTranscript();
  // Brings dualUtterances and dualLines up to date with `lines` and the own utterances.
  void rebuildDualTranscript();
  // The same result computed from scratch.
  void rebuildDualTranscriptFully();
  // rebuildDualTranscript after the line at `index` alone was replaced or appended.
  void rebuildDualTranscriptAt(qsizetype index);
  bool canFollowDualChanges() const;
  // Merges the lines at `changed` (the last merged lines already hold them) and what moved.
  void mergeDualChanges(const QList<qsizetype>& changed);

  // --- transcript autosave and files (translation_session_store_transcripts.cpp) ---
  // The folder in force, resolved at every call; not created here.
  QString transcriptsDirectory() const;
  // After a line changed: its source text and, from the translation apply, its translation.
  void updateAutosaveDraft(const QString& sourceText, std::optional<QString> translatedText);
  void scheduleTranscriptCheckpoint();
  // True when the transcript was written.
  bool saveTranscriptCheckpoint(bool endsAutosave, bool reloadsList);
  SavedTranscriptContentMode effectiveSavedTranscriptContentMode() const;
  QString transcriptSourceTextFromLines() const;
  // Lines still waiting for their translation or showing a notice are left out.
  QString transcriptTranslationTextFromLines() const;
  // A free name "yyyy-MM-dd_HH-mm_<slug>[_n].txt" for a transcript first saved at `date`.
  QString makeTranscriptBaseFileName(const QString& text, const QDateTime& date) const;
  // Whether `fileName` or one of its pair names exists in the folder.
  bool transcriptFileExists(const QString& fileName) const;
  QList<TranscriptFile> transcriptFiles(const QString& sourceText, const QString& translatedText,
                                        const QString& baseFileName) const;
  // False, with the failure in the status, when the file could not be written.
  bool writeTranscriptFile(const QString& text, const QString& fileName);
  // True when an application opened the folder; false when none did; the failure (also in the
  // status) when the folder could not be made.
  std::expected<bool, QString> openTranscriptsFolder();
  // At most this many stopped sessions' transcripts are held in memory; the oldest beyond it
  // goes to `spillUnsavedTranscript`.
  static constexpr qsizetype kHeldTranscriptLimit = 20;
  // The transcripts of stopped sessions whose save failed, oldest first: kept through the next
  // resets until a save succeeds.
  QList<UnsavedTranscript> unsavedTranscripts() const;
  // Whether quitting now would lose a transcript: one is held that could not be saved and the
  // user has not taken it elsewhere.
  bool holdsUnsavedTranscript() const;
  // The held transcripts the user has not taken, as one text: each original, then its
  // translation; with more than one, each under its file name.
  QString unsavedTranscriptText() const;
  // The user saved or copied the held transcripts elsewhere: a quit no longer asks for them.
  void markUnsavedTranscriptTaken();
  // The held transcripts the user has not taken, oldest first, each as the files it is kept in.
  QList<kept_files::Item> unsavedTranscriptItems() const;
  // The running session's transcript while its last checkpoint failed: as unsaved as a held one.
  std::optional<UnsavedTranscript> unsavedRunningTranscript() const;

  // --- the saved transcript library (translation_session_store_library.cpp) ---
  void loadSavedTranscripts();
  void sortSavedTranscripts();
  std::optional<SavedTranscript> selectedSavedTranscript() const;
  void selectSavedTranscript(const QString& id);
  // The whole file as strict UTF-8, trimmed; none when it cannot be read.
  std::optional<QString> readTranscriptFile(const QString& fileName) const;
  // The same, or why the file cannot be read.
  std::expected<QString, QString> readWholeTranscriptFile(const QString& fileName) const;
  // True when written; false when there was nothing to write (no selection, a blank original);
  // the failure (also in the status) when the file was kept as it was.
  std::expected<bool, QString> saveSavedTranscriptEdits();
  void deleteSelectedSavedTranscript();
  void deleteAllSavedTranscripts();
  void cleanUpSelectedSavedTranscript();

 signals:
  void isRunningChanged();
  void isStartingChanged();
  void isPausedChanged();
  void pipelineLifecycleChanged();
  void statusMessageChanged();
  void captureStartFailureMessageChanged();
  void captureStartRecoveryActionChanged();
  void pendingAutoStartConfigurationChanged();
  void didInterruptAudioCaptureChanged();
  void audioSampleCountChanged();
  void latestAudioLevelChanged();
  void translationSessionIdChanged();
  void requestedSettingsCategoryIdChanged();
  void sourceLanguageChanged();
  void targetLanguageChanged();
  void selectedModelChanged();
  void isDubbingEnabledChanged();
  void voiceOutputEnabledChanged();
  void translatedVoiceVolumeChanged();
  void translationTierChanged();
  void translationSystemSupportsUltraChanged();
  void storedProtectedTermsTextChanged();
  void isTranscriptLintEnabledChanged();
  void isTranscriptPersistenceEnabledChanged();
  void paragraphBreakSilenceIntervalChanged();
  void savedTranscriptContentModeChanged();
  void sessionDurationModeChanged();
  void isSourceAutoDetectionEnabledChanged();
  void audioInputSourceChanged();
  void selectedMicrophoneInputDeviceIdChanged();
  void microphoneInputDevicesChanged();
  void briefingRecordsOwnVoiceChanged();
  void interviewRecordsOwnVoiceChanged();
  void dropsEchoFromOwnVoiceChanged();
  void isRestoringSelectedSettingsChanged();
  void isUpdatingLanguagePairChanged();
  void isApplyingVoiceOutputDefaultChanged();
  void isUsingRealtimeFallbackChanged();
  void didKeepOriginalForProtectedTermsChanged();
  void translationSegmentCacheChanged();
  void candidateSelectorChanged();
  void recognitionTranslationStateChanged();
  void latestTranslationRequestChanged();
  void orderedTranslationRequestsChanged();
  void activeTranslationRequestChanged();
  void pendingTranslationSourceTextChanged();
  void translationBurstStartedAtChanged();
  void lastTranslationActivityAtChanged();
  void translationDemandSinceChanged();
  void lastTranslationPipelineRebuildAtChanged();
  void linesChanged();
  // Beside linesChanged: the one line a caption update appended or replaced, so that a view can
  // follow it without copying the list.
  void captionLineAppended(const QUuid& lineId, qsizetype index);
  void captionLineReplaced(const QUuid& lineId, qsizetype index);
  void currentLineIdChanged();
  void lastRecognizedTextChanged();
  void lastRecognizedWasFinalChanged();
  void lastRecognitionAtChanged();
  void pendingRecognizedCaptionChanged();
  void lastRecognizedCaptionDeliveryAtChanged();
  void isLargeTranscriptRecognitionCoalescingActiveChanged();
  void pendingCaptionPresentationChanged();
  void lastCaptionPresentationUpdateAtChanged();
  void committedSourceTextChanged();
  void currentPartialTextChanged();
  void currentPartialLanguageChanged();
  void pendingParagraphBreakBeforePartialChanged();
  void rolloverReplayGuardChanged();
  void autoDetectionPreferredLanguageChanged();
  void sourceLanguageByLineIdChanged();
  void speechSegmentIdByLineIdChanged();
  void speechRevisionByLineIdChanged();
  void hasDualTranscriptChanged();
  void dualLinesChanged();
  // Just before dualLinesChanged: dualLines before `index` are as they were, so that a follower
  // reads only from there (0 when the list was set as a whole).
  void dualLinesChangedFrom(qsizetype index);
  void dualUtterancesChanged();
  void ownVoiceNoticeChanged();
  void savedTranscriptsChanged();
  void selectedSavedTranscriptIdChanged();
  void savedDraftSourceTextChanged();
  void savedDraftTranslationTextChanged();
  void isTranscriptCleanupRunningChanged();
  void savedDraftReadFailureChanged();
  void activeAutosaveSourceTextChanged();
  void activeAutosaveTranslatedTextChanged();
  void activeAutosaveBaseFileNameChanged();
  void toastMessageChanged();
  void cloudTranslationSetAsideChanged();
  void transcriptSaveFailureChanged();
  // The held transcripts, whether they are taken, or the running transcript's last checkpoint
  // changed.
  void unsavedTranscriptsChanged();
  void toastSequenceChanged();
  void hasShownTranscribeOnlyNoticeForCurrentActivationChanged();
  void pendingAutoDetectionLanguageChangeChanged();
  void modelAvailabilityByModelIdChanged();
  void modelAssetDownloadRequestChanged();
  void activeCaptureStartGenerationChanged();
  void activeCaptionerGenerationChanged();
  void translationSessionWarmupGenerationChanged();
  void translationDriverIdChanged();
  void translationTaskGenerationChanged();
  void dubbingSpeechProgressChanged();
  void dubbingProgressByLineIdChanged();
  void dubbingLineOrderChanged();

 private:
  template <class T>
  static bool assignChanged(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
  }

  // Seams of the translation queue; until it exists a session has no translations.
  void cancelTranslations();
  void rebuildTranslationPipeline(const QString& reason);
  QCoro::Task<> startOwnVoiceChannel(StartConfiguration configuration);
  void installCaptureReports();
  void applyCurrentCaptureLevel(std::uint64_t generation, qint64 count, std::optional<float> level);
  static QCoro::Task<> listMicrophoneInputDevices(QPointer<TranslationSessionStore> store,
                                                  CancellationToken cancellation);
  void resumeRecognition();
  void installScreenshotDemo();

  // --- the live session lifecycle (translation_session_store_lifecycle.cpp) ---
  struct LifecycleServices {
    CloudSessionRegistry* cloudSessionRegistry = nullptr;
    std::function<std::optional<CloudTranslationClient>()> cloudSessionClient;
    std::function<std::shared_ptr<LiveSpeechTranscriber>()> makeTranscriber;
  };
  using StartOutcome = std::expected<void, SessionStartFailure>;
  using CaptureStopFlight = SharedFlight<bool>;

  std::shared_ptr<LiveSpeechTranscriber> makeTranscriber();
  void cancelCaptureStart();
  void finishCaptureStart(std::uint64_t generation);
  StartOutcome ensureStartIsCurrent(std::uint64_t generation,
                                    const StartConfiguration& configuration,
                                    const CancellationToken& cancellation);
  StartOutcome enterRunningState(std::uint64_t generation);
  // Ends pipeline `generation` when it is still the current, unstopped one.
  bool endPipelineGeneration(std::uint64_t generation);
  static QCoro::Task<> runCaptureStart(QPointer<TranslationSessionStore> store,
                                       StartConfiguration configuration, std::uint64_t generation,
                                       CancellationToken cancellation);
  static QCoro::Task<StartOutcome> performCaptureStart(QPointer<TranslationSessionStore> store,
                                                       StartConfiguration configuration,
                                                       std::uint64_t generation,
                                                       CancellationToken cancellation);
  static QCoro::Task<StartOutcome> restartRecognizer(QPointer<TranslationSessionStore> store,
                                                     StartConfiguration configuration,
                                                     std::uint64_t generation,
                                                     CancellationToken cancellation);
  static QCoro::Task<> handleStartCancellation(QPointer<TranslationSessionStore> store,
                                               std::uint64_t generation,
                                               SessionStartFailure failure);
  static QCoro::Task<> handleStartConfigurationChanged(QPointer<TranslationSessionStore> store,
                                                       std::uint64_t generation);
  static QCoro::Task<> handleStartFailure(QPointer<TranslationSessionStore> store,
                                          SessionStartFailure failure, std::uint64_t generation,
                                          StartConfiguration configuration);
  // Stops a start that owned pipeline `generation` and waits for its capture teardown; true
  // when no newer start took the pipeline meanwhile, so the failure may be shown.
  static QCoro::Task<bool> tearDownFailedStart(QPointer<TranslationSessionStore> store,
                                               std::uint64_t generation);
  // Appends a capture teardown to the chain of stop tasks.
  std::shared_ptr<CaptureStopFlight> chainCaptureStop();
  static QCoro::Task<> runCaptureStop(QPointer<TranslationSessionStore> store,
                                      std::shared_ptr<CaptureStopFlight> previous,
                                      std::shared_ptr<CaptureStopFlight> flight,
                                      std::shared_ptr<OwnVoiceChannel> ownVoice,
                                      std::shared_ptr<SystemAudioCapture> systemAudio,
                                      std::shared_ptr<MicrophoneAudioCapture> microphone);
  static QCoro::Task<> stopCapture(std::shared_ptr<OwnVoiceChannel> ownVoice,
                                   std::shared_ptr<SystemAudioCapture> systemAudio,
                                   std::shared_ptr<MicrophoneAudioCapture> microphone);
  void setTranscribersPaused(bool paused);
  void applyPause();
  void applyResume();
  void openCloudSession();
  void closeCloudSession();
  static QCoro::Task<> sendCloudSessionStart(CloudTranslationClient client, QString id,
                                             CloudSessionKind kind, bool ultra, bool fulltext,
                                             std::shared_ptr<int> inFlight);
  static QCoro::Task<> sendCloudSessionEnd(CloudTranslationClient client, QString id,
                                           std::shared_ptr<int> inFlight);
  static QCoro::Task<> runTranslationSessionWarmup(QPointer<TranslationSessionStore> store,
                                                   LanguageOption source, LanguageOption target,
                                                   IntelligenceModel model,
                                                   StartConfiguration configuration,
                                                   std::uint64_t generation,
                                                   CancellationToken cancellation);
  void failTranslationSessionWarmup(const QString& description, std::uint64_t generation,
                                    const StartConfiguration& configuration,
                                    const CancellationToken& cancellation);

  bool canChangeLanguagePair() const { return !isRunning_ && !isTranscribeOnly(); }

  // Model availability and asset installation (translation_session_store_availability.cpp).
  bool speechServiceMayLoseConnection() const;
  // False for a completion that no longer applies; a request whose settings changed is
  // cancelled on the way.
  bool isCurrentModelAssetDownload(const ModelAssetDownloadRequest& request);
  void markModelsDownloading(const ModelAssetDownloadRequest& request);
  void consumePendingAutoStart();
  void finishModelAssetDownload(const ModelAssetDownloadRequest& request,
                                const LanguageOption& source,
                                const AvailabilityByModelId& availability);
  void failModelAssetDownload(const ModelAssetDownloadRequest& request,
                              const LanguageOption& source,
                              const AvailabilityByModelId& availability, const QString& error);
  void endCancelledModelAssetDownload(const ModelAssetDownloadRequest& request);
  static QCoro::Task<> runModelAvailabilityRefresh(QPointer<TranslationSessionStore> store,
                                                   LanguageOption source, LanguageOption target,
                                                   CancellationToken cancellation);
  // `source` and `target` are the pair of the request's configuration.
  static QCoro::Task<> performModelAssetDownload(QPointer<TranslationSessionStore> store,
                                                 ModelAssetDownloadRequest request,
                                                 LanguageOption source, LanguageOption target,
                                                 CancellationToken cancellation);
  // --- the caption road (translation_session_store_recognition.cpp, _captions.cpp, _merge.cpp,
  // _lint.cpp) ---
  friend class RecognitionDelegateAdapter;
  std::optional<std::uint64_t> acceptedCaptionerGeneration(const LiveSpeechTranscriber* transcriber,
                                                           bool isRecognition) const;
  void acceptRecognition(const LiveSpeechTranscriber* transcriber, const QString& text,
                         const LanguageOption& language, const RecognitionMetadata& metadata,
                         double confidence);
  void receiveRecognizedText(const QString& text, const LanguageOption& language,
                             std::optional<RecognitionMetadata> metadata, double confidence);
  static QCoro::Task<> selectRecognitionCandidate(QPointer<TranslationSessionStore> store,
                                                  CandidateSelector selector, QString text,
                                                  RecognitionMetadata metadata, QStringList context,
                                                  LanguageOption language,
                                                  const LiveSpeechTranscriber* transcriber,
                                                  QUuid lineId);
  void applyRecognitionCorrection(const QUuid& lineId, const QString& recognizedText,
                                  const QString& correctedText, RecognitionMetadata metadata);
  void recordSpeechSegment(const QUuid& lineId, const std::optional<RecognitionMetadata>& metadata);
  void recordLineSourceLanguage(const QUuid& lineId, const LanguageOption& language);
  void cancelPendingCaptionPresentation();
  // A line rebuilt from `old` with a new source text, revision + 1 and no speaker.
  CaptionLine rewrittenLine(const CaptionLine& old, const QString& sourceText, bool isFinal) const;
  QString displayText(const QString& text) const;
  void replaceLineAt(qsizetype index, CaptionLine line);
  void appendLine(CaptionLine line);
  void rebuildLineIndex() const;
  QString mergeRecognizedText(const QString& text, bool paragraphBreak, bool isFinal,
                              const LanguageOption& source);
  QString reconcileWithCommittedText(const QString& text, const LanguageOption& source);
  void applySegmentText(const QString& text, const LanguageOption& source,
                        const RecognitionMetadata& metadata);
  void clearGrowingLine();
  QString committedTextForComparison() const;
  void replaceCommittedText(const QString& text, const LanguageOption& language);
  void expireRolloverReplayGuard();
  void rollOverCommittedText();
  void closeLineOnFinalSegment(const QUuid& lineId,
                               const std::optional<RecognitionMetadata>& metadata);
  QStringList effectiveProtectedTerms() const;

  Scheduler& scheduler_;
  UserDefaults& settingsDefaults_;
  UserDefaults& standardDefaults_;
  const SystemFeatureSupport systemFeatureSupport_;
  OnDeviceTranslationService& translator_;
  LiveSpeechTranscriberFactory& transcriberFactory_;
  const std::shared_ptr<SystemAudioCapture> systemAudioCapture_;
  const std::shared_ptr<MicrophoneAudioCapture> microphoneAudioCapture_;
  const std::shared_ptr<OwnVoiceChannel> ownVoice_;
  SpeechModelAvailability& speechModelAvailability_;
  TranslationAssetDownloader& translationAssetDownloader_;
  TranslatedSpeechOutput& speechOutput_;
  platform::Workspace& workspace_;
  platform::SpellChecker& spellChecker_;
  const qint64 spellDocumentTag_;
  const ModelAvailabilityProvider modelAvailabilityProvider_;
  const ModelAssetDownloader modelAssetDownloader_;
  const TranslationSessionPreparer translationSessionPreparer_;
  const double transcriptCheckpointInterval_;
  const std::optional<QString> transcriptsDirectoryOverride_;
  const std::function<qint64()> processId_;
  const std::function<QString()> applicationPath_;

  const std::unique_ptr<CloudSentenceTranslator> cloudTranslator_;
  CloudTranslationBackend* cloudTranslationBackend_ = nullptr;
  const RecognitionTranslationPolicy recognitionTranslationPolicy_{};
  const double translationStallTimeout_ = 8;  // seconds
  const double translationStallWindow_ = 15;  // seconds
  DualChannelMerger dualMerger_{kEchoWindow, kEchoThreshold, true};
  TextByLineId dualIngestedText_;
  std::shared_ptr<LiveSpeechTranscriber> transcriber_;
  bool isRelaunching_ = false;
  bool earlyCloudTranslationEnabled_ = true;
  // Shared with the capture adapters, which the sample threads may still hold.
  const std::shared_ptr<AudioSamplePipelineRegistry> audioSamplePipelineRegistry_ =
      std::make_shared<AudioSamplePipelineRegistry>();
  platform::AudioCaptureService& audioCaptureService_;
  const std::shared_ptr<BackgroundPool> deviceDiscoveryPool_;
  std::shared_ptr<CaptureReportAdapter> captureReports_;
  // Work that runs on its own; each is cleared by whoever finishes or cancels it.
  std::optional<QCoro::Task<>> captureStartTask_;
  std::optional<QCoro::Task<>> captureStopTask_;  // the next start awaits it
  std::optional<QCoro::Task<>> translationSessionWarmupTask_;
  std::optional<QCoro::Task<>> modelAvailabilityTask_;
  std::optional<QCoro::Task<>> modelAssetDownloadTask_;
  // Cancelled with their tasks, and when the store goes, so that no wait of theirs lingers.
  struct CancelledAtEnd {
    CancellationToken token;
    CancelledAtEnd() = default;
    CancelledAtEnd(const CancelledAtEnd&) = delete;
    CancelledAtEnd& operator=(const CancelledAtEnd&) = delete;
    ~CancelledAtEnd() { token.cancel(); }
    // Cancels the current token and hands out a fresh one.
    CancellationToken renew() {
      token.cancel();
      token = CancellationToken();
      return token;
    }
  };
  CancelledAtEnd modelAvailabilityCancellation_;
  CancelledAtEnd modelAssetDownloadCancellation_;
  std::optional<QCoro::Task<>> microphoneRefreshTask_;
  CancellationToken microphoneRefreshCancellation_;
  std::optional<QCoro::Task<>> translationTask_;  // the translation driver
  // Delayed work on the scheduler.
  TimerHandle recognizedCaptionDeliveryTask_;
  TimerHandle captionPresentationTask_;
  TimerHandle smallPartialFlushTask_;
  TimerHandle transcriptCheckpointTask_;
  TimerHandle toastDismissTask_;
  TimerHandle transcribeOnlyNoticeDismissTask_;
  TimerHandle relaunchResetTask_;

  bool isRunning_{false};
  bool isStarting_{false};
  bool isPaused_{false};
  PipelineLifecycleState pipelineLifecycle_{};
  QString statusMessage_{};
  std::optional<QString> captureStartFailureMessage_{};
  std::optional<StartFailureRecovery> captureStartRecoveryAction_{};
  std::optional<StartConfiguration> pendingAutoStartConfiguration_{};
  bool didInterruptAudioCapture_{false};
  qint64 audioSampleCount_{0};
  std::optional<float> latestAudioLevel_{};
  QString translationSessionId_{};
  std::optional<QString> requestedSettingsCategoryId_{};
  LanguageOption sourceLanguage_{};
  LanguageOption targetLanguage_{};
  IntelligenceModel selectedModel_{kDefaultIntelligenceModel};
  bool isDubbingEnabled_{false};
  bool voiceOutputEnabled_{false};
  double translatedVoiceVolume_{1.0};
  TranslationTier translationTier_{TranslationTier::high};
  bool translationSystemSupportsUltra_{true};
  QString storedProtectedTermsText_{};
  bool isTranscriptLintEnabled_{false};
  bool isTranscriptPersistenceEnabled_{false};
  double paragraphBreakSilenceInterval_{5};
  SavedTranscriptContentMode savedTranscriptContentMode_{kDefaultSavedTranscriptContentMode};
  SessionDurationMode sessionDurationMode_{kDefaultSessionDurationMode};
  bool isSourceAutoDetectionEnabled_{false};
  AudioInputSource audioInputSource_{kDefaultAudioInputSource};
  QString selectedMicrophoneInputDeviceId_{
      QString::fromLatin1(MicrophoneInputDevice::kSystemDefaultId)};
  QList<MicrophoneInputDevice> microphoneInputDevices_{};
  bool briefingRecordsOwnVoice_{true};
  bool interviewRecordsOwnVoice_{false};
  bool dropsEchoFromOwnVoice_{true};
  bool isRestoringSelectedSettings_{false};
  // Whether the settings held a tier at launch; a first launch stores one.
  bool translationTierStored_{false};
  std::optional<QString> cloudTranslationSetAside_{};
  bool isUpdatingLanguagePair_{false};
  bool isApplyingVoiceOutputDefault_{false};
  bool isUsingRealtimeFallback_{false};
  bool didKeepOriginalForProtectedTerms_{false};
  TranslationSegmentCache translationSegmentCache_{};
  CandidateSelector candidateSelector_{};
  RecognitionTranslationPolicy::State recognitionTranslationState_{};
  std::optional<TranslationRequest> latestTranslationRequest_{};
  QList<TranslationRequest> orderedTranslationRequests_{};
  std::optional<ActiveTranslationRequest> activeTranslationRequest_{};
  QString pendingTranslationSourceText_{};
  TimePoint translationBurstStartedAt_{kDistantPast};
  TimePoint lastTranslationActivityAt_{kDistantPast};
  std::optional<TimePoint> translationDemandSince_{};
  TimePoint lastTranslationPipelineRebuildAt_{kDistantPast};
  QList<CaptionLine> lines_{};
  std::optional<QUuid> currentLineId_{};
  QString lastRecognizedText_{};
  bool lastRecognizedWasFinal_{false};
  TimePoint lastRecognitionAt_{kDistantPast};
  // Since when the running pipeline's level has stayed below -55 dB, and that pipeline.
  std::optional<std::pair<std::uint64_t, TimePoint>> quietSince_{};
  std::optional<PendingRecognizedCaption> pendingRecognizedCaption_{};
  TimePoint lastRecognizedCaptionDeliveryAt_{kDistantPast};
  bool isLargeTranscriptRecognitionCoalescingActive_{false};
  std::optional<PendingCaptionPresentation> pendingCaptionPresentation_{};
  TimePoint lastCaptionPresentationUpdateAt_{kDistantPast};
  QString committedSourceText_{};
  QString currentPartialText_{};
  std::optional<LanguageOption> currentPartialLanguage_{};
  bool pendingParagraphBreakBeforePartial_{false};
  std::optional<RolloverReplayGuard> rolloverReplayGuard_{};
  std::optional<LanguageOption> autoDetectionPreferredLanguage_{};
  LanguageByLineId sourceLanguageByLineId_{};
  TextByLineId speechSegmentIdByLineId_{};
  RevisionByLineId speechRevisionByLineId_{};
  bool hasDualTranscript_{false};
  QList<CaptionLine> dualLines_{};
  QList<Utterance> dualUtterances_{};
  std::optional<QString> ownVoiceNotice_{};
  QList<SavedTranscript> savedTranscripts_{};
  std::optional<QString> selectedSavedTranscriptId_{};
  QString savedDraftSourceText_{};
  QString savedDraftTranslationText_{};
  bool isTranscriptCleanupRunning_{false};
  std::optional<QString> savedDraftReadFailure_{};
  QString activeAutosaveSourceText_{};
  QString activeAutosaveTranslatedText_{};
  std::optional<QString> activeAutosaveBaseFileName_{};
  std::optional<QString> toastMessage_{};
  std::optional<QString> transcriptSaveFailure_{};
  int toastSequence_{0};
  bool toastIsWarning_{false};
  bool hasShownTranscribeOnlyNoticeForCurrentActivation_{false};
  std::optional<AutoDetectionLanguageChangeConfirmation> pendingAutoDetectionLanguageChange_{};
  AvailabilityByModelId modelAvailabilityByModelId_{};
  std::optional<ModelAssetDownloadRequest> modelAssetDownloadRequest_{};
  std::optional<std::uint64_t> activeCaptureStartGeneration_{};
  std::optional<std::uint64_t> activeCaptionerGeneration_{};
  std::optional<std::uint64_t> translationSessionWarmupGeneration_{};
  std::optional<QUuid> translationDriverId_{};
  int translationTaskGeneration_{0};
  DubbingSpeechProgress dubbingSpeechProgress_;  // made with the scheduler's clock
  DubbingProgressByLineId dubbingProgressByLineId_{};
  QList<QUuid> dubbingLineOrder_{};

  // --- the live session lifecycle ---
  const LifecycleServices lifecycleServices_;
  // The last link of the chain of capture teardowns; none once it is done.
  std::shared_ptr<CaptureStopFlight> captureStopFlight_;
  CancellationToken captureStartCancellation_;
  CancellationToken translationSessionWarmupCancellation_;
  // The session announced at the last start and not yet closed.
  std::optional<QString> announcedCloudSessionId_;
  const std::shared_ptr<int> cloudSessionCallsInFlight_ = std::make_shared<int>(0);
  // The caption road's own state.
  std::shared_ptr<RecognitionDelegateAdapter> recognitionDelegate_;
  TimerHandle silenceFinalizationTask_;
  std::vector<QCoro::Task<>> candidateSelectionTasks_;
  // Where each line is in lines_. The caption road only appends lines or replaces one by a line
  // of the same id; a list set as a whole is indexed again at the next miss or append.
  mutable QHash<QUuid, qsizetype> lineIndexById_;

  // --- translating caption lines (translation_session_store_translation*.cpp) ---
  using TranslationOutcome = std::expected<QString, TranslationFailure>;
  using TranslationGate = SharedFlight<TranslationOutcome>;
  QString captionDisplayText(const QString& text) const;
  double uptimeNow() const;
  TranslationTier resolvedTier() const;
  bool usesCloudPath() const;
  void setCloudTranslationSetAside(std::optional<QString> reason);
  // Whether an installed engine translates the pair on this machine.
  static QCoro::Task<bool> deviceTranslatesPair(QPointer<TranslationSessionStore> store,
                                                LanguageOption source, LanguageOption target);
  QStringList translationProtectedTerms() const;
  std::optional<TranslationRequest> dequeueTranslationRequest();
  void markTranslationStage(const QString& stage, const TranslationRequest& request,
                            LatencyFields fields = {});
  void markTranslationOutcome(const QString& stage, const TranslationRequest& request,
                              std::optional<double> uptime);
  void supersedeRunningPartial(const TranslationRequest& request);
  void showTranslationNotice(const QString& message, const QUuid& lineId,
                             const QString& sourceText);
  void startTranslationDriverIfNeeded();
  static QCoro::Task<> runTranslationDriver(QPointer<TranslationSessionStore> store, int generation,
                                            QUuid driverId, CancellationToken cancellation);
  void finishTranslationDriver(const QUuid& driverId);
  // Starts the operation of `request` and the stall watchdog; the gate ends with whichever
  // comes first.
  std::shared_ptr<TranslationGate> startTranslationOperation(const TranslationRequest& request,
                                                             CancellationToken cancellation);
  void armTranslationStallTimer(std::shared_ptr<TranslationGate> gate, TimePoint startedAt,
                                Duration timeout, Duration delay);
  static QCoro::Task<TranslationOutcome> performTranslation(QPointer<TranslationSessionStore> store,
                                                            TranslationRequest request,
                                                            CancellationToken cancellation);
  bool isSupersededByWaitingPartial(const TranslationRequest& request) const;
  static QCoro::Task<std::optional<QString>> prepareTranslationSourceText(
      QPointer<TranslationSessionStore> store, QString text, LanguageOption source,
      CancellationToken cancellation);
  static QCoro::Task<TranslationOutcome> translateOnDevice(QPointer<TranslationSessionStore> store,
                                                           QString text, TranslationRequest request,
                                                           CancellationToken cancellation);
  static QCoro::Task<TranslationOutcome> translateWithCloud(QPointer<TranslationSessionStore> store,
                                                            QString text,
                                                            TranslationRequest request,
                                                            TranslationTier tier,
                                                            CancellationToken cancellation);
  void handleTranslationResult(const TranslationRequest& request, const QString& text,
                               double arrivalUptime);
  void handleTranslationFailure(const TranslationRequest& request,
                                const TranslationFailure& failure,
                                const CancellationToken& operation);
  void handleTranslationStall(const TranslationRequest& request,
                              const CancellationToken& operation);
  void applyTranslation(const QString& text, const QUuid& lineId, const QString& sourceText,
                        bool isFinal, const std::optional<TranslationRequestIdentity>& identity,
                        const std::optional<TranslationRequest>& request);
  void applyCloudUpdate(const QUuid& lineId, const QString& translation, const QString& sourceText);
  void speakTranslationIfNeeded(const QString& text, bool isFinal,
                                const std::optional<QUuid>& lineId);
  std::optional<QString> unspokenTranslationText(const QString& text, bool isFinal,
                                                 const std::optional<QUuid>& lineId);

  const std::shared_ptr<BackgroundPool> translationWorkPool_;
  CancelledAtEnd translationDriverCancellation_;
  CancelledAtEnd translationOperationCancellation_;
  // Forwards the running operation's outcome into its gate.
  std::optional<QCoro::Task<>> translationOperationWaiter_;
  TimerHandle translationStallTimer_;

  // --- own voice, transcript files and the library ---
  void handleOwnVoiceRecognized(const QUuid& utteranceId, const QString& text, bool isFinal,
                                const QDateTime& receivedAt);
  void handleOwnVoiceFailure(const QString& description);
  // Whether a saved entry is (part of) the running session's autosave files.
  bool isActiveAutosaveEntry(const SavedTranscript& entry) const;
  void endAutosave();
  // One pass of the checkpoint loop; it schedules the next while the session runs.
  void scheduleCheckpointPass();
  // Writes a file set in order; false at the first failure, which the status then shows.
  bool writeTranscriptFileSet(const QList<TranscriptFile>& files);
  // A failed save of the session's transcript is said once, until a save succeeds again.
  // `alwaysSays`: an ending save writes the status even for a failure already shown.
  void noteTranscriptSaveOutcome(const std::expected<void, files::FileError>& written,
                                 bool alwaysSays);
  static QCoro::Task<> runTranscriptCleanup(QPointer<TranslationSessionStore> store,
                                            std::shared_ptr<TranscriptPolisher> polisher,
                                            QString id, QString source, QString translation,
                                            bool includesTranslation);
  const std::shared_ptr<TranscriptPolisher> transcriptPolisher_;
  std::optional<QCoro::Task<>> savedTranscriptCleanupTask_;
  struct HeldTranscript {
    UnsavedTranscript transcript;
    bool taken = false;
  };
  // Keeps a stopped session's transcript that the library did not take.
  void holdUnsavedTranscript(UnsavedTranscript transcript);
  QList<HeldTranscript> heldTranscripts_;
  // Whether this session already said that its transcript could not be saved.
  bool transcriptSaveFailureShown_ = false;
  // The dual transcript's bookkeeping: `lines` as last merged, the order keys beside
  // dualUtterances, and whether dualLines still pairs with dualUtterances one to one.
  QList<CaptionLine> dualSourceLines_;
  QList<DualChannelMerger::OrderKey> dualOrderKeys_;
  bool dualLinesPaired_ = true;
  bool dualMergedDroppingEcho_ = true;  // the echo setting the lists were merged with
  // Whether dualSourceLines_ equals `lines` line for line (not necessarily the same list).
  bool dualSourceMatchesLines_ = false;
};

}  // namespace orvane
