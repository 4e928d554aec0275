/*
 * Plays a transcriber by hand: start() and stopAndWait() pass through holds, append() filters
 * buffers by the running and paused state, and recognize() and fail() report straight to the
 * delegate, whether or not it is running. The mutex covers that state and the kept samples.
 */
#include "support/scripted_transcriber.h"

namespace orvane::test {

void ScriptedTranscriber::setDelegate(std::weak_ptr<LiveSpeechTranscriberDelegate> delegate) {
  delegate_ = std::move(delegate);
}

void ScriptedTranscriber::setContextualStrings(QStringList contextualStrings) {
  contextualStrings_ = std::move(contextualStrings);
}

QCoro::Task<std::expected<void, TranscriberError>> ScriptedTranscriber::start(
    QList<LanguageOption> languages, bool reportsAlternatives, CancellationToken cancellation) {
  starts_.push_back({languages, reportsAlternatives, contextualStrings_});
  // A stop() during the hold raises stopCount_, say from 2 to 3, so the start ends as cancelled
  // and never sets running_.
  const int stopsBefore = stopCount_;
  co_await starts.wait();
  if (stopCount_ != stopsBefore || cancellation.isCancelled()) {
    co_return std::unexpected(TranscriberError::cancelled());
  }
  if (nextStartError_) {
    // Cleared as it is taken, so one start fails. A cancelled start returns earlier and leaves the
    // error for the next.
    TranscriberError error = *std::exchange(nextStartError_, std::nullopt);
    co_return std::unexpected(std::move(error));
  }
  const std::scoped_lock lock(mutex_);
  running_ = true;
  co_return {};
}

void ScriptedTranscriber::append(const platform::AudioSampleBuffer& buffer) {
  const std::scoped_lock lock(mutex_);
  if (!running_ || paused_) return;
  appendedFirstSamples_.push_back(buffer.samples.empty() ? 0.0f : buffer.samples.front());
}

void ScriptedTranscriber::setPaused(bool paused) {
  const std::scoped_lock lock(mutex_);
  // Independent of running_: starting or stopping does not lift a pause.
  paused_ = paused;
}

void ScriptedTranscriber::stop() {
  ++stopCount_;
  const std::scoped_lock lock(mutex_);
  running_ = false;
}

QCoro::Task<void> ScriptedTranscriber::stopAndWait() {
  ++stopAndWaitCount_;
  // Stops before the hold, so isRunning() is already false while the caller waits. One call raises
  // both counters.
  stop();
  co_await stopsAndWaits.wait();
}

void ScriptedTranscriber::recognize(const QString& text, bool isFinal, const QString& segmentId) {
  RecognitionMetadata metadata;
  metadata.segmentId = segmentId;
  metadata.isFinal = isFinal;
  // The locked pointer keeps the delegate alive during the callback; an expired one is skipped.
  if (const auto delegate = delegate_.lock()) {
    delegate->didRecognize(*this, text, LanguageOption::english(), 0.9, metadata);
  }
}

void ScriptedTranscriber::fail(const TranscriberError& error) {
  if (const auto delegate = delegate_.lock()) delegate->didFail(*this, error);
}

std::vector<float> ScriptedTranscriber::appendedFirstSamples() const {
  const std::scoped_lock lock(mutex_);
  return appendedFirstSamples_;
}

bool ScriptedTranscriber::isPaused() const {
  const std::scoped_lock lock(mutex_);
  return paused_;
}

bool ScriptedTranscriber::isRunning() const {
  const std::scoped_lock lock(mutex_);
  return running_;
}

}  // namespace orvane::test
