/*
 * Plays a request-based speech recogniser that stores each request and its handler in a
 * FakeRecognition shared with the test. The task given to the caller and the test's list point at
 * the same record, so a cancel made through one shows in the other. The test then answers by
 * calling the stored handler, and can take the audio that was appended to the request.
 */
#include "fake_speech_requests.h"

#include <QStringList>

namespace orvane::test {

namespace {

// Cancelling just sets a flag on the shared record and leaves the handler in place, which is what
// lets a test deliver an answer afterwards.
class FakeTask final : public platform::SpeechRecognitionTask {
 public:
  explicit FakeTask(std::shared_ptr<FakeRecognition> recognition)
      : recognition_(std::move(recognition)) {}
  void cancel() override { recognition_->cancelled = true; }
  bool isCancelled() const override { return recognition_->cancelled; }

 private:
  std::shared_ptr<FakeRecognition> recognition_;
};

}  // namespace

void FakeRecognition::deliver(const platform::SpeechRecognitionTaskResult& result) const {
  handler(result, std::nullopt);
}

void FakeRecognition::fail(const platform::SpeechPlatformError& error) const {
  handler(std::nullopt, error);
}

void FakeRecognition::deliverText(const QString& words, bool isFinal, double start, double duration,
                                  float confidence) const {
  platform::SpeechRecognitionTaskResult result;
  result.isFinal = isFinal;
  result.bestTranscription.formattedString = words;
  const QStringList parts = words.split(u' ', Qt::SkipEmptyParts);
  // Two words over start 1 and duration 1 get 0.5 seconds each, at 1 and 1.5. Text without words
  // gives no segments, and the zero share avoids dividing by zero. Repeated spaces add no segments
  // but stay in the formatted string.
  const double share = parts.isEmpty() ? 0 : duration / static_cast<double>(parts.size());
  for (qsizetype i = 0; i < parts.size(); ++i) {
    result.bestTranscription.segments.push_back(
        {.substring = parts[i],
         .timestamp = start + share * static_cast<double>(i),
         .duration = share,
         .confidence = confidence});
  }
  deliver(result);
}

std::vector<platform::AudioSampleBuffer> FakeRecognition::takeAudio() const {
  std::vector<platform::AudioSampleBuffer> audio;
  while (auto next = request->tryNextBuffer()) audio.push_back(std::move(*next));
  return audio;
}

bool FakeRecognition::audioEnded() const { return request->isAudioEnded(); }

FakeSpeechRecognizer::FakeSpeechRecognizer(
    Script script, std::shared_ptr<std::vector<std::shared_ptr<FakeRecognition>>> recognitions)
    : script_(std::move(script)), recognitions_(std::move(recognitions)) {}

std::shared_ptr<platform::SpeechRecognitionTask> FakeSpeechRecognizer::recognitionTask(
    std::shared_ptr<platform::SpeechAudioBufferRecognitionRequest> request,
    platform::SpeechRecognitionResultHandler handler) {
  auto recognition = std::make_shared<FakeRecognition>();
  recognition->localeIdentifier = script_.localeIdentifier;
  recognition->request = std::move(request);
  recognition->handler = std::move(handler);
  // The record is listed before the task is returned, so the test can reach it as soon as the
  // caller has its task.
  recognitions_->push_back(recognition);
  return std::make_shared<FakeTask>(recognition);
}

platform::SpeechPlatformError recognitionError(const QString& detail) {
  return platform::SpeechPlatformError{
      .code = platform::SpeechPlatformError::Code::analysisFailed, .detail = detail, .package = {}};
}

}  // namespace orvane::test
