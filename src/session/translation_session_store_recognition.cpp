// The road from the transcriber to caption assembly: the hop to the main thread, the generation
// check, the coalescing of long transcripts and the candidate correction of final results.

#include <algorithm>

#include "foundation/latency_trace.h"
#include "foundation/main_thread.h"
#include "foundation/text.h"
#include "session/translation_session_store.h"
#include "speech/recognition_metadata_builder.h"

namespace orvane {
namespace {

// Lines searched back for the line a final result wrote; it is normally the newest one.
constexpr qsizetype kCorrectionSearchLines = 16;
// Lines searched back for the selection context.
constexpr qsizetype kContextSearchLines = 64;

// Counts UTF-16 units, not visible characters, and the limit itself is already very long: with a
// limit of 4000, a text of 3999 units is not, one of 4000 is.
bool isVeryLong(const QString& text) {
  return text.size() >= TranslationSessionStore::kVeryLongTextUnits;
}

// Runs inside the work that was hopped to the main thread, so dispatch_ms includes the time spent
// in the queue: emitted at 12.000 s and handled at 12.015 s gives 15 ms. A negative difference is
// reported as 0. The early return spares the grapheme count when tracing is off.
void markSpeechReceived(const QString& text, const RecognitionMetadata& metadata) {
  if (!latencyTraceEnabled()) return;
  const double dispatchMs = (systemUptime() - metadata.emittedAtUptime) * 1000;
  latencyMark(QStringLiteral("speech.received"), QString(),
              {{QStringLiteral("characters"), double(text::graphemeCount(text))},
               {QStringLiteral("final"), metadata.isFinal ? 1.0 : 0.0},
               {QStringLiteral("audio_start"), metadata.audioRange.start.seconds()},
               {QStringLiteral("audio_end"), metadata.audioRange.end().seconds()},
               {QStringLiteral("dispatch_ms"), std::max(dispatchMs, 0.0)}});
}

}  // namespace

// What the store's transcriber reports to. Transcribers hold it weakly, the store strongly.
// Everything it receives goes on to the main thread; the transcriber is kept only as an
// address, to be compared with the store's current one.
class RecognitionDelegateAdapter final : public LiveSpeechTranscriberDelegate {
 public:
  explicit RecognitionDelegateAdapter(TranslationSessionStore& store) : store_(&store) {}

  // Text, language and metadata are copied into the work, since the references need not outlive
  // this call. The generation is checked when the work runs, not when the result arrives, because
  // the session may stop or restart while it waits in the queue.
  void didRecognize(LiveSpeechTranscriber& transcriber, const QString& text,
                    const LanguageOption& language, double confidence,
                    const RecognitionMetadata& metadata) override {
    const LiveSpeechTranscriber* sender = &transcriber;
    hop([store = store_, sender, text, language, confidence, metadata] {
      // Every result is traced, also one that is dropped below.
      markSpeechReceived(text, metadata);
      if (!store || !store->acceptedCaptionerGeneration(sender, true)) return;
      store->acceptRecognition(sender, text, language, metadata, confidence);
    });
  }

  // Passes false for isRecognition, so a failure is also heard while the pipeline is still
  // starting. The generation that was accepted goes along to the failure handler.
  void didFail(LiveSpeechTranscriber& transcriber, const TranscriberError& error) override {
    const LiveSpeechTranscriber* sender = &transcriber;
    hop([store = store_, sender, error] {
      if (!store) return;
      const std::optional<std::uint64_t> generation =
          store->acceptedCaptionerGeneration(sender, false);
      if (!generation) return;
      store->handleCaptureFailure(error.localizedDescription(), generation, false);
    });
  }

  // Dropped audio shows in the captions themselves; there is nothing to tell the user.
  void didReportBackpressure(LiveSpeechTranscriber& /*transcriber*/,
                             std::int64_t /*bufferLimit*/) override {}

 private:
  // Recognitions come on the main thread and queue behind the work already posted there; a
  // conversion failure comes from an audio thread.
  void hop(std::function<void()> work) {
    // The thread is tested first, so on an audio thread the short circuit keeps store_ from being
    // read. On the main thread with the store already gone, the work takes the other branch and
    // finds the null pointer itself.
    if (isMainThread() && store_) {
      store_->scheduler_.post(std::move(work));
    } else {
      postToMainThread(std::move(work));
    }
  }

  // Read on the main thread only; copied on an audio thread, which is safe.
  const QPointer<TranslationSessionStore> store_;
};

// Creates the adapter on first use and returns the same one from then on, which is why a const
// method has to cast. As one adapter can serve several transcribers in turn, their results are
// told apart by the sender's address.
std::weak_ptr<LiveSpeechTranscriberDelegate> TranslationSessionStore::recognitionDelegate() const {
  if (!recognitionDelegate_) {
    auto& self = const_cast<TranslationSessionStore&>(*this);
    self.recognitionDelegate_ = std::make_shared<RecognitionDelegateAdapter>(self);
  }
  return recognitionDelegate_;
}

// Returns the generation a callback belongs to, or nothing if it must be dropped. With captioner
// and pipeline both at generation 4 and the phase starting, a failure yields 4 and a recognition
// yields nothing; once the phase is running, both yield 4.
std::optional<std::uint64_t> TranslationSessionStore::acceptedCaptionerGeneration(
    const LiveSpeechTranscriber* transcriber, bool isRecognition) const {
  const PipelineLifecyclePhase phase = pipelineLifecycle_.phase;
  if (activeCaptionerGeneration_) {
    const std::uint64_t generation = *activeCaptionerGeneration_;
    // The address is compared and not dereferenced, as the sender may have been destroyed while
    // its callback was queued.
    if (transcriber != transcriber_.get()) return std::nullopt;
    if (generation != pipelineLifecycle_.generation) return std::nullopt;
    const bool acceptedPhase = isRecognition ? phase == PipelineLifecyclePhase::running
                                             : phase == PipelineLifecyclePhase::starting ||
                                                   phase == PipelineLifecyclePhase::running;
    if (!acceptedPhase) return std::nullopt;
    return generation;
  }
  // Without an active captioner, failures are dropped. Recognitions pass if the running flag is
  // set while the pipeline is stopped, and the sender is not compared in this case.
  if (!isRecognition) return std::nullopt;
  if (!isRunning_ || phase != PipelineLifecyclePhase::stopped) return std::nullopt;
  return pipelineLifecycle_.generation;
}

// Works in a fixed order: gather the context, write the line, find that line again, then start the
// selection. Gathering after the write would put the result into its own context.
void TranslationSessionStore::acceptRecognition(const LiveSpeechTranscriber* transcriber,
                                                const QString& text, const LanguageOption& language,
                                                const RecognitionMetadata& metadata,
                                                double confidence) {
  const CandidateSelector selector = candidateSelector_;
  // isEnabled is a callable that may be empty, so it is tested before it is called.
  const bool armed = metadata.isFinal && !metadata.alternatives.isEmpty() && selector.isEnabled &&
                     selector.isEnabled();
  // The context is what came before this result.
  QStringList context;
  if (armed) {
    const qsizetype oldest = std::max<qsizetype>(0, lines_.size() - kContextSearchLines);
    // Walks from the newest line back and prepends, so the context ends up oldest first with at
    // most six final texts. With 100 lines the search covers indexes 99 down to 36.
    for (qsizetype i = lines_.size() - 1; i >= oldest && context.size() < 6; --i) {
      if (lines_.at(i).isFinal) context.prepend(lines_.at(i).sourceText);
    }
  }

  // An armed result is final, and finals are not parked by the coalescing, so any line it produces
  // exists as soon as this call returns.
  receiveRecognizedText(text, language, metadata, confidence);
  if (!armed) return;

  // Only the line this result wrote: an older line of the same words belongs to other audio.
  std::optional<QUuid> lineId;
  const qsizetype oldest = std::max<qsizetype>(0, lines_.size() - kCorrectionSearchLines);
  for (qsizetype i = lines_.size() - 1; i >= oldest; --i) {
    const CaptionLine& line = lines_.at(i);
    if (!line.isFinal || line.sourceText != text) continue;
    if (speechSegmentIdByLineId_.value(line.id) != metadata.segmentId) continue;
    lineId = line.id;
    break;
  }
  if (!lineId) return;

  // Finished selections are removed whenever a new one is added, which keeps the list from growing
  // over a long session.
  std::erase_if(candidateSelectionTasks_, [](const QCoro::Task<>& task) { return task.isReady(); });
  candidateSelectionTasks_.push_back(
      selectRecognitionCandidate(QPointer<TranslationSessionStore>(this), selector, text, metadata,
                                 context, language, transcriber, *lineId));
}

// The parameters are taken by value because they have to survive the suspension at co_await;
// references to the caller's locals would dangle. The store comes as a QPointer since it may be
// destroyed in the meantime.
QCoro::Task<> TranslationSessionStore::selectRecognitionCandidate(
    QPointer<TranslationSessionStore> store, CandidateSelector selector, QString text,
    RecognitionMetadata metadata, QStringList context, LanguageOption language,
    const LiveSpeechTranscriber* transcriber, QUuid lineId) {
  const CandidateSelection selection =
      co_await selector.selectCandidate(text, metadata.alternatives, context, language.id);
  if (selection.outcome != CandidateSelection::Outcome::selected || selection.text == text) {
    co_return;
  }
  // Everything checked before the suspension may have changed, so the store's existence and the
  // generation are checked again before the line is touched.
  if (!store || !store->acceptedCaptionerGeneration(transcriber, true)) co_return;
  RecognitionMetadata corrected = metadata;
  // The corrected metadata must describe the new text: the alternatives are used up, and the
  // fingerprint is computed from the selected text instead of the recognised one.
  corrected.alternatives.clear();
  corrected.sourceTextFingerprint = RecognitionMetadataBuilder::fingerprint(selection.text);
  store->applyRecognitionCorrection(lineId, text, selection.text, std::move(corrected));
}

void TranslationSessionStore::applyRecognitionCorrection(const QUuid& lineId,
                                                         const QString& recognizedText,
                                                         const QString& correctedText,
                                                         RecognitionMetadata metadata) {
  // The line is looked up by id, since its position may have shifted while the selection ran. If
  // it is gone or its text was rewritten, the correction no longer applies and is dropped.
  const std::optional<qsizetype> index = lineIndex(lineId);
  if (!index || lines_.at(*index).sourceText != recognizedText) return;
  const LanguageOption source = sourceLanguage_;
  const LanguageOption target = targetLanguage_;
  if (latencyTraceEnabled()) {
    latencyMark(QStringLiteral("caption.present"), lineId.toString(QUuid::WithoutBraces),
                {{QStringLiteral("characters"), double(text::graphemeCount(correctedText))}});
  }
  const CaptionLine corrected = rewrittenLine(lines_.at(*index), correctedText, true);
  replaceLineAt(*index, corrected);
  // The re-translation below is made for the next revision; the line records that revision so
  // that its result is not discarded as older than the line.
  metadata.revision += 1;
  recordSpeechSegment(lineId, metadata);
  setLastCaptionPresentationUpdateAt(scheduler_.now());
  updateAutosaveDraft(correctedText, std::nullopt);
  latencyMark(QStringLiteral("jev.corrected"), lineId.toString(QUuid::WithoutBraces));
  setPendingTranslationSourceText(QString());
  // The request carries the same segment and raised revision that were just recorded for the line:
  // a result recognised at revision 3 is recorded and requested as 4.
  enqueueTranslation(corrected, source, target, true, true, true,
                     TranslationRequestIdentity{.lineId = lineId,
                                                .sourceText = correctedText,
                                                .segmentId = metadata.segmentId,
                                                .revision = metadata.revision,
                                                .isFinal = true});
}

// Finals, and all results while coalescing is off, are written at once. With coalescing on, a
// partial is parked and written when the interval since the last delivery has passed.
void TranslationSessionStore::receiveRecognizedText(const QString& text,
                                                    const LanguageOption& language,
                                                    std::optional<RecognitionMetadata> metadata,
                                                    double confidence) {
  const bool finalArrival = metadata && metadata->isFinal;
  // The parked partial goes out before the final, which keeps the writes in order of arrival and
  // stops an older partial from being written after it.
  if (finalArrival) deliverPendingRecognizedCaption();
  if (!isLargeTranscriptRecognitionCoalescingActive_) {
    // This check can only switch coalescing on; a later short text does not switch it off again
    // here.
    const bool turnsOn = sessionDurationMode_ == SessionDurationMode::thirtyMinutesOrMore ||
                         (!lines_.isEmpty() && isVeryLong(lines_.last().sourceText)) ||
                         isVeryLong(text);
    if (turnsOn) setIsLargeTranscriptRecognitionCoalescingActive(true);
  }
  if (!isLargeTranscriptRecognitionCoalescingActive_ || finalArrival) {
    setLastRecognizedCaptionDeliveryAt(scheduler_.now());
    handleRecognizedText(text, finalArrival, std::move(metadata));
    return;
  }
  // A newer partial replaces the parked one, so intermediate texts within the interval are skipped
  // and the latest is written.
  setPendingRecognizedCaption(PendingRecognizedCaption{.sourceText = text,
                                                       .recognizedLanguage = language,
                                                       .confidence = confidence,
                                                       .metadata = std::move(metadata)});
  // A timer already running keeps its deadline. Restarting it for each partial would let a steady
  // stream of results postpone the caption without end.
  if (recognizedCaptionDeliveryTask_.isActive()) return;
  const Duration sinceDelivery = scheduler_.now() - lastRecognizedCaptionDeliveryAt_;
  // With an interval of 250 ms and the last delivery 100 ms ago, the delay is 150 ms. After 300 ms
  // the difference is negative, is raised to zero, and the text goes out immediately.
  const auto delay = std::chrono::floor<std::chrono::milliseconds>(
      std::max(Duration::zero(), kRecognitionCoalescingInterval - sinceDelivery));
  if (delay > Duration::zero()) {
    recognizedCaptionDeliveryTask_ =
        scheduler_.after(delay, [this] { deliverPendingRecognizedCaption(); });
  } else {
    deliverPendingRecognizedCaption();
  }
}

void TranslationSessionStore::deliverPendingRecognizedCaption() {
  // A final can call this ahead of the timer, so the timer is cancelled first. If nothing is
  // parked, the delivery time stays untouched.
  recognizedCaptionDeliveryTask_.cancel();
  if (!pendingRecognizedCaption_) return;
  // The parked caption is taken out and cleared before it is handled, so it cannot be delivered
  // twice.
  PendingRecognizedCaption pending = *pendingRecognizedCaption_;
  setPendingRecognizedCaption(std::nullopt);
  setLastRecognizedCaptionDeliveryAt(scheduler_.now());
  // Read before the metadata is moved into the call below.
  const bool isFinal = pending.metadata && pending.metadata->isFinal;
  handleRecognizedText(pending.sourceText, isFinal, std::move(pending.metadata));
}

}  // namespace orvane
