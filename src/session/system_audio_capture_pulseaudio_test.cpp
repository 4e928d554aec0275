// The capture → recogniser road on a real sound server: a private PulseAudio server plays
// speech rendered by espeak-ng into its null sink, SystemAudioCapture records the sink's monitor
// and hands the buffers to the analyzer transcriber on pocketsphinx, which makes a sentence of
// them.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <QProcess>
#include <atomic>
#include <chrono>
#include <mutex>

#include "capture/system_audio_capture.h"
#include "foundation/user_defaults.h"
#include "platform/audio/pulse_audio_capture_service.h"
#include "platform/speech/pocketsphinx_speech_service.h"
#include "speech/analyzer_speech_transcriber.h"
#include "speech/speech_sentence_assembly.h"
#include "support/event_pump.h"
#include "support/manual_scheduler_fixture.h"
#include "support/private_sound_server.h"
#include "support/recording_transcriber_delegate.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Bounds every wait on the server and the recogniser; they end as soon as the peer answers.
constexpr auto kPeerWait = 20s;
// The recogniser's own threads on a machine other work keeps busy.
constexpr auto kRecognitionWait = 90s;

// What the live session store does with the capture: buffers of the current pipeline
// generation go to its transcriber under the registry's lock; the counts are kept.
class Pipeline final : public SystemAudioCaptureDelegate {
 public:
  void systemAudioCaptureDidOutput(SystemAudioCapture&, const platform::AudioSampleBuffer& buffer,
                                   std::uint64_t generation) override {
    {
      std::lock_guard lock(registryMutex);
      if (transcriber && generation == this->generation) transcriber->append(buffer);
    }
    frames += buffer.frameCount();
    test::wakeMainThread();
  }
  void systemAudioCaptureDidUpdateSampleCount(SystemAudioCapture&, std::int64_t count,
                                              std::optional<float> level, std::uint64_t) override {
    counts.push_back(count);
    if (level) loudest = std::max(loudest, *level);
  }
  void systemAudioCaptureDidFail(SystemAudioCapture&, const CaptureFailure& error,
                                 std::uint64_t) override {
    failures << error.localizedDescription();
  }
  void systemAudioCaptureDidEnd(SystemAudioCapture&, std::uint64_t) override {
    failures << "ended";
  }

  std::atomic<std::int64_t> frames = 0;  // recorded so far
  std::mutex registryMutex;
  std::shared_ptr<LiveSpeechTranscriber> transcriber;
  std::uint64_t generation = 0;
  std::vector<std::int64_t> counts;
  float loudest = -200;
  QStringList failures;
};

class SystemAudioCapturePulseAudioTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    auto started = test::PrivateSoundServer::start(path());
    ASSERT_TRUE(started) << started.error().toStdString();
    server = std::move(*started);
    service = std::make_unique<platform::PulseAudioCaptureService>(server->address());
    capture =
        SystemAudioCapture::create({.service = *service,
                                    .mainThread = MainThreadQueue::application(),
                                    .captureAccessPolicy = std::make_shared<CaptureAccessPolicy>(
                                        CaptureAccessRequestStore(*defaults))});
    capture->setDelegate(pipeline);
    transcriber->setDelegate(captions);
  }
  void TearDown() override;

  template <class T>
  std::optional<T> await(QCoro::Task<T>& task) {
    std::optional<T> result;
    if (test::pumpEventsUntil([&] { return task.isReady(); }, kPeerWait, &scheduler)) {
      test::fixture_detail::collect(task, result);
    }
    return result;
  }

  void await(QCoro::Task<void>&& task) {
    EXPECT_TRUE(test::pumpEventsUntil([&] { return task.isReady(); }, kPeerWait, &scheduler));
  }

  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  std::unique_ptr<test::PrivateSoundServer> server;
  std::unique_ptr<platform::PulseAudioCaptureService> service;
  std::shared_ptr<SystemAudioCapture> capture;
  std::shared_ptr<Pipeline> pipeline = std::make_shared<Pipeline>();
  platform::PocketsphinxSpeechService recogniser;
  std::shared_ptr<AnalyzerSpeechTranscriber> transcriber = AnalyzerSpeechTranscriber::create(
      {.service = recogniser,
       .coordinator = SpeechAssetReservationCoordinator::forService(recogniser),
       .scheduler = scheduler});
  std::shared_ptr<test::RecordingTranscriberDelegate> captions =
      std::make_shared<test::RecordingTranscriberDelegate>();
  std::unique_ptr<QProcess> player;
};

TEST_F(SystemAudioCapturePulseAudioTest, SpeechPlayedByTheComputerBecomesACaption) {
  const auto speech = test::renderSpeech(path(), "my name is john", "en-us+klatt", 16000);
  ASSERT_TRUE(speech) << speech.error().toStdString();

  auto recognising = transcriber->start({LanguageOption::english()}, false);
  const auto recognisingResult = await(recognising);
  ASSERT_TRUE(recognisingResult && *recognisingResult);
  {
    std::lock_guard lock(pipeline->registryMutex);
    pipeline->transcriber = transcriber;
    pipeline->generation = 1;
  }

  auto capturing = capture->start(16000, 1);
  const auto captured = await(capturing);
  ASSERT_TRUE(captured);
  ASSERT_TRUE(*captured) << captured->error().localizedDescription().toStdString();

  player =
      server->play(test::withRoomNoise(speech->samples, speech->sampleRate), speech->sampleRate);
  ASSERT_TRUE(player);
  // Wait until the recording has gone on for the played audio and a while after it; a sentence
  // the recogniser still holds back then comes with the timed flush, which virtual time brings.
  const std::int64_t heardEnough = pipeline->frames +
                                   static_cast<std::int64_t>(speech->samples.size()) +
                                   static_cast<std::int64_t>(1.2 * speech->sampleRate);
  ASSERT_TRUE(
      test::pumpEventsUntil([&] { return captions->hasFinal() || pipeline->frames >= heardEnough; },
                            kPeerWait, &scheduler))
      << "recorded " << pipeline->frames << " of " << heardEnough << " frames";
  if (!captions->hasFinal()) {
    scheduler.advance(SpeechSentenceAssembly::kFlushDelayWithPendingVolatile);
  }

  // The recogniser works on its own threads: on a busy machine the sentence comes later still,
  // and one it held back past the flush above waits for another, which virtual time brings
  // every few seconds of waiting.
  QElapsedTimer sinceFlush;
  sinceFlush.start();
  ASSERT_TRUE(test::pumpEventsUntil(
      [&] {
        if (captions->hasFinal()) return true;
        if (sinceFlush.elapsed() > 3000) {
          scheduler.advance(SpeechSentenceAssembly::kFlushDelayWithPendingVolatile);
          sinceFlush.restart();
        }
        return false;
      },
      kRecognitionWait, &scheduler));
  // A sentence, whatever words the recogniser made of the speech: a busy machine may starve the
  // sound server. What it makes of known audio, its own tests show on samples handed to it.
  const QString sentence = captions->finalTexts().join(' ');
  EXPECT_FALSE(sentence.trimmed().isEmpty()) << captions->finalTexts().size() << " final texts";
  EXPECT_TRUE(captions->failures.empty())
      << captions->failureDescriptions().join("; ").toStdString();
  EXPECT_TRUE(pipeline->failures.isEmpty()) << pipeline->failures.join("; ").toStdString();
  ASSERT_FALSE(pipeline->counts.empty());
  EXPECT_EQ(pipeline->counts.front(), 1);
  for (std::size_t i = 1; i < pipeline->counts.size(); ++i) {
    EXPECT_EQ(pipeline->counts[i], static_cast<std::int64_t>(8 * i));
  }
  EXPECT_GT(pipeline->loudest, -40.0f) << "the speech's level was measured";

  await(capture->stop());
  EXPECT_FALSE(capture->hasActiveStream());
}

void SystemAudioCapturePulseAudioTest::TearDown() {
  if (player) {
    player->kill();
    player->waitForFinished();
  }
  if (capture) await(capture->stop());
  await(transcriber->stopAndWait());
  // The transcriber's last clean-up runs on the scheduler, while the recogniser is still there.
  {
    std::lock_guard lock(pipeline->registryMutex);
    pipeline->transcriber.reset();
  }
  transcriber.reset();
  scheduler.runPending();
}

}  // namespace
}  // namespace orvane
