/*
 * Runs live speech recognition: start() reserves the assets of each language, builds one analyzer
 * and launches a task that feeds it and one task per language that reads results. append() then
 * pushes audio through a bounded queue, and recognised sentences and errors go to the delegate.
 * The lifecycle generation ties it together: each start or stop raises it, and work that carries
 * an older number is dropped. Teardown takes all resources out under stateLock_ and finishes them
 * in a cleanup chained behind the previous one, which start() awaits before it begins.
 */
#include "speech/analyzer_speech_transcriber.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <coroutine>

#include "foundation/latency_trace.h"
#include "foundation/text.h"
#include "speech/analyzer_input_adapter.h"
#include "speech/speech_sentence_assembly.h"

namespace orvane {

namespace {

// Resumes the awaiting coroutine from the scheduler's queue: what follows runs after the caller
// has returned.
class ResumeLater {
 public:
  explicit ResumeLater(Scheduler* scheduler) : scheduler_(scheduler) {}
  // Takes the pointer out of the source, so the awaitable that was moved from must not be awaited.
  ResumeLater(ResumeLater&& other) noexcept
      : scheduler_(std::exchange(other.scheduler_, nullptr)) {}
  ResumeLater& operator=(ResumeLater&&) = delete;

  // Never ready, so the coroutine suspends even when the scheduler has nothing else to do.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    // The scheduler has to run this post for the coroutine to go on; if it never does, the waiting
    // coroutine stays suspended.
    scheduler_->post([waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}

 private:
  Scheduler* scheduler_;
};

std::expected<void, TranscriberError> cancelled() {
  return std::unexpected(TranscriberError::cancelled());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and the plain operations

std::shared_ptr<AnalyzerSpeechTranscriber> AnalyzerSpeechTranscriber::create(
    Dependencies dependencies) {
  // The object must be owned by a shared_ptr, because start() calls shared_from_this() and the
  // tasks are given weak_from_this().
  return std::shared_ptr<AnalyzerSpeechTranscriber>(
      new AnalyzerSpeechTranscriber(std::move(dependencies)));
}

AnalyzerSpeechTranscriber::AnalyzerSpeechTranscriber(Dependencies dependencies)
    : service_(dependencies.service),
      coordinator_(std::move(dependencies.coordinator)),
      scheduler_(dependencies.scheduler),
      authorizationRequester_(dependencies.authorizationRequester
                                  ? std::move(dependencies.authorizationRequester)
                                  : AuthorizationRequester([service = &dependencies.service] {
                                      // The captured pointer requires the service to outlive the
                                      // use of this default requester.
                                      return service->requestAuthorization();
                                    })),
      usesInputAdapter_(dependencies.usesInputAdapter) {}

// The weak references held by tasks and timers no longer lock at this point, so no result reaches
// the delegate from here on. The cleanup works on its own arguments and can go on without the
// object.
AnalyzerSpeechTranscriber::~AnalyzerSpeechTranscriber() {
  // Without this, the speech assets of a session still running would stay reserved.
  beginLifecycleTransition(0, true);
}

void AnalyzerSpeechTranscriber::setDelegate(std::weak_ptr<LiveSpeechTranscriberDelegate> delegate) {
  std::lock_guard lock(delegateLock_);
  delegate_ = std::move(delegate);
}

// Gives a strong pointer so that the receiver lives through the call made on it. The lock is
// released before that call, which lets a receiver set another delegate from inside it.
std::shared_ptr<LiveSpeechTranscriberDelegate> AnalyzerSpeechTranscriber::delegate() const {
  std::lock_guard lock(delegateLock_);
  return delegate_.lock();
}

// startSession() reads the hints once, after the analyzer is prepared; a change made later than
// that waits for the next start.
void AnalyzerSpeechTranscriber::setContextualStrings(QStringList contextualStrings) {
  contextualStrings_ = std::move(contextualStrings);
}

// While paused, append() drops audio instead of keeping it. Each lifecycle transition clears the
// flag, so a new session begins unpaused.
void AnalyzerSpeechTranscriber::setPaused(bool paused) {
  std::lock_guard lock(stateLock_);
  isPaused_ = paused;
}

bool AnalyzerSpeechTranscriber::isPaused() const {
  std::lock_guard lock(stateLock_);
  return isPaused_;
}

std::uint64_t AnalyzerSpeechTranscriber::lifecycleGeneration() const {
  std::lock_guard lock(stateLock_);
  return lifecycleGeneration_;
}

bool AnalyzerSpeechTranscriber::hasAnalyzer() const {
  std::lock_guard lock(stateLock_);
  return analyzer_ != nullptr;
}

std::vector<SpeechAssetReservation> AnalyzerSpeechTranscriber::assetReservations() const {
  std::lock_guard lock(stateLock_);
  return assetReservations_;
}

// The answer may be out of date once the lock is released. Code that stores something for a
// generation compares it again under the same lock.
bool AnalyzerSpeechTranscriber::isCurrent(std::uint64_t generation) const {
  std::lock_guard lock(stateLock_);
  return generation == lifecycleGeneration_;
}

// A reservation kept here is released by the next lifecycle transition. False means that the start
// it belongs to has been replaced and nothing was stored.
bool AnalyzerSpeechTranscriber::recordReservation(const SpeechAssetReservation& reservation,
                                                  std::uint64_t generation) {
  std::lock_guard lock(stateLock_);
  if (generation != lifecycleGeneration_) return false;
  assetReservations_.push_back(reservation);
  return true;
}

// For example 0.8, 1.2 and NaN give (0.8 + 1.0) / 2 = 0.9: the second is clamped and the third is
// not counted. With no usable value the result is the neutral 0.5.
double AnalyzerSpeechTranscriber::meanTranscriptionConfidence(
    const std::vector<platform::TranscriptionRun>& runs) {
  double total = 0;
  int count = 0;
  for (const platform::TranscriptionRun& run : runs) {
    // A confidence that is not a number tells nothing; it must not make the mean one.
    if (!run.confidence || !std::isfinite(*run.confidence)) continue;
    total += std::clamp(*run.confidence, 0.0, 1.0);
    ++count;
  }
  return count > 0 ? total / count : 0.5;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

std::optional<AnalyzerSpeechTranscriber::LifecycleTransition>
AnalyzerSpeechTranscriber::beginLifecycleTransition(std::uint64_t expectedGeneration, bool force) {
  // Ends the current session and opens a new generation. The resources move into this local under
  // the lock and are finished after it, so stateLock_ is not held while the adapter, the queue or
  // the analyzer is called.
  LifecycleResources taken;
  std::shared_ptr<LifecycleOneShotGate> previousCleanup;
  const auto producerTeardownGate = LifecycleOneShotGate::make();
  const auto cleanupDone = LifecycleOneShotGate::make();
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(stateLock_);
    // Without force only the expected generation is ended; nullopt says that another transition
    // has already taken its resources. Test and increase share one lock, so two callers cannot
    // both end the same generation.
    if (!force && expectedGeneration != lifecycleGeneration_) return std::nullopt;
    generation = ++lifecycleGeneration_;
    isPaused_ = false;
    taken.inputQueue = std::exchange(inputQueue_, nullptr);
    taken.inputAdapter = std::exchange(inputAdapter_, nullptr);
    taken.analyzer = std::exchange(analyzer_, nullptr);
    taken.analyzeTask = std::exchange(analyzeTask_, std::nullopt);
    taken.resultTasks = std::exchange(resultTasks_, {});
    taken.assetReservations = std::exchange(assetReservations_, {});
    // The new gate takes the place of the old one in the same locked step, so overlapping
    // transitions form a chain in which each cleanup waits for the one before it.
    previousCleanup = std::exchange(cleanupTask_, cleanupDone);
  }

  // A teardown with nothing to finish takes no turn of the scheduler: it is also the one a start
  // stopped while loading makes when it ends, which may be after the scheduler's owner is gone.
  const bool finishesSomething = taken.analyzer || !taken.assetReservations.empty();
  // Begins at once but goes no further than the teardown gate, which stays closed until the
  // producer side below is done.
  runCleanup(finishesSomething ? &scheduler_ : nullptr, producerTeardownGate, previousCleanup,
             taken.analyzer, std::move(taken.assetReservations), coordinator_, cleanupDone);

  // Producer side: the analyzer gets what the adapter still holds, then the end of its input.
  if (taken.inputAdapter) {
    for (platform::AnalyzerInput& input : taken.inputAdapter->finish()) {
      if (!taken.inputQueue) break;
      // A finished queue takes nothing more, so the rest of the adapter's inputs is dropped.
      if (taken.inputQueue->yield(std::move(input)) == InputQueue::YieldOutcome::finished) break;
    }
  }
  if (taken.inputQueue) taken.inputQueue->finish();
  // The tasks read their tokens once, after the launch gate; a cancel therefore stops those that
  // have not begun. Running ones end through the analyzer and its streams.
  if (taken.analyzeTask) taken.analyzeTask->cancel();
  for (const CancellationToken& task : taken.resultTasks) task.cancel();
  // Opened only after the last input and the end of the queue, so the cleanup cannot finish the
  // analyzer before it was offered them.
  producerTeardownGate->open();

  {
    // append() may be copying into the pool on another thread, hence the lock.
    std::lock_guard lock(conversionLock_);
    pool_.reset();
  }
  return LifecycleTransition{generation, cleanupDone};
}

// Finishes one session in a fixed order: the producer side, the previous cleanup, the analyzer,
// then its reservations. All it needs comes in by value, because the transcriber may be destroyed
// while it waits.
QCoro::Task<void> AnalyzerSpeechTranscriber::runCleanup(
    Scheduler* scheduler, std::shared_ptr<LifecycleOneShotGate> producerTeardownGate,
    std::shared_ptr<LifecycleOneShotGate> previousCleanup,
    std::shared_ptr<platform::SpeechAnalyzer> analyzer,
    std::vector<SpeechAssetReservation> reservations,
    std::shared_ptr<SpeechAssetReservationCoordinator> coordinator,
    std::shared_ptr<LifecycleOneShotGate> done) {
  if (scheduler) co_await ResumeLater(scheduler);
  co_await producerTeardownGate->wait();
  if (previousCleanup) co_await previousCleanup->wait();
  // The analyzer is finished and let go before its assets are released, so they stay reserved for
  // as long as it may use them.
  if (analyzer) co_await analyzer->cancelAndFinishNow();
  analyzer.reset();
  for (const SpeechAssetReservation& reservation : reservations) {
    const SpeechAssetReservation held = reservation;
    co_await coordinator->release(held);
  }
  // Opened even when there was nothing to clean up, since start(), stopAndWait() and the next
  // cleanup wait for it.
  done->open();
}

// Returns without waiting for the cleanup; stopAndWait() is the way to know that it has ended.
void AnalyzerSpeechTranscriber::stop() { beginLifecycleTransition(0, true); }

QCoro::Task<void> AnalyzerSpeechTranscriber::stopAndWait() {
  const std::optional<LifecycleTransition> transition = beginLifecycleTransition(0, true);
  // Used without a test because a forced transition always returns a value.
  co_await transition->cleanupTask->wait();
}

QCoro::Task<std::expected<void, TranscriberError>> AnalyzerSpeechTranscriber::start(
    QList<LanguageOption> languages, bool reportsAlternatives, CancellationToken cancellation) {
  // Keeps the transcriber alive over the waits below, whatever the caller does with its own
  // pointer.
  const std::shared_ptr<AnalyzerSpeechTranscriber> self = shared_from_this();
  const std::optional<LifecycleTransition> first = beginLifecycleTransition(0, true);
  // The old session must be gone completely, reservations included, before the new one reserves
  // its own.
  co_await first->cleanupTask->wait();
  const std::uint64_t generation = first->generation;

  const std::weak_ptr<AnalyzerSpeechTranscriber> weakSelf = self;
  CancellationRegistration onCancel = cancellation.onCancel([weakSelf, generation] {
    if (const auto transcriber = weakSelf.lock()) {
      // Not forced: if a stop or a newer start has raised the generation in the meantime, this
      // cancel ends nothing.
      transcriber->beginLifecycleTransition(generation, false);
    }
  });

  std::expected<void, TranscriberError> outcome =
      co_await startSession(generation, languages, reportsAlternatives, cancellation);

  // The registration covers loading only and is dropped before the outcome is handled.
  onCancel.reset();
  if (!outcome) {
    // Takes back whatever startSession() had stored before it failed, so its error returns need no
    // cleanup of their own. If a stop has already ended this generation there is nothing left to
    // undo.
    const std::optional<LifecycleTransition> undo = beginLifecycleTransition(generation, false);
    if (undo) co_await undo->cleanupTask->wait();
  }
  co_return outcome;
}

QCoro::Task<std::expected<void, TranscriberError>> AnalyzerSpeechTranscriber::startSession(
    std::uint64_t generation, QList<LanguageOption> languages, bool reportsAlternatives,
    CancellationToken cancellation) {
  // A stop or another start can come in at any co_await below. The steps that store something
  // therefore compare the generation under the lock, and the other checks only end a useless start
  // sooner.
  if (cancellation.isCancelled()) co_return cancelled();
  const bool authorized = co_await authorizationRequester_();
  if (!authorized) co_return std::unexpected(TranscriberError(SpeechError::notAuthorized));
  if (!isCurrent(generation)) co_return cancelled();

  QSet<QString> seen;
  QList<LanguageOption> unique;
  // Keeps the first of each id in its order: en, ja, en becomes en, ja. A language given twice
  // would otherwise get two modules and report its sentences twice.
  for (const LanguageOption& language : languages) {
    if (seen.contains(language.id)) continue;
    seen.insert(language.id);
    unique.push_back(language);
  }

  std::vector<LanguageModule> pairs;
  const std::weak_ptr<SpeechAssetReservationOwner> owner = weak_from_this();
  for (const LanguageOption& language : unique) {
    if (cancellation.isCancelled()) co_return cancelled();
    const std::optional<QString> locale = service_.supportedLocale(language.locale);
    // One language without a recogniser fails the whole start; reservations recorded for earlier
    // ones are released by the undo in start().
    if (!locale) co_return std::unexpected(TranscriberError(SpeechError::recognizerUnavailable));
    if (cancellation.isCancelled()) co_return cancelled();
    const QString reservedLocale = *locale;
    std::expected<SpeechAssetReservation, TranscriberError> reservation =
        co_await coordinator_->reserve(reservedLocale, owner, generation, cancellation);
    if (!reservation) co_return std::unexpected(reservation.error());
    pairs.push_back(LanguageModule{
        .language = language,
        .module = platform::SpeechTranscriberModule{.localeIdentifier = reservedLocale,
                                                    .reportsVolatileResults = true,
                                                    .reportsAlternatives = reportsAlternatives,
                                                    .reportsConfidence = true}});
  }

  // The queue lives no longer than this transcriber's own calls into it.
  const auto queue =
      std::make_shared<InputQueue>(kInputBufferLimit, [this, generation](std::int64_t bufferLimit) {
        reportBackpressure(generation, bufferLimit);
      });
  std::shared_ptr<SpeechAnalyzerInputAdapting> adapter;
  // Without an adapter append() copies each buffer as it is and sends it with no start time.
  if (usesInputAdapter_) adapter = std::make_shared<AnalyzerInputAdapter>();
  std::vector<platform::SpeechTranscriberModule> modules;
  // The order has to match pairs, because the result stream of a language is later found by its
  // index.
  for (const LanguageModule& pair : pairs) modules.push_back(pair.module);
  const std::shared_ptr<platform::SpeechAnalyzer> analyzer = service_.makeAnalyzer(modules);

  bool stale = false;
  {
    std::lock_guard lock(stateLock_);
    // Compared and stored in one locked step; a stop slipping in between would leave an analyzer
    // in the fields that its transition had not seen.
    if (generation != lifecycleGeneration_) {
      stale = true;
    } else {
      analyzer_ = analyzer;
      inputQueue_ = queue;
      inputAdapter_ = adapter;
    }
  }
  if (stale) {
    // This analyzer never reached the fields, so no transition would finish it; it has to be done
    // here.
    queue->finish();
    co_await analyzer->cancelAndFinishNow();
    co_return cancelled();
  }

  if (cancellation.isCancelled()) co_return cancelled();
  std::expected<void, platform::SpeechPlatformError> prepared =
      co_await analyzer->prepareToAnalyze();
  // From here on a plain return is enough on failure, since the analyzer is in the fields and
  // start() undoes them.
  if (!prepared) co_return std::unexpected(TranscriberError(prepared.error()));

  if (!contextualStrings_.isEmpty()) {
    const QStringList hints = contextualStrings_;
    // A recogniser that refuses hints still recognises: go on without them.
    const std::expected<void, platform::SpeechPlatformError> context =
        co_await analyzer->setContext(hints);
    Q_UNUSED(context);
  }

  if (!isCurrent(generation)) co_return cancelled();
  if (cancellation.isCancelled()) co_return cancelled();

  // Holds the new tasks back. They are created under stateLock_ and must not reach the analyzer or
  // the delegate until the lock is free and their tokens are stored.
  const auto launchGate = LifecycleOneShotGate::make();
  bool launched = false;
  {
    std::lock_guard lock(stateLock_);
    // A stop that came before this lock has already taken the fields; launching now would leave
    // tasks whose tokens no transition holds.
    if (generation == lifecycleGeneration_) {
      auto tasks = launchAnalysisTasks(launchGate, analyzer, queue, pairs, reportsAlternatives);
      analyzeTask_ = std::move(tasks.first);
      resultTasks_ = std::move(tasks.second);
      launched = true;
    }
  }
  // Opened outside the lock, because tasks that go on from here may call the delegate, which may
  // call back into methods that take stateLock_. It is opened even if nothing was launched.
  launchGate->open();
  if (!launched) co_return cancelled();

  if (cancellation.isCancelled()) co_return cancelled();
  if (!isCurrent(generation)) co_return cancelled();
  co_return {};
}

// ---------------------------------------------------------------------------------------------
// Audio feed

bool AnalyzerSpeechTranscriber::acceptsInput(std::uint64_t generation,
                                             const std::shared_ptr<InputQueue>& queue) const {
  // The queue is compared as well as the generation, so a buffer goes only to the session whose
  // queue append() picked up.
  std::lock_guard lock(stateLock_);
  return generation == lifecycleGeneration_ && inputQueue_ == queue && !isPaused_;
}

bool AnalyzerSpeechTranscriber::offer(const std::shared_ptr<InputQueue>& queue,
                                      const platform::AnalyzerInput& input, double captureTime) {
  if (latencyTraceEnabled()) {
    const double duration = input.buffer ? input.buffer->durationSeconds() : 0;
    latencyMark(
        QStringLiteral("speech.audio"), {},
        {{QStringLiteral("duration"), duration}, {QStringLiteral("capture_time"), captureTime}});
  }
  // True tells the caller to stop offering. Other outcomes of the queue, such as a full buffer, do
  // not end the loop in append().
  return queue->yield(input) == InputQueue::YieldOutcome::finished;
}

// Takes a snapshot of the session under the lock, converts without it, and then asks
// acceptsInput() again, since a stop or pause may have come during the conversion. Audio that
// arrives while paused or with no session is dropped.
void AnalyzerSpeechTranscriber::append(const platform::AudioSampleBuffer& buffer) {
  std::shared_ptr<InputQueue> queue;
  std::shared_ptr<SpeechAnalyzerInputAdapting> adapter;
  std::uint64_t generation = 0;
  bool paused = false;
  {
    std::lock_guard lock(stateLock_);
    queue = inputQueue_;
    adapter = inputAdapter_;
    generation = lifecycleGeneration_;
    paused = isPaused_;
  }
  if (paused || !queue) return;
  const double captureTime = buffer.presentationTime.seconds();  // NaN is left out of the trace

  if (!adapter) {
    std::shared_ptr<const platform::PcmBuffer> pcm;
    {
      // The pool has a lock of its own, so copying audio does not block calls that only need the
      // lifecycle state.
      std::lock_guard lock(conversionLock_);
      pcm = pool_.copy(buffer);
    }
    if (!pcm) return;
    if (!acceptsInput(generation, queue)) return;
    offer(queue, platform::AnalyzerInput{.buffer = pcm, .bufferStartTime = std::nullopt},
          captureTime);
    return;
  }

  // AnalyzerInputAdapter calls this while holding its own lock, so conversionLock_ is always the
  // second of the two here. Code that holds conversionLock_ must not call into the adapter, or the
  // two could deadlock.
  const auto makePcmBuffer = [this](const platform::AudioSampleBuffer& audio) {
    std::lock_guard lock(conversionLock_);
    return pool_.copy(audio);
  };
  const std::expected<std::vector<platform::AnalyzerInput>, AnalyzerInputAdapterError> inputs =
      adapter->adapt(buffer, makePcmBuffer);
  // Tested before the error is looked at, so a failure from a session that has ended or is paused
  // is not reported.
  if (!acceptsInput(generation, queue)) return;
  if (!inputs) {
    if (const auto receiver = delegate()) {
      receiver->didFail(*this,
                        TranscriberError(LiveSpeechTranscriberError::audioInputConversionFailed()));
    }
    return;
  }
  for (const platform::AnalyzerInput& input : *inputs) {
    if (offer(queue, input, captureTime)) break;
  }
}

void AnalyzerSpeechTranscriber::reportBackpressure(std::uint64_t generation,
                                                   std::int64_t bufferLimit) {
  // A queue may still be handed its last inputs during teardown; its generation is old by then, so
  // that pressure is not reported.
  if (!isCurrent(generation)) return;
  if (latencyTraceEnabled()) {
    latencyMark(QStringLiteral("speech.backpressure"), {},
                {{QStringLiteral("buffer_limit"), static_cast<double>(bufferLimit)}});
  }
  if (const auto receiver = delegate()) receiver->didReportBackpressure(*this, bufferLimit);
}

// ---------------------------------------------------------------------------------------------
// Analysis and results

std::pair<CancellationToken, std::vector<CancellationToken>>
AnalyzerSpeechTranscriber::launchAnalysisTasks(
    const std::shared_ptr<LifecycleOneShotGate>& launchGate,
    const std::shared_ptr<platform::SpeechAnalyzer>& analyzer,
    const std::shared_ptr<InputQueue>& inputQueue, const std::vector<LanguageModule>& pairs,
    bool reportsAlternatives) {
  // Runs with stateLock_ held by startSession(), so nothing here may take that lock. The
  // coroutines go only as far as the closed launch gate. They get a weak pointer, so a waiting
  // task does not keep the transcriber alive.
  const std::weak_ptr<AnalyzerSpeechTranscriber> weakSelf = weak_from_this();
  CancellationToken analysis;
  runAnalysis(launchGate, analysis, analyzer, inputQueue->stream(), weakSelf);
  std::vector<CancellationToken> results;
  for (std::size_t index = 0; index < pairs.size(); ++index) {
    CancellationToken task;
    // Streams and languages are matched by index, which relies on the modules having been passed
    // to the analyzer in the order of pairs.
    runResults(launchGate, task, analyzer->results(index), pairs[index].language, weakSelf,
               reportsAlternatives, &scheduler_);
    results.push_back(task);
  }
  return {analysis, results};
}

// Starts the analyzer on the input stream and reports a failed start. The token counts only up to
// that start; afterwards the end comes from the finished queue and from the cleanup.
QCoro::Task<void> AnalyzerSpeechTranscriber::runAnalysis(
    std::shared_ptr<LifecycleOneShotGate> launchGate, CancellationToken cancellation,
    std::shared_ptr<platform::SpeechAnalyzer> analyzer,
    std::shared_ptr<platform::AnalyzerInputStream> input,
    std::weak_ptr<AnalyzerSpeechTranscriber> transcriber) {
  co_await launchGate->wait();
  if (cancellation.isCancelled()) co_return;
  const std::expected<void, platform::SpeechPlatformError> started =
      co_await analyzer->start(input);
  if (started) co_return;
  if (const auto self = transcriber.lock()) {
    if (const auto receiver = self->delegate()) {
      receiver->didFail(*self, TranscriberError(started.error()));
    }
  }
}

// Reads the results of one language until its stream ends, fails or the transcriber is gone. The
// assembly turns them into sentences and may hold text back; a timer sends that text if no further
// result with text arrives in time.
QCoro::Task<void> AnalyzerSpeechTranscriber::runResults(
    std::shared_ptr<LifecycleOneShotGate> launchGate, CancellationToken cancellation,
    std::shared_ptr<platform::SpeechResultStream> results, LanguageOption language,
    std::weak_ptr<AnalyzerSpeechTranscriber> transcriber, bool reportsAlternatives,
    Scheduler* scheduler) {
  // Shared because the timer callback holds it too and may run while this coroutine waits for the
  // next result.
  const auto assembly = std::make_shared<SpeechSentenceAssembly>(*scheduler);
  TimerHandle pendingFlush;
  co_await launchGate->wait();
  if (cancellation.isCancelled()) co_return;

  while (true) {
    std::optional<std::expected<platform::SpeechRecognitionResult, platform::SpeechPlatformError>>
        next = co_await results->next();
    if (!next) break;
    // An error ends this language's task only; the tasks of other languages have loops of their
    // own.
    if (!*next) {
      if (const auto self = transcriber.lock()) {
        if (const auto receiver = self->delegate()) {
          receiver->didFail(*self, TranscriberError(next->error()));
        }
      }
      pendingFlush.cancel();
      co_return;
    }
    const platform::SpeechRecognitionResult& result = **next;
    const QString text = result.text().trimmed();
    if (text.isEmpty()) continue;  // a scheduled flush stays scheduled

    if (latencyTraceEnabled()) {
      latencyMark(QStringLiteral("speech.result"), {},
                  {{QStringLiteral("characters"), static_cast<double>(text::graphemeCount(text))},
                   {QStringLiteral("final"), result.isFinal ? 1.0 : 0.0},
                   {QStringLiteral("audio_start"), result.range.start.seconds()},
                   {QStringLiteral("audio_end"), result.range.end().seconds()}});
    }

    // Locked anew for each result and let go at the end of the round, so the wait for the next
    // result does not keep the transcriber alive.
    const std::shared_ptr<AnalyzerSpeechTranscriber> self = transcriber.lock();
    if (!self) {
      pendingFlush.cancel();
      co_return;
    }
    // New text makes the old timer obsolete; a fresh one is set below if the assembly still holds
    // something.
    pendingFlush.cancel();

    QStringList alternatives;
    if (reportsAlternatives) {
      for (const QString& alternative : result.alternatives.mid(0, kMaximumAlternatives)) {
        alternatives.push_back(alternative.trimmed());
      }
    }
    const double confidence = meanTranscriptionConfidence(result.runs);
    const std::vector<SpeechSentenceAssembly::Emission> emissions =
        assembly->ingest(text, result.isFinal, result.range, result.finalizationTime, confidence,
                         alternatives, language);
    for (const SpeechSentenceAssembly::Emission& emission : emissions) {
      // Asked for again at each emission, because a receiver may replace the delegate or go away
      // while it handles the one before.
      if (const auto receiver = self->delegate()) {
        receiver->didRecognize(*self, emission.text, language, emission.confidence,
                               emission.metadata);
      }
    }

    if (const std::optional<SpeechSentenceAssembly::PendingFlush> flush =
            assembly->pendingFlush()) {
      // The token says which held text the timer was set for, and flushHeld() may answer with
      // nothing to send. The callback owns the assembly but only refers weakly to the transcriber.
      pendingFlush =
          scheduler->after(flush->delay, [transcriber, assembly, token = flush->token, language] {
            const auto owner = transcriber.lock();
            if (!owner) return;
            const std::optional<SpeechSentenceAssembly::Emission> emission =
                assembly->flushHeld(token, false, language);
            if (!emission) return;
            if (const auto receiver = owner->delegate()) {
              receiver->didRecognize(*owner, emission->text, language, emission->confidence,
                                     emission->metadata);
            }
          });
    }
  }

  // The stream ended: what is still held is final now.
  pendingFlush.cancel();
  if (const auto self = transcriber.lock()) {
    // Passes true where the timer passes false, and no token of a timer, because this flush is due
    // to the end of the stream.
    const std::optional<SpeechSentenceAssembly::Emission> emission =
        assembly->flushHeld(0, true, language);
    if (emission) {
      if (const auto receiver = self->delegate()) {
        receiver->didRecognize(*self, emission->text, language, emission->confidence,
                               emission->metadata);
      }
    }
  }
}

}  // namespace orvane
