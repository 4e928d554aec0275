/*
 * Runs the recogniser on synthesised speech and checks what reaches a task's handler: partial
 * results, the final one, or an error. A test gets a recogniser from the service, starts a task
 * whose handler fills a Reports, appends audio in short buffers and ends it. It then pumps the
 * event loop until a final result or an error has arrived, and after that reads the Reports.
 * Cancelling a task or destroying the recogniser has to leave the Reports empty, which is checked
 * after one more round of events.
 */
#include "platform/speech/pocketsphinx_speech_recognizer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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

// Everything one task reported, in order.
struct Reports {
  std::vector<SpeechRecognitionTaskResult> results;
  std::vector<SpeechPlatformError> errors;

  // An error or a final result ends a task; partials alone do not. The emptiness test has to come
  // before back(), which needs at least one result.
  bool ended() const { return !errors.empty() || (!results.empty() && results.back().isFinal); }
  SpeechRecognitionResultHandler handler() {
    // The lambda keeps a pointer to this object, so a Reports must stay in place, neither copied
    // elsewhere nor destroyed, while its task can still report.
    return [this](std::optional<SpeechRecognitionTaskResult> result,
                  std::optional<SpeechPlatformError> error) {
      if (result) results.push_back(std::move(*result));
      if (error) errors.push_back(std::move(*error));
    };
  }
};

// Feeds the audio in buffers of a tenth of a second, as a live source would: 4000 samples at 16000
// Hz go out as 1600, 1600 and 800, with std::min cutting the last one short. The rate must be at
// least 10, or the chunk is zero and the loop does not advance. The request stays open afterwards,
// so the caller decides when to call endAudio().
void appendInTenths(SpeechAudioBufferRecognitionRequest& request, const test::SpokenAudio& audio) {
  const auto chunk = static_cast<size_t>(audio.sampleRate / 10);
  for (size_t at = 0; at < audio.samples.size(); at += chunk) {
    AudioSampleBuffer buffer;
    buffer.sampleRate = audio.sampleRate;
    buffer.samples.assign(audio.samples.begin() + static_cast<std::ptrdiff_t>(at),
                          audio.samples.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(at + chunk, audio.samples.size())));
    request.append(buffer);
  }
}

class PocketsphinxSpeechRecognizerTest : public test::TempDirTest {
 protected:
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
  // stand in a function that returns one.
  std::unique_ptr<SpeechRecognizer> english() {
    auto recognizer = service.makeRecognizer(QLocale("en_US"));
    EXPECT_NE(recognizer, nullptr);
    return recognizer;
  }

  // Built with the default options, so these tests need the English model in the default model
  // directory.
  PocketsphinxSpeechService service;
};

TEST_F(PocketsphinxSpeechRecognizerTest, OnlyLanguagesWithAModelHaveARecognizer) {
  EXPECT_EQ(service.makeRecognizer(QLocale("ja_JP")), nullptr);
  const auto recognizer = english();
  // The identifier is the model's own spelling, not the "en_US" that was asked for.
  EXPECT_EQ(recognizer->localeIdentifier(), "en-US");
  EXPECT_TRUE(recognizer->isAvailable());
  EXPECT_TRUE(recognizer->supportsOnDeviceRecognition());

  // The test's temporary folder stands in as a model folder without models. The locale is still a
  // known one, so a recogniser is made, but it is unavailable and its task ends in an error.
  PocketsphinxSpeechService empty({.modelDirectory = path()});
  const auto missing = empty.makeRecognizer(QLocale("en_US"));
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->isAvailable());
  Reports reports;
  auto request = std::make_shared<SpeechAudioBufferRecognitionRequest>();
  const auto task = missing->recognitionTask(request, reports.handler());
  EXPECT_TRUE(reports.errors.empty()) << "never from within recognitionTask()";
  ASSERT_TRUE(pumpUntil([&] { return reports.ended(); }));
  EXPECT_EQ(reports.errors.front().code, SpeechPlatformError::Code::assetNotInstalled);
}

TEST_F(PocketsphinxSpeechRecognizerTest, SpeechBecomesPartialsThenATimedScoredFinal) {
  auto audio = test::renderSpeech(path(), "my name is john", "en-us+klatt");
  ASSERT_TRUE(audio) << audio.error().toStdString();
  // Taken before the silence is added below, so that the last word's end can be compared with the
  // end of the speech itself.
  const double spokenSeconds = audio->samples.size() / audio->sampleRate;
  audio->samples.resize(audio->samples.size() + static_cast<size_t>(audio->sampleRate / 2), 0.0f);

  const auto recognizer = english();
  Reports reports;
  auto request =
      std::make_shared<SpeechAudioBufferRecognitionRequest>(SpeechRecognitionRequestOptions{});
  auto task = recognizer->recognitionTask(request, reports.handler());
  task.reset();  // the task goes on by itself
  appendInTenths(*request, *audio);
  request->endAudio();
  ASSERT_TRUE(pumpUntil([&] { return reports.ended(); }));
  ASSERT_TRUE(reports.errors.empty()) << reports.errors.front().detail.toStdString();

  // At least one partial and the final result. The loop below stops one short of the end to leave
  // out the final.
  ASSERT_GE(reports.results.size(), 2u);
  for (size_t i = 0; i + 1 < reports.results.size(); ++i) {
    const auto& partial = reports.results[i];
    EXPECT_FALSE(partial.isFinal);
    EXPECT_FALSE(partial.bestTranscription.formattedString.isEmpty());
    for (const auto& segment : partial.bestTranscription.segments) {
      EXPECT_EQ(segment.confidence, 0.0f);
    }
  }
  const Transcription& final = reports.results.back().bestTranscription;
  EXPECT_TRUE(final.formattedString.contains("name")) << final.formattedString.toStdString();
  EXPECT_TRUE(final.formattedString.contains("john")) << final.formattedString.toStdString();
  ASSERT_FALSE(final.segments.empty());
  QStringList words;
  double previousEnd = 0;
  bool scored = false;
  for (const auto& segment : final.segments) {
    words << segment.substring;
    // Start plus duration is a rounded sum, so a word that begins exactly where the previous one
    // ended may seem to start a hair earlier.
    EXPECT_GE(segment.timestamp, previousEnd - 1e-9);
    EXPECT_GT(segment.duration, 0);
    previousEnd = segment.timestamp + segment.duration;
    // One word with a confidence above zero is enough; a single word may well score zero.
    scored = scored || segment.confidence > 0;
    EXPECT_LE(segment.confidence, 1.0f);
  }
  EXPECT_EQ(words.join(' '), final.formattedString);
  EXPECT_TRUE(scored);
  // The last word may end up to 0.6 s before the end of the rendered speech, which closes with
  // some quiet. The upper bound of 0.5 s is the length of the added silence, so no word may end
  // after the audio that was appended.
  EXPECT_GT(previousEnd, spokenSeconds - 0.6);
  EXPECT_LE(previousEnd, spokenSeconds + 0.5);
}

// Where the voice is in `samples`, in seconds: espeak-ng leaves quiet before and after it.
std::pair<double, double> voiced(const std::vector<float>& samples, double rate) {
  // Start and end are those of the first and last sample louder than 0.02. The backward search
  // makes the end exclusive: with samples 3 to 6 of 10 loud, rend() - last is 7, giving 3 / rate
  // and 7 / rate. With nothing loud the start is the full length and the end is 0.
  const auto loud = [](float sample) { return std::abs(sample) > 0.02f; };
  const auto first = std::ranges::find_if(samples, loud);
  const auto last = std::ranges::find_if(samples.rbegin(), samples.rend(), loud);
  return {static_cast<double>(first - samples.begin()) / rate,
          static_cast<double>(samples.rend() - last) / rate};
}

// One decoder serves request after request, each holding two sentences with a pause between
// them: every word is timed from its own request's audio, before and after the pause.
TEST_F(PocketsphinxSpeechRecognizerTest, WordsAreTimedFromTheirRequestAcrossPauses) {
  auto first = test::renderSpeech(path(), "i like green apples", "en-us+klatt", 16000);
  ASSERT_TRUE(first) << first.error().toStdString();
  auto second = test::renderSpeech(path(), "the weather is cold", "en-us+klatt", 16000);
  ASSERT_TRUE(second) << second.error().toStdString();
  const auto recognizer = english();
  // Both rounds use the same recogniser with different leads, so times carried over from the first
  // request would show up as wrong in the second.
  for (const double lead : {4.0, 1.0}) {
    SCOPED_TRACE(lead);
    std::vector<float> samples(static_cast<size_t>(lead * 16000), 0.0f);
    // Read before the sentence is inserted, so it is the sentence's offset: 64000 samples, or 4 s,
    // in the first round.
    const double firstAt = samples.size() / 16000.0;
    samples.insert(samples.end(), first->samples.begin(), first->samples.end());
    samples.resize(samples.size() + 3 * 16000, 0.0f);
    const double secondAt = samples.size() / 16000.0;
    samples.insert(samples.end(), second->samples.begin(), second->samples.end());
    samples.resize(samples.size() + 8000, 0.0f);
    // The expected times allow for noise in front of the speech. The integer division gives whole
    // samples: 16000 / 3 is 5333, about 0.333 s.
    const double noiseLead = 16000 / 3 / 16000.0;
    samples = test::withRoomNoise(samples, 16000);
    const auto [firstStart, firstEnd] = voiced(first->samples, 16000);
    const auto [secondStart, secondEnd] = voiced(second->samples, 16000);
    // A sentence's expected span is the noise lead, plus its offset in the request, plus where the
    // voice lies within its own rendering.
    const std::pair<double, double> spoken[] = {
        {noiseLead + firstAt + firstStart, noiseLead + firstAt + firstEnd},
        {noiseLead + secondAt + secondStart, noiseLead + secondAt + secondEnd}};

    Reports reports;
    auto request = std::make_shared<SpeechAudioBufferRecognitionRequest>();
    auto task = recognizer->recognitionTask(request, reports.handler());
    appendInTenths(*request, test::SpokenAudio{16000, samples});
    request->endAudio();
    ASSERT_TRUE(pumpUntil([&] { return reports.ended(); }));
    ASSERT_TRUE(reports.errors.empty()) << reports.errors.front().detail.toStdString();
    const Transcription& final = reports.results.back().bestTranscription;
    // Words before the middle of the pause are the first sentence's.
    const double pauseMiddle = (spoken[0].second + spoken[1].first) / 2;
    // Sorted by start time: index 0 for words before the middle of the pause, 1 for the rest.
    std::vector<TranscriptionSegment> sentences[2];
    QString timings;
    for (const TranscriptionSegment& segment : final.segments) {
      timings += QStringLiteral(" %1@%2+%3")
                     .arg(segment.substring)
                     .arg(segment.timestamp)
                     .arg(segment.duration);
      sentences[segment.timestamp < pauseMiddle ? 0 : 1].push_back(segment);
    }
    SCOPED_TRACE(timings.toStdString());
    for (int i = 0; i < 2; ++i) {
      ASSERT_FALSE(sentences[i].empty()) << "sentence " << i;
      // Only the outer edges of a sentence are compared, its first word's start and its last
      // word's end, because the rendering does not tell where the words in between begin.
      EXPECT_NEAR(sentences[i].front().timestamp, spoken[i].first, 0.25) << "sentence " << i;
      EXPECT_NEAR(sentences[i].back().timestamp + sentences[i].back().duration, spoken[i].second,
                  0.25)
          << "sentence " << i;
    }
    EXPECT_EQ(final.segments.size(), sentences[0].size() + sentences[1].size());
  }
}

TEST_F(PocketsphinxSpeechRecognizerTest,
       TasksRunInOrderACancelledOneSaysNothingMoreAndSilenceIsNoSpeech) {
  auto audio = test::renderSpeech(path(), "my name is john", "en-us+klatt", 16000);
  ASSERT_TRUE(audio) << audio.error().toStdString();
  const auto recognizer = english();

  Reports cancelled;
  auto first = std::make_shared<SpeechAudioBufferRecognitionRequest>();
  auto firstTask = recognizer->recognitionTask(first, cancelled.handler());
  Reports second;
  auto next = std::make_shared<SpeechAudioBufferRecognitionRequest>();
  auto secondTask = recognizer->recognitionTask(next, second.handler());
  // The second request gets its whole audio while the first task still holds the decoder, so that
  // audio has to be kept until its turn comes.
  appendInTenths(*next, *audio);
  next->endAudio();
  appendInTenths(*first, *audio);  // the first holds the decoder until it ends or is cancelled
  // The first request never gets endAudio(), so the cancellation is what lets the second task run.
  firstTask->cancel();
  EXPECT_TRUE(firstTask->isCancelled());
  ASSERT_TRUE(pumpUntil([&] { return second.ended(); }));
  ASSERT_TRUE(second.errors.empty());
  EXPECT_TRUE(second.results.back().bestTranscription.formattedString.contains("john"));
  // Gives a late report of the cancelled task the chance to arrive before the check that there is
  // none.
  QCoreApplication::processEvents();
  EXPECT_TRUE(cancelled.results.empty() && cancelled.errors.empty());

  Reports silent;
  auto quiet = std::make_shared<SpeechAudioBufferRecognitionRequest>();
  auto quietTask = recognizer->recognitionTask(quiet, silent.handler());
  // One second of pure zeros: ending it must give noSpeechDetected without a partial or an empty
  // final result before it.
  appendInTenths(*quiet, test::SpokenAudio{16000, std::vector<float>(16000, 0.0f)});
  quiet->endAudio();
  ASSERT_TRUE(pumpUntil([&] { return silent.ended(); }));
  EXPECT_TRUE(silent.results.empty());
  EXPECT_EQ(silent.errors.front().code, SpeechPlatformError::Code::noSpeechDetected);
}

TEST_F(PocketsphinxSpeechRecognizerTest, DestroyingTheRecognizerStopsAWaitingTask) {
  Reports reports;
  auto request = std::make_shared<SpeechAudioBufferRecognitionRequest>();
  {
    // The inner block destroys the recogniser while the request is still open, with 0.1 s of audio
    // and no endAudio(). The request and the Reports are declared outside, so they outlive it.
    const auto recognizer = english();
    auto task = recognizer->recognitionTask(request, reports.handler());
    appendInTenths(*request, test::SpokenAudio{16000, std::vector<float>(1600, 0.0f)});
  }  // joins the worker, which was waiting for more audio
  // A report queued before the destruction would be delivered here.
  QCoreApplication::processEvents();
  EXPECT_TRUE(reports.results.empty());
  EXPECT_TRUE(reports.errors.empty());
}

}  // namespace
}  // namespace orvane::platform
