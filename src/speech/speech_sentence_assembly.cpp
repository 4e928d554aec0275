/*
 * Turns speech results into sentences with a confidence and metadata. The merger decides what goes
 * out at each `ingest`; text it still holds leaves through `flushHeld`, after the delay that
 * `pendingFlush` names. One lock guards the merger, the confidence sums and the token, by which a
 * delayed flush finds out that it is stale.
 */
#include "speech/speech_sentence_assembly.h"

namespace orvane {

SpeechSentenceAssembly::SpeechSentenceAssembly(const Scheduler& clock) : clock_(clock) {}

// Takes no lock itself; both callers already hold `lock_`.
SpeechSentenceAssembly::Emission SpeechSentenceAssembly::emission(
    const QString& text, double confidence, bool isFinal, const platform::MediaTimeRange& range,
    const QStringList& alternatives, const LanguageOption& source) {
  const double uptime = toSeconds(clock_.now().time_since_epoch());
  return Emission{text, confidence,
                  metadataBuilder_.makeMetadata(source, text, isFinal, range, alternatives,
                                                clock_.wallNow(), uptime)};
}

std::vector<SpeechSentenceAssembly::Emission> SpeechSentenceAssembly::ingest(
    const QString& text, bool isFinal, const platform::MediaTimeRange& range,
    const platform::MediaTime& finalizedThrough, double confidence, const QStringList& alternatives,
    const LanguageOption& source) {
  std::lock_guard lock(lock_);
  // Raised even when nothing is emitted, so a flush planned before this result no longer matches.
  ++token_;
  lastConfidence_ = confidence;
  if (isFinal) {
    confidenceTotal_ += confidence;
    ++confidenceCount_;
  }
  std::vector<Emission> emissions;
  for (const SpeechSentenceMerger::Output& output :
       merger_.ingest(text, isFinal, range, finalizedThrough)) {
    if (output.isFinal) {
      // The mean over the final results since the last sentence: 0.8 and 0.6 give 0.7. After the
      // reset below, a second sentence from the same call takes this result's own confidence.
      const double sentenceConfidence =
          confidenceCount_ > 0 ? confidenceTotal_ / static_cast<double>(confidenceCount_)
                               : confidence;
      confidenceTotal_ = 0;
      confidenceCount_ = 0;
      // The alternatives belong to this result's text alone, so a sentence merged with held text
      // drops them.
      const QStringList kept = output.text == text ? alternatives : QStringList{};
      emissions.push_back(
          emission(output.text, sentenceConfidence, true, output.range, kept, source));
    } else {
      emissions.push_back(emission(output.text, confidence, false, output.range, {}, source));
    }
  }
  return emissions;
}

std::optional<SpeechSentenceAssembly::Emission> SpeechSentenceAssembly::flushHeld(
    std::uint64_t token, bool force, const LanguageOption& source) {
  std::lock_guard lock(lock_);
  // A forced flush ignores the token and takes the pending volatile text along as final.
  if (force) {
    if (merger_.pendingVolatile) {
      const SpeechSentenceMerger::PendingVolatile pending = *merger_.pendingVolatile;
      merger_.appendHeld(pending.text, pending.range);
      merger_.pendingVolatile.reset();
    }
  } else if (token != token_) {
    return std::nullopt;
  }
  if (!merger_.heldRange || merger_.heldText.isEmpty()) return std::nullopt;
  const QString text = merger_.heldText;
  const platform::MediaTimeRange range = *merger_.heldRange;
  merger_.heldText.clear();
  merger_.heldRange.reset();
  // Makes a second flush with the same token return nothing.
  ++token_;
  const double confidence = confidenceCount_ >= 1
                                ? confidenceTotal_ / static_cast<double>(confidenceCount_)
                                : lastConfidence_;
  confidenceTotal_ = 0;
  confidenceCount_ = 0;
  return emission(text, confidence, true, range, {}, source);
}

std::optional<SpeechSentenceAssembly::PendingFlush> SpeechSentenceAssembly::pendingFlush() const {
  std::lock_guard lock(lock_);
  // Volatile text alone plans no flush; it only changes the delay.
  if (merger_.heldText.isEmpty()) return std::nullopt;
  return PendingFlush{token_,
                      merger_.pendingVolatile ? kFlushDelayWithPendingVolatile : kFlushDelay};
}

std::uint64_t SpeechSentenceAssembly::token() const {
  std::lock_guard lock(lock_);
  return token_;
}

}  // namespace orvane
