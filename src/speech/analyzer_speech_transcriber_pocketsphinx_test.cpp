// The transcriber on the real recogniser: English speech rendered by espeak-ng is fed as fast
// as it can be appended, and comes back as partial sentences, then a final one.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/speech/pocketsphinx_speech_service.h"
#include "speech/analyzer_speech_transcriber.h"
#include "speech/speech_sentence_assembly.h"
#include "support/manual_scheduler_fixture.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

class Recorder final : public LiveSpeechTranscriberDelegate {
 public:
  struct Recognized {
    QString text;
    double confidence;
    RecognitionMetadata metadata;
  };
  void didRecognize(LiveSpeechTranscriber&, const QString& text, const LanguageOption&,
                    double confidence, const RecognitionMetadata& metadata) override {
    recognized.push_back({text, confidence, metadata});
  }
  void didFail(LiveSpeechTranscriber&, const TranscriberError& error) override {
    failures.push_back(error.localizedDescription());
  }
  void didReportBackpressure(LiveSpeechTranscriber&, std::int64_t) override { ++backpressure; }

  bool hasFinal() const {
    return std::any_of(recognized.begin(), recognized.end(),
                       [](const auto& r) { return r.metadata.isFinal; });
  }

  std::vector<Recognized> recognized;
  QStringList failures;
  int backpressure = 0;
};

class AnalyzerSpeechTranscriberPocketsphinxTest : public test::TempDirTest {
 protected:
  void SetUp() override { transcriber->setDelegate(recorder); }

  // Runs the scheduler's posted work and the Qt events that the recogniser's threads send,
  // until `ready`. The timer only keeps a broken recogniser from hanging the run.
  template <class Ready>
  bool pumpUntil(Ready ready) {
    bool gaveUp = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&gaveUp] { gaveUp = true; });
    guard.start(120'000);
    while (!ready() && !gaveUp) {
      if (scheduler.hasPostedWork()) {
        scheduler.runPending();
      } else {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      }
    }
    return ready();
  }

  // Appends `audio` in buffers of 0.1 s, then a second of silence.
  void feed(const test::SpokenAudio& audio) {
    const auto chunk = static_cast<size_t>(audio.sampleRate / 10);
    std::vector<float> samples = audio.samples;
    samples.resize(samples.size() + static_cast<size_t>(audio.sampleRate), 0.0f);
    for (size_t at = 0; at < samples.size(); at += chunk) {
      platform::AudioSampleBuffer buffer;
      buffer.sampleRate = audio.sampleRate;
      buffer.channelCount = 1;
      buffer.samples.assign(
          samples.begin() + static_cast<std::ptrdiff_t>(at),
          samples.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, samples.size())));
      buffer.presentationTime = platform::MediaTime::fromSeconds(at / audio.sampleRate);
      transcriber->append(buffer);
    }
  }

  void expectSpokenSentence(double spokenSeconds) {
    // Wait for the recogniser's end of utterance: a final sentence, or one held back for the
    // timed flush, which virtual time then brings.
    ASSERT_TRUE(pumpUntil([&] { return recorder->hasFinal() || scheduler.nextDueTime(); }));
    if (!recorder->hasFinal()) scheduler.advance(SpeechSentenceAssembly::kFlushDelay);
    ASSERT_TRUE(recorder->hasFinal());
    EXPECT_TRUE(recorder->failures.isEmpty()) << recorder->failures.join("; ").toStdString();
    EXPECT_EQ(recorder->backpressure, 0);

    const auto& all = recorder->recognized;
    ASSERT_GE(all.size(), 2u);
    EXPECT_FALSE(all.front().metadata.isFinal) << "partial sentences come first";
    const auto final =
        std::find_if(all.begin(), all.end(), [](const auto& r) { return r.metadata.isFinal; });
    const QString text = final->text;
    EXPECT_TRUE(text.contains("name")) << text.toStdString();
    EXPECT_TRUE(text.contains("john")) << text.toStdString();
    const auto& range = final->metadata.audioRange;
    EXPECT_GE(range.start.seconds(), 0.0);
    EXPECT_LT(range.start.seconds(), 0.5);
    EXPECT_GT(range.end().seconds(), spokenSeconds - 0.6);
    EXPECT_LE(range.end().seconds(), spokenSeconds + 0.3);
    EXPECT_GT(final->confidence, 0.0);
    EXPECT_LE(final->confidence, 1.0);
    // One segment, revised on the way.
    for (auto it = all.begin(); it != std::next(final); ++it) {
      EXPECT_EQ(it->metadata.segmentId, all.front().metadata.segmentId) << it->text.toStdString();
    }
    EXPECT_EQ(final->metadata.revision, std::distance(all.begin(), final) + 1);
    EXPECT_TRUE(final->metadata.segmentId.startsWith("apple:en-US:"));
  }

  void startEnglish() {
    auto starting = transcriber->start({LanguageOption::english()}, true);
    ASSERT_TRUE(pumpUntil([&] { return starting.isReady(); }));
    std::optional<std::expected<void, TranscriberError>> started;
    auto take = [&]() -> QCoro::Task<void> { started = co_await starting; };
    take();
    ASSERT_TRUE(started && *started)
        << (started && !*started ? started->error().localizedDescription().toStdString() : "");
  }

  void stopAndRelease() {
    auto stopping = transcriber->stopAndWait();
    ASSERT_TRUE(pumpUntil([&] { return stopping.isReady(); }));
    EXPECT_TRUE(service.reservedLocales().isEmpty());
    transcriber.reset();
    scheduler.runPending();
  }

  ManualScheduler scheduler;
  platform::PocketsphinxSpeechService service;
  std::shared_ptr<SpeechAssetReservationCoordinator> coordinator =
      SpeechAssetReservationCoordinator::forService(service);
  std::shared_ptr<AnalyzerSpeechTranscriber> transcriber = AnalyzerSpeechTranscriber::create(
      {.service = service, .coordinator = coordinator, .scheduler = scheduler});
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(AnalyzerSpeechTranscriberPocketsphinxTest, SixteenKilohertzSpeechBecomesASentence) {
  const auto audio = test::renderSpeech(path(), "my name is john", "en-us+klatt", 16000);
  ASSERT_TRUE(audio) << audio.error().toStdString();
  startEnglish();
  EXPECT_EQ(service.reservedLocales(), QStringList{"en-US"});
  feed(*audio);
  expectSpokenSentence(audio->samples.size() / audio->sampleRate);
  stopAndRelease();
}

TEST_F(AnalyzerSpeechTranscriberPocketsphinxTest, SpeechAtAnotherRateIsConvertedFirst) {
  const auto audio = test::renderSpeech(path(), "my name is john", "en-us+klatt");
  ASSERT_TRUE(audio) << audio.error().toStdString();
  ASSERT_NE(audio->sampleRate, 16000);
  startEnglish();
  feed(*audio);
  expectSpokenSentence(audio->samples.size() / audio->sampleRate);
  stopAndRelease();
}

}  // namespace
}  // namespace orvane
