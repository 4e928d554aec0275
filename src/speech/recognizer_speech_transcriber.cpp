/*
 * Transcribes live audio with one recognition request at a time per session language. start ends
 * the previous session, awaits authorization and installs one Runner per distinct language; append
 * hands each buffer to all of them. Results come back through handleResult, which feeds the
 * sentence assembly under the runner's lock and calls the delegate after releasing it. Requests
 * are replaced after a silence or when too long, and restarted after they end. The generation
 * outdates a suspended start, the epoch an old timer. Where both locks are held, the transcriber's
 * is taken before the runner's.
 */
#include "speech/recognizer_speech_transcriber.h"

#include <QSet>
#include <cmath>
#include <utility>

#include "foundation/text.h"
#include "speech/speech_sentence_assembly.h"

namespace orvane {

// One session language: its recogniser, the request that receives audio and the task that
// recognises it. `epoch` numbers the requests, so that a timer or callback of an earlier
// request never touches a later one. The lock guards every field below it; the assembly has
// its own.
class RecognizerSpeechTranscriber::Runner : public std::enable_shared_from_this<Runner> {
 public:
  Runner(LanguageOption language, std::unique_ptr<platform::SpeechRecognizer> recognizer,
         std::weak_ptr<RecognizerSpeechTranscriber> owner, QStringList hotwords,
         Scheduler& scheduler)
      : language_(std::move(language)),
        recognizer_(std::move(recognizer)),
        owner_(std::move(owner)),
        hotwords_(std::move(hotwords)),
        scheduler_(scheduler),
        assembly_(scheduler),
        requestStartedAt_(scheduler.now()) {}

  // Kept apart from the constructor because the request's handler needs weak_from_this, which
  // works only once a shared_ptr owns the runner. It also lets start discard runners that never
  // began.
  void begin() {
    std::lock_guard lock(lock_);
    startRequestLocked();
  }

  // For good: no request starts again and every later callback is ignored.
  void stop() {
    // Everything is moved out under the lock and ended after it: if ending a request called back
    // at once, handleResult would need this same lock.
    std::shared_ptr<platform::SpeechAudioBufferRecognitionRequest> request;
    std::shared_ptr<platform::SpeechRecognitionTask> task;
    TimerHandle idleTask;
    TimerHandle restartTask;
    {
      std::lock_guard lock(lock_);
      stopped_ = true;
      request = std::exchange(request_, nullptr);
      task = std::exchange(task_, nullptr);
      idleTask = std::move(idleTask_);
      restartTask = std::move(restartTask_);
    }
    idleTask.cancel();
    restartTask.cancel();
    if (request) request->endAudio();
    if (task) task->cancel();
  }

  void append(const platform::AudioSampleBuffer& buffer, double seconds) {
    std::lock_guard lock(lock_);
    // Audio is counted only when a request receives it, so the total stays in step with what was
    // recognised.
    if (stopped_ || !request_) return;
    request_->append(buffer);
    audioSeconds_ += seconds;
  }

  double audioSeconds() const {
    std::lock_guard lock(lock_);
    return audioSeconds_;
  }

 private:
  void startRequestLocked() {
    // The restart timer relies on this test, since it compares only the epoch itself.
    if (stopped_) return;
    platform::SpeechRecognitionRequestOptions options;
    options.shouldReportPartialResults = true;
    options.taskHint = platform::SpeechRecognitionTaskHint::dictation;
    options.contextualStrings = hotwords_;
    options.requiresOnDeviceRecognition = recognizer_->supportsOnDeviceRecognition();
    options.addsPunctuation = true;
    auto request = std::make_shared<platform::SpeechAudioBufferRecognitionRequest>(options);

    // From here on, timers and results with a lower number are outdated. A timer set for request 1
    // does nothing once request 2 has begun.
    const std::uint64_t epoch = ++epoch_;
    requestStartSeconds_ = audioSeconds_;
    requestStartedAt_ = scheduler_.now();
    request_ = request;
    // The request's own start goes with its callbacks: a late result of a replaced request is
    // timed on its own audio, not on the audio of the request that replaced it.
    const double requestStart = requestStartSeconds_;
    // A weak pointer lets a late result find the runner gone instead of keeping it alive.
    const std::weak_ptr<Runner> weakSelf = weak_from_this();
    // lock_ is held during this call and handleResult takes it too, so the handler must not run
    // before the call returns.
    task_ = recognizer_->recognitionTask(
        request,
        [weakSelf, epoch, requestStart](std::optional<platform::SpeechRecognitionTaskResult> result,
                                        std::optional<platform::SpeechPlatformError> error) {
          if (const auto self = weakSelf.lock()) {
            self->handleResult(std::move(result), std::move(error), epoch, requestStart);
          }
        });
  }

  // The new request is in place before the old one's audio ends, so no buffer falls between them.
  // Results still due from the old task are reported, but their lower epoch keeps them from
  // rotating or restarting anything.
  void rotateRequestLocked() {
    idleTask_.cancel();
    const std::shared_ptr<platform::SpeechAudioBufferRecognitionRequest> previous = request_;
    startRequestLocked();
    // The old task goes on to deliver its final result.
    if (previous) previous->endAudio();
  }

  void scheduleIdleCheck(std::uint64_t epoch) {
    const std::weak_ptr<Runner> weakSelf = weak_from_this();
    std::lock_guard lock(lock_);
    if (stopped_) return;
    idleTask_ = scheduler_.after(kIdleRotationDelay, [weakSelf, epoch] {
      const auto self = weakSelf.lock();
      if (!self) return;
      std::lock_guard selfLock(self->lock_);
      // The epoch is tested when the timer fires, because a rotation may have come in between and
      // the new request must not be cut short by a check meant for the old one.
      if (!self->stopped_ && self->epoch_ == epoch) self->rotateRequestLocked();
    });
  }

  void scheduleRestart(std::uint64_t epoch) {
    const std::weak_ptr<Runner> weakSelf = weak_from_this();
    std::lock_guard lock(lock_);
    if (stopped_) return;
    // The count returns to 0 with the first non-empty text, and with it the ordinary delay.
    const Duration delay = quickFailures_ > 0 ? kRestartDelayAfterQuickFailure : kRestartDelay;
    restartTask_ = scheduler_.after(delay, [weakSelf, epoch] {
      const auto self = weakSelf.lock();
      if (!self) return;
      std::lock_guard selfLock(self->lock_);
      if (self->epoch_ == epoch) self->startRequestLocked();
    });
  }

  // Decisions are made under the lock and carried out after it through the three flags, because
  // the scheduling calls take lock_ again and the delegate may call back. Emissions go out before
  // a failure, so recognised text reaches the delegate ahead of didFail.
  void handleResult(std::optional<platform::SpeechRecognitionTaskResult> result,
                    std::optional<platform::SpeechPlatformError> error, std::uint64_t epoch,
                    double requestStart) {
    std::vector<SpeechSentenceAssembly::Emission> emissions;
    bool wantsIdleCheck = false;
    bool wantsRestart = false;
    bool reportsError = false;
    {
      std::lock_guard lock(lock_);
      if (stopped_) return;
      const bool isCurrent = epoch == epoch_;
      bool isFinal = false;
      if (result) {
        const QString text = result->bestTranscription.formattedString.trimmed();
        if (!text.isEmpty()) {
          quickFailures_ = 0;
          emissions =
              assembly_.ingest(text, result->isFinal, timeRange(*result, requestStart),
                               platform::MediaTime::invalid(), confidence(*result), {}, language_);
          wantsIdleCheck = !result->isFinal && isCurrent;
          // Either limit is enough. The audio difference measures the current request, so for a
          // late result of an older one it says nothing, which is why isCurrent is tested as well.
          const bool tooLong = text::graphemeCount(text) > kMaximumRequestCharacters ||
                               audioSeconds_ - requestStartSeconds_ >= kMaximumRequestAudioSeconds;
          if (tooLong && isCurrent && !result->isFinal) {
            rotateRequestLocked();
            // The rotation has raised the epoch, so an idle timer for this one would do nothing.
            wantsIdleCheck = false;
          }
        }
        isFinal = result->isFinal;
      }
      if (isFinal || error) {
        // Once a request has ended, also a replaced one, whatever the assembly still holds is
        // reported along with its last emissions.
        if (std::optional<SpeechSentenceAssembly::Emission> held =
                assembly_.flushHeld(0, true, language_)) {
          emissions.push_back(std::move(*held));
        }
        if (isCurrent) {
          // Only an error without a result, soon after the request began, counts as quick. A later
          // error leaves the count as it is.
          if (!result && error && scheduler_.now() - requestStartedAt_ < kQuickFailureWindow) {
            ++quickFailures_;
          }
          // The two flags exclude each other: an end without error restarts, and an error restarts
          // until the count reaches the limit, when it is reported instead.
          wantsRestart = quickFailures_ < kQuickFailureLimit || !error;
          reportsError = error && quickFailures_ >= kQuickFailureLimit;
        }
      }
    }

    const std::shared_ptr<RecognizerSpeechTranscriber> owner = owner_.lock();
    if (owner) {
      for (const SpeechSentenceAssembly::Emission& emission : emissions) {
        // Asked again for each emission, so a delegate replaced during the loop takes over at
        // once.
        if (const auto receiver = owner->delegate()) {
          receiver->didRecognize(*owner, emission.text, language_, emission.confidence,
                                 emission.metadata);
        }
      }
    }
    // Comes after the delegate calls: if the delegate stopped the session, the timer is not set
    // because stopped_ is found true.
    if (wantsIdleCheck) scheduleIdleCheck(epoch);
    if (reportsError) {
      if (owner) {
        // One failing language ends the session for all of them. Stopping comes before didFail, so
        // a start made from within didFail is not undone here.
        owner->stopRunners();
        if (const auto receiver = owner->delegate()) {
          receiver->didFail(*owner, TranscriberError(*error));
        }
      }
      return;
    }
    if (wantsRestart) scheduleRestart(epoch);
  }

  // Segment times count from the start of their request and are moved onto the session's audio.
  // With requestStart 60, a first segment at 0.5 and a last one at 2 lasting 0.4 give 60.5 to
  // 62.4. Without segments the range is empty and sits at requestStart.
  static platform::MediaTimeRange timeRange(const platform::SpeechRecognitionTaskResult& result,
                                            double requestStart) {
    const std::vector<platform::TranscriptionSegment>& segments = result.bestTranscription.segments;
    double start = requestStart;
    double end = requestStart;
    if (!segments.empty()) {
      start = requestStart + segments.front().timestamp;
      end = requestStart + segments.back().timestamp + segments.back().duration;
    }
    return platform::MediaTimeRange::fromStartEnd(
        platform::MediaTime::fromSeconds(start, kTimescale),
        platform::MediaTime::fromSeconds(std::max(start, end), kTimescale));
  }

  // Averages the positive values only: 0.8, 0 and 0.6 give 0.7. If none is positive, the result is
  // kUnknownConfidence.
  static double confidence(const platform::SpeechRecognitionTaskResult& result) {
    double total = 0;
    int count = 0;
    for (const platform::TranscriptionSegment& segment : result.bestTranscription.segments) {
      if (!(segment.confidence > 0)) continue;  // also leaves out NaN
      total += static_cast<double>(segment.confidence);
      ++count;
    }
    return count > 0 ? total / count : kUnknownConfidence;
  }

  const LanguageOption language_;
  const std::unique_ptr<platform::SpeechRecognizer> recognizer_;
  // Weak because the transcriber owns its runners; a shared pointer would keep both alive in a
  // cycle.
  const std::weak_ptr<RecognizerSpeechTranscriber> owner_;
  const QStringList hotwords_;
  Scheduler& scheduler_;
  SpeechSentenceAssembly assembly_;

  mutable std::mutex lock_;
  std::shared_ptr<platform::SpeechAudioBufferRecognitionRequest> request_;
  std::shared_ptr<platform::SpeechRecognitionTask> task_;
  std::uint64_t epoch_ = 0;
  bool stopped_ = false;
  // Grows across requests and is not reset, so differences from it measure a single request.
  double audioSeconds_ = 0;
  double requestStartSeconds_ = 0;
  TimerHandle idleTask_;
  TimerHandle restartTask_;
  int quickFailures_ = 0;
  TimePoint requestStartedAt_;
};

// ---------------------------------------------------------------------------------------------

std::shared_ptr<RecognizerSpeechTranscriber> RecognizerSpeechTranscriber::create(
    Dependencies dependencies) {
  return std::shared_ptr<RecognizerSpeechTranscriber>(
      new RecognizerSpeechTranscriber(std::move(dependencies)));
}

RecognizerSpeechTranscriber::RecognizerSpeechTranscriber(Dependencies dependencies)
    : service_(dependencies.service),
      scheduler_(dependencies.scheduler),
      authorizationRequester_(dependencies.authorizationRequester
                                  ? std::move(dependencies.authorizationRequester)
                                  : AuthorizationRequester([service = &dependencies.service] {
                                      return service->requestAuthorization();
                                    })) {}

// The runners' weak owner pointers have expired by now, so a callback during this stop reaches no
// delegate.
RecognizerSpeechTranscriber::~RecognizerSpeechTranscriber() { stopRunners(); }

void RecognizerSpeechTranscriber::setDelegate(
    std::weak_ptr<LiveSpeechTranscriberDelegate> delegate) {
  std::lock_guard lock(delegateLock_);
  delegate_ = std::move(delegate);
}

// The lock ends with the return, so callers invoke the delegate without it and the delegate may
// call setDelegate.
std::shared_ptr<LiveSpeechTranscriberDelegate> RecognizerSpeechTranscriber::delegate() const {
  std::lock_guard lock(delegateLock_);
  return delegate_.lock();
}

// Reaches only runners made afterwards; existing ones keep their own copy.
void RecognizerSpeechTranscriber::setContextualStrings(QStringList contextualStrings) {
  contextualStrings_ = std::move(contextualStrings);
}

// A pause only makes append drop buffers. Requests and timers go on, and neither start nor stop
// clears the flag.
void RecognizerSpeechTranscriber::setPaused(bool paused) {
  std::lock_guard lock(lock_);
  isPaused_ = paused;
}

bool RecognizerSpeechTranscriber::isPaused() const {
  std::lock_guard lock(lock_);
  return isPaused_;
}

std::uint64_t RecognizerSpeechTranscriber::generation() const {
  std::lock_guard lock(lock_);
  return generation_;
}

std::size_t RecognizerSpeechTranscriber::runnerCount() const {
  std::lock_guard lock(lock_);
  return runners_.size();
}

std::vector<double> RecognizerSpeechTranscriber::runnerAudioSeconds() const {
  std::vector<std::shared_ptr<Runner>> runners;
  {
    std::lock_guard lock(lock_);
    runners = runners_;
  }
  std::vector<double> seconds;
  for (const auto& runner : runners) seconds.push_back(runner->audioSeconds());
  return seconds;
}

// The caller holds lock_. start uses this form so that it can read the raised generation before
// anyone else changes it.
void RecognizerSpeechTranscriber::stopRunnersLocked() {
  ++generation_;
  const std::vector<std::shared_ptr<Runner>> taken = std::exchange(runners_, {});
  for (const auto& runner : taken) runner->stop();
}

void RecognizerSpeechTranscriber::stopRunners() {
  std::vector<std::shared_ptr<Runner>> taken;
  {
    std::lock_guard lock(lock_);
    // Raised even when there are no runners, because a start awaiting authorization has none yet
    // and must still learn that it was stopped.
    ++generation_;
    taken = std::exchange(runners_, {});
  }
  for (const auto& runner : taken) runner->stop();
}

void RecognizerSpeechTranscriber::stop() { stopRunners(); }

QCoro::Task<void> RecognizerSpeechTranscriber::stopAndWait() {
  // Does not wait for last callbacks from the tasks; each runner's stopped_ flag turns them away.
  stopRunners();
  co_return;
}

QCoro::Task<std::expected<void, TranscriberError>> RecognizerSpeechTranscriber::start(
    QList<LanguageOption> languages, bool reportsAlternatives, CancellationToken cancellation) {
  Q_UNUSED(reportsAlternatives);
  // Keeps the transcriber alive while the coroutine is suspended.
  const std::shared_ptr<RecognizerSpeechTranscriber> self = shared_from_this();
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(lock_);
    stopRunnersLocked();
    generation = generation_;
  }

  const bool authorized = co_await authorizationRequester_();
  if (!authorized) co_return std::unexpected(TranscriberError(SpeechError::notAuthorized));
  if (cancellation.isCancelled()) co_return std::unexpected(TranscriberError::cancelled());
  // Stopped meanwhile: the service and the scheduler may be gone with the owner that stopped it.
  if (this->generation() != generation) co_return std::unexpected(TranscriberError::cancelled());

  std::vector<std::shared_ptr<Runner>> made;
  QSet<QString> seen;
  for (const LanguageOption& language : languages) {
    // A second runner for the same language would report its text twice.
    if (seen.contains(language.id)) continue;
    seen.insert(language.id);
    std::unique_ptr<platform::SpeechRecognizer> recognizer =
        service_.makeRecognizer(language.locale);
    // One unusable language fails the whole start; the runners made so far have not begun.
    if (!recognizer || !recognizer->isAvailable()) {
      for (const auto& runner : made) runner->stop();
      co_return std::unexpected(TranscriberError(SpeechError::recognizerUnavailable));
    }
    made.push_back(std::make_shared<Runner>(language, std::move(recognizer), weak_from_this(),
                                            contextualStrings_, scheduler_));
  }

  bool current = false;
  {
    std::lock_guard lock(lock_);
    // Test and installation share one hold of the lock. A stop comes either before, and is noticed
    // here, or after, and finds the runners in runners_.
    current = generation == generation_ && !cancellation.isCancelled();
    if (current) {
      runners_ = made;
      for (const auto& runner : runners_) runner->begin();
    }
  }
  if (!current) {
    for (const auto& runner : made) runner->stop();
    co_return std::unexpected(TranscriberError::cancelled());
  }
  co_return {};
}

void RecognizerSpeechTranscriber::append(const platform::AudioSampleBuffer& buffer) {
  std::vector<std::shared_ptr<Runner>> runners;
  {
    std::lock_guard lock(lock_);
    if (isPaused_) return;
    // Copied so that the runners are fed without this lock; one stopped in the meantime refuses
    // the buffer itself.
    runners = runners_;
  }
  if (runners.empty() || buffer.frameCount() <= 0) return;
  double seconds = static_cast<double>(buffer.frameCount()) / buffer.sampleRate;
  // 1600 frames at 16000 Hz are 0.1 s. A rate of 0 gives infinity, which would spoil the runner's
  // total for good, so the buffer is passed on but counts as 0.
  if (!std::isfinite(seconds)) seconds = 0;
  for (const auto& runner : runners) runner->append(buffer, seconds);
}

}  // namespace orvane
