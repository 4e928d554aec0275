// Translating caption lines: when a line is translated, the queue of requests, the one driver
// that runs them and the stall watchdog around each operation.

#include <algorithm>

#include "core/transcript_text_processor.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "model/sentence_split.h"
#include "model/text/ui_text_capture.h"
#include "session/translation_session_store.h"
#include "session/translation_text_rules.h"
#include "translation/protected_terms.h"

namespace orvane {

namespace {

// These stage names are more than trace labels. markTranslationOutcome stores the outcome ones as
// a request's terminal stage, and rebuildTranslationPipeline compares that stage with kStalled to
// decide whether the active request is carried over.
const QString kQueued = QStringLiteral("translation.queued");
const QString kSuperseded = QStringLiteral("translation.superseded");
const QString kCancelled = QStringLiteral("translation.cancelled");
const QString kStalled = QStringLiteral("translation.stalled");
const QString kResumeReason = QStringLiteral("resume");

// Lets two requests be compared by segment without first checking that each has an identity.
std::optional<QString> segmentIdOf(const std::optional<TranslationRequestIdentity>& identity) {
  return identity ? identity->segmentId : std::nullopt;
}

bool isFinalIdentity(const std::optional<TranslationRequestIdentity>& identity) {
  return identity && identity->isFinal;
}

// Ends with true after `delay`, or with false soon after `cancellation` (never inside the
// cancelling call, so that a cancel does not run the rest of a translation under its caller).
QCoro::Task<bool> sleepUnlessCancelled(Scheduler& scheduler, Duration delay,
                                       CancellationToken cancellation) {
  // The timer and the cancel callback both finish this one flight, and the first to do so decides
  // the result. Each callback holds its own reference, so a late one still has a valid flight to
  // call.
  auto flight = std::make_shared<SharedFlight<bool>>();
  TimerHandle timer = scheduler.after(delay, [flight] { flight->finish(true); });
  auto onCancel = [&scheduler, flight] { scheduler.post([flight] { flight->finish(false); }); };
  CancellationRegistration registration = cancellation.onCancel(onCancel);
  const bool slept = co_await flight->wait();
  co_return slept;
}

}  // namespace

// --- helpers ---

QString TranslationSessionStore::captionDisplayText(const QString& text) const {
  return CaptionLine::displayText(text,
                                  sessionDurationMode_ == SessionDurationMode::thirtyMinutesOrMore);
}

// The latency clock follows the scheduler, so marks and timers agree in tests.
double TranslationSessionStore::uptimeNow() const {
  return toSeconds(scheduler_.now().time_since_epoch());
}

TranslationTier TranslationSessionStore::resolvedTier() const {
  return resolvedTranslationTier(translationTier_, translationSystemSupportsUltra_,
                                 standardDefaults_);
}

// Worked out anew on each call, so once a reason is set aside the next check already takes the
// device path.
bool TranslationSessionStore::usesCloudPath() const {
  return cloudTranslationBackend_ != nullptr && resolvedTier() != TranslationTier::ultra &&
         !cloudTranslationSetAside_;
}

// Once the cloud is set aside this reports ultra, whatever tier is chosen, because the work then
// runs on the device.
TranslationTier TranslationSessionStore::translatingTier() const {
  return cloudTranslationSetAside_ ? TranslationTier::ultra : resolvedTier();
}

void TranslationSessionStore::setCloudTranslationSetAside(std::optional<QString> reason) {
  // Setting the same reason again ends here. Clearing the reason emits the signal but shows no
  // toast.
  if (!assignChanged(cloudTranslationSetAside_, std::move(reason))) return;
  emit cloudTranslationSetAsideChanged();
  if (!cloudTranslationSetAside_) return;
  // Told once: the reason stays set for the rest of the session.
  const QString notice = UIText::cloudTranslationSetAside(*cloudTranslationSetAside_);
  showToast(notice, kCloudSetAsideToastDuration, /*isWarning=*/true);
  setStatusMessage(notice);
}

// The arguments are taken by value because the coroutine outlives the call. The store is checked
// before the wait and not touched after it, since it may be destroyed meanwhile. A pair with equal
// language ids counts as not translatable, and so does any state other than installed.
QCoro::Task<bool> TranslationSessionStore::deviceTranslatesPair(
    QPointer<TranslationSessionStore> store, LanguageOption source, LanguageOption target) {
  if (!store || !store->translationSystemSupportsUltra_ || source.id == target.id) co_return false;
  const ModelAvailabilityState state =
      co_await store->speechModelAvailability_.translationState(source, target, false);
  co_return state == ModelAvailabilityState::installed;
}

QStringList TranslationSessionStore::translationProtectedTerms() const {
  return normalizedProtectedTerms(storedProtectedTermsText_.split(QLatin1Char('\n')));
}

// --- scheduling ---

void TranslationSessionStore::scheduleTranslation(
    const CaptionLine& line, const LanguageOption& source, const LanguageOption& target,
    const std::optional<RecognitionMetadata>& metadata) {
  // Without recognition metadata there is no segment or revision for the policy to judge, so the
  // line goes in as an ordinary partial: debounced, replaceable and subject to the duplicate
  // check.
  if (!metadata) {
    enqueueTranslation(line, source, target, false, false, false, std::nullopt);
    return;
  }
  // Early cloud path for partial lines. When the last sentence of the text is complete, the
  // request skips both the policy and the debounce. When the text ends in an unfinished sentence,
  // it falls through to the policy below. The identity carries the trimmed text, while the request
  // itself keeps the line's own text.
  if (usesCloudPath() && earlyCloudTranslationEnabled_ && !metadata->isFinal && !line.isFinal) {
    const QString trimmed = line.sourceText.trimmed();
    const QList<SplitSentence> pieces = splitSentences(trimmed, {}, false);
    if (!pieces.isEmpty() && pieces.last().isComplete) {
      enqueueTranslation(line, source, target, false, true, false,
                         TranslationRequestIdentity{.lineId = line.id,
                                                    .sourceText = trimmed,
                                                    .segmentId = metadata->segmentId,
                                                    .revision = metadata->revision,
                                                    .isFinal = false});
      return;
    }
  }
  // The policy works on a copy, which goes back through the setter before the decision is acted
  // on, so its bookkeeping is kept even when the line is ignored.
  RecognitionTranslationPolicy::State state = recognitionTranslationState_;
  const RecognitionTranslationPolicy::Decision decision = recognitionTranslationPolicy_.decide(
      line.sourceText, line.id, metadata, scheduler_.now(), state);
  setRecognitionTranslationState(std::move(state));
  using Kind = RecognitionTranslationPolicy::Decision::Kind;
  switch (decision.kind) {
    // The identity's final flag sets both ordering and force: a final joins the ordered queue,
    // while a partial takes the replaceable slot and can still be dropped as a duplicate.
    case Kind::requestNow:
      smallPartialFlushTask_.cancel();
      enqueueTranslation(line, source, target, decision.identity.isFinal, true,
                         decision.identity.isFinal, decision.identity);
      return;
    case Kind::hold: {
      // One flush timer serves the whole store, so a new hold replaces the earlier one. A deadline
      // already past gives a delay of zero.
      smallPartialFlushTask_.cancel();
      const Duration delay = std::max(Duration::zero(), decision.until - scheduler_.now());
      const auto wholeMilliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(delay);
      smallPartialFlushTask_ =
          scheduler_.after(wholeMilliseconds, [this, lineId = line.id, metadata, source, target] {
            // The session may have stopped, paused or dropped the line while the timer ran, so
            // everything captured is checked again. The callback then goes back through
            // scheduleTranslation, and the policy decides afresh on the line's current text.
            if (!isRunning_ || isPaused_) return;
            const std::optional<qsizetype> index = lineIndex(lineId);
            if (!index) return;
            // The line may belong to another speech segment, or have settled, by now.
            const auto segment = speechSegmentIdByLineId_.constFind(lineId);
            if (segment == speechSegmentIdByLineId_.cend() || *segment != metadata->segmentId) {
              return;
            }
            // Copied because scheduling can end in a notice that rewrites the lines. A line that
            // has become final must not be requested with the metadata of an earlier partial.
            const CaptionLine now = lines_.at(*index);
            if (now.isFinal && !metadata->isFinal) return;
            scheduleTranslation(now, source, target, metadata);
          });
      return;
    }
    // A flush timer set by an earlier hold is left running here.
    case Kind::ignoreStale:
    case Kind::unchanged:
      return;
  }
}

// --- the queue ---

void TranslationSessionStore::enqueueTranslation(
    const CaptionLine& line, const LanguageOption& source, const LanguageOption& target,
    bool preservesOrdering, bool bypassesDebounce, bool force,
    std::optional<TranslationRequestIdentity> identity) {
  // Text without letters or digits is dropped silently. The two checks after it tell the user why
  // nothing will be translated, and none of the three touches the queue.
  if (!containsAlphanumerics(line.sourceText)) return;
  if (isTranscribeOnly()) {
    showTranscribeOnlyNotice();
    return;
  }
  if (source.id == target.id) {
    showTranslationNotice(UIText::chooseDifferentLanguages(), line.id, line.sourceText);
    return;
  }
  const bool identityIsFinal = isFinalIdentity(identity);
  // A final flag on either the identity or the line is enough to pass. Among partials, the max
  // tier accepts any piece, while the other cloud tiers need at least one complete sentence.
  if (usesCloudPath() && !identityIsFinal && !line.isFinal) {
    // Partial lines go to the cloud only once they hold what the tier translates early.
    if (!earlyCloudTranslationEnabled_) return;
    const QList<SplitSentence> pieces =
        cloudTranslator_->sentencesForLine(line.id, line.sourceText, false);
    if (resolvedTier() == TranslationTier::max) {
      if (pieces.isEmpty()) return;
    } else if (std::none_of(pieces.begin(), pieces.end(),
                            [](const SplitSentence& piece) { return piece.isComplete; })) {
      return;
    }
  }
  // When a final arrives with the very text, languages and segment that are already being
  // translated, the running request is promoted instead of starting a second one. It must still be
  // current, since a cancelled or finished request can no longer deliver a result for the final.
  if (identityIsFinal && activeTranslationRequest_) {
    const TranslationRequest& running = activeTranslationRequest_->request;
    if (running.line.id == line.id && running.sourceText == line.sourceText &&
        running.source == source && running.target == target &&
        segmentIdOf(running.identity) == segmentIdOf(identity) &&
        isTranslationRequestCurrent(running)) {
      if (latestTranslationRequest_ && latestTranslationRequest_->line.id == line.id &&
          segmentIdOf(latestTranslationRequest_->identity) == segmentIdOf(identity)) {
        // Copied because clearing the slot destroys the original, and its text is still needed for
        // the comparison below.
        const TranslationRequest waiting = *latestTranslationRequest_;
        markTranslationStage(kSuperseded, waiting);
        setLatestTranslationRequest(std::nullopt);
        // The pending text is what the duplicate check compares against. Left in place, it would
        // block a later request for the text that has just been discarded.
        if (pendingTranslationSourceText_ == waiting.sourceText) {
          setPendingTranslationSourceText(QString());
        }
      }
      ActiveTranslationRequest active = *activeTranslationRequest_;
      // From here on the request counts as final: it no longer yields to a waiting partial, a
      // stall earns it a retry, and a rebuild carries it over.
      active.hasCoalescedFinal = true;
      setActiveTranslationRequest(active);
      markTranslationStage(QStringLiteral("translation.coalesced_final"), active.request,
                           {{QStringLiteral("final"), 1}});
      return;
    }
  }
  // Only replaceable requests record their text as pending. A repeat of that text is dropped
  // unless forced, while ordered requests are neither checked nor recorded.
  if (!preservesOrdering) {
    if (!force && pendingTranslationSourceText_ == line.sourceText) return;
    setPendingTranslationSourceText(line.sourceText);
  }
  // A burst starts when something is queued while nothing else waits. A partial that replaces a
  // waiting one keeps the earlier start, so steady updates use up the debounce instead of renewing
  // it.
  if (!latestTranslationRequest_ && orderedTranslationRequests_.isEmpty()) {
    setTranslationBurstStartedAt(scheduler_.now());
  }
  // Both generations are captured now. When either counter moves on, isTranslationRequestCurrent
  // rejects this request, even if its operation is still running.
  const TranslationRequest request{.requestId = QUuid::createUuid(),
                                   .enqueuedAtUptime = uptimeNow(),
                                   .generation = translationTaskGeneration_,
                                   .pipelineGeneration = pipelineLifecycle_.generation,
                                   .line = line,
                                   .sourceText = line.sourceText,
                                   .translationSourceText = line.sourceText,
                                   .source = source,
                                   .target = target,
                                   .preservesOrdering = preservesOrdering,
                                   .bypassesDebounce = bypassesDebounce,
                                   .identity = std::move(identity),
                                   .isStallRetry = false};
  markTranslationStage(kQueued, request);
  if (preservesOrdering) {
    // The final covers what the waiting partial of the same line would have translated, so that
    // partial leaves the slot. A waiting partial of another line stays.
    if (identityIsFinal && latestTranslationRequest_ &&
        latestTranslationRequest_->line.id == line.id) {
      markTranslationStage(kSuperseded, *latestTranslationRequest_);
      setLatestTranslationRequest(std::nullopt);
    }
    QList<TranslationRequest> ordered = orderedTranslationRequests_;
    ordered.append(request);
    setOrderedTranslationRequests(std::move(ordered));
    // Called after the append, so the driver finds the final in the queue once the cancelled
    // partial ends.
    supersedeRunningPartial(request);
  } else {
    // The slot holds a single request, so a newer partial replaces the waiting one even when they
    // belong to different lines.
    if (latestTranslationRequest_) markTranslationStage(kSuperseded, *latestTranslationRequest_);
    setLatestTranslationRequest(request);
  }
  // Does nothing while a driver is stored. That driver takes the new request on its next pass.
  startTranslationDriverIfNeeded();
}

std::optional<TranslationRequest> TranslationSessionStore::dequeueTranslationRequest() {
  // Ordered requests go first, oldest first, and the replaceable one is served only when none are
  // left. With both empty the result is nullopt, which ends the driver's loop.
  if (!orderedTranslationRequests_.isEmpty()) {
    QList<TranslationRequest> ordered = orderedTranslationRequests_;
    TranslationRequest front = ordered.takeFirst();
    setOrderedTranslationRequests(std::move(ordered));
    return front;
  }
  std::optional<TranslationRequest> latest = latestTranslationRequest_;
  setLatestTranslationRequest(std::nullopt);
  return latest;
}

// True only for the active request of the present generations, with no outcome recorded and its
// operation not cancelled. Code resuming from a wait relies on this before it touches shared
// state.
bool TranslationSessionStore::isTranslationRequestCurrent(const TranslationRequest& request) const {
  if (request.generation != translationTaskGeneration_) return false;
  if (request.pipelineGeneration != pipelineLifecycle_.generation) return false;
  if (!activeTranslationRequest_ ||
      activeTranslationRequest_->request.requestId != request.requestId) {
    return false;
  }
  if (activeTranslationRequest_->terminalStage) return false;
  return !translationOperationCancellation_.token.isCancelled();
}

void TranslationSessionStore::markTranslationStage(const QString& stage,
                                                   const TranslationRequest& request,
                                                   LatencyFields fields) {
  // Leaving early also spares the grapheme count when tracing is off.
  if (!latencyTraceEnabled()) return;
  fields[QStringLiteral("characters")] = double(text::graphemeCount(request.sourceText));
  // A value given by the caller wins. Otherwise a request counts as final when its line is final
  // or when a final was merged into it while running.
  if (!fields.contains(QStringLiteral("final"))) {
    const bool coalesced = activeTranslationRequest_ &&
                           activeTranslationRequest_->request.requestId == request.requestId &&
                           activeTranslationRequest_->hasCoalescedFinal;
    fields[QStringLiteral("final")] = request.line.isFinal || coalesced ? 1 : 0;
  }
  latencyMark(stage, request.requestId.toString(QUuid::WithoutBraces).toUpper(), fields);
}

void TranslationSessionStore::markTranslationOutcome(const QString& stage,
                                                     const TranslationRequest& request,
                                                     std::optional<double> uptime) {
  // The first outcome wins: a request superseded and then cancelled is reported only as
  // superseded. Storing the stage also makes the request no longer current, and this happens
  // whether or not tracing is on.
  if (!activeTranslationRequest_ ||
      activeTranslationRequest_->request.requestId != request.requestId ||
      activeTranslationRequest_->terminalStage) {
    return;
  }
  ActiveTranslationRequest active = *activeTranslationRequest_;
  active.terminalStage = stage;
  setActiveTranslationRequest(active);
  const double at = uptime.value_or(uptimeNow());
  // Queued at 10.0 s, started at 10.2 s and ended at 10.5 s gives 500 ms since queued and 300 ms
  // elapsed. The elapsed field is left out if translation never started, for instance when the
  // request was dropped during its debounce.
  LatencyFields fields{
      {QStringLiteral("since_queued_ms"), std::max(0.0, (at - request.enqueuedAtUptime) * 1000)}};
  if (active.startedAtUptime) {
    fields[QStringLiteral("elapsed_ms")] = std::max(0.0, (at - *active.startedAtUptime) * 1000);
  }
  markTranslationStage(stage, request, std::move(fields));
}

// Stops a running partial only for a final of the same segment, line and generation. A running
// final, or a request without an identity, is left to complete.
void TranslationSessionStore::supersedeRunningPartial(const TranslationRequest& request) {
  if (!isFinalIdentity(request.identity) || !activeTranslationRequest_) return;
  const TranslationRequest running = activeTranslationRequest_->request;
  if (!running.identity || running.identity->isFinal) return;
  if (segmentIdOf(running.identity) != segmentIdOf(request.identity)) return;
  if (running.line.id != request.line.id || running.generation != request.generation) return;
  // Recorded before the cancel, so the outcome is already fixed as superseded when the operation
  // ends.
  markTranslationOutcome(kSuperseded, running, std::nullopt);
  // The pending text is kept if a waiting request has the same text, because the duplicate check
  // still needs it for that request.
  if (pendingTranslationSourceText_ == running.sourceText &&
      (!latestTranslationRequest_ || latestTranslationRequest_->sourceText != running.sourceText)) {
    setPendingTranslationSourceText(QString());
  }
  translationOperationCancellation_.token.cancel();
}

void TranslationSessionStore::showTranslationNotice(const QString& message, const QUuid& lineId,
                                                    const QString& sourceText) {
  // A notice answers the demand, so the stall check starts counting afresh.
  setTranslationDemandSince(std::nullopt);
  if (const std::optional<qsizetype> index = lineIndex(lineId)) {
    const CaptionLine& line = lines_.at(*index);
    std::optional<QString> translatedSource;
    // If the line still continues the requested text, the notice fills an empty or placeholder
    // translation and is recorded against that text. If the line has moved on to other text, only
    // a placeholder is replaced, and the notice is recorded against the line's current text.
    if (isTextContinuation(line.sourceText, sourceText)) {
      const QString shown = line.translatedText.trimmed();
      if (pendingTranslationSourceText_ == sourceText) setPendingTranslationSourceText(QString());
      // A real translation of an earlier text stays.
      if (shown.isEmpty() || shown == UIText::translatingPlaceholder()) {
        translatedSource = sourceText;
      }
    } else if (line.translatedText == UIText::translatingPlaceholder()) {
      translatedSource = line.sourceText;
    }
    if (translatedSource) {
      CaptionLine noticed = line;
      noticed.sourceDisplayText = captionDisplayText(line.sourceText);
      noticed.translatedText = message;
      noticed.translatedDisplayText = captionDisplayText(message);
      // Records which text the notice answers. While it equals the line's source text,
      // rebuildTranslationPipeline treats the line as served and does not request it again.
      noticed.translatedSourceText = *translatedSource;
      noticed.revision = line.revision + 1;
      noticed.speaker = Speaker::unknown;
      noticed.translationState = CaptionLine::TranslationState::notice;
      replaceLineAt(*index, std::move(noticed));
    }
  }
  // Shown even when the line no longer exists.
  setStatusMessage(message);
}

// --- the driver ---

void TranslationSessionStore::startTranslationDriverIfNeeded() {
  // At most one stored driver runs at a time, and finishTranslationDriver calls back here for work
  // that arrived in the meantime.
  if (translationTask_ || !isRunning_) return;
  if (!latestTranslationRequest_ && orderedTranslationRequests_.isEmpty()) return;
  const QUuid driverId = QUuid::createUuid();
  setTranslationDriverId(driverId);
  const CancellationToken cancellation = translationDriverCancellation_.renew();
  // The coroutine runs inside this call until its first real wait, so it may have finished and
  // cleared its state before returning. Storing it then would leave translationTask_ set and block
  // later starts. The id check likewise keeps it from replacing a driver that began meanwhile.
  QCoro::Task<> driver =
      runTranslationDriver(QPointer(this), translationTaskGeneration_, driverId, cancellation);
  // A driver with nothing to wait for may already have ended.
  if (!driver.isReady() && translationDriverId_ == driverId) {
    translationTask_.emplace(std::move(driver));
  }
}

QCoro::Task<> TranslationSessionStore::runTranslationDriver(QPointer<TranslationSessionStore> store,
                                                            int generation, QUuid driverId,
                                                            CancellationToken cancellation) {
  while (store && !cancellation.isCancelled() && generation == store->translationTaskGeneration_) {
    std::optional<TranslationRequest> next = store->dequeueTranslationRequest();
    if (!next) break;
    const TranslationRequest request = std::move(*next);
    ActiveTranslationRequest active;
    active.request = request;
    // The active request and a fresh token must be in place before the operation starts, because
    // performTranslation checks both before doing anything.
    store->setActiveTranslationRequest(std::move(active));
    const CancellationToken operation = store->translationOperationCancellation_.renew();
    std::shared_ptr<TranslationGate> gate = store->startTranslationOperation(request, operation);
    // Waits on the gate rather than the operation, so the stall timer can release the driver while
    // the operation hangs.
    TranslationOutcome outcome = co_await gate->wait();
    if (!store) co_return;
    if (outcome) {
      store->handleTranslationResult(request, *outcome, store->uptimeNow());
    } else {
      store->handleTranslationFailure(request, outcome.error(), operation);
    }
    // A rebuild may have cleared this id or installed another driver during the wait. The active
    // request and waiter then belong to the newer driver and must be left alone.
    if (store->translationDriverId_ != driverId) co_return;
    store->translationOperationWaiter_.reset();
    store->setActiveTranslationRequest(std::nullopt);
  }
  if (store) store->finishTranslationDriver(driverId);
}

void TranslationSessionStore::finishTranslationDriver(const QUuid& driverId) {
  // Only the driver that still owns the id may clear the shared state.
  if (translationDriverId_ != driverId) return;
  translationStallTimer_.cancel();
  translationOperationWaiter_.reset();
  setActiveTranslationRequest(std::nullopt);
  translationTask_.reset();
  setTranslationDriverId(std::nullopt);
  // Work queued after cancelTranslations finds the old driver still stored and cannot start its
  // own, so it is picked up here. The task and id must be cleared first, or the start would return
  // at once.
  startTranslationDriverIfNeeded();
}

namespace {

QCoro::Task<> forwardOutcome(
    QCoro::Task<std::expected<QString, TranslationFailure>> operation,
    std::shared_ptr<SharedFlight<std::expected<QString, TranslationFailure>>> gate) {
  // The operation and the gate are taken by value, so this coroutine's frame keeps both alive
  // until the outcome is passed on.
  std::expected<QString, TranslationFailure> outcome = co_await std::move(operation);
  // The stall timer may have claimed the gate already; then the outcome is dropped.
  gate->finish(std::move(outcome));
}

}  // namespace

std::shared_ptr<TranslationSessionStore::TranslationGate>
TranslationSessionStore::startTranslationOperation(const TranslationRequest& request,
                                                   CancellationToken cancellation) {
  auto gate = std::make_shared<TranslationGate>();
  // The floor of 0.05 s keeps a zero or negative setting from stalling every request at once.
  const Duration timeout = secondsToDuration(std::max(0.05, translationStallTimeout_));
  // Armed before the operation starts, since that may finish within the call. The timer then finds
  // the gate finished and does nothing.
  armTranslationStallTimer(gate, scheduler_.now(), timeout, timeout);
  QCoro::Task<TranslationOutcome> operation =
      performTranslation(QPointer(this), request, std::move(cancellation));
  QCoro::Task<> waiter = forwardOutcome(std::move(operation), gate);
  // Kept only while unfinished; an operation that ended at once has already put its result in the
  // gate.
  if (!waiter.isReady()) translationOperationWaiter_.emplace(std::move(waiter));
  return gate;
}

void TranslationSessionStore::armTranslationStallTimer(std::shared_ptr<TranslationGate> gate,
                                                       TimePoint startedAt, Duration timeout,
                                                       Duration delay) {
  // Silence is measured, not total time: every sign of progress pushes the deadline out.
  translationStallTimer_ = scheduler_.after(delay, [this, gate, startedAt, timeout] {
    if (gate->isFinished()) return;
    // With a timeout of 10 s, a start at 0 and activity at 7, the check at 10 sees 3 s of silence
    // and re-arms for 7 s, so it next looks at 17. Taking the later of the two times keeps
    // activity from before this request from counting against it.
    const TimePoint reference = std::max(lastTranslationActivityAt_, startedAt);
    const Duration elapsed = scheduler_.now() - reference;
    if (elapsed < timeout) {
      // The minimum wait prevents a string of near-zero timers as the deadline comes close.
      const Duration minimum = std::chrono::milliseconds(20);
      armTranslationStallTimer(gate, startedAt, timeout, std::max(minimum, timeout - elapsed));
      return;
    }
    gate->finish(std::unexpected(TranslationFailure::stalled()));
  });
}

bool TranslationSessionStore::isSupersededByWaitingPartial(
    const TranslationRequest& request) const {
  // Ordered requests and partials that a final has merged into must run to the end. Any other
  // request yields as soon as a newer partial waits, whichever line that one is for.
  if (request.preservesOrdering) return false;
  if (activeTranslationRequest_ && activeTranslationRequest_->hasCoalescedFinal) return false;
  return latestTranslationRequest_.has_value();
}

QCoro::Task<TranslationSessionStore::TranslationOutcome>
TranslationSessionStore::performTranslation(QPointer<TranslationSessionStore> store,
                                            TranslationRequest request,
                                            CancellationToken cancellation) {
  const TranslationOutcome dropped = std::unexpected(TranslationFailure::cancelled());
  // Has to be checked after every wait and before dropIfSuperseded, which uses the store without
  // testing it. The conditions below depend on short-circuit order for this.
  auto isCurrent = [&store, &request, &cancellation] {
    return store && !cancellation.isCancelled() && store->isTranslationRequestCurrent(request);
  };
  auto dropIfSuperseded = [&store, &request] {
    if (!store->isSupersededByWaitingPartial(request)) return false;
    store->markTranslationOutcome(kSuperseded, request, std::nullopt);
    return true;
  };
  if (!isCurrent()) co_return dropped;
  if (!request.bypassesDebounce) {
    const int delay = store->translationDebounceDelay(request.sourceText);
    if (delay > 0) {
      const bool slept = co_await sleepUnlessCancelled(
          store->scheduler_, std::chrono::milliseconds(delay), cancellation);
      if (!slept) co_return dropped;
    }
  }
  if (!isCurrent() || dropIfSuperseded()) co_return dropped;
  // The burst ends once the request is past its debounce, so a partial that was queued meanwhile
  // gets the short fixed delay.
  store->setTranslationBurstStartedAt(kDistantPast);
  std::optional<QString> prepared = co_await prepareTranslationSourceText(
      store, request.sourceText, request.source, cancellation);
  if (!prepared || !isCurrent() || dropIfSuperseded()) co_return dropped;
  const double startedAt = store->uptimeNow();
  // The active request is known to exist here, because isCurrent has just matched its id and
  // nothing has been awaited since.
  ActiveTranslationRequest active = *store->activeTranslationRequest_;
  active.startedAtUptime = startedAt;
  store->setActiveTranslationRequest(active);
  store->markTranslationStage(
      QStringLiteral("translation.start"), request,
      {{QStringLiteral("queue_ms"), std::max(0.0, (startedAt - request.enqueuedAtUptime) * 1000)}});
  if (store->usesCloudPath()) {
    const TranslationTier tier = store->resolvedTier();
    // The cloud receives the original request text; the prepared text is used only on the device.
    TranslationOutcome outcome =
        co_await translateWithCloud(store, request.sourceText, request, tier, cancellation);
    // Success and ordinary failures are returned as they are. Only an unavailable cloud leads on
    // to the device.
    if (outcome || !outcome.error().cloudUnavailable) co_return outcome;
    // A cloud that will not come back by itself is set aside while the device can translate.
    const bool onDevice = co_await deviceTranslatesPair(store, request.source, request.target);
    if (!isCurrent()) co_return dropped;
    // Without an installed device model the cloud's own error is returned, and the cloud is not
    // set aside.
    if (!onDevice) co_return outcome;
    // Execution carries on below, so this same request is translated on the device instead of
    // being lost.
    store->setCloudTranslationSetAside(outcome.error().description);
  }
  TranslationOutcome outcome = co_await translateOnDevice(store, *prepared, request, cancellation);
  co_return outcome;
}

int TranslationSessionStore::translationDebounceDelay(const QString& sourceText) const {
  if (sessionDurationMode_ == SessionDurationMode::thirtyMinutesOrMore) {
    // Long texts wait longer, in long sessions only: 4000 to 9999 UTF-16 units wait 450 ms, and
    // 10000 or more wait 900 ms.
    if (sourceText.size() > 9999) return 900;
    if (sourceText.size() > 3999) return 450;
  }
  if (translationBurstStartedAt_ == kDistantPast) return 45;
  // A burst that began 200 ms ago still waits 70 ms; from 450 ms on the delay is 0, so continuous
  // speech cannot put off translation for good.
  return scheduler_.now() - translationBurstStartedAt_ >= std::chrono::milliseconds(450) ? 0 : 70;
}

QCoro::Task<std::optional<QString>> TranslationSessionStore::prepareTranslationSourceText(
    QPointer<TranslationSessionStore> store, QString text, LanguageOption source,
    CancellationToken cancellation) {
  // The store is used unchecked up to the first wait, so callers must confirm that it exists just
  // before the call. Shorter sessions use the text unchanged.
  if (store->sessionDurationMode_ != SessionDurationMode::thirtyMinutesOrMore) co_return text;
  if (!store->isTranscribeOnly() &&
      !protectedTermRanges(text, store->translationProtectedTerms()).isEmpty()) {
    co_return text;
  }
  // Holding the pool by shared pointer keeps it alive across the wait even if the store goes away.
  // The work captures copies of its inputs because it runs off this thread.
  const std::shared_ptr<BackgroundPool> pool = store->translationWorkPool_;
  auto organize = [text, languageId = source.id](const CancellationToken& token) {
    return token.isCancelled()
               ? std::optional<QString>()
               : std::optional(TranscriptTextProcessor::organizeTranscript(text, languageId));
  };
  const std::optional<QString> organized =
      co_await runInBackground(*pool, cancellation, std::move(organize));
  // An empty optional means cancelled, and the caller drops the request. An empty string from the
  // organizer is different: the original text is used instead.
  if (!organized || cancellation.isCancelled()) co_return std::nullopt;
  co_return organized->isEmpty() ? text : *organized;
}

// --- stalls, cancellation and rebuilds ---

void TranslationSessionStore::handleTranslationStall(const TranslationRequest& request,
                                                     const CancellationToken& operation) {
  operation.cancel();
  markTranslationOutcome(kStalled, request, std::nullopt);
  // After a cancel or rebuild the queue belongs to a newer generation, so nothing below may touch
  // it.
  if (request.generation != translationTaskGeneration_) return;
  latencyMark(QStringLiteral("translation.stall_recovered"),
              request.requestId.toString(QUuid::WithoutBraces).toUpper(),
              {{QStringLiteral("timeout_s"), translationStallTimeout_},
               {QStringLiteral("retry"), request.isStallRetry ? 1 : 0}});
  // Frees the text for a new request, which the duplicate check would otherwise refuse.
  if (pendingTranslationSourceText_ == request.sourceText) {
    setPendingTranslationSourceText(QString());
  }
  cloudTranslator_->cancelLine(request.line.id);
  translator_.resetSessions();
  const bool coalesced = activeTranslationRequest_ && activeTranslationRequest_->hasCoalescedFinal;
  // A plain partial is not retried. Ordered and final requests continue, as does a partial that a
  // final was merged into, since no other request exists for that final.
  if (!request.preservesOrdering && !isFinalIdentity(request.identity) && !coalesced) return;
  const std::optional<qsizetype> index = lineIndex(request.line.id);
  // A request is retried once. When the retry stalls too, a line still showing the placeholder
  // gets a notice, while any real translation stays.
  if (request.isStallRetry) {
    if (index && lines_.at(*index).translatedText == UIText::translatingPlaceholder()) {
      showTranslationNotice(UIText::translationSkippedTooSlow(), request.line.id,
                            request.sourceText);
    }
    return;
  }
  if (request.pipelineGeneration != pipelineLifecycle_.generation) return;
  // If the line is gone or its text has changed, a retry would translate outdated words.
  if (!index || lines_.at(*index).sourceText != request.sourceText) return;
  TranslationRequest retry = request;
  // A new id separates the retry from the stalled attempt, whose late steps then fail the currency
  // check.
  retry.requestId = QUuid::createUuid();
  retry.enqueuedAtUptime = uptimeNow();
  retry.line = lines_.at(*index);
  retry.preservesOrdering = true;
  retry.bypassesDebounce = true;
  retry.isStallRetry = true;
  markTranslationStage(kQueued, retry);
  QList<TranslationRequest> ordered = orderedTranslationRequests_;
  // Placed at the front so that the retry keeps its turn ahead of finals queued after it.
  ordered.prepend(retry);
  setOrderedTranslationRequests(std::move(ordered));
}

void TranslationSessionStore::cancelTranslations() {
  // Raised first, so every request created earlier is stale from here on. Waiting requests are
  // marked before the queues are emptied, while they can still be read.
  setTranslationTaskGeneration(translationTaskGeneration_ + 1);
  if (latestTranslationRequest_) markTranslationStage(kCancelled, *latestTranslationRequest_);
  for (const TranslationRequest& request : orderedTranslationRequests_) {
    markTranslationStage(kCancelled, request);
  }
  setLatestTranslationRequest(std::nullopt);
  setOrderedTranslationRequests({});
  if (activeTranslationRequest_) {
    markTranslationOutcome(kCancelled, activeTranslationRequest_->request, std::nullopt);
  }
  // The driver and its operation notice it and end promptly; the driver clears its own state.
  translationOperationCancellation_.token.cancel();
  translationDriverCancellation_.token.cancel();
}

void TranslationSessionStore::rebuildTranslationPipeline(const QString& reason) {
  if (!isRunning_) return;
  // checkTranslationStall measures from this time to keep rebuilds at least one window apart.
  setLastTranslationPipelineRebuildAt(scheduler_.now());
  setTranslationDemandSince(std::nullopt);
  latencyMark(QStringLiteral("translation.pipeline_rebuilt"), QString(),
              {{QStringLiteral("resume"), reason == kResumeReason ? 1 : 0},
               {QStringLiteral("had_driver"), translationTask_ ? 1 : 0},
               {QStringLiteral("queued"),
                double(orderedTranslationRequests_.size() + (latestTranslationRequest_ ? 1 : 0))}});
  QList<TranslationRequest> carried;
  // Must be collected before cancelTranslations empties the queues and marks the active request
  // cancelled. A request that already has an outcome is not repeated, except a stalled one, which
  // never delivered a result.
  if (activeTranslationRequest_ && (!activeTranslationRequest_->terminalStage ||
                                    *activeTranslationRequest_->terminalStage == kStalled)) {
    const ActiveTranslationRequest& active = *activeTranslationRequest_;
    if (active.request.preservesOrdering || isFinalIdentity(active.request.identity) ||
        active.hasCoalescedFinal) {
      carried.append(active.request);
    }
  }
  carried.append(orderedTranslationRequests_);
  cancelTranslations();
  translationStallTimer_.cancel();
  // The driver state is dropped here rather than left to the old driver, so the enqueues below can
  // start a new one immediately. The old driver sees that its id no longer matches and leaves the
  // state alone.
  translationOperationWaiter_.reset();
  setActiveTranslationRequest(std::nullopt);
  translationTask_.reset();
  setTranslationDriverId(std::nullopt);
  smallPartialFlushTask_.cancel();
  RecognitionTranslationPolicy::State state = recognitionTranslationState_;
  // Clears the policy's per-segment request times and held partials, which describe requests that
  // no longer exist.
  state.lastRequestedAtBySegmentId.clear();
  state.pendingSmallPartialBySegmentId.clear();
  setRecognitionTranslationState(std::move(state));
  setPendingTranslationSourceText(QString());
  setTranslationBurstStartedAt(kDistantPast);
  // On a resume, cloud translations are not cancelled; the device sessions are reset in either
  // case.
  if (reason != kResumeReason) cloudTranslator_->cancelAllTranslations();
  translator_.resetSessions();
  // While paused or only transcribing, the old work is cleared but nothing is queued again.
  if (isPaused_ || isTranscribeOnly()) return;
  QSet<QUuid> requeued;
  // The active request comes first in the list, so it keeps its place and wins over a queued
  // request for the same line. Lines whose text has changed are skipped here and may be picked up
  // by the loop below.
  for (const TranslationRequest& request : carried) {
    const std::optional<qsizetype> index = lineIndex(request.line.id);
    if (!index || lines_.at(*index).sourceText != request.sourceText) continue;
    if (requeued.contains(request.line.id)) continue;
    requeued.insert(request.line.id);
    enqueueTranslation(lines_.at(*index), request.source, request.target, true, true, true,
                       request.identity);
  }
  // Only the last three lines are looked at: with 10 lines the loop starts at index 7, and with 2
  // lines the negative result becomes 0.
  const qsizetype first = std::max<qsizetype>(0, lines_.size() - 3);
  for (qsizetype index = first; index < lines_.size(); ++index) {
    // A copy: an enqueue may write the lines (a notice).
    const CaptionLine line = lines_.at(index);
    if (requeued.contains(line.id)) continue;
    // A line whose current text already has a translation or a notice needs no new request.
    if (line.translatedSourceText == line.sourceText &&
        line.translatedText != UIText::translatingPlaceholder()) {
      continue;
    }
    if (!containsAlphanumerics(line.sourceText)) continue;
    const LanguageOption source = sourceLanguageByLineId_.value(line.id, sourceLanguage_);
    // Final lines join the ordered queue. Partials share the single slot, so if several qualify
    // the newest one remains.
    enqueueTranslation(line, source, targetLanguage_, line.isFinal, true, true, std::nullopt);
  }
}

void TranslationSessionStore::checkTranslationStall(const QString& text, TimePoint now) {
  if (!isRunning_ || isPaused_ || isTranscribeOnly()) return;
  if (!containsAlphanumerics(text)) return;
  // Partial lines wait for their final line then, so waiting is normal.
  if (usesCloudPath() && !earlyCloudTranslationEnabled_) return;
  // The first call with translatable text only starts the clock. It restarts after a notice or a
  // rebuild, both of which clear the time.
  if (!translationDemandSince_) {
    setTranslationDemandSince(now);
    return;
  }
  const Duration window = secondsToDuration(translationStallWindow_);
  // Both times must be a full window old. With a window of 8 s, demand since 100 and a rebuild at
  // 95, the next rebuild can come at 108 at the earliest.
  if (now - *translationDemandSince_ >= window &&
      now - lastTranslationPipelineRebuildAt_ >= window) {
    rebuildTranslationPipeline(QStringLiteral("stalled"));
  }
}

}  // namespace orvane
