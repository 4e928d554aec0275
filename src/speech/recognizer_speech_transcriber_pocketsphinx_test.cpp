// The request-based transcriber on the real recogniser: English speech rendered by espeak-ng
// gives partial sentences while its request runs, and a final one once a pause in the results
// ends the request.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "speech/recognizer_speech_transcriber.h"
#include "support/manual_scheduler_fixture.h"
#include "support/pocketsphinx_transcriber_fixture.h"

namespace orvane {
namespace {

class RecognizerSpeechTranscriberPocketsphinxTest : public test::PocketsphinxTranscriberTest {
 protected:
  void SetUp() override { transcriber->setDelegate(recorder); }

  std::shared_ptr<RecognizerSpeechTranscriber> transcriber =
      RecognizerSpeechTranscriber::create({.service = service, .scheduler = scheduler});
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
  const double appendedSeconds = appendSpeech(*transcriber, *audio, 0.5);
  EXPECT_NEAR(transcriber->runnerAudioSeconds().at(0), appendedSeconds, 1e-6);

  // Partials while the request runs; nothing is final until the request ends.
  ASSERT_TRUE(pumpUntil([&] { return !recorder->recognized.empty(); }));
  EXPECT_FALSE(recorder->hasFinal());
  // The pause in the results ends the request; its final result follows.
  scheduler.advance(RecognizerSpeechTranscriber::kIdleRotationDelay);
  ASSERT_TRUE(pumpUntil([&] { return recorder->hasFinal(); }));
  EXPECT_TRUE(recorder->failures.empty())
      << recorder->failureDescriptions().join("; ").toStdString();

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
