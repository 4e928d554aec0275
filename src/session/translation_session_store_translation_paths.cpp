// Translating caption lines: the on-device and cloud paths, what becomes of their outcome, the
// one apply step that writes a translation into its line, and the translated voice.

#include "core/transcript_text_processor.h"
#include "foundation/text.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_capture.h"
#include "session/translation_session_store.h"
#include "session/translation_text_rules.h"
#include "translation/protected_terms.h"
#include "translation/translation_segments.h"

namespace orvane {

namespace {

// Hands the task's value to the flight that untilCancelled waits on. The flight is passed by
// value, so this coroutine keeps it alive when the waiter has already left after a cancellation
// and the task ends much later.
template <class T>
QCoro::Task<> forwardInto(QCoro::Task<T> task,
                          std::shared_ptr<SharedFlight<std::optional<T>>> flight) {
  T value = co_await std::move(task);
  flight->finish(std::optional<T>(std::move(value)));
}

// The task's value, or none soon after `cancellation` even when the task itself goes on (a
// cloud flight that other lines still wait for). Never ends inside the cancelling call.
template <class T>
QCoro::Task<std::optional<T>> untilCancelled(Scheduler& scheduler, QCoro::Task<T> task,
                                             CancellationToken cancellation) {
  // Shared, because the forwarding coroutine, the posted cancel callback and this wait can each be
  // the last to need the flight. Finishing it wakes the wait, with a value from the task or with
  // none from the cancellation.
  auto flight = std::make_shared<SharedFlight<std::optional<T>>>();
  QCoro::Task<> forward = forwardInto(std::move(task), flight);
  auto onCancel = [&scheduler, flight] {
    scheduler.post([flight] { flight->finish(std::nullopt); });
  };
  CancellationRegistration registration = cancellation.onCancel(onCancel);
  std::optional<T> value = co_await flight->wait();
  co_return value;
}

}  // namespace

// --- the on-device path ---

QString TranslationSessionStore::segmentCacheKey(const QString& segment,
                                                 const LanguageOption& source,
                                                 const LanguageOption& target,
                                                 TranslationQuality quality,
                                                 const QStringList& protectedTerms) const {
  // The engine's strategies stand for the system that honours a high-quality request.
  return orvane::segmentCacheKey(source, target, selectedModel_, quality,
                                 translator_.capabilities().strategies, protectedTerms, segment);
}

// Cuts the text into paragraphs of pieces on a worker, answers each piece from the cache or the
// engine, and joins them in source order. The store may be destroyed at a suspension, so after
// each co_await the pointer and the token must be checked before the store is touched. A text
// without paragraphs ends as an empty success; the first piece the engine cannot translate ends
// the whole run.
QCoro::Task<TranslationSessionStore::TranslationOutcome> TranslationSessionStore::translateOnDevice(
    QPointer<TranslationSessionStore> store, QString text, TranslationRequest request,
    CancellationToken cancellation) {
  const TranslationOutcome cancelled = std::unexpected(TranslationFailure::cancelled());
  const LanguageOption source = request.source;
  const LanguageOption target = request.target;
  // Languages, terms and model are copied before the first suspension, so one run sends all its
  // pieces to the engine with the same settings even when the user changes them meanwhile.
  const QStringList terms = store->translationProtectedTerms();
  // In transcribe-only mode the terms neither guide the cutting nor hold back the layout below,
  // while the cache key and the engine still get the full list.
  const QStringList cuttingTerms = store->isTranscribeOnly() ? QStringList() : terms;
  const IntelligenceModel model = store->selectedModel_;
  Scheduler& scheduler = store->scheduler_;
  const std::shared_ptr<BackgroundPool> pool = store->translationWorkPool_;
  auto segment = [text, cuttingTerms](const CancellationToken&) {
    return translationSegments(text, cuttingTerms);
  };
  const QList<QStringList> paragraphs =
      co_await runInBackground(*pool, cancellation, std::move(segment));
  if (!store || cancellation.isCancelled()) co_return cancelled;
  if (paragraphs.isEmpty()) co_return QString();

  QStringList finished;
  int hitsInARow = 0;
  for (const QStringList& paragraph : paragraphs) {
    QStringList output;
    for (const QString& piece : paragraph) {
      if (!store || cancellation.isCancelled()) co_return cancelled;
      const QString key =
          store->segmentCacheKey(piece, source, target, TranslationQuality::realtime, terms);
      const std::optional<QString> cached = store->translationSegmentCache_.cachedTranslation(key);
      if (cached) {
        // Being read renews an entry's place in the eviction order, so a hit changes the cache
        // although no text was added.
        emit store->translationSegmentCacheChanged();
        output.append(*cached);
        // A long text answered from the cache must not hold the main thread.
        if (++hitsInARow % kCachedSegmentsBeforeYield == 0) {
          co_await scheduler.sleep(Duration::zero());
          if (!store || cancellation.isCancelled()) co_return cancelled;
        }
        continue;
      }
      const OnDeviceTranslationOptions options{.quality = TranslationQuality::realtime,
                                               .protectedTerms = terms};
      QCoro::Task<
          OnDeviceTranslationService::Result<OnDeviceTranslationService::CaptionTranslation>>
          call = store->translator_.translateForCaption(piece, source, target, model, options,
                                                        cancellation);
      // The engine gets the token too, but this wait does not rely on the engine heeding it: a
      // stop ends the run at once even when the reply is still 100 seconds away.
      const auto answer = co_await untilCancelled(scheduler, std::move(call), cancellation);
      if (!answer || !store || cancellation.isCancelled()) co_return cancelled;
      // Two layers are unwrapped here: an empty outer optional meant cancellation, while the inner
      // result carries either the engine's error or the translation.
      if (!*answer) {
        if (answer->error().isCancelled()) co_return cancelled;
        co_return std::unexpected(
            TranslationFailure::failed(answer->error().localizedDescription()));
      }
      const OnDeviceTranslationService::CaptionTranslation& translation = **answer;
      const QString notice =
          TranslationServiceError::protectedTermsNotPreserved().localizedDescription();
      // Flags and status only while the store still translates this pair with these terms.
      if (store->sourceLanguage_ == source && store->targetLanguage_ == target &&
          store->translationProtectedTerms() == terms) {
        store->setIsUsingRealtimeFallback(
            store->translator_.isRealtimeFallbackPair(source, target));
        if (translation.keptOriginalForProtectedTerms) {
          store->setDidKeepOriginalForProtectedTerms(true);
          store->setStatusMessage(UIText::protectedTermKeptOriginal());
          co_return std::unexpected(TranslationFailure::failed(notice));
        }
      } else if (translation.keptOriginalForProtectedTerms) {
        co_return std::unexpected(TranslationFailure::failed(notice));
      }
      QString value = translation.text;
      // The layout puts one sentence on each line and could break a term that has a dot in it,
      // such as Node.js, so a text holding a protected term keeps the engine's form.
      if (protectedTermRanges(value, cuttingTerms).isEmpty()) {
        value = TranscriptTextProcessor::organizeTranscript(value, target.id);
      }
      // Stored after the layout, so a later hit gives the same text as the first run did.
      store->translationSegmentCache_.storeTranslation(value, key);
      emit store->translationSegmentCacheChanged();
      output.append(value);
      hitsInARow = 0;
      // Progress uses the separators of the final join: a line break between pieces, an empty line
      // between paragraphs. The last progress therefore matches the result, and applyTranslation
      // then finds nothing left to change. Cache hits send no progress of their own.
      QStringList known = finished;
      known.append(output.join(QLatin1Char('\n')));
      const QString progress = known.join(QStringLiteral("\n\n")).trimmed();
      if (!progress.isEmpty()) {
        store->applyTranslation(progress, request.line.id, request.sourceText, false,
                                request.identity, request);
      }
    }
    finished.append(output.join(QLatin1Char('\n')));
  }
  co_return finished.join(QStringLiteral("\n\n"));
}

// --- the cloud path ---

QList<CloudTranslationRequest::Turn> TranslationSessionStore::cloudHistoryTurns(
    const QUuid& excludingLineId) const {
  // From the newest line back: only the last ten count, so older lines are never looked at.
  QList<CloudTranslationRequest::Turn> turns;
  const QString placeholder = UIText::translatingPlaceholder();
  for (qsizetype index = lines_.size() - 1; index >= 0 && turns.size() < kCloudHistoryTurns;
       --index) {
    const CaptionLine& line = lines_.at(index);
    if (line.id == excludingLineId || !line.isFinal || line.translation().isEmpty() ||
        line.translatedText == placeholder || line.translatedSourceText != line.sourceText) {
      continue;
    }
    turns.prepend(
        {.source = text::graphemePrefix(line.sourceText, kCloudHistoryCharacters),
         .translation = text::graphemePrefix(line.translatedText, kCloudHistoryCharacters)});
  }
  return turns;
}

// Sends one line to the cloud translator and turns its answer into an outcome. Updates on the way
// reach the line through the apply callback and applyCloudUpdate; the closing text is returned
// instead. The job is filled before the first suspension, so it shows the session as it was at the
// start.
QCoro::Task<TranslationSessionStore::TranslationOutcome>
TranslationSessionStore::translateWithCloud(QPointer<TranslationSessionStore> store, QString text,
                                            TranslationRequest request, TranslationTier tier,
                                            CancellationToken cancellation) {
  const TranslationOutcome cancelled = std::unexpected(TranslationFailure::cancelled());
  CloudTranslationJob job{.tier = tier,
                          .session = store->translationSessionId_,
                          .kind = store->sessionKindProvider(),
                          .source = request.source.id,
                          .target = request.target.id,
                          .background = TranslationBackground::empty(),
                          .history = {}};
  // The tiers differ in context: mid sends neither background nor history, high sends the
  // background, and max sends both.
  if (tier != TranslationTier::mid) job.background = store->translationBackgroundProvider();
  if (tier == TranslationTier::max) job.history = store->cloudHistoryTurns(request.line.id);
  // The identity wins over the line, whose copy in the request may still say partial when the
  // final has already been recognised.
  const bool isFinal = request.identity ? request.identity->isFinal : request.line.isFinal;
  const QUuid lineId = request.line.id;
  CloudSentenceTranslator::ApplyCallback apply = [store, lineId](const QString& translation,
                                                                 const QString& source) {
    if (store) store->applyCloudUpdate(lineId, translation, source);
  };
  // The application owns the backend for the store's whole life.
  std::shared_ptr<CloudTranslationBackend> backend(std::shared_ptr<CloudTranslationBackend>(),
                                                   store->cloudTranslationBackend_);
  Scheduler& scheduler = store->scheduler_;
  QCoro::Task<CloudSentenceTranslator::Outcome> call =
      store->cloudTranslator_->translateLine(lineId, text, isFinal, job, backend, apply);
  const auto answer = co_await untilCancelled(scheduler, std::move(call), cancellation);
  if (!answer || !store || cancellation.isCancelled()) co_return cancelled;
  if (!*answer) {
    const CloudTranslationFailure& failure = answer->error();
    // Skipped ends as cancelled, not failed, so no notice is written into the line.
    if (failure.is(CloudTranslationError::skipped)) {
      // The same text may be queued again.
      if (store->pendingTranslationSourceText_ == request.sourceText) {
        store->setPendingTranslationSourceText(QString());
      }
      co_return cancelled;
    }
    if (failure.isCancelled()) co_return cancelled;
    // The lasting flag travels with the failure so that a fallback to the device can be chosen: a
    // missing keyring sets it, a server error 503 does not.
    co_return std::unexpected(
        TranslationFailure::failed(failure.localizedDescription(), failure.isLasting()));
  }
  // Unlike on the device, an empty answer counts as cancelled, so it cannot replace what the line
  // shows.
  if ((*answer)->isEmpty()) co_return cancelled;
  co_return **answer;
}

// Writes an intermediate cloud text into its line. The activity time is stamped before the line is
// looked up, so any update shows the stall watchdog that the cloud is still working. A final line
// already translated for its present text is left alone.
void TranslationSessionStore::applyCloudUpdate(const QUuid& lineId, const QString& translation,
                                               const QString& sourceText) {
  setLastTranslationActivityAt(scheduler_.now());
  const std::optional<qsizetype> index = lineIndex(lineId);
  if (!index) return;
  const CaptionLine& line = lines_.at(*index);
  if (line.isFinal && !line.translatedText.isEmpty() &&
      line.translatedSourceText == line.sourceText) {
    return;
  }
  // An update for a shorter text than the one shown came too late.
  if (text::graphemeCount(sourceText) < text::graphemeCount(line.translatedSourceText)) return;
  // Without identity and request the segment and currency checks are skipped and no marks are
  // written; applyTranslation still refuses a source text that the line does not continue.
  applyTranslation(translation, lineId, sourceText, false, std::nullopt, std::nullopt);
}

// --- outcomes ---

void TranslationSessionStore::handleTranslationResult(const TranslationRequest& request,
                                                      const QString& text, double arrivalUptime) {
  if (isTranslationRequestCurrent(request)) {
    applyTranslation(text, request.line.id, request.sourceText, true, request.identity, request);
    markTranslationOutcome(QStringLiteral("translation.result"), request, arrivalUptime);
  } else {
    markTranslationOutcome(QStringLiteral("translation.cancelled"), request, std::nullopt);
  }
}

// Routes a failure by kind: a stall goes to the watchdog's handler, which alone needs the
// operation's token, a cancellation leaves a mark, and a real failure is shown to the user.
void TranslationSessionStore::handleTranslationFailure(const TranslationRequest& request,
                                                       const TranslationFailure& failure,
                                                       const CancellationToken& operation) {
  switch (failure.kind) {
    case TranslationFailure::Kind::stalled:
      handleTranslationStall(request, operation);
      return;
    case TranslationFailure::Kind::cancelled:
      markTranslationOutcome(QStringLiteral("translation.cancelled"), request, std::nullopt);
      return;
    case TranslationFailure::Kind::failed:
      // A failure of an outdated request is marked as cancelled and shows nothing, since its line
      // or settings have moved on.
      if (!isTranslationRequestCurrent(request)) {
        markTranslationOutcome(QStringLiteral("translation.cancelled"), request, std::nullopt);
        return;
      }
      if (pendingTranslationSourceText_ == request.sourceText) {
        setPendingTranslationSourceText(QString());
      }
      showTranslationNotice(failure.description, request.line.id, request.sourceText);
      markTranslationOutcome(QStringLiteral("translation.failed"), request, std::nullopt);
      return;
  }
}

// --- apply ---

std::optional<TranslationLineIdentity> TranslationSessionStore::translationLineIdentity(
    const QUuid& lineId) const {
  const std::optional<qsizetype> index = lineIndex(lineId);
  if (!index) return std::nullopt;
  const CaptionLine& line = lines_.at(*index);
  const auto segment = speechSegmentIdByLineId_.constFind(lineId);
  return TranslationLineIdentity{.lineId = lineId,
                                 .sourceText = line.sourceText,
                                 .segmentId = segment == speechSegmentIdByLineId_.cend()
                                                  ? std::nullopt
                                                  : std::optional<QString>(*segment),
                                 .revision = speechRevisionByLineId_.value(lineId, 0),
                                 .isFinal = line.isFinal};
}

// The one place where a translation enters a line, for progress and results of both paths. The
// refusals come first (outdated request, missing line, wrong segment, changed text), then the
// pending text is released, then the line is replaced and the voice is asked.
void TranslationSessionStore::applyTranslation(
    const QString& text, const QUuid& lineId, const QString& sourceText, bool isFinal,
    const std::optional<TranslationRequestIdentity>& identity,
    const std::optional<TranslationRequest>& request) {
  // An outdated request leaves before the activity stamp and without a discard mark, so it cannot
  // keep the watchdog quiet for the request that replaced it.
  if (request && !isTranslationRequestCurrent(*request)) return;
  setLastTranslationActivityAt(scheduler_.now());
  const std::optional<qsizetype> index = lineIndex(lineId);
  if (!index) return;
  const std::optional<QUuid> spokenLineId =
      identity ? std::optional<QUuid>(identity->lineId) : std::nullopt;
  // A refused final must also release the pending text; otherwise the same text would still count
  // as waiting for its translation.
  auto discard = [&] {
    if (request) markTranslationStage(QStringLiteral("translation.discard"), *request);
    if (isFinal && pendingTranslationSourceText_ == sourceText) {
      setPendingTranslationSourceText(QString());
    }
  };
  if (identity) {
    const std::optional<TranslationLineIdentity> lineIdentity = translationLineIdentity(lineId);
    if (!lineIdentity || !recognitionTranslationPolicy_.shouldApply(*identity, *lineIdentity)) {
      discard();
      return;
    }
  }
  const CaptionLine& line = lines_.at(*index);
  if (!isTextContinuation(line.sourceText, sourceText)) {
    discard();
    return;
  }
  QString tidy = text;
  const QStringList terms = isTranscribeOnly() ? QStringList() : translationProtectedTerms();
  if (protectedTermRanges(tidy, terms).isEmpty()) {
    tidy = TranscriptTextProcessor::organizeTranscript(tidy, targetLanguage_.id);
  }
  // Released before the comparison below, so a result that changes nothing still frees the pending
  // text.
  if (isFinal && pendingTranslationSourceText_ == sourceText) {
    setPendingTranslationSourceText(QString());
  }
  if (line.translatedText == tidy && line.translatedSourceText == sourceText) {
    // A held-back last unit may still be spoken now that the text is final.
    if (isFinal) speakTranslationIfNeeded(tidy, true, spokenLineId);
    return;
  }
  updateAutosaveDraft(line.sourceText, tidy);
  // The reference points into lines_, so the new line is built as a copy and the old one is not
  // read after replaceLineAt.
  CaptionLine applied = line;
  applied.sourceDisplayText = captionDisplayText(line.sourceText);
  applied.translatedText = tidy;
  applied.translatedDisplayText = captionDisplayText(tidy);
  // Keeps the text that was translated, not the line's present one. When the line has grown since,
  // the two differ, and cloudHistoryTurns leaves the line out.
  applied.translatedSourceText = sourceText;
  applied.revision = line.revision + 1;
  applied.speaker = Speaker::unknown;
  applied.translationState = CaptionLine::TranslationState::translated;
  // Marked before the line is replaced: the board redraws its columns while the lines change, and
  // its mark must not come before the apply it shows.
  if (request) markTranslationStage(QStringLiteral("translation.apply"), *request);
  replaceLineAt(*index, std::move(applied));
  setTranslationDemandSince(std::nullopt);
  if (request) {
    // Several progress steps may apply for one request; didApply lets the time since queuing be
    // measured at the first of them.
    if (activeTranslationRequest_ && !activeTranslationRequest_->didApply) {
      ActiveTranslationRequest active = *activeTranslationRequest_;
      active.didApply = true;
      setActiveTranslationRequest(active);
      markTranslationStage(QStringLiteral("translation.first_apply"), *request,
                           {{QStringLiteral("since_queued_ms"),
                             std::max(0.0, (uptimeNow() - request->enqueuedAtUptime) * 1000)}});
    }
  }
  speakTranslationIfNeeded(tidy, isFinal, spokenLineId);
}

// --- the translated voice ---

void TranslationSessionStore::speakTranslationIfNeeded(const QString& text, bool isFinal,
                                                       const std::optional<QUuid>& lineId) {
  // These checks come before the progress is asked, because asking counts the text as spoken. Text
  // translated during a pause is thus not used up silently.
  if (!isRunning_ || isPaused_ || !isDubbingEnabled_) return;
  if (text == UIText::translatingPlaceholder()) return;
  const std::optional<QString> unspoken = unspokenTranslationText(text, isFinal, lineId);
  if (!unspoken || unspoken->isEmpty()) return;
  speechOutput_.speak(*unspoken, targetLanguage_);
}

// Returns the part of the text not yet spoken and moves the progress on. Requests with an identity
// have progress per line, so a growing line speaks just its new part; updates without one share a
// single progress.
std::optional<QString> TranslationSessionStore::unspokenTranslationText(
    const QString& text, bool isFinal, const std::optional<QUuid>& lineId) {
  if (!lineId) {
    std::optional<QString> unspoken =
        dubbingSpeechProgress_.unspokenText(text, targetLanguage_.id, isFinal);
    emit dubbingSpeechProgressChanged();
    return unspoken;
  }
  auto progress = dubbingProgressByLineId_.find(*lineId);
  if (progress == dubbingProgressByLineId_.end()) {
    progress = dubbingProgressByLineId_.emplace(*lineId, DubbingSpeechProgress(scheduler_)).first;
    QList<QUuid> order = dubbingLineOrder_;
    order.append(*lineId);
    while (order.size() > kDubbingLineLimit) dubbingProgressByLineId_.erase(order.takeFirst());
    setDubbingLineOrder(std::move(order));
    // Looked up again because the loop above may have erased entries since the iterator was taken.
    progress = dubbingProgressByLineId_.find(*lineId);
  }
  std::optional<QString> unspoken =
      progress->second.unspokenText(text, targetLanguage_.id, isFinal);
  emit dubbingProgressByLineIdChanged();
  return unspoken;
}

}  // namespace orvane
