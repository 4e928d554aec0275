// The request-based transcriber on the real recogniser: English speech rendered by espeak-ng
// gives partial sentences while its request runs, and a final one once a pause in the results
// ends the request.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/speech/pocketsphinx_speech_service.h"
#include "speech/recognizer_speech_transcriber.h"
#include "support/manual_scheduler_fixture.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

class Recorder final : public LiveSpeechTranscriberDelegate {
 public:
  struct Recognized {
    QString text;
    QString language;
    double confidence;
    RecognitionMetadata metadata;
  };
  void didRecognize(LiveSpeechTranscriber&, const QString& text, const LanguageOption& language,
                    double confidence, const RecognitionMetadata& metadata) override {
    recognized.push_back({text, language.id, confidence, metadata});
  }
  void didFail(LiveSpeechTranscriber&, const TranscriberError& error) override {
    failures.push_back(error.localizedDescription());
  }
  void didReportBackpressure(LiveSpeechTranscriber&, std::int64_t) override {}

  bool hasFinal() const {
    return std::any_of(recognized.begin(), recognized.end(),
                       [](const auto& r) { return r.metadata.isFinal; });
  }

  std::vector<Recognized> recognized;
  QStringList failures;
};

class RecognizerSpeechTranscriberPocketsphinxTest : public test::TempDirTest {
 protected:
  void SetUp() override { transcriber->setDelegate(recorder); }

  // Runs the scheduler's posted work and the Qt events that the recogniser's thread sends,
  // until `ready`. Virtual time moves only where the test says. The timer only keeps a broken
  // recogniser from hanging the run.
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

  ManualScheduler scheduler;
  platform::PocketsphinxSpeechService service;
  std::shared_ptr<RecognizerSpeechTranscriber> transcriber =
      RecognizerSpeechTranscriber::create({.service = service, .scheduler = scheduler});
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(RecognizerSpeechTranscriberPocketsphinxTest, SpeechGivesPartialsThenAFinalSentence) {
  const auto audio = test::renderSpeech(path(), "my name is john", "en-us+klatt");
  ASSERT_TRUE(audio) << audio.error().toStdString();
  const double spokenSeconds = audio->samples.size() / audio->sampleRate;

  auto starting = transcriber->start({LanguageOption::english()}, false);
  ASSERT_TRUE(pumpUntil([&] { return starting.isReady(); }));
  const auto started = test::runUntilDone(starting, scheduler);
  ASSERT_TRUE(started && *started);

  // 0.1 s buffers at espeak's own rate, then half a second of silence.
  std::vector<float> samples = audio->samples;
  samples.resize(samples.size() + static_cast<size_t>(audio->sampleRate / 2), 0.0f);
  const auto chunk = static_cast<size_t>(audio->sampleRate / 10);
  for (size_t at = 0; at < samples.size(); at += chunk) {
    platform::AudioSampleBuffer buffer;
    buffer.sampleRate = audio->sampleRate;
    buffer.samples.assign(
        samples.begin() + static_cast<std::ptrdiff_t>(at),
        samples.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, samples.size())));
    transcriber->append(buffer);
  }
  EXPECT_NEAR(transcriber->runnerAudioSeconds().at(0), samples.size() / audio->sampleRate, 1e-6);

  // Partials while the request runs; nothing is final until the request ends.
  ASSERT_TRUE(pumpUntil([&] { return !recorder->recognized.empty(); }));
  EXPECT_FALSE(recorder->hasFinal());
  // The pause in the results ends the request; its final result follows.
  scheduler.advance(RecognizerSpeechTranscriber::kIdleRotationDelay);
  ASSERT_TRUE(pumpUntil([&] { return recorder->hasFinal(); }));
  EXPECT_TRUE(recorder->failures.isEmpty()) << recorder->failures.join("; ").toStdString();

  const auto& all = recorder->recognized;
  const auto final =
      std::find_if(all.begin(), all.end(), [](const auto& r) { return r.metadata.isFinal; });
  ASSERT_NE(final, all.begin()) << "partial sentences come first";
  for (auto it = all.begin(); it != final; ++it) {
    EXPECT_FALSE(it->metadata.isFinal);
    EXPECT_EQ(it->metadata.segmentId, final->metadata.segmentId) << it->text.toStdString();
  }
  EXPECT_TRUE(final->text.contains("name")) << final->text.toStdString();
  EXPECT_TRUE(final->text.contains("john")) << final->text.toStdString();
  EXPECT_EQ(final->language, "en-US");
  EXPECT_TRUE(final->metadata.segmentId.startsWith("apple:en-US:"));
  const auto& range = final->metadata.audioRange;
  EXPECT_GE(range.start.seconds(), 0.0);
  EXPECT_LT(range.start.seconds(), 0.5);
  EXPECT_GT(range.end().seconds(), spokenSeconds - 0.6);
  EXPECT_LE(range.end().seconds(), spokenSeconds + 0.5);
  EXPECT_GT(final->confidence, 0.0);
  EXPECT_LE(final->confidence, 1.0);

  EXPECT_TRUE(test::runUntilDone(transcriber->stopAndWait(), scheduler));
  EXPECT_EQ(transcriber->runnerCount(), 0u);
  transcriber.reset();
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace orvane
