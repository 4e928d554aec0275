/*
 * Assembles the dependencies of a TranslationSessionStore from in-memory fakes and makes caption
 * lines to fill such a store with. The fakes that need time share one ManualScheduler, so a
 * benchmark has to drive that scheduler itself to let posted work run. The fixture owns the
 * objects it hands over, and they should stay alive until the store is gone.
 */
#pragma once

// The live session store on the fakes the tests use, for benchmarks of its roads: virtual time,
// defaults in memory, an engine that answers with reversed words.

#include <memory>

#include "foundation/background.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "session/live_captures.h"
#include "session/translation_session_store.h"
#include "support/fake_audio_source.h"
#include "support/fake_speech_service.h"
#include "support/fake_spell_checker.h"
#include "support/fake_translation_engine.h"
#include "support/recording_synthesizer.h"
#include "support/recording_workspace.h"
#include "support/scheduler_main_thread_queue.h"

namespace orvane::bench {

// Member order matters: members are built top to bottom and several take earlier ones, such as the
// engine taking the scheduler, so moving one above what it uses would pass on an object not yet
// constructed.
struct StoreOnFakes {
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> settings = UserDefaults::inMemory();
  std::unique_ptr<UserDefaults> standard = UserDefaults::inMemory();
  test::FakeSpeechService speech;
  test::FakeTranslationEngine engine{scheduler};
  test::FakeAudioSource audio;
  test::RecordingSynthesizer synthesizer;
  test::RecordingWorkspace workspace;
  test::FakeSpellChecker spellChecker;
  std::shared_ptr<MainThreadQueue> mainThread =
      std::make_shared<test::SchedulerMainThreadQueue>(scheduler);
  OnDeviceTranslationService translator{engine};
  LiveSpeechTranscriberFactory transcriberFactory{speech, scheduler};
  // Takes the coordinator from transcriberFactory rather than one of its own, so it has to follow
  // that member.
  SpeechModelAvailability availability{
      {.speech = speech,
       .translation = engine,
       .coordinator = transcriberFactory.reservationCoordinator()}};
  // The download function ignores its request, never calls the completion and returns a callable
  // that does nothing, so a download started here stays unfinished.
  TranslationAssetDownloader downloader{
      scheduler, [](const TranslationAssetDownloader::Request&,
                    TranslationAssetDownloader::Completion) { return [] {}; }};
  TranslatedSpeechOutput speechOutput{synthesizer};
  // A single pool, used below for both device discovery and translation work.
  std::shared_ptr<BackgroundPool> pool = std::make_shared<BackgroundPool>(scheduler);

  // Everything the store needs, on these fakes; the caller adds or changes what it measures.
  TranslationSessionStore::Dependencies dependencies() {
    // Made anew on each call, while the other objects are the fixture's own, so stores built from
    // the same fixture share defaults, fakes and pool.
    const LiveCaptures captures = LiveCaptures::make({.audio = audio,
                                                      .mainThread = mainThread,
                                                      .scheduler = scheduler,
                                                      .transcriberFactory = transcriberFactory,
                                                      .standardDefaults = *standard});
    // Designated initializers must keep the declaration order of the fields in Dependencies.
    return {
        .scheduler = scheduler,
        .settingsDefaults = *settings,
        .standardDefaults = *standard,
        .systemFeatureSupport = {.speechAnalyzerAvailable = true,
                                 .liveTranslationAvailable = true,
                                 .onDeviceLanguageModelAvailable = false},
        .translator = translator,
        .transcriberFactory = transcriberFactory,
        .systemAudioCapture = captures.systemAudio,
        .microphoneAudioCapture = captures.microphone,
        .audioCaptureService = audio,
        .ownVoice = captures.ownVoice,
        .speechModelAvailability = availability,
        .translationAssetDownloader = downloader,
        .speechOutput = speechOutput,
        .workspace = workspace,
        .spellChecker = spellChecker,
        .deviceDiscoveryPool = pool,
        .translationWorkPool = pool,
    };
  }
};

// A session of `count` numbered, translated lines, every one final but the newest.
inline QList<CaptionLine> numberedSessionLines(int count) {
  QList<CaptionLine> lines;
  lines.reserve(count);
  for (int i = 0; i < count; ++i) {
    CaptionLine line;
    line.id = QUuid::createUuid();
    line.sourceText = line.sourceDisplayText = QStringLiteral("line %1 of the session").arg(i);
    line.translatedText = line.translatedDisplayText = QStringLiteral("Zeile %1").arg(i);
    line.isFinal = i < count - 1;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace orvane::bench
