// One live session the way the application runs it, driven only through the store's public
// face: a private PulseAudio server with a null sink, the sound server capture, pocketsphinx,
// Apertium eng-spa, transcripts saved into a temporary data folder and the session announced to
// the loopback fake of the cloud service.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <iostream>

#include "capture/capture_access_policy.h"
#include "cloud/cloud_client.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/credential_access.h"
#include "cloud/saved_session_files.h"
#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/latency_trace.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_session.h"
#include "platform/audio/pulse_audio_capture_service.h"
#include "platform/intelligence/system_language_model_service.h"
#include "platform/net/curl_http_transport.h"
#include "platform/speech/pocketsphinx_speech_service.h"
#include "platform/translation/apertium_translation_engine.h"
#include "session/live_captures.h"
#include "session/transcript_files.h"
#include "session/translation_session_store.h"
#include "support/event_pump.h"
#include "support/fake_cloud_server.h"
#include "support/fake_spell_checker.h"
#include "support/in_memory_credential_store.h"
#include "support/manual_scheduler_fixture.h"
#include "support/on_device_spanish.h"
#include "support/private_sound_server.h"
#include "support/qt_printing.h"
#include "support/recording_synthesizer.h"
#include "support/recording_workspace.h"
#include "support/spoken_audio.h"
#include "support/stdout_capture.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"
#include "translation/cloud_translation_client.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Bounds every wait on the server, the player, the recogniser and the engine; each ends once it
// holds. Sized for a machine busy with parallel builds, where all of them run several times
// slower than real time.
constexpr auto kPeerWait = 120s;
// How far virtual time moves while a wait finds nothing to do: the translation's debounce and
// the session's timers run on the test's scheduler.
constexpr auto kVirtualStep = 50ms;

class LiveSessionEndToEnd : public test::TempDirTest {
 protected:
  LiveSessionEndToEnd() {
    server.script("POST", "/v1/session/start", {test::ScriptedReply::json(204, "")});
    server.script("POST", "/v1/session/end", {test::ScriptedReply::json(204, "")});
  }

  void SetUp() override {
    // Candidate selection asks the cloud service for more than the session calls.
    standard->set(QString::fromLatin1(CandidateSelector::kEnabledKey), false);
    auto started = test::PrivateSoundServer::start(path());
    ASSERT_TRUE(started) << started.error().toStdString();
    sound = std::move(*started);
    audio = std::make_unique<platform::PulseAudioCaptureService>(sound->address());
    // Signed in already: the session calls go straight out.
    const auto client = cloudClient();
    ASSERT_TRUE(client.has_value());
    ASSERT_TRUE(client->client().sessionFiles().write({QStringLiteral("token-0")}).has_value());

    const auto mainThread = MainThreadQueue::application();
    const LiveCaptures captures = LiveCaptures::make({.audio = *audio,
                                                      .mainThread = mainThread,
                                                      .scheduler = scheduler,
                                                      .transcriberFactory = transcriberFactory,
                                                      .standardDefaults = *standard});
    store = std::make_unique<TranslationSessionStore>(TranslationSessionStore::Dependencies{
        .scheduler = scheduler,
        .settingsDefaults = *settings,
        .standardDefaults = *standard,
        .systemFeatureSupport = SystemFeatureSupport::current(speech, translation, languageModel),
        .translator = translator,
        .transcriberFactory = transcriberFactory,
        .systemAudioCapture = captures.systemAudio,
        .microphoneAudioCapture = captures.microphone,
        .audioCaptureService = *audio,
        .ownVoice = captures.ownVoice,
        .speechModelAvailability = availability,
        .translationAssetDownloader = downloader,
        .speechOutput = speechOutput,
        .workspace = workspace,
        .spellChecker = spellChecker,
        .cloudSessionRegistry = &registry,
        .cloudSessionClient = [this] { return cloudClient(); },
    });
    QObject::connect(store.get(), &TranslationSessionStore::latestAudioLevelChanged, &levels,
                     [this] {
                       if (store->latestAudioLevel()) {
                         loudest = std::max(loudest, *store->latestAudioLevel());
                       }
                     });
  }

  void TearDown() override {
    latency_trace::setEnabledForTesting(false);
    if (player) {
      player->kill();
      player->waitForFinished();
    }
    if (store) {
      store->stopIfActive();
      waitFor([&] { return !store->isCaptureStopPending(); });
      // The stopped recogniser releases its decoders on its own threads.
      if (const auto transcriber = store->transcriber()) {
        QCoro::Task<void> released = transcriber->stopAndWait();
        waitFor([&] { return released.isReady(); });
      }
      waitFor([&] { return store->cloudSessionCallsInFlight() == 0; });
    }
    store.reset();
    scheduler.runPending();
  }

  // Captions the computer's audio in English with Spanish translations, saving both when
  // `saving`; fails unless the session runs.
  void startEnglishToSpanish(bool saving) {
    TranslationSessionStore& s = *store;
    s.setAudioInputSource(AudioInputSource::systemAudio);
    s.setSourceLanguage(LanguageOption::english());
    s.setTargetLanguage(*LanguageOption::matching(QStringLiteral("es-ES")));
    if (saving) {
      s.setIsTranscriptPersistenceEnabled(true);
      s.setSavedTranscriptContentMode(SavedTranscriptContentMode::originalAndTranslation);
    }
    ASSERT_TRUE(waitFor([&] {
      return s.modelAvailability(s.selectedModel()).state != ModelAvailabilityState::checking;
    }));
    ASSERT_EQ(s.modelAvailability(s.selectedModel()).state, ModelAvailabilityState::installed)
        << s.modelAvailability(s.selectedModel()).detail.toStdString();
    s.startSession();
    ASSERT_TRUE(waitFor([&] { return !s.isStarting(); }));
    ASSERT_TRUE(s.isRunning()) << s.statusMessage().toStdString();
  }

  std::optional<CloudTranslationClient> cloudClient() {
    auto made = CloudClient::make(
        server.baseUrl(),
        CloudClientServices{.transport = platform::CurlHttpTransport::shared(),
                            .httpPool = &httpPool,
                            .credentials = CredentialAccess(credentials, scheduler, httpPool),
                            .machineHash = [] { return std::optional<QString>("machine-1"); },
                            .directory = path(QStringLiteral("cloud"))});
    if (!made) return std::nullopt;
    return CloudTranslationClient(*made);
  }

  // Whether the sound server still has a recording stream of this process.
  bool isRecording() const {
    const auto outputs = sound->pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
    return !outputs || outputs->contains(QLatin1String("Source Output #"));
  }

  // What the session showed so far, for a wait that gave up.
  std::string seen() const {
    QStringList lines;
    for (const CaptionLine& line : store->lines()) {
      lines.append(QString::fromLatin1(line.isFinal ? "final \"" : "partial \"") + line.sourceText +
                   u'"');
    }
    const auto latest = store->latestAudioLevel();
    return QStringLiteral(
               "%1 audio buffers, loudest %2 dB, latest %3, player %4, status \"%5\", "
               "lines: [%6]")
        .arg(store->audioSampleCount())
        .arg(double(loudest))
        .arg(latest ? QStringLiteral("%1 dB").arg(double(*latest)) : QStringLiteral("none"))
        .arg(player && player->state() != QProcess::NotRunning ? QStringLiteral("playing")
                                                               : QStringLiteral("ended"))
        .arg(store->statusMessage(), lines.join(QStringLiteral(", ")))
        .toStdString();
  }

  // Plays `speech` into the sink and waits until `finalCaption` gives a line, one condition at
  // a time: the speech's level reaches the capture; the player ends and a quiet report follows,
  // so the whole utterance is in; then the recogniser catches up on its own threads while
  // virtual time moves on as real time would, for the silence and the flush of a sentence it
  // holds back. A step that gives up says which, and what the session showed.
  template <class Final>
  testing::AssertionResult playUntilFinal(const test::SpokenAudio& speech, Final finalCaption) {
    player = sound->play(test::withRoomNoise(speech.samples, speech.sampleRate), speech.sampleRate);
    if (!player) return testing::AssertionFailure() << "the player did not start";
    if (!waitFor([&] { return loudest > -40.0f; })) {
      return testing::AssertionFailure() << "the speech never reached the capture: " << seen();
    }
    if (!waitFor([&] { return player->state() == QProcess::NotRunning; })) {
      return testing::AssertionFailure() << "the player did not end: " << seen();
    }
    const qint64 buffersAtEnd = store->audioSampleCount();
    const auto quietAfterTheEnd = [&] {
      const auto level = store->latestAudioLevel();
      return store->audioSampleCount() > buffersAtEnd && (!level || *level < -50.0f);
    };
    if (!waitFor(quietAfterTheEnd)) {
      return testing::AssertionFailure() << "no quiet came after the speech: " << seen();
    }
    if (!waitAdvancing([&] { return finalCaption().has_value(); })) {
      return testing::AssertionFailure() << "no final caption: " << seen();
    }
    return testing::AssertionSuccess();
  }

  template <class Ready>
  bool waitFor(Ready ready) {
    return test::pumpEventsUntil(ready, kPeerWait, &scheduler);
  }

  // Like waitFor, moving virtual time on whenever nothing is left to run, as real time would.
  template <class Ready>
  bool waitAdvancing(Ready ready) {
    const auto rounds = kPeerWait / kVirtualStep;
    for (auto round = 0; round < rounds && !ready(); ++round) {
      if (!test::pumpEventsUntil(ready, kVirtualStep, &scheduler)) scheduler.advance(kVirtualStep);
    }
    return ready();
  }

  test::UiLanguage english{"en-US"};
  env::ScopedOverride dataHome{"XDG_DATA_HOME", path(QStringLiteral("data"))};
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> settings = UserDefaults::inMemory();
  std::unique_ptr<UserDefaults> standard = UserDefaults::inMemory();
  std::unique_ptr<test::PrivateSoundServer> sound;
  std::unique_ptr<platform::PulseAudioCaptureService> audio;
  platform::PocketsphinxSpeechService speech;
  platform::ApertiumTranslationEngine translation{scheduler};
  platform::SystemLanguageModelService languageModel;
  OnDeviceTranslationService translator{translation};
  LiveSpeechTranscriberFactory transcriberFactory{speech, scheduler};
  SpeechModelAvailability availability{
      {.speech = speech,
       .translation = translation,
       .coordinator = transcriberFactory.reservationCoordinator()}};
  TranslationAssetDownloader downloader{
      scheduler, [](const TranslationAssetDownloader::Request&,
                    TranslationAssetDownloader::Completion) { return [] {}; }};
  test::RecordingSynthesizer synthesizer;
  TranslatedSpeechOutput speechOutput{synthesizer};
  test::RecordingWorkspace workspace;
  test::FakeSpellChecker spellChecker;
  std::shared_ptr<test::InMemoryCredentialStore> credentials =
      std::make_shared<test::InMemoryCredentialStore>();
  CloudSessionRegistry registry{*standard};
  BackgroundPool httpPool{2};
  test::FakeCloudServer server;  // gone before the pool, releasing what it still holds
  std::unique_ptr<TranslationSessionStore> store;
  std::unique_ptr<QProcess> player;
  // The loudest level the capture reported, in dB.
  float loudest = -200;
  QObject levels;
};

TEST_F(LiveSessionEndToEnd, SpeechIsCaptionedTranslatedSavedAndTheSessionAnnounced) {
  const auto speechAudio = test::renderSpeech(path(), "my name is john", "en-us+klatt", 16000);
  ASSERT_TRUE(speechAudio) << speechAudio.error().toStdString();

  ASSERT_NO_FATAL_FAILURE(startEnglishToSpanish(true));
  TranslationSessionStore& s = *store;
  const QString sessionId = s.translationSessionId();
  EXPECT_FALSE(sessionId.isEmpty());

  latency_trace::setEnabledForTesting(true);
  test::StdoutCapture trace;
  // What the session heard, whatever words the recogniser made of the speech.
  const auto finalCaption = [&]() -> std::optional<CaptionLine> {
    for (const CaptionLine& line : s.lines()) {
      if (line.isFinal && !line.sourceText.trimmed().isEmpty()) return line;
    }
    return std::nullopt;
  };
  const testing::AssertionResult heard = playUntilFinal(*speechAudio, finalCaption);
  // Its translation is the on-device pair's Spanish of it.
  const bool translated = heard && waitAdvancing([&] {
                            const CaptionLine line = *finalCaption();
                            const auto spanish = test::onDeviceSpanish(line.sourceText);
                            return spanish && line.translatedSourceText == line.sourceText &&
                                   line.translatedText.trimmed() == *spanish &&
                                   !s.activeTranslationRequest();
                          });
  const QByteArray stages = trace.finish();
  latency_trace::setEnabledForTesting(false);
  ASSERT_TRUE(heard);
  const CaptionLine caption = *finalCaption();
  std::cout << "caption: " << caption.sourceText.toStdString() << " => "
            << caption.translatedText.toStdString() << std::endl;
  ASSERT_TRUE(translated) << caption.translatedText.toStdString() << "; " << seen();
  for (const char* stage :
       {"speech.received", "translation.queued", "translation.apply", "translation.result"}) {
    EXPECT_TRUE(stages.contains(QByteArray("\"stage\":\"") + stage + '"')) << stage;
  }

  s.stopIfActive();
  EXPECT_FALSE(s.isRunning());
  EXPECT_EQ(s.statusMessage(), UIText::transcriptSaved());
  ASSERT_TRUE(waitFor([&] { return !s.isCaptureStopPending(); }));
  ASSERT_TRUE(waitFor([&] { return s.cloudSessionCallsInFlight() == 0; }));

  // The transcripts folder under the temporary data home holds the pair with the texts.
  const QDir folder(path(QStringLiteral("data/Orvane/Transcripts")));
  const QStringList files = folder.entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
  const QString original = files.at(0);
  const QString translationFile = files.at(1);
  // Named after what was heard.
  const QString slug = transcript_files::titleSlug(caption.sourceText);
  EXPECT_TRUE(original.endsWith(u'_' + slug + QLatin1String("_original.txt"), Qt::CaseInsensitive))
      << original.toStdString() << " for " << caption.sourceText.toStdString();
  EXPECT_TRUE(translationFile.endsWith(u'_' + slug + QLatin1String("_translation.txt"),
                                       Qt::CaseInsensitive))
      << translationFile.toStdString();
  const auto read = [&](const QString& name) {
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
  };
  EXPECT_EQ(read(original), caption.sourceText.trimmed());
  EXPECT_EQ(read(translationFile), caption.translatedText.trimmed());
  ASSERT_EQ(s.savedTranscripts().size(), 1);
  EXPECT_EQ(s.savedTranscripts().first().sourceFileName, original);
  EXPECT_EQ(s.savedTranscripts().first().translationFileName, translationFile);
  EXPECT_EQ(s.savedTranscripts().first().sourceText.trimmed(), caption.sourceText.trimmed());

  // One announcement and one close, of this session.
  const auto starts = server.requests("/v1/session/start");
  const auto ends = server.requests("/v1/session/end");
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(starts[0].jsonBody().value("session").toString(), sessionId);
  EXPECT_EQ(ends[0].jsonBody().value("session").toString(), sessionId);
}

// Three sentences with pauses between them, as a person reads: each is captioned, translated and
// saved once, the later ones as well as the first. Whatever words the recogniser makes of them,
// each line it heard stands once, in the captions and in the files, with the on-device pair's
// Spanish of it.
TEST_F(LiveSessionEndToEnd, SentencesAfterPausesAreCaptionedAndSavedOnceEach) {
  const QStringList sentences{QStringLiteral("i like green apples"),
                              QStringLiteral("the weather is cold"),
                              QStringLiteral("please call me tomorrow")};
  constexpr double kPauseSeconds = 2.0;
  std::vector<float> reading;
  for (const QString& sentence : sentences) {
    const auto spoken = test::renderSpeech(path(), sentence, "en-us+klatt", 16000);
    ASSERT_TRUE(spoken) << spoken.error().toStdString();
    if (!reading.empty())
      reading.resize(reading.size() + static_cast<size_t>(kPauseSeconds * 16000), 0.0f);
    reading.insert(reading.end(), spoken->samples.begin(), spoken->samples.end());
  }

  ASSERT_NO_FATAL_FAILURE(startEnglishToSpanish(true));
  TranslationSessionStore& s = *store;

  player = sound->play(test::withRoomNoise(reading, 16000), 16000);
  ASSERT_TRUE(player);
  const auto heardLines = [&] {
    QList<CaptionLine> heard;
    for (const CaptionLine& line : s.lines()) {
      if (line.isFinal && !line.sourceText.trimmed().isEmpty()) heard.append(line);
    }
    return heard;
  };
  const auto allLines = [&] {
    QStringList texts;
    for (const CaptionLine& line : s.lines()) texts << line.sourceText;
    return texts.join(u'\n');
  };
  // The reading is heard once the player has ended and the lines have stood still, the last
  // one final and translated, for a while: the recogniser emits as it goes, and on a busy
  // machine it may even join two sentences into one line.
  QString lastSeen;
  QElapsedTimer unchanged;
  unchanged.start();
  const auto heardAll = [&] {
    if (const QString now = allLines(); now != lastSeen) {
      lastSeen = now;
      unchanged.restart();
    }
    return player->state() == QProcess::NotRunning && !s.lines().isEmpty() &&
           s.lines().last().isFinal && !s.activeTranslationRequest() && unchanged.elapsed() > 10000;
  };
  const auto played = std::chrono::milliseconds(static_cast<qint64>(1000 * reading.size() / 16000));
  // Virtual time moves on with the reading, so that the pauses flush what was said before them.
  bool heard = false;
  for (auto waited = 0s; !heard && waited < played + kPeerWait; waited += kPeerWait) {
    heard = waitAdvancing(heardAll);
  }
  ASSERT_TRUE(heard) << seen();
  ASSERT_TRUE(waitAdvancing([&] {
    if (s.activeTranslationRequest()) return false;
    for (const CaptionLine& line : s.lines()) {
      if (!line.isFinal || line.translatedSourceText != line.sourceText) return false;
    }
    return true;
  })) << allLines().toStdString();

  QStringList sources;
  QStringList translations;
  for (const CaptionLine& line : heardLines()) {
    sources << line.sourceText.trimmed();
    translations << line.translatedText.trimmed();
  }
  std::cout << "lines: " << sources.join(u'\n').toStdString() << "\n => "
            << translations.join(u'\n').toStdString() << std::endl;
  // The later sentences were heard as well as the first: a recogniser that mishears a word still
  // hears one, so most of the words read stand in the lines.
  const qsizetype spokenWords = sentences.join(u' ').split(u' ').size();
  const qsizetype heardWords = sources.join(u' ').split(u' ', Qt::SkipEmptyParts).size();
  EXPECT_GE(heardWords * 3, spokenWords * 2) << sources.join(u'|').toStdString();
  for (qsizetype i = 0; i < sources.size(); ++i) {
    const auto spanish = test::onDeviceSpanish(sources[i]);
    ASSERT_TRUE(spanish) << spanish.error().toStdString();
    EXPECT_EQ(translations[i], *spanish) << "of " << sources[i].toStdString();
    // A repeated sentence stands again whole, or a partial beside its final line.
    for (qsizetype j = i + 1; j < sources.size(); ++j) {
      EXPECT_FALSE(sources[j] == sources[i] || sources[j].startsWith(sources[i] + u' '))
          << "line " << j << " repeats line " << i << ": " << sources.join(u'|').toStdString();
    }
  }

  s.stopIfActive();
  ASSERT_TRUE(waitFor([&] { return !s.isCaptureStopPending(); }));
  ASSERT_TRUE(waitFor([&] { return s.cloudSessionCallsInFlight() == 0; }));
  const QDir folder(path(QStringLiteral("data/Orvane/Transcripts")));
  const QStringList files = folder.entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
  const auto read = [&](const QString& name) {
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  ASSERT_TRUE(files.at(0).endsWith(QLatin1String("_original.txt"))) << files.at(0).toStdString();
  // Each line once, a paragraph each.
  EXPECT_EQ(read(files.at(0)).trimmed().split(QStringLiteral("\n\n")), sources);
  EXPECT_EQ(read(files.at(1)).trimmed().split(QStringLiteral("\n\n")), translations);
}

TEST_F(LiveSessionEndToEnd, WithoutSavingTheComputerIsCaptionedUntilTheStop) {
  const auto speechAudio = test::renderSpeech(path(), "my name is john", "en-us+klatt", 16000);
  ASSERT_TRUE(speechAudio) << speechAudio.error().toStdString();

  ASSERT_NO_FATAL_FAILURE(startEnglishToSpanish(false));
  TranslationSessionStore& s = *store;
  EXPECT_EQ(s.statusMessage(), "Listening to computer audio, waiting for speech...");
  EXPECT_TRUE(isRecording());

  // Level reports until the first caption: then the captions stand in for the level status.
  // A caption of what the session heard, whatever words the recogniser made of the speech.
  const auto finalCaption = [&]() -> std::optional<CaptionLine> {
    for (const CaptionLine& line : s.lines()) {
      if (line.isFinal && !line.sourceText.trimmed().isEmpty()) return line;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(playUntilFinal(*speechAudio, finalCaption));
  EXPECT_GT(s.audioSampleCount(), 0);
  EXPECT_GT(loudest, -40.0f) << "the speech's level was reported";
  EXPECT_TRUE(s.captureLevelStatusText(loudest).contains(QLatin1String("captioning live")));

  s.stopIfActive();
  EXPECT_FALSE(s.isRunning());
  ASSERT_TRUE(waitFor([&] { return !s.isCaptureStopPending(); }));
  EXPECT_EQ(s.statusMessage(), "Stopped");
  EXPECT_FALSE(isRecording());
}

}  // namespace
}  // namespace orvane
