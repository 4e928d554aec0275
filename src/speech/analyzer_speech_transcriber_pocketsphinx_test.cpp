// The transcriber on the real recogniser: English speech rendered by espeak-ng is fed as fast
// as it can be appended, and comes back as partial sentences, then a final one.

#include <gtest/gtest.h>

#include "speech/analyzer_speech_transcriber.h"
#include "speech/speech_sentence_assembly.h"
#include "support/pocketsphinx_transcriber_fixture.h"

namespace orvane {
namespace {

// Runs the whole path of a live session: the tests render a sentence, start the transcriber,
// append the audio, check what the recorder received, then stop and release. The recorder is the
// transcriber's delegate, so the checks read its collected sentences, failures and backpressure
// reports. Nothing advances by itself: pumping drives the asynchronous work, and the scheduler's
// virtual time moves only when a test advances it.
class AnalyzerSpeechTranscriberPocketsphinxTest : public test::PocketsphinxTranscriberTest {
 protected:
  void SetUp() override { transcriber->setDelegate(recorder); }

  void expectSpokenSentence(double spokenSeconds) {
    // Wait for the recogniser's end of utterance: a final sentence, or one held back for the
    // timed flush, which virtual time then brings.
    ASSERT_TRUE(pumpUntil([&] { return recorder->hasFinal() || scheduler.nextDueTime(); }));
    // A due time without a final sentence means the flush is still pending, so time moves on by
    // exactly its delay.
    if (!recorder->hasFinal()) scheduler.advance(SpeechSentenceAssembly::kFlushDelay);
    ASSERT_TRUE(recorder->hasFinal());
    EXPECT_TRUE(recorder->failures.empty())
        << recorder->failureDescriptions().join("; ").toStdString();
    EXPECT_TRUE(recorder->backpressure.empty());

    const auto& all = recorder->recognized;
    // One partial and one final at the least; with a single entry the first would also be the
    // final.
    ASSERT_GE(all.size(), 2u);
    EXPECT_FALSE(all.front().metadata.isFinal) << "partial sentences come first";
    const auto final =
        std::find_if(all.begin(), all.end(), [](const auto& r) { return r.metadata.isFinal; });
    const QString text = final->text;
    EXPECT_TRUE(text.contains("name")) << text.toStdString();
    EXPECT_TRUE(text.contains("john")) << text.toStdString();
    const auto& range = final->metadata.audioRange;
    // The bounds leave room for silence and rounding at the edges: for 1.5 s of speech the range
    // must start before 0.5 s and end after 0.9 s, at 1.8 s at the latest.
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
    // Revisions count from 1 within the segment: a final at index 2, after two partials, must
    // carry revision 3.
    EXPECT_EQ(final->metadata.revision, std::distance(all.begin(), final) + 1);
    EXPECT_TRUE(final->metadata.segmentId.startsWith("apple:en-US:"));
  }

  void startEnglish() {
    auto starting = transcriber->start({LanguageOption::english()}, true);
    ASSERT_TRUE(pumpUntil([&] { return starting.isReady(); }));
    std::optional<std::expected<void, TranscriberError>> started;
    // The task is ready by now, so awaiting it doesn't suspend and `started` is set when take()
    // returns.
    auto take = [&]() -> QCoro::Task<void> { started = co_await starting; };
    take();
    ASSERT_TRUE(started && *started)
        << (started && !*started ? started->error().localizedDescription().toStdString() : "");
  }

  void stopAndRelease() {
    auto stopping = transcriber->stopAndWait();
    ASSERT_TRUE(pumpUntil([&] { return stopping.isReady(); }));
    EXPECT_TRUE(service.reservedLocales().isEmpty());
    // Dropped before the last scheduler run, so that work still queued finds the transcriber gone.
    transcriber.reset();
    scheduler.runPending();
  }

  // Must stay declared above the transcriber, whose initialiser uses it.
  std::shared_ptr<SpeechAssetReservationCoordinator> coordinator =
      SpeechAssetReservationCoordinator::forService(service);
  std::shared_ptr<AnalyzerSpeechTranscriber> transcriber = AnalyzerSpeechTranscriber::create(
      {.service = service, .coordinator = coordinator, .scheduler = scheduler});
};

TEST_F(AnalyzerSpeechTranscriberPocketsphinxTest, SixteenKilohertzSpeechBecomesASentence) {
  const auto audio = test::renderSpeech(path(), "my name is john", "en-us+klatt", 16000);
  ASSERT_TRUE(audio) << audio.error().toStdString();
  startEnglish();
  EXPECT_EQ(service.reservedLocales(), QStringList{"en-US"});
  appendSpeech(*transcriber, *audio, 1.0);
  expectSpokenSentence(audio->samples.size() / audio->sampleRate);
  stopAndRelease();
}

TEST_F(AnalyzerSpeechTranscriberPocketsphinxTest, SpeechAtAnotherRateIsConvertedFirst) {
  const auto audio = test::renderSpeech(path(), "my name is john", "en-us+klatt");
  ASSERT_TRUE(audio) << audio.error().toStdString();
  // At 16 kHz this test would only repeat the one above.
  ASSERT_NE(audio->sampleRate, 16000);
  startEnglish();
  appendSpeech(*transcriber, *audio, 1.0);
  expectSpokenSentence(audio->samples.size() / audio->sampleRate);
  stopAndRelease();
}

}  // namespace
}  // namespace orvane
