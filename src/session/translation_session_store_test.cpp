/*
 * Checks what a translation session store holds right after it is built, and how its setters,
 * timers and collaborators behave from there. The tests share the fixture's state: two key-value
 * stores named settings and standard, the feature flags, the speech and spell-checking
 * collaborators, and a scheduler that supplies both task time and wall time. Inputs that
 * construction reads are put in place first, then makeStore builds the store and the test reads it
 * back through the returned reference. Background work moves on when a test drives the scheduler,
 * so a state can be observed both before and after a pending task runs.
 */
#include "session/translation_session_store.h"

#include <QSignalSpy>

#include "foundation/env.h"
#include "model/text/ui_text_session.h"
#include "session/screenshot_demo.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::TranslationSessionStoreTest;

// Pins the defaults of a store built with no stored values. Changing a default in the store means
// changing it here too, and the block near the end depends on the order in which the scheduler is
// advanced.
TEST_F(TranslationSessionStoreTest, StartsWithEveryInitialValue) {
  const TranslationSessionStore& s = makeStore();

  EXPECT_FALSE(s.isRunning());
  EXPECT_FALSE(s.isStarting());
  EXPECT_FALSE(s.isPaused());
  EXPECT_EQ(s.pipelineLifecycle().generation, 0u);
  EXPECT_EQ(s.pipelineLifecycle().phase, PipelineLifecyclePhase::stopped);
  EXPECT_EQ(s.pipelineLifecycle().startConfiguration, std::nullopt);
  EXPECT_EQ(s.statusMessage(), "Ready");
  EXPECT_EQ(s.pendingAutoStartConfiguration(), std::nullopt);
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_EQ(s.captureStartRecoveryAction(), std::nullopt);
  EXPECT_FALSE(s.didInterruptAudioCapture());
  EXPECT_EQ(s.audioSampleCount(), 0);
  EXPECT_EQ(s.latestAudioLevel(), std::nullopt);
  // QUuid::fromString yields a null id for text it cannot parse, so this proves the session id is
  // a well-formed UUID. The next check pins upper case, which matters because QUuid's own toString
  // writes lower-case hex digits.
  EXPECT_FALSE(QUuid::fromString(s.translationSessionId()).isNull());
  EXPECT_EQ(s.translationSessionId(), s.translationSessionId().toUpper());
  EXPECT_FALSE(s.isRelaunching());
  EXPECT_EQ(s.requestedSettingsCategoryId(), std::nullopt);

  EXPECT_EQ(s.sourceLanguage(), language("ja-JP"));
  EXPECT_EQ(s.targetLanguage(), language("zh-CN"));
  EXPECT_EQ(s.selectedModel(), IntelligenceModel::onDeviceTranslation);
  EXPECT_FALSE(s.isDubbingEnabled());
  EXPECT_FALSE(s.voiceOutputEnabled());
  EXPECT_EQ(s.translatedVoiceVolume(), 1.0);
  EXPECT_EQ(s.translationTier(), TranslationTier::high);
  EXPECT_TRUE(s.translationSystemSupportsUltra());
  EXPECT_EQ(s.protectedTermsText(), "");
  EXPECT_FALSE(s.isTranscriptLintEnabled());
  EXPECT_FALSE(s.isTranscriptPersistenceEnabled());
  EXPECT_EQ(s.paragraphBreakSilenceInterval(), 5.0);
  EXPECT_EQ(s.savedTranscriptContentMode(), SavedTranscriptContentMode::original);
  EXPECT_EQ(s.sessionDurationMode(), SessionDurationMode::standard);
  EXPECT_FALSE(s.isSourceAutoDetectionEnabled());
  EXPECT_EQ(s.audioInputSource(), AudioInputSource::systemAudio);
  EXPECT_EQ(s.selectedMicrophoneInputDeviceId(), "system-default");
  // The initial list holds one entry, and its id equals the selected device id checked above, so
  // the default selection refers to a device that is in the list. The entry has no uniqueId.
  EXPECT_EQ(s.microphoneInputDevices(),
            (QList<MicrophoneInputDevice>{
                {.id = "system-default", .name = "System Default", .uniqueId = std::nullopt}}));
  EXPECT_TRUE(s.briefingRecordsOwnVoice());
  EXPECT_FALSE(s.interviewRecordsOwnVoice());
  EXPECT_TRUE(s.dropsEchoFromOwnVoice());
  EXPECT_TRUE(s.earlyCloudTranslationEnabled());
  EXPECT_FALSE(s.isRestoringSelectedSettings());
  EXPECT_FALSE(s.isUpdatingLanguagePair());
  EXPECT_FALSE(s.isApplyingVoiceOutputDefault());

  EXPECT_EQ(s.cloudTranslationBackend(), nullptr);
  EXPECT_FALSE(s.isUsingRealtimeFallback());
  EXPECT_FALSE(s.didKeepOriginalForProtectedTerms());
  EXPECT_EQ(s.translationSegmentCache().capacity, 2000);
  EXPECT_TRUE(s.translationSegmentCache().entries.isEmpty());
  EXPECT_EQ(s.translationSegmentCache().accessCounter, 0);
  EXPECT_EQ(s.candidateSelector().timeout, std::chrono::milliseconds(1200));
  EXPECT_TRUE(s.candidateSelector().isEnabled());
  EXPECT_EQ(s.recognitionTranslationPolicy().partialCadence, 0.3);
  EXPECT_EQ(s.recognitionTranslationPolicy().smallPartialSilenceFallback, 0.7);
  EXPECT_EQ(s.recognitionTranslationState(), RecognitionTranslationPolicy::State{});
  EXPECT_EQ(s.latestTranslationRequest(), std::nullopt);
  EXPECT_TRUE(s.orderedTranslationRequests().isEmpty());
  EXPECT_EQ(s.activeTranslationRequest(), std::nullopt);
  EXPECT_EQ(s.pendingTranslationSourceText(), "");
  // Moments that have not happened yet hold kDistantPast in a plain time value, whereas
  // translationDemandSince below is an empty optional. Code that asks whether something has
  // happened has to test the two kinds differently.
  EXPECT_EQ(s.translationBurstStartedAt(), TranslationSessionStore::kDistantPast);
  EXPECT_EQ(s.translationStallTimeout(), 8.0);
  EXPECT_EQ(s.translationStallWindow(), 15.0);
  EXPECT_EQ(s.lastTranslationActivityAt(), TranslationSessionStore::kDistantPast);
  EXPECT_EQ(s.translationDemandSince(), std::nullopt);
  EXPECT_EQ(s.lastTranslationPipelineRebuildAt(), TranslationSessionStore::kDistantPast);

  EXPECT_TRUE(s.lines().isEmpty());
  EXPECT_EQ(s.currentLineId(), std::nullopt);
  EXPECT_EQ(s.lastRecognizedText(), "");
  EXPECT_FALSE(s.lastRecognizedWasFinal());
  EXPECT_EQ(s.lastRecognitionAt(), TranslationSessionStore::kDistantPast);
  EXPECT_EQ(s.pendingRecognizedCaption(), std::nullopt);
  EXPECT_EQ(s.lastRecognizedCaptionDeliveryAt(), TranslationSessionStore::kDistantPast);
  EXPECT_FALSE(s.isLargeTranscriptRecognitionCoalescingActive());
  EXPECT_EQ(s.pendingCaptionPresentation(), std::nullopt);
  EXPECT_EQ(s.lastCaptionPresentationUpdateAt(), TranslationSessionStore::kDistantPast);
  EXPECT_EQ(s.committedSourceText(), "");
  EXPECT_EQ(s.currentPartialText(), "");
  EXPECT_EQ(s.currentPartialLanguage(), std::nullopt);
  EXPECT_FALSE(s.pendingParagraphBreakBeforePartial());
  EXPECT_EQ(s.rolloverReplayGuard(), std::nullopt);
  EXPECT_EQ(s.autoDetectionPreferredLanguage(), std::nullopt);
  EXPECT_TRUE(s.sourceLanguageByLineId().isEmpty());
  EXPECT_TRUE(s.speechSegmentIdByLineId().isEmpty());
  EXPECT_TRUE(s.speechRevisionByLineId().isEmpty());

  EXPECT_FALSE(s.hasDualTranscript());
  EXPECT_TRUE(s.dualLines().isEmpty());
  EXPECT_TRUE(s.dualUtterances().isEmpty());
  EXPECT_EQ(s.ownVoiceNotice(), std::nullopt);
  EXPECT_FALSE(s.ownVoice().isRunning());
  EXPECT_FALSE(s.ownVoice().hasBridge());
  // Compares addresses, not contents: the two captures must be separate objects, even when both
  // are idle and hold equal state.
  EXPECT_NE(&s.ownVoice().capture(), &s.microphoneAudioCapture())
      << "the own voice has a microphone capture of its own";

  EXPECT_TRUE(s.savedTranscripts().isEmpty());
  EXPECT_EQ(s.selectedSavedTranscriptId(), std::nullopt);
  EXPECT_FALSE(s.isTranscriptCleanupRunning());
  EXPECT_EQ(s.activeAutosaveBaseFileName(), std::nullopt);
  EXPECT_EQ(s.transcriptCheckpointInterval(), 30.0);
  // The fixture keeps saved transcripts in a temporary folder of its own.
  EXPECT_EQ(s.transcriptsDirectoryOverride(), transcriptsFolder);

  EXPECT_EQ(s.toastMessage(), std::nullopt);
  EXPECT_EQ(s.toastSequence(), 0);
  EXPECT_FALSE(s.hasShownTranscribeOnlyNoticeForCurrentActivation());
  EXPECT_EQ(s.pendingAutoDetectionLanguageChange(), std::nullopt);

  EXPECT_NE(s.transcriber(), nullptr);
  EXPECT_TRUE(s.recognitionHotwords.isEmpty());
  EXPECT_EQ(s.audioSamplePipelineRegistry().attachedGeneration(), std::nullopt);
  EXPECT_EQ(s.speechStatusSettleDelay, std::chrono::seconds(2));
  EXPECT_EQ(s.speechServiceDisconnectedLanguage, std::nullopt);
  // Takes a copy, so the checks below describe the moment before the scheduler runs. The later
  // check for a changed state has to ask the store again, because this copy stays at checking.
  const auto availability = s.modelAvailabilityByModelId();
  EXPECT_EQ(availability.keys().size(), 2);
  // The map is keyed by model id strings. The on-device translation model is found under
  // apple-system, as the detail text compared below shows, and apple-on-device is not a key.
  EXPECT_FALSE(availability.contains("apple-on-device"));
  EXPECT_EQ(availability.value("apple-system"),
            (ModelAvailability{.state = ModelAvailabilityState::checking,
                               .detail = intelligenceModelCheckingAssetsDetail(
                                   IntelligenceModel::onDeviceTranslation),
                               .needsRelaunch = false}));
  EXPECT_EQ(availability.value("apple-speech-only").state, ModelAvailabilityState::checking);
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);

  EXPECT_TRUE(s.holdsAnyTask()) << "the construction's availability check is under way";
  // Advancing by zero runs work that is already due without letting time pass. The order matters:
  // before this line the availability check is still held as a task and both models report
  // checking; after it the check has finished and no task is left.
  scheduler.advance(Duration::zero());
  EXPECT_NE(s.modelAvailabilityByModelId().value("apple-system").state,
            ModelAvailabilityState::checking);
  EXPECT_FALSE(s.holdsAnyTask());
  EXPECT_EQ(s.activeCaptureStartGeneration(), std::nullopt);
  EXPECT_EQ(s.activeCaptionerGeneration(), std::nullopt);
  EXPECT_EQ(s.translationSessionWarmupGeneration(), std::nullopt);
  EXPECT_EQ(s.translationDriverId(), std::nullopt);
  EXPECT_EQ(s.translationTaskGeneration(), 0);
  EXPECT_TRUE(s.dubbingProgressByLineId().empty());
  EXPECT_TRUE(s.dubbingLineOrder().isEmpty());
  EXPECT_EQ(speechOutput.speechVolume(), 1.0f);

  EXPECT_EQ(s.translationBackgroundProvider(), TranslationBackground::empty());
  EXPECT_EQ(s.sessionKindProvider(), CloudSessionKind::interview);
  // Goes through the fixture's own handle because s is a const reference, while the preparation
  // hook is handed the store itself. With nothing configured, the hook answers true.
  EXPECT_TRUE(store->startPreparation(*store));
  EXPECT_FALSE(s.isRunningOrLongSession());
}

// Restoring from empty settings must apply the defaults in memory without writing them back.
// Otherwise a default would be saved as if the user had chosen it, and a later change of that
// default would not reach them.
TEST_F(TranslationSessionStoreTest, WritesNothingWhenNothingIsStored) {
  makeStore();
  EXPECT_TRUE(settings->keys().isEmpty());
}

TEST_F(TranslationSessionStoreTest, InitialTextsFollowTheInterfaceLanguage) {
  // Has to exist before makeStore, because the status text and the device name are already in
  // Korean when the new store is first read.
  const test::UiLanguage korean("ko-KR");
  const TranslationSessionStore& s = makeStore();
  EXPECT_EQ(s.statusMessage(), QString::fromUtf8("준비됨"));
  // value(0) gives a default-constructed device when the list is empty, so an empty list fails the
  // comparison instead of reading out of range.
  EXPECT_EQ(s.microphoneInputDevices().value(0).name, QString::fromUtf8("시스템 기본값"));
}

// A stored JSON bool is taken as it is, and everything else in the table falls back to true. The
// string "false" and the number 0 therefore both give true: nothing is converted to a bool.
TEST_F(TranslationSessionStoreTest, EarlyCloudTranslationReadsOnlyAStoredBool) {
  const struct {
    QJsonValue stored;
    bool expected;
  } cases[] = {{QJsonValue::Undefined, true},
               {QJsonValue(false), false},
               {QJsonValue(true), true},
               {QJsonValue(QStringLiteral("false")), true},
               {QJsonValue(0), true}};
  for (const auto& c : cases) {
    standard->setRawValue(QStringLiteral("orvane.earlyCloudTranslation"), c.stored);
    // Plants false under the same key in the other key-value store. Four of the five cases expect
    // true, so a store that read the setting from here would fail them.
    settings->setRawValue(QStringLiteral("orvane.earlyCloudTranslation"), QJsonValue(false));
    // Builds a new store on each pass, so the value planted just above is the one its construction
    // finds.
    EXPECT_EQ(makeStore().earlyCloudTranslationEnabled(), c.expected)
        << c.stored.toVariant().toString().toStdString();
  }
}

TEST_F(TranslationSessionStoreTest, WithoutLiveTranslationUltraIsNotAllowed) {
  // Set before makeStore, since the test reads the result straight from the newly built store.
  features.liveTranslationAvailable = false;
  EXPECT_FALSE(makeStore().translationSystemSupportsUltra());
}

TEST_F(TranslationSessionStoreTest, ALongSessionCountsAsRunning) {
  TranslationSessionStore& s = makeStore();
  s.setSessionDurationMode(SessionDurationMode::thirtyMinutesOrMore);
  EXPECT_TRUE(s.isRunningOrLongSession());
  // Back to standard, so that the next check rests on isRunning alone. Left at the long duration,
  // it would pass whatever setIsRunning did.
  s.setSessionDurationMode(SessionDurationMode::standard);
  s.setIsRunning(true);
  EXPECT_TRUE(s.isRunningOrLongSession());
}

TEST_F(TranslationSessionStoreTest, ObservedStateNotifiesOnlyARealChange) {
  TranslationSessionStore& s = makeStore();
  QSignalSpy running(&s, &TranslationSessionStore::isRunningChanged);
  QSignalSpy status(&s, &TranslationSessionStore::statusMessageChanged);
  // false and "Ready" are the values a new store already has, so both setters are called with no
  // change to make and must not emit.
  s.setIsRunning(false);
  s.setStatusMessage(QStringLiteral("Ready"));
  EXPECT_EQ(running.count(), 0);
  EXPECT_EQ(status.count(), 0);
  s.setIsRunning(true);
  s.setStatusMessage(QStringLiteral("Listening"));
  EXPECT_EQ(running.count(), 1);
  EXPECT_EQ(status.count(), 1);
  // Through the property system, as the views bind to it.
  EXPECT_EQ(s.property("statusMessage").toString(), "Listening");
  // Created after the store has settled and just before the write, so its count covers that write
  // alone.
  QSignalSpy lint(&s, &TranslationSessionStore::isTranscriptLintEnabledChanged);
  // setProperty returns true only for a property declared on the class. For an unknown name it
  // would create a dynamic property and return false, so this also guards the name that the
  // bindings use.
  EXPECT_TRUE(s.setProperty("isTranscriptLintEnabled", true));
  EXPECT_TRUE(s.isTranscriptLintEnabled());
  EXPECT_EQ(lint.count(), 1);
}

TEST_F(TranslationSessionStoreTest, PipelineAndRequestStateNotifyOnlyARealChange) {
  TranslationSessionStore& s = makeStore();
  QSignalSpy lifecycle(&s, &TranslationSessionStore::pipelineLifecycleChanged);
  QSignalSpy active(&s, &TranslationSessionStore::activeTranslationRequestChanged);
  // A default-constructed state equals the one a new store starts with, so this write counts as no
  // change.
  s.setPipelineLifecycle(PipelineLifecycleState{});
  s.setActiveTranslationRequest(std::nullopt);
  EXPECT_EQ(lifecycle.count(), 0);
  EXPECT_EQ(active.count(), 0);

  PipelineLifecycleState started = s.pipelineLifecycle();
  started.generation = 1;
  started.phase = PipelineLifecyclePhase::starting;
  s.setPipelineLifecycle(started);
  // The second identical write must stay silent, which is why the count below is 1 and not 2.
  s.setPipelineLifecycle(started);
  EXPECT_EQ(lifecycle.count(), 1);
  EXPECT_EQ(s.pipelineLifecycle().generation, 1u);

  ActiveTranslationRequest record;
  record.request.requestId = QUuid::createUuid();
  s.setActiveTranslationRequest(record);
  // Changes one field and keeps the request id. The three writes then give two signals: the first
  // for empty to record, the second for didApply turning true, and none for the repeat. The
  // comparison must therefore cover didApply and not just the id.
  record.didApply = true;
  s.setActiveTranslationRequest(record);
  s.setActiveTranslationRequest(record);
  EXPECT_EQ(active.count(), 2);
  EXPECT_TRUE(s.activeTranslationRequest()->didApply);
}

TEST_F(TranslationSessionStoreTest, AHeldTimerCountsAsATaskUntilItFires) {
  TranslationSessionStore& s = makeStore();
  s.showToast(QStringLiteral("saved"));
  EXPECT_TRUE(s.holdsAnyTask());
  // The construction's availability check also counts as a held task until the scheduler runs. The
  // false that follows needs both that check and the toast's timer to be done.
  advance(2);
  EXPECT_FALSE(s.holdsAnyTask());
}

TEST_F(TranslationSessionStoreTest, TheAudioPipelineRegistryTakesTheStoreTranscriber) {
  TranslationSessionStore& s = makeStore();
  // Attaching records the generation number given here, and detaching returns it to empty rather
  // than to 0.
  s.audioSamplePipelineRegistry().attach(1, s.transcriber());
  EXPECT_EQ(s.audioSamplePipelineRegistry().attachedGeneration(), 1u);
  s.audioSamplePipelineRegistry().detach();
  EXPECT_EQ(s.audioSamplePipelineRegistry().attachedGeneration(), std::nullopt);
}

TEST_F(TranslationSessionStoreTest, EachStoreTakesItsOwnSpellDocumentTagFromTheChecker) {
  // Keeps the tag as a number, because the second makeStore below puts another store in the
  // fixture. The comparison at the end then needs nothing from the first one.
  const qint64 first = makeStore().spellDocumentTag();
  EXPECT_EQ(first, spellChecker.lastDocumentTag());
  EXPECT_EQ(&store->spellChecker(), &spellChecker);

  const qint64 second = makeStore().spellDocumentTag();
  EXPECT_EQ(second, spellChecker.lastDocumentTag());
  EXPECT_NE(second, first);
}

TEST_F(TranslationSessionStoreTest, TheCandidateSelectorUsesTheInjectedTransport) {
  int calls = 0;
  // Installed before makeStore so that the store's selector is built with it. It counts its calls
  // and answers with a failure, which is enough because only the count is checked.
  candidateSelectorTransport = [&calls](const QStringList&, const QStringList&, const QString&,
                                        const CancellationToken&)
      -> QCoro::Task<std::expected<CandidateSelectionResult, CloudFailure>> {
    ++calls;
    co_return std::unexpected(CloudFailure(CloudError::invalidEndpoint()));
  };
  const TranslationSessionStore& s = makeStore();
  auto call = s.candidateSelector().transport({"a", "b"}, {}, "en-US", CancellationToken());
  // The transport answers with a failure, so has_value here tells that the task ran to its end,
  // not that a selection succeeded. The assertion stops the test before the count is read if the
  // task did not finish.
  ASSERT_TRUE(test::runUntilDone(call, scheduler).has_value());
  EXPECT_EQ(calls, 1);
}

TEST_F(TranslationSessionStoreTest, TheCandidateSelectorFollowsTheStandardSwitch) {
  // The switch lives in standard, not in settings, and without a stored value the selector is
  // enabled, as the initial-value test shows.
  standard->set(CandidateSelector::kEnabledKey, false);
  EXPECT_FALSE(makeStore().candidateSelector().isEnabled());
}

TEST_F(TranslationSessionStoreTest, AnEqualStoredPairStartsTranscribeOnly) {
  // With ko-KR on both sides there is nothing to translate, so construction moves the model from
  // the on-device default to transcription only.
  settings->set("sourceLanguageID", "ko-KR");
  settings->set("targetLanguageID", "ko-KR");
  const TranslationSessionStore& s = makeStore();
  EXPECT_EQ(s.selectedModel(), IntelligenceModel::transcriptionOnly)
      << "the pair is reconciled after the restore";
  // The reconciled model is also written to settings. This is a case where construction does store
  // something, unlike a start from empty settings.
  EXPECT_EQ(settings->stringValue("selectedModelID"), "apple-speech-only");
}

// --- screenshot demo ---

TEST_F(TranslationSessionStoreTest, ScreenshotModeInstallsTheDemoContent) {
  const env::ScopedOverride screenshots(ScreenshotDemo::kEnvironmentVariable, QStringLiteral("1"));
  const QDateTime now = QDateTime::fromString("2026-03-01T10:00:00Z", Qt::ISODate);
  // Must come before makeStore, because the demo content is stamped with the scheduler's wall time
  // while the store is being built.
  scheduler.setWallNow(now);
  const TranslationSessionStore& s = makeStore();

  const QString latest = QStringLiteral(
      "Orvane keeps captions visible while you watch a lecture, interview, stream, or video on "
      "your computer.");
  // Stops the test on a wrong count, since the lines below index the list directly.
  ASSERT_EQ(s.lines().size(), 2);
  const CaptionLine& first = s.lines()[0];
  EXPECT_EQ(first.sourceText,
            "The speaker is explaining how the product roadmap changes when customers need live "
            "translation during meetings.");
  // The first line is dated 12 seconds before the second: with the clock at 10:00:00, it carries
  // 09:59:48.
  EXPECT_EQ(first.createdAt, now.addSecs(-12));
  EXPECT_EQ(s.lines()[1].createdAt, now);
  for (const CaptionLine& line : s.lines()) {
    EXPECT_FALSE(line.id.isNull());
    EXPECT_TRUE(line.isFinal);
    EXPECT_EQ(line.revision, 0);
    EXPECT_EQ(line.speakerLabel, std::nullopt);
    EXPECT_EQ(line.speaker, Speaker::unknown);
    // Demo lines carry the same text in the source and the translated fields, so each of these
    // four must match sourceText.
    for (const QString& text : {line.sourceDisplayText, line.translatedText,
                                line.translatedDisplayText, line.translatedSourceText}) {
      EXPECT_EQ(text, line.sourceText);
    }
  }
  EXPECT_NE(s.lines()[0].id, s.lines()[1].id);
  EXPECT_EQ(s.lines()[1].sourceText, latest);

  ASSERT_EQ(s.savedTranscripts().size(), 1);
  const SavedTranscript& demo = s.savedTranscripts()[0];
  EXPECT_EQ(demo.id, "product-hunt-demo");
  // The expected title comes from the same function with the same text and id, so the test follows
  // a change in how titles are made.
  EXPECT_EQ(demo.title, SavedTranscript::makeTitle(latest, "product-hunt-demo"));
  EXPECT_EQ(demo.sourceText, latest);
  EXPECT_EQ(demo.translatedText, latest);
  EXPECT_EQ(demo.sourceFileName, "product-hunt-demo_original.txt");
  EXPECT_EQ(demo.translationFileName, "product-hunt-demo_translation.txt");
  EXPECT_EQ(demo.updatedAt, now);
  EXPECT_EQ(s.selectedSavedTranscriptId(), "product-hunt-demo");
  // The demo transcript is also the selected one, and both drafts already hold its text without a
  // separate selection step.
  EXPECT_EQ(s.savedDraftSourceText(), latest);
  EXPECT_EQ(s.savedDraftTranslationText(), latest);
}

TEST_F(TranslationSessionStoreTest, OnlyExactlyOneTurnsScreenshotModeOn) {
  // Near misses of the accepted value. "1 " shows that the value is not trimmed, and "true" that
  // it is not read as a general yes or no.
  for (const char* value : {"1 ", "true", "0", ""}) {
    const env::ScopedOverride screenshots(ScreenshotDemo::kEnvironmentVariable,
                                          QString::fromLatin1(value));
    // Built inside the loop while that pass's override is in place, so each value gets a store of
    // its own.
    const TranslationSessionStore& s = makeStore();
    EXPECT_TRUE(s.lines().isEmpty()) << '"' << value << '"';
    EXPECT_TRUE(s.savedTranscripts().isEmpty()) << '"' << value << '"';
    EXPECT_EQ(s.selectedSavedTranscriptId(), std::nullopt);
  }
}

}  // namespace
}  // namespace orvane
