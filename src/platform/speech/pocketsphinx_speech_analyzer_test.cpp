/*
 * Runs speech through the real recogniser and checks the results that come back. Two tests render
 * sentences at 16 kHz, cut them into chunks of 1600 samples, and queue and finish the whole input
 * before the analyzer starts; the third queues no audio and cancels. A coroutine gathers the
 * results of stream 0 while the test pumps the event loop, through which they arrive, and its done
 * flag ends the pumping. The checks use bounds and order in time, since exact word times depend on
 * the model.
 */
#include "platform/speech/pocketsphinx_speech_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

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

// Gathers results until next() yields nothing, which is the end of the stream; an error in between
// sets failed and reading goes on. The coroutine outlives the call, so it holds the stream by
// value, and the three pointers must stay valid until done is set.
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
  // Taken before the silence is added, so the bounds on the final's end below refer to the
  // rendered speech alone.
  const double spokenSeconds = audio->samples.size() / 16000.0;
  audio->samples.resize(audio->samples.size() + 16000, 0.0f);  // a second of silence after it

  PocketsphinxSpeechService service;
  const std::shared_ptr<SpeechAnalyzer> analyzer = service.makeAnalyzer(
      {SpeechTranscriberModule{.localeIdentifier = "en-US", .reportsAlternatives = true}});
  auto prepare = analyzer->prepareToAnalyze();
  ASSERT_TRUE(pumpUntil([&] { return prepare.isReady(); }));

  auto input = std::make_shared<AnalyzerInputStream>(4096);
  // Chunks of a tenth of a second; the last takes what is left, so 4000 samples go in as 1600,
  // 1600 and 800.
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
  // The returned task is dropped: a QCoro coroutine starts at once and goes on without its task
  // object, so done is the only sign of its end.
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
  // The end may fall up to 0.6 s before the end of the rendering, which can close with quiet, but
  // at most 0.3 s after it: the added second of silence must not count as speech.
  EXPECT_GT(final->range.end().seconds(), spokenSeconds - 0.6);
  EXPECT_LE(final->range.end().seconds(), spokenSeconds + 0.3);
  EXPECT_TRUE(final->finalizationTime.isNumeric());
  int rated = 0;
  // Runs without a confidence are passed over, so the count of four stands for the words of "my
  // name is john".
  for (const TranscriptionRun& run : final->runs) {
    if (!run.confidence) continue;
    ++rated;
    EXPECT_GT(*run.confidence, 0.0);
    EXPECT_LE(*run.confidence, 1.0);
  }
  EXPECT_EQ(rated, 4) << "one confidence per word";
  for (const QString& alternative : final->alternatives) EXPECT_NE(alternative, text);
}

// Three sentences in a long stream, the later ones after 10 s and 20 s: each final revises its own
// partials on their clock, however much stream lies before it.
TEST_F(PocketsphinxSpeechAnalyzerTest, EveryUtteranceOfALongStreamKeepsItsPartialsClock) {
  const std::vector<std::pair<QString, double>> spoken{
      {"my name is john", 0.5}, {"i like green apples", 10.0}, {"the weather is cold", 20.0}};
  // The integer division comes first: 16000 / 3 is 5333 samples, about 0.333 s. This must match
  // the noise that withRoomNoise puts in front, or every expected time below is shifted.
  const double lead = 16000 / 3 / 16000.0;  // the room noise comes before the speech too
  std::vector<float> stream;
  std::vector<double> voicedStarts;
  std::vector<double> voicedEnds;
  for (const auto& [text, at] : spoken) {
    auto audio = test::renderSpeech(path(), text, "en-us+klatt", 16000);
    ASSERT_TRUE(audio) << audio.error().toStdString();
    // Pads with silence up to the sentence's start, sample 160000 for 10.0 s. The sentence before
    // must have ended by then, since resize would otherwise cut it off.
    stream.resize(static_cast<size_t>(at * 16000), 0.0f);
    // Where the voice is: espeak-ng leaves quiet before and after it.
    const auto loud = [](float sample) { return std::abs(sample) > 0.02f; };
    const auto first = std::ranges::find_if(audio->samples, loud);
    const auto last = std::ranges::find_if(audio->samples.rbegin(), audio->samples.rend(), loud);
    voicedStarts.push_back(lead + at + (first - audio->samples.begin()) / 16000.0);
    // The distance from the last loud sample to rend() is its index plus one, so this is the
    // moment just after that sample.
    voicedEnds.push_back(lead + at + (audio->samples.rend() - last) / 16000.0);
    stream.insert(stream.end(), audio->samples.begin(), audio->samples.end());
  }
  stream.resize(stream.size() + 2 * 16000, 0.0f);
  stream = test::withRoomNoise(stream, 16000);

  PocketsphinxSpeechService service;
  const std::shared_ptr<SpeechAnalyzer> analyzer =
      service.makeAnalyzer({SpeechTranscriberModule{.localeIdentifier = "en-US"}});
  auto prepare = analyzer->prepareToAnalyze();
  ASSERT_TRUE(pumpUntil([&] { return prepare.isReady(); }));
  auto input = std::make_shared<AnalyzerInputStream>(4096);
  for (size_t at = 0; at < stream.size(); at += 1600) {
    const size_t count = std::min<size_t>(1600, stream.size() - at);
    auto pcm = PcmBuffer::create(static_cast<std::uint32_t>(count));
    for (size_t i = 0; i < count; ++i) pcm->data()[i] = pcm16FromFloat(stream[at + i]);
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

  std::vector<std::pair<std::vector<SpeechRecognitionResult>, SpeechRecognitionResult>> utterances;
  std::vector<SpeechRecognitionResult> partials;
  // Partials pile up until a final comes, which takes them as its own; exchange leaves the list
  // empty for the next utterance.
  for (const SpeechRecognitionResult& result : results) {
    if (!result.isFinal) {
      partials.push_back(result);
      continue;
    }
    utterances.emplace_back(std::exchange(partials, {}), result);
  }
  // An assertion rather than an expectation, because the loop below indexes spoken and the voiced
  // times by utterance.
  ASSERT_EQ(utterances.size(), spoken.size()) << "one final per sentence";
  double previousReport = 0;
  for (size_t i = 0; i < utterances.size(); ++i) {
    SCOPED_TRACE(spoken[i].first.toStdString());
    const auto& [heard, final] = utterances[i];
    ASSERT_FALSE(heard.empty()) << "partials come while the sentence is spoken";
    const double partialStart = heard.front().range.start.seconds();
    const double reported = final.finalizationTime.seconds();
    SCOPED_TRACE(QStringLiteral("partials from %1, final %2-%3 reported at %4")
                     .arg(partialStart)
                     .arg(final.range.start.seconds())
                     .arg(final.range.end().seconds())
                     .arg(reported)
                     .toStdString());
    // Together the checks put each utterance in order on one clock: previous report, start of the
    // partials, start of the final, end of the final, its own report.
    for (const SpeechRecognitionResult& partial : heard) {
      EXPECT_EQ(partial.range.start, heard.front().range.start) << "one start per utterance";
      EXPECT_LE(partial.range.end().seconds(), reported);
    }
    EXPECT_GE(partialStart, previousReport);
    EXPECT_GE(final.range.start.seconds(), partialStart);
    EXPECT_GT(final.range.end().seconds(), final.range.start.seconds());
    EXPECT_LE(final.range.end().seconds(), reported);
    // The range holds the sentence's voice, and little else.
    EXPECT_LE(final.range.start.seconds(), voicedStarts[i] + 0.1);
    EXPECT_GE(final.range.end().seconds(), voicedEnds[i] - 0.25);
    EXPECT_LE(final.range.end().seconds(), voicedEnds[i] + 0.5);
    // The first sentence is left out because its bound would lie near zero: 0.333 + 0.5 - 1.0 is
    // about -0.17 s, plus any quiet before the voice. For the second, a start before roughly 9.33
    // s would show that the silence in between was counted in.
    if (i > 0) {
      EXPECT_GE(final.range.start.seconds(), voicedStarts[i] - 1.0);
    }
    previousReport = reported;
  }
}

TEST_F(PocketsphinxSpeechAnalyzerTest, CancellingEndsTheResultStreams) {
  PocketsphinxSpeechService service;
  const std::shared_ptr<SpeechAnalyzer> analyzer =
      service.makeAnalyzer({SpeechTranscriberModule{.localeIdentifier = "en-US"}});
  auto prepare = analyzer->prepareToAnalyze();
  ASSERT_TRUE(pumpUntil([&] { return prepare.isReady(); }));
  // The input is never finished and holds no audio, so the cancellation alone can end the result
  // stream.
  auto input = std::make_shared<AnalyzerInputStream>(16);
  std::vector<SpeechRecognitionResult> results;
  bool failed = false;
  bool done = false;
  collect(analyzer->results(0), &results, &failed, &done);
  auto start = analyzer->start(input);
  auto cancel = analyzer->cancelAndFinishNow();
  ASSERT_TRUE(pumpUntil([&] { return done && cancel.isReady(); }));
  EXPECT_TRUE(results.empty());
  // Cancelling must close the input as well, so that whoever still supplies audio learns from
  // yield that nobody reads it.
  EXPECT_EQ(input->yield(AnalyzerInput{}), AnalyzerInputStream::YieldResult::terminated);
}

}  // namespace
}  // namespace orvane::platform
