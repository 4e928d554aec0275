// A live session on the real back-ends: a private PulseAudio server of the test's own with a
// null sink as its default output, the sound server capture, pocketsphinx and Apertium. Speech
// that espeak-ng renders is played into the sink while the session listens to the computer.

#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>

#include "capture/capture_access_policy.h"
#include "foundation/user_defaults.h"
#include "platform/audio/pulse_audio_capture_service.h"
#include "platform/speech/pocketsphinx_speech_service.h"
#include "platform/translation/apertium_translation_engine.h"
#include "session/translation_session_store.h"
#include "speech/speech_sentence_assembly.h"
#include "support/event_pump.h"
#include "support/fake_spell_checker.h"
#include "support/manual_scheduler_fixture.h"
#include "support/private_sound_server.h"
#include "support/recording_synthesizer.h"
#include "support/recording_workspace.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Bounds every wait on the server and the recogniser; each ends as soon as its condition holds.
constexpr auto kPeerWait = 30s;

// The members are declared in dependency order, because C++ builds them from top to bottom and
// destroys them in reverse. The store stands below the back-ends, defaults and recorders it is
// built from, so it is destroyed before them even if TearDown did not reset it first.
class TranslationSessionStorePulseAudioTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    // Candidate selection asks the cloud service; this session has none.
    standard->set(QString::fromLatin1(CandidateSelector::kEnabledKey), false);
    // A failed ASSERT returns from SetUp at once. GoogleTest then skips the test body but still
    // runs TearDown, with store and player left null, so TearDown checks both.
    auto started = test::PrivateSoundServer::start(path());
    ASSERT_TRUE(started) << started.error().toStdString();
    server = std::move(*started);
    // The capture service is bound to the private server's address. The same server plays the
    // speech and answers pactl, so what is played, captured and checked meet in one place.
    audio = std::make_unique<platform::PulseAudioCaptureService>(server->address());
    const auto mainThread = MainThreadQueue::application();
    store = std::make_unique<TranslationSessionStore>(TranslationSessionStore::Dependencies{
        .scheduler = scheduler,
        .settingsDefaults = *settings,
        .standardDefaults = *standard,
        .systemFeatureSupport = SystemFeatureSupport::current(speech, translation),
        .translator = translator,
        .transcriberFactory = transcriberFactory,
        .systemAudioCapture = SystemAudioCapture::create(
            {.service = *audio,
             .mainThread = mainThread,
             .captureAccessPolicy =
                 std::make_shared<CaptureAccessPolicy>(CaptureAccessRequestStore(*standard))}),
        .microphoneAudioCapture =
            MicrophoneAudioCapture::create({.service = *audio, .mainThread = mainThread}),
        .audioCaptureService = *audio,
        .ownVoice = OwnVoiceChannel::create(
            {.service = *audio,
             .mainThread = mainThread,
             .scheduler = scheduler,
             .makeTranscriber = [this] { return transcriberFactory.makeLiveSpeechTranscriber(); }}),
        .speechModelAvailability = availability,
        .translationAssetDownloader = downloader,
        .speechOutput = speechOutput,
        .workspace = workspace,
        .spellChecker = spellChecker,
        // Saved transcripts stay out of the user's data folder.
        .transcriptsDirectoryOverride = path(QStringLiteral("Transcripts")),
    });
  }

  void TearDown() override {
    // The player is killed and waited for before anything else, so its process has ended while the
    // server it plays into still exists.
    if (player) {
      player->kill();
      player->waitForFinished();
    }
    if (store) {
      // Stopping is asynchronous: stopIfActive only begins it, and events must be pumped until the
      // capture stop is no longer pending. The transcriber is released after that, and the store
      // itself goes last.
      store->stopIfActive();
      waitFor([&] { return !store->isCaptureStopPending(); });
      // The stopped recogniser releases its decoders on its own threads.
      if (const auto transcriber = store->transcriber()) {
        // The task is held in a local that the waiting lambda refers to, so it has to stay alive
        // until waitFor returns. A timeout is not asserted here; teardown goes on regardless.
        QCoro::Task<void> released = transcriber->stopAndWait();
        waitFor([&] { return released.isReady(); });
      }
    }
    // The store is destroyed before the scheduler's leftover work runs. Recognition work queued
    // there holds the store through a QPointer, finds it null and returns without touching it.
    store.reset();
    scheduler.runPending();
  }

  // Returns whether the condition was met within kPeerWait. The manual scheduler is handed over as
  // well, because recognitions that arrive on the main thread are posted to it and would not reach
  // the store by Qt events alone.
  template <class Ready>
  bool waitFor(Ready ready) {
    return test::pumpEventsUntil(ready, kPeerWait, &scheduler);
  }

  // Asks the server, not the store, whether a recording stream exists. A failed pactl call counts
  // as recording, so the closing check that nothing records any more cannot pass on an unanswered
  // query.
  bool isRecording() const {
    const auto outputs = server->pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
    return !outputs || outputs->contains(QLatin1String("Source Output #"));
  }

  // Declared first so that the interface language is in force while the other members are built
  // and destroyed. The test compares status messages with literal English text.
  test::UiLanguage english{"en-US"};
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> settings = UserDefaults::inMemory();
  std::unique_ptr<UserDefaults> standard = UserDefaults::inMemory();
  std::unique_ptr<test::PrivateSoundServer> server;
  std::unique_ptr<platform::PulseAudioCaptureService> audio;
  platform::PocketsphinxSpeechService speech;
  platform::ApertiumTranslationEngine translation{scheduler};
  OnDeviceTranslationService translator{translation};
  LiveSpeechTranscriberFactory transcriberFactory{speech, scheduler};
  // Takes the reservation coordinator from transcriberFactory, which therefore has to be declared
  // above it.
  SpeechModelAvailability availability{
      {.speech = speech,
       .translation = translation,
       .coordinator = transcriberFactory.reservationCoordinator()}};
  // The request function starts nothing, does not call its completion and returns an empty cancel
  // function. No model can arrive during the test, so the language pair has to be installed
  // already.
  TranslationAssetDownloader downloader{
      scheduler, [](const TranslationAssetDownloader::Request&,
                    TranslationAssetDownloader::Completion) { return [] {}; }};
  test::RecordingSynthesizer synthesizer;
  TranslatedSpeechOutput speechOutput{synthesizer};
  test::RecordingWorkspace workspace;
  test::FakeSpellChecker spellChecker;
  std::unique_ptr<TranslationSessionStore> store;
  std::unique_ptr<QProcess> player;
};

TEST_F(TranslationSessionStorePulseAudioTest, EnglishToSpanishCaptionsTheComputerAndStops) {
  const auto speechAudio = test::renderSpeech(path(), "my name is john", "en-us+klatt", 16000);
  ASSERT_TRUE(speechAudio) << speechAudio.error().toStdString();

  TranslationSessionStore& s = *store;
  s.setAudioInputSource(AudioInputSource::systemAudio);
  s.setSourceLanguage(LanguageOption::english());
  s.setTargetLanguage(*LanguageOption::matching(QStringLiteral("es-ES")));
  // Availability is worked out in the background. Without this wait the check below could still
  // see the checking state and fail on a machine that has the models.
  ASSERT_TRUE(waitFor([&] {
    return s.modelAvailability(s.selectedModel()).state != ModelAvailabilityState::checking;
  }));
  ASSERT_EQ(s.modelAvailability(s.selectedModel()).state, ModelAvailabilityState::installed)
      << s.modelAvailability(s.selectedModel()).detail.toStdString();

  // isStarting turns false after a failed start as well as a successful one, so isRunning is
  // asserted separately, with the status message as the explanation.
  s.startSession();
  ASSERT_TRUE(waitFor([&] { return !s.isStarting(); }));
  ASSERT_TRUE(s.isRunning()) << s.statusMessage().toStdString();
  EXPECT_EQ(s.statusMessage(), "Listening to computer audio, waiting for speech...");
  EXPECT_TRUE(isRecording());

  // Level reports until the first caption: then the captions stand in for the level status.
  float loudest = -200;
  // Context object of the connection below. The store outlives the test body, since TearDown still
  // stops it, while the lambda writes to a local. This object is declared after loudest and so is
  // destroyed first, which ends the connection in time.
  QObject levels;
  QObject::connect(&s, &TranslationSessionStore::latestAudioLevelChanged, &levels, [&] {
    if (s.latestAudioLevel()) loudest = std::max(loudest, *s.latestAudioLevel());
  });
  // Kept in the fixture and not in a local, so that TearDown can end the player even when an
  // assertion leaves the test early.
  player = server->play(test::withRoomNoise(speechAudio->samples, speechAudio->sampleRate),
                        speechAudio->sampleRate);
  ASSERT_TRUE(player);
  // Either sign of life ends the wait, because a caption may arrive before a loud enough level has
  // been seen. The level itself is still demanded near the end of the test.
  ASSERT_TRUE(waitFor([&] { return loudest > -40.0f || !s.lines().isEmpty(); }));
  EXPECT_GT(s.audioSampleCount(), 0);

  // Returns a copy, as the store's lines can change each time events are pumped. Volatile lines do
  // not count, even when they already contain the word.
  const auto finalCaption = [&]() -> std::optional<CaptionLine> {
    for (const CaptionLine& line : s.lines()) {
      if (line.isFinal && line.sourceText.contains(QLatin1String("john"))) return line;
    }
    return std::nullopt;
  };
  // A sentence the recogniser still holds back at the end comes with its timed flush.
  const auto played = std::chrono::milliseconds(
      static_cast<qint64>(1000 * speechAudio->samples.size() / speechAudio->sampleRate));
  // Allows for the whole utterance plus two seconds: 32000 samples at 16000 per second are 2000
  // ms, which gives a limit of 4 s. If no final caption has come by then, the manual clock is
  // moved by the flush delay, since real waiting does not stand in for that step.
  if (!test::pumpEventsUntil([&] { return finalCaption().has_value(); }, played + 2s, &scheduler)) {
    scheduler.advance(SpeechSentenceAssembly::kFlushDelayWithPendingVolatile);
  }
  ASSERT_TRUE(waitFor([&] { return finalCaption().has_value(); }))
      << "lines: " << s.lines().size() << ", status: " << s.statusMessage().toStdString();
  EXPECT_TRUE(finalCaption()->sourceText.contains(QLatin1String("name")))
      << finalCaption()->sourceText.toStdString();
  EXPECT_GT(loudest, -40.0f) << "the speech's level was reported";
  // The text is computed directly from the measured values, because the status shown by the store
  // has moved on to the captions by now.
  EXPECT_TRUE(s.captureLevelStatusText(s.audioSampleCount(), loudest)
                  .contains(QLatin1String("transcribing live")));

  // isRunning falls within the call itself, but the capture stream closes later. The final status
  // and the server's list of streams are therefore checked only after the pending stop has
  // cleared.
  s.stopIfActive();
  EXPECT_FALSE(s.isRunning());
  ASSERT_TRUE(waitFor([&] { return !s.isCaptureStopPending(); }));
  EXPECT_EQ(s.statusMessage(), "Stopped");
  EXPECT_FALSE(isRecording());
}

}  // namespace
}  // namespace orvane
