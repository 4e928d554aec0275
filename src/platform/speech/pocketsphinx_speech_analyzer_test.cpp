#include "platform/speech/pocketsphinx_speech_analyzer.h"

#include <gtest/gtest.h>

#include "platform/speech/pocketsphinx_speech_service.h"
#include "support/event_pump.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

// The timer only keeps a broken recogniser from hanging the run; nothing here depends on how fast
// the machine is.
template <class Ready>
bool pumpUntil(Ready ready) {
  return test::pumpEventsUntil(ready, std::chrono::minutes(2));
}

QCoro::Task<void> collect(std::shared_ptr<SpeechResultStream> stream,
                          std::vector<SpeechRecognitionResult>* results, bool* failed, bool* done) {
  while (auto next = co_await stream->next()) {
    if (!*next) {
      *failed = true;
      continue;
    }
    results->push_back(**next);
  }
  *done = true;
}

class PocketsphinxSpeechAnalyzerTest : public test::TempDirTest {};

TEST_F(PocketsphinxSpeechAnalyzerTest, RecognisesSpokenEnglishWithTimesAndConfidences) {
  auto audio = test::renderSpeech(path(), "my name is john", "en-us+klatt", 16000);
  ASSERT_TRUE(audio) << audio.error().toStdString();
  ASSERT_EQ(audio->sampleRate, 16000);
  const double spokenSeconds = audio->samples.size() / 16000.0;
  audio->samples.resize(audio->samples.size() + 16000, 0.0f);  // a second of silence after it

  PocketsphinxSpeechService service;
  const std::shared_ptr<SpeechAnalyzer> analyzer = service.makeAnalyzer(
      {SpeechTranscriberModule{.localeIdentifier = "en-US", .reportsAlternatives = true}});
  auto prepare = analyzer->prepareToAnalyze();
  ASSERT_TRUE(pumpUntil([&] { return prepare.isReady(); }));

  auto input = std::make_shared<AnalyzerInputStream>(4096);
  for (size_t at = 0; at < audio->samples.size(); at += 1600) {
    const size_t count = std::min<size_t>(1600, audio->samples.size() - at);
    auto pcm = PcmBuffer::create(static_cast<std::uint32_t>(count));
    for (size_t i = 0; i < count; ++i) pcm->data()[i] = pcm16FromFloat(audio->samples[at + i]);
    pcm->setFrameLength(static_cast<std::uint32_t>(count));
    input->yield(AnalyzerInput{.buffer = pcm, .bufferStartTime = std::nullopt});
  }
  input->finish();

  std::vector<SpeechRecognitionResult> results;
  bool failed = false;
  bool done = false;
  collect(analyzer->results(0), &results, &failed, &done);
  auto start = analyzer->start(input);
  ASSERT_TRUE(pumpUntil([&] { return done; }));
  EXPECT_FALSE(failed);

  ASSERT_GE(results.size(), 2u);
  EXPECT_FALSE(results.front().isFinal) << "volatile results come while the sentence is spoken";
  const auto final =
      std::find_if(results.begin(), results.end(), [](const auto& r) { return r.isFinal; });
  ASSERT_NE(final, results.end());
  const QString text = final->text();
  EXPECT_TRUE(text.contains("name")) << text.toStdString();
  EXPECT_TRUE(text.contains("john")) << text.toStdString();
  EXPECT_GE(final->range.start.seconds(), 0.0);
  EXPECT_LT(final->range.start.seconds(), 0.5);
  EXPECT_GT(final->range.end().seconds(), spokenSeconds - 0.6);
  EXPECT_LE(final->range.end().seconds(), spokenSeconds + 0.3);
  EXPECT_TRUE(final->finalizationTime.isNumeric());
  int rated = 0;
  for (const TranscriptionRun& run : final->runs) {
    if (!run.confidence) continue;
    ++rated;
    EXPECT_GT(*run.confidence, 0.0);
    EXPECT_LE(*run.confidence, 1.0);
  }
  EXPECT_EQ(rated, 4) << "one confidence per word";
  for (const QString& alternative : final->alternatives) EXPECT_NE(alternative, text);
}

TEST_F(PocketsphinxSpeechAnalyzerTest, CancellingEndsTheResultStreams) {
  PocketsphinxSpeechService service;
  const std::shared_ptr<SpeechAnalyzer> analyzer =
      service.makeAnalyzer({SpeechTranscriberModule{.localeIdentifier = "en-US"}});
  auto prepare = analyzer->prepareToAnalyze();
  ASSERT_TRUE(pumpUntil([&] { return prepare.isReady(); }));
  auto input = std::make_shared<AnalyzerInputStream>(16);
  std::vector<SpeechRecognitionResult> results;
  bool failed = false;
  bool done = false;
  collect(analyzer->results(0), &results, &failed, &done);
  auto start = analyzer->start(input);
  auto cancel = analyzer->cancelAndFinishNow();
  ASSERT_TRUE(pumpUntil([&] { return done && cancel.isReady(); }));
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(input->yield(AnalyzerInput{}), AnalyzerInputStream::YieldResult::terminated);
}

}  // namespace
}  // namespace orvane::platform
