#pragma once

// The store of the tests: every service a fake, defaults in memory, time on a ManualScheduler.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "capture/capture_access_policy.h"
#include "foundation/user_defaults.h"
#include "session/live_captures.h"
#include "session/translation_session_store.h"
#include "support/fake_audio_source.h"
#include "support/fake_speech_service.h"
#include "support/fake_spell_checker.h"
#include "support/fake_translation_engine.h"
#include "support/manual_scheduler_fixture.h"
#include "support/recording_synthesizer.h"
#include "support/recording_workspace.h"
#include "support/scheduler_main_thread_queue.h"
#include "support/ui_language.h"

namespace orvane::test {

inline LanguageOption builtInLanguage(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  ADD_FAILURE() << "no built-in language " << id;
  return {};
}

class TranslationSessionStoreTest : public ManualSchedulerTest {
 protected:
  UiLanguage english{"en-US"};
  // Before makeStore(): what the store finds at launch.
  std::unique_ptr<UserDefaults> settings = UserDefaults::inMemory();
  std::unique_ptr<UserDefaults> standard = UserDefaults::inMemory();
  SystemFeatureSupport features{.speechAnalyzerAvailable = true,
                                .liveTranslationAvailable = true,
                                .onDeviceLanguageModelAvailable = false};

  FakeSpeechService speech;
  FakeTranslationEngine engine{scheduler};
  FakeAudioSource audio;
  RecordingSynthesizer synthesizer;
  RecordingWorkspace workspace;
  FakeSpellChecker spellChecker;
  std::shared_ptr<MainThreadQueue> mainThread =
      std::make_shared<SchedulerMainThreadQueue>(scheduler);
  OnDeviceTranslationService translator{engine};
  // The translator the store gets; `translator` when none is set.
  OnDeviceTranslationService* translatorOverride = nullptr;
  LiveSpeechTranscriberFactory transcriberFactory{speech, scheduler};
  SpeechModelAvailability availability{
      {.speech = speech,
       .translation = engine,
       .coordinator = transcriberFactory.reservationCoordinator()}};
  TranslationAssetDownloader downloader{
      scheduler, [](const TranslationAssetDownloader::Request&,
                    TranslationAssetDownloader::Completion) { return [] {}; }};
  TranslatedSpeechOutput speechOutput{synthesizer};
  // Microphone discovery runs as work posted to the scheduler.
  std::shared_ptr<BackgroundPool> deviceDiscoveryPool = std::make_shared<BackgroundPool>(scheduler);
  std::unique_ptr<TranslationSessionStore> store;
  // The workspace the store gets; `workspace` when none is set.
  platform::Workspace* workspaceOverride = nullptr;
  CandidateSelector::Transport candidateSelectorTransport = nullptr;
  // What the store takes for this process and its program.
  std::function<qint64()> processId = [] { return qint64(777); };
  std::function<QString()> applicationPath = [] {
    return QStringLiteral("/opt/orvane/bin/orvane");
  };
  // Replace the store's availability check and asset installation when set.
  TranslationSessionStore::ModelAvailabilityProvider modelAvailabilityProvider = nullptr;
  TranslationSessionStore::ModelAssetDownloader modelAssetDownloader = nullptr;
  // The live session's: where the microphone captures run their sessions (none: their own
  // threads), the transcribers it starts (none: the factory's), and the cloud session's
  // registry and client.
  std::shared_ptr<BackgroundPool> captureSessionQueue = nullptr;
  std::function<std::shared_ptr<LiveSpeechTranscriber>()> makeTranscriber = nullptr;
  CloudSessionRegistry* cloudSessionRegistry = nullptr;
  std::function<std::optional<CloudTranslationClient>()> cloudSessionClient = nullptr;
  // Replaces the on-device warm-up; none: the translator's.
  TranslationSessionStore::TranslationSessionPreparer translationSessionPreparer = nullptr;
  // Where caption text is cut and laid out: posted work on the scheduler.
  std::shared_ptr<BackgroundPool> translationWorkPool = std::make_shared<BackgroundPool>(scheduler);
  // Saved transcripts live in a folder of the test's own; the typo fix's polisher (none: the
  // fix is unavailable).
  QTemporaryDir dataFolder;
  QString transcriptsFolder = dataFolder.path() + QStringLiteral("/Transcripts");
  double transcriptCheckpointInterval = 30;
  std::shared_ptr<TranscriptPolisher> transcriptPolisher = nullptr;

  // A dropped transcriber finishes its cleanup on the scheduler.
  void TearDown() override {
    store.reset();
    scheduler.runPending();
    // Availability checks still under way end on the fakes' zero-delay replies.
    scheduler.advance(Duration::zero());
  }

  TranslationSessionStore& makeStore() {
    const LiveCaptures captures = LiveCaptures::make({.audio = audio,
                                                      .mainThread = mainThread,
                                                      .scheduler = scheduler,
                                                      .transcriberFactory = transcriberFactory,
                                                      .standardDefaults = *standard,
                                                      .sessionQueue = captureSessionQueue});
    store = std::make_unique<TranslationSessionStore>(TranslationSessionStore::Dependencies{
        .scheduler = scheduler,
        .settingsDefaults = *settings,
        .standardDefaults = *standard,
        .systemFeatureSupport = features,
        .translator = translatorOverride ? *translatorOverride : translator,
        .transcriberFactory = transcriberFactory,
        .systemAudioCapture = captures.systemAudio,
        .microphoneAudioCapture = captures.microphone,
        .audioCaptureService = audio,
        .ownVoice = captures.ownVoice,
        .speechModelAvailability = availability,
        .translationAssetDownloader = downloader,
        .speechOutput = speechOutput,
        .workspace = workspaceOverride ? *workspaceOverride : workspace,
        .spellChecker = spellChecker,
        .candidateSelectorTransport = candidateSelectorTransport,
        .modelAvailabilityProvider = modelAvailabilityProvider,
        .modelAssetDownloader = modelAssetDownloader,
        .translationSessionPreparer = translationSessionPreparer,
        .transcriptCheckpointInterval = transcriptCheckpointInterval,
        .transcriptsDirectoryOverride = transcriptsFolder,
        .processId = processId,
        .applicationPath = applicationPath,
        .deviceDiscoveryPool = deviceDiscoveryPool,
        .cloudSessionRegistry = cloudSessionRegistry,
        .cloudSessionClient = cloudSessionClient,
        .makeTranscriber = makeTranscriber,
        .translationWorkPool = translationWorkPool,
        .transcriptPolisher = transcriptPolisher,
    });
    // The start-up microphone listing runs on the scheduler: let it end, as it does at launch.
    scheduler.runPending();
    return *store;
  }

  static LanguageOption language(const char* id) { return builtInLanguage(id); }
};

}  // namespace orvane::test
