/*
 * Recognises requests one after another on a single worker thread that owns one pocketsphinx
 * decoder. A request and its handler become a task, which waits in a queue; the worker pulls the
 * request's audio, converts it, decodes it frame by frame and posts partial results, then one
 * final result or an error, to the main thread. Cancelling sets a flag and interrupts the request,
 * which ends both the decoding and the calls to the handler. The decoder is loaded for the first
 * request and kept, so every path out of a request has to leave it with no utterance open.
 */
#include "platform/speech/pocketsphinx_speech_recognizer.h"

#include <pocketsphinx.h>

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>

#include "foundation/main_thread.h"
#include "platform/speech/analyzer_input_converter.h"
#include "platform/speech/pocketsphinx_words.h"

namespace orvane::platform {

namespace {

constexpr double kFramesPerSecond = 100;  // pocketsphinx's frame rate at 16 kHz
constexpr std::int64_t kSampleRate = 16000;
// One frame is 10 ms: 16000 / 160 gives the 100 frames a second above, and the three constants
// must change together.
constexpr std::int64_t kSamplesPerFrame = 160;
constexpr std::int64_t kMaximumRequestSamples =
    static_cast<std::int64_t>(PocketsphinxSpeechRecognizer::kMaximumRequestSeconds) * kSampleRate;

SpeechPlatformError platformError(SpeechPlatformError::Code code, const QString& detail) {
  return SpeechPlatformError{.code = code, .detail = detail, .package = {}};
}

// Shared by the caller, the queue and the posted results, so the request and handler live until
// the last of them lets go.
class RecognitionTask final : public SpeechRecognitionTask {
 public:
  RecognitionTask(std::shared_ptr<SpeechAudioBufferRecognitionRequest> request,
                  SpeechRecognitionResultHandler handler)
      : request(std::move(request)), handler(std::move(handler)) {}

  void cancel() override {
    // Set before the interrupt: a worker woken first would take the missing buffer for the end of
    // the audio and finish the request normally.
    cancelled_ = true;
    request->interrupt();  // wakes a worker waiting for audio
  }
  bool isCancelled() const override { return cancelled_; }

  // From the worker: the handler runs on the main thread, unless the task was cancelled by then.
  static void deliver(const std::shared_ptr<RecognitionTask>& task,
                      std::optional<SpeechRecognitionTaskResult> result,
                      std::optional<SpeechPlatformError> error) {
    postToMainThread([task, result = std::move(result), error = std::move(error)] {
      // Checked on the main thread just before the call, so cancelling there also silences results
      // that are already posted.
      if (task->isCancelled()) return;
      task->handler(result, error);
    });
  }

  const std::shared_ptr<SpeechAudioBufferRecognitionRequest> request;
  const SpeechRecognitionResultHandler handler;

 private:
  std::atomic<bool> cancelled_ = false;
};

}  // namespace

class PocketsphinxSpeechRecognizer::Worker {
 public:
  Worker(QString localeIdentifier, PocketsphinxSpeechAnalyzer::ModelFiles files)
      : localeIdentifier_(std::move(localeIdentifier)), files_(std::move(files)) {}

  // The queue is copied, not moved, because the worker still pops its front task when recognize
  // returns. Cancelling every task, the running one included, keeps join from waiting for audio
  // that may not come. The decoder is freed only after the join, since the worker uses it until
  // then.
  ~Worker() {
    std::deque<std::shared_ptr<RecognitionTask>> pending;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      pending = queue_;
    }
    for (const auto& task : pending) task->cancel();
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (ps_ != nullptr) ps_free(ps_);
    if (config_ != nullptr) cmd_ln_free_r(config_);
  }

  void enqueue(std::shared_ptr<RecognitionTask> task) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
      // The thread starts with the first request; the check under the lock keeps a second from
      // being started.
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
  }

 private:
  void run() {
    while (true) {
      std::shared_ptr<RecognitionTask> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        // The task stays at the front while it is decoded, so that the destructor finds it there
        // and can cancel it. New tasks go to the back, so pop_front below removes this same one.
        task = queue_.front();
      }
      recognize(task);
      std::lock_guard lock(mutex_);
      queue_.pop_front();
    }
  }

  bool loadDecoder() {
    if (ps_ != nullptr) return true;
    // Named locals keep the bytes alive while cmd_ln_init reads the pointers.
    const QByteArray hmm = files_.acousticModel.toLocal8Bit();
    const QByteArray lm = files_.languageModel.toLocal8Bit();
    const QByteArray dict = files_.dictionary.toLocal8Bit();
    config_ =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(),
                    "-dict", dict.constData(), "-logfn", "/dev/null", static_cast<char*>(nullptr));
    if (config_ != nullptr) ps_ = ps_init(config_);
    return ps_ != nullptr;
  }

  // The words of the current hypothesis, timed from the start of the request's audio; scored
  // only once the utterance has ended.
  Transcription transcription(bool scored) {
    Transcription made;
    logmath_t* logmath = ps_get_logmath(ps_);
    QStringList words;
    // ps_seg_next frees the iterator when it reaches the end; leaving this loop early would need
    // ps_seg_free.
    for (ps_seg_t* seg = ps_seg_iter(ps_); seg != nullptr; seg = ps_seg_next(seg)) {
      const QString word = pocketsphinx_words::spokenWord(ps_seg_word(seg));
      if (word.isEmpty()) continue;
      int startFrame = 0;
      int endFrame = 0;
      ps_seg_frames(seg, &startFrame, &endFrame);
      float confidence = 0;
      if (scored) {
        std::int32_t acoustic = 0;
        std::int32_t language = 0;
        std::int32_t backoff = 0;
        // ps_seg_prob gives a log posterior, turned here into a probability. A value that is not
        // finite leaves the confidence at 0, as in partials.
        const double posterior =
            logmath_exp(logmath, ps_seg_prob(seg, &acoustic, &language, &backoff));
        if (std::isfinite(posterior))
          confidence = static_cast<float>(std::clamp(posterior, 0.0, 1.0));
      }
      // The end frame is inclusive, hence the + 1: frames 50 to 79 give a timestamp of 0.5 s and a
      // duration of 0.3 s.
      made.segments.push_back(TranscriptionSegment{
          .substring = word,
          .timestamp = startFrame / kFramesPerSecond,
          .duration = std::max(0, endFrame + 1 - startFrame) / kFramesPerSecond,
          .confidence = confidence});
      words.push_back(word);
    }
    made.formattedString = words.join(u' ');
    return made;
  }

  // Unless cancelled, a request ends with exactly one last delivery: an error or a final result.
  void recognize(const std::shared_ptr<RecognitionTask>& task) {
    if (task->isCancelled()) return;
    if (!loadDecoder()) {
      RecognitionTask::deliver(
          task, std::nullopt,
          platformError(SpeechPlatformError::Code::modelLoadFailed,
                        QStringLiteral("pocketsphinx could not load the model for %1")
                            .arg(localeIdentifier_)));
      return;
    }
    // Segment times count from the decoder's stream start: each request is a stream of its own.
    if (ps_start_stream(ps_) < 0 || ps_start_utt(ps_) < 0) {
      RecognitionTask::deliver(task, std::nullopt,
                               platformError(SpeechPlatformError::Code::analysisFailed,
                                             QStringLiteral("pocketsphinx could not start")));
      return;
    }

    const bool reportsPartials = task->request->options().shouldReportPartialResults;
    std::unique_ptr<AnalyzerInputConverter> converter;
    // Counts frames in the input's own format, while decoded counts converted samples: a second at
    // 48 kHz adds 48000 here and about 16000 there.
    std::int64_t inputFrames = 0;
    std::int64_t decoded = 0;
    QString lastPartial;
    std::optional<QString> failure;
    // The decoder times an utterance's words from its last speech onset: an utterance that spans
    // a pause would time the words before it wrongly. Each pause ends one, and the request's
    // words are gathered here.
    Transcription heard;
    bool inSpeech = false;
    const auto endUtterance = [&] {
      if (ps_end_utt(ps_) < 0) {
        failure = QStringLiteral("pocketsphinx could not end the utterance");
        return;
      }
      append(heard, transcription(true));
    };
    const auto feed = [&](const std::vector<AnalyzerInput>& inputs) {
      for (const AnalyzerInput& input : inputs) {
        if (failure || !input.buffer) return;
        const std::span<const std::int16_t> samples = input.buffer->samples();
        // Steps of one frame let the speech state be read after each; in a larger block a short
        // pause could begin and end unnoticed.
        for (std::size_t at = 0; at < samples.size(); at += kSamplesPerFrame) {
          if (failure || decoded >= kMaximumRequestSamples) return;
          // A run of 400 samples goes in as 160, 160 and 80; the last bound stops exactly at the
          // request's limit.
          const auto count =
              std::min<std::int64_t>({static_cast<std::int64_t>(samples.size() - at),
                                      kSamplesPerFrame, kMaximumRequestSamples - decoded});
          if (ps_process_raw(ps_, samples.data() + at, static_cast<std::size_t>(count), FALSE,
                             FALSE) < 0) {
            failure = QStringLiteral("pocketsphinx could not process the audio");
            return;
          }
          decoded += count;
          const bool speech = ps_get_in_speech(ps_) != 0;
          if (speech == inSpeech) continue;
          inSpeech = speech;
          if (speech) continue;
          endUtterance();
          // Only the utterance is restarted, not the stream, so word times keep counting from the
          // start of the request.
          if (!failure && ps_start_utt(ps_) < 0) {
            failure = QStringLiteral("pocketsphinx could not start an utterance");
          }
        }
      }
    };

    while (!task->isCancelled() && !failure && decoded < kMaximumRequestSamples) {
      std::optional<AudioSampleBuffer> buffer = task->request->nextBuffer();
      if (!buffer) break;
      if (buffer->frameCount() <= 0) continue;
      if (!converter || !(converter->inputFormat() == buffer->format())) {
        // The old converter may still hold samples; they must be decoded before any audio in the
        // new format.
        if (converter) feed(converter->flush());
        auto made = AnalyzerInputConverter::create(buffer->format());
        if (!made) {
          failure = made.error().detail;
          break;
        }
        converter = std::move(*made);
        inputFrames = 0;
      }
      // The position passed is that of the buffer's first frame, so the count is raised only
      // afterwards.
      feed(converter->convert(*buffer, inputFrames));
      inputFrames += buffer->frameCount();
      if (reportsPartials && !failure) publishPartial(task, heard, lastPartial);
    }

    if (task->isCancelled()) {
      // ps_start_utt fails while an utterance is open, so the next request depends on this call.
      ps_end_utt(ps_);
      return;
    }
    if (!failure && converter) feed(converter->flush());
    // Audio past the limit is not heard; the request takes no more.
    if (decoded >= kMaximumRequestSamples) task->request->interrupt();
    if (failure) {
      ps_end_utt(ps_);
    } else {
      // This can itself set failure, which is why failure is tested again below.
      endUtterance();
    }
    if (failure) {
      RecognitionTask::deliver(task, std::nullopt,
                               platformError(SpeechPlatformError::Code::analysisFailed, *failure));
      return;
    }
    SpeechRecognitionTaskResult result{.bestTranscription = std::move(heard), .isFinal = true};
    if (result.bestTranscription.segments.empty()) {
      RecognitionTask::deliver(task, std::nullopt,
                               platformError(SpeechPlatformError::Code::noSpeechDetected,
                                             QStringLiteral("no speech was detected")));
      return;
    }
    RecognitionTask::deliver(task, std::move(result), std::nullopt);
  }

  // What the request heard so far: the ended utterances and the current hypothesis.
  void publishPartial(const std::shared_ptr<RecognitionTask>& task, const Transcription& heard,
                      QString& lastPartial) {
    Transcription current = transcription(false);
    // The segmentation can trail the hypothesis by a word; the text is the hypothesis.
    current.formattedString = pocketsphinx_words::spokenText(ps_get_hyp(ps_, nullptr));
    // A copy, because heard may hold only ended utterances; the current hypothesis can still
    // change.
    Transcription shown = heard;
    append(shown, std::move(current));
    // Runs after each buffer, but only a changed text is delivered; new word times alone are not.
    if (shown.formattedString.isEmpty() || shown.formattedString == lastPartial) return;
    lastPartial = shown.formattedString;
    SpeechRecognitionTaskResult result{.bestTranscription = std::move(shown), .isFinal = false};
    RecognitionTask::deliver(task, std::move(result), std::nullopt);
  }

  // Times need no shift, as both parts count from the same stream start. A space is put only
  // between two non-empty texts: "my name" and "is john" give "my name is john".
  static void append(Transcription& into, Transcription more) {
    into.segments.insert(into.segments.end(), std::make_move_iterator(more.segments.begin()),
                         std::make_move_iterator(more.segments.end()));
    if (more.formattedString.isEmpty()) return;
    if (!into.formattedString.isEmpty()) into.formattedString += u' ';
    into.formattedString += more.formattedString;
  }

  const QString localeIdentifier_;
  const PocketsphinxSpeechAnalyzer::ModelFiles files_;

  // Guards queue_ and stopping_, which the worker shares with the threads that enqueue and
  // destroy.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<RecognitionTask>> queue_;  // the front one is being decoded
  bool stopping_ = false;
  std::thread thread_;

  // Worker thread only.
  cmd_ln_t* config_ = nullptr;
  ps_decoder_t* ps_ = nullptr;
};

PocketsphinxSpeechRecognizer::PocketsphinxSpeechRecognizer(
    QString localeIdentifier, std::optional<PocketsphinxSpeechAnalyzer::ModelFiles> files)
    : localeIdentifier_(std::move(localeIdentifier)), files_(std::move(files)) {
  // Uses the members, as the parameters have been moved from. Without model files there is no
  // worker, and recognitionTask answers with an error.
  if (files_) worker_ = std::make_unique<Worker>(localeIdentifier_, *files_);
}

// Defined here, where Worker is a complete type, as unique_ptr needs; it waits for the worker
// thread to end.
PocketsphinxSpeechRecognizer::~PocketsphinxSpeechRecognizer() = default;

std::shared_ptr<SpeechRecognitionTask> PocketsphinxSpeechRecognizer::recognitionTask(
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> request,
    SpeechRecognitionResultHandler handler) {
  auto task = std::make_shared<RecognitionTask>(std::move(request), std::move(handler));
  // The error is posted like any other result, not passed to the handler from within this call.
  if (!worker_) {
    RecognitionTask::deliver(
        task, std::nullopt,
        platformError(
            SpeechPlatformError::Code::assetNotInstalled,
            QStringLiteral("no speech model is installed for %1").arg(localeIdentifier_)));
    return task;
  }
  worker_->enqueue(task);
  return task;
}

}  // namespace orvane::platform
