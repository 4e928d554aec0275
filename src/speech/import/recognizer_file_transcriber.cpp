#include "speech/import/recognizer_file_transcriber.h"

#include <QLocale>
#include <algorithm>
#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/speech/speech_recognizer.h"

namespace orvane {

namespace {

using Text = std::expected<QString, AudioImportFailure>;

constexpr std::size_t kRequestBufferFrames = platform::DecodedAudio::kSampleRate;  // one second

// Shared by one recognition, its result handler and the cancellation handler. The first of
// them to settle it wins; the waiting caller is resumed once, through the scheduler, so that it
// never runs inside the recogniser's callback or the canceller's call.
class RecognitionBox : public std::enable_shared_from_this<RecognitionBox> {
 public:
  explicit RecognitionBox(Scheduler& scheduler) : scheduler_(scheduler) {}

  void settle(Text outcome) {
    {
      std::lock_guard lock(lock_);
      if (outcome_) return;  // a late result or error after the first one is dropped
      outcome_ = std::move(outcome);
    }
    scheduler_.post([self = shared_from_this()] {
      if (auto waiting = std::exchange(self->waiting_, {})) waiting.resume();
    });
  }

  void setTask(std::shared_ptr<platform::SpeechRecognitionTask> task) {
    std::lock_guard lock(lock_);
    task_ = std::move(task);
  }

  // Stops the recognition (if it was started) and settles with a cancellation.
  void cancel() {
    std::shared_ptr<platform::SpeechRecognitionTask> task;
    {
      std::lock_guard lock(lock_);
      task = task_;
    }
    if (task) task->cancel();
    settle(std::unexpected(AudioImportFailure::cancelled()));
  }

  bool isSettled() const {
    std::lock_guard lock(lock_);
    return outcome_.has_value();
  }

  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<RecognitionBox> box) : box_(std::move(box)) {}
    // Moved into the frame before suspending: a moved-from awaiter is inert.
    Awaiter(Awaiter&& other) noexcept : box_(std::move(other.box_)) {}
    Awaiter& operator=(Awaiter&&) = delete;
    ~Awaiter() {
      if (box_) box_->waiting_ = {};
    }

    bool await_ready() const { return box_->isSettled(); }
    bool await_suspend(std::coroutine_handle<> waiting) {
      std::lock_guard lock(box_->lock_);
      if (box_->outcome_) return false;
      box_->waiting_ = waiting;
      return true;
    }
    Text await_resume() {
      std::lock_guard lock(box_->lock_);
      return *box_->outcome_;
    }

   private:
    std::shared_ptr<RecognitionBox> box_;
  };

  Awaiter outcome() { return Awaiter(shared_from_this()); }

 private:
  Scheduler& scheduler_;
  mutable std::mutex lock_;
  std::optional<Text> outcome_;
  std::shared_ptr<platform::SpeechRecognitionTask> task_;
  std::coroutine_handle<> waiting_;  // main thread
};

}  // namespace

QCoro::Task<std::expected<QString, AudioImportFailure>> RecognizerFileTranscriber::transcribe(
    platform::SpeechService& speech, platform::MediaService& media, Scheduler& scheduler,
    QString source, QString localeIdentifier, CancellationToken cancellation) {
  if (!co_await speech.requestAuthorization()) {
    co_return std::unexpected(AudioImportFailure(SpeechError::notAuthorized));
  }
  const std::unique_ptr<platform::SpeechRecognizer> recognizer =
      speech.makeRecognizer(QLocale(localeIdentifier));
  if (!recognizer || !recognizer->isAvailable()) {
    co_return std::unexpected(
        AudioImportFailure(AudioImportError::unsupportedLanguage(localeIdentifier)));
  }
  const platform::SpeechRecognitionRequestOptions options{
      .shouldReportPartialResults = false,
      .taskHint = platform::SpeechRecognitionTaskHint::dictation,
      .contextualStrings = {},
      .requiresOnDeviceRecognition = recognizer->supportsOnDeviceRecognition(),
      .addsPunctuation = true};

  // The request gets the whole file.
  std::expected<platform::DecodedAudio, platform::MediaError> audio =
      co_await media.decodeSpeechAudio(source, cancellation);
  if (!audio) co_return std::unexpected(AudioImportFailure(audio.error()));
  auto request = std::make_shared<platform::SpeechAudioBufferRecognitionRequest>(options);
  const std::vector<std::int16_t>& samples = audio->samples;
  for (std::size_t at = 0; at < samples.size(); at += kRequestBufferFrames) {
    const std::size_t end = std::min(samples.size(), at + kRequestBufferFrames);
    platform::AudioSampleBuffer buffer;
    buffer.sampleRate = platform::DecodedAudio::kSampleRate;
    buffer.channelCount = 1;
    buffer.samples.reserve(end - at);
    for (std::size_t i = at; i < end; ++i) buffer.samples.push_back(samples[i] / 32768.0f);
    buffer.presentationTime = platform::MediaTime::make(static_cast<std::int64_t>(at),
                                                        platform::DecodedAudio::kSampleRate);
    request->append(buffer);
  }
  request->endAudio();
  audio->samples = {};

  auto box = std::make_shared<RecognitionBox>(scheduler);
  // Published before the recognition starts, so that no cancellation can miss it.
  const CancellationRegistration onCancel = cancellation.onCancel([box] { box->cancel(); });
  if (!box->isSettled()) {
    // Weak: the task keeps its handler, and the box keeps the task.
    auto handler = [weakBox = std::weak_ptr<RecognitionBox>(box)](
                       std::optional<platform::SpeechRecognitionTaskResult> result,
                       std::optional<platform::SpeechPlatformError> error) {
      const std::shared_ptr<RecognitionBox> settled = weakBox.lock();
      if (!settled) return;
      if (result && result->isFinal) {
        settled->settle(result->bestTranscription.formattedString);
      } else if (error) {
        settled->settle(std::unexpected(AudioImportFailure(*error)));
      }
    };
    box->setTask(recognizer->recognitionTask(request, std::move(handler)));
  }
  Text text = co_await box->outcome();
  co_return text;
}

}  // namespace orvane
